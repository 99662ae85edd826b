// Recording macro definitions while the model text is read: the macro record with one
// entry per name of the definition, the checks at its end, and the copy of the finished
// record into the model's equation heap.
#include "engine/model/macros.h"

#include <cstring>

#include "engine/model/node_codes.h"
#include "engine/model/parse_nodes.h"
#include "engine/model/parse_state.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"
#include "engine/runtime/message_tally.h"

namespace {

constexpr float missing_float = static_cast<float>(missing_value);

// The error count (kind 5) when the definition being read began: the parsing thread's own.
thread_local int32_t macro_start_errors = 0;

// The record of the definition being read; null outside one.
tag_macro_header *definition()
{
    // The buffer outlives a definition so that the next one can reuse it, so a non-null pointer
    // proves nothing; in_macro is what tells whether a definition is open.
    return parse_state.in_macro ? static_cast<tag_macro_header *>(parse_state.buffers.macro_buffer) : nullptr;
}

const char *entry_name(const tag_macro_header *rec, uint32_t index)
{
    tag_model_block *mb = model_head(parse_state.model);
    if (!mb || index >= rec->entries) return "";
    const tag_macro_entry *e = macro_record_entry(const_cast<tag_macro_header *>(rec), index);
    return pool_text(mb->name_pool, e->name);
}

// Within a definition a NAME node's symbol is used as an index into the macro record, not into the
// model's symbols. Lists are taken apart recursively, and nodes of other kinds, such as constants,
// are passed over.
void mark_outputs(tag_macro_header *rec, const tag_parse_node *n)
{
    n = real_parse_node(const_cast<tag_parse_node *>(n));
    if (!n) return;
    if (n->code == ELIST) {
        mark_outputs(rec, n->child);
        mark_outputs(rec, n->next);
    } else if (n->code == NAME && n->symbol < rec->entries) {
        macro_record_entry(rec, n->symbol)->defined = 1;
    }
}

// Siblings are followed by the loop and children by recursion, so calls nested in the arguments of
// other calls are found too. In a call such as DELAYP(x, d : p), x and d are searched for further
// calls, while p counts as defined, since the call itself gives it its value.
void walk_calls(tag_macro_header *rec, const tag_parse_node *n)
{
    while (n) {
        if (n->code == MACROCALL) {
            // The call node is followed by the macro's name node, which the arguments follow.
            const tag_parse_node *name = real_parse_node(n->next);
            const tag_parse_node *args = name ? real_parse_node(name->next) : nullptr;
            if (args && args->code == COLON) {
                walk_calls(rec, args->child);
                mark_outputs(rec, args->next);
            } else {
                walk_calls(rec, args);
            }
            // The name and the arguments are siblings of the call node and have just been dealt
            // with; going on along the chain would visit them a second time.
            return;
        }
        if (n->code < first_leaf_code) walk_calls(rec, n->child);
        n = n->next;
    }
}

}  // namespace

void begin_macro_definition()
{
    auto *rec = static_cast<tag_macro_header *>(parse_state.buffers.macro_buffer);
    if (!rec) {
        hold_parse_buffers();
        rec = static_cast<tag_macro_header *>(sized_alloc(macro_record_bytes(macro_first_capacity)));
        rec->capacity = macro_first_capacity;
        parse_state.buffers.macro_buffer = rec;
    } else {
        // The memset wipes the header too, so the capacity is carried across it; add_macro_entry
        // relies on it to know when the buffer must grow.
        uint32_t capacity = rec->capacity;
        std::memset(rec, 0, macro_record_bytes(capacity));
        rec->capacity = capacity;
    }
    // end_macro_definition clears in_macro but leaves this pointer, so macro_entry and
    // macro_name_symbol can still read the record after the definition has closed.
    parse_state.macro_record = rec;
    parse_state.in_macro = 1;
    macro_start_errors = message_count(msg_error);
}

int macro_definition_errors() { return message_count(msg_error) - macro_start_errors; }

// Finds the name or appends it, so a repeated name yields its first index. Position carries
// meaning: entry 0 is the macro, then come the inputs, the outputs and last the locals, and names
// must be added in that order. Growth may move the record, so entry pointers obtained earlier must
// not be kept across this call.
int add_macro_entry(char *name)
{
    tag_macro_header *rec = definition();
    tag_model_block *mb = model_head(parse_state.model);
    if (!rec || !mb || !name) return -1;
    for (uint32_t i = 0; i < rec->entries; ++i)
        if (compare_names_blanks(entry_name(rec, i), name) == 0) return static_cast<int>(i);

    if (rec->entries == 0) rec->name = add_symbol(parse_state.model, name, 0, 1);
    if (rec->entries >= rec->capacity) {
        uint32_t capacity = rec->capacity + macro_capacity_step;
        rec = static_cast<tag_macro_header *>(sized_realloc(rec, macro_record_bytes(capacity)));
        rec->capacity = capacity;
        // Both pointers must follow the reallocated block, as definition() reads one and
        // macro_entry the other.
        parse_state.buffers.macro_buffer = parse_state.macro_record = rec;
    }
    uint32_t index = rec->entries;
    uint32_t name_off = hblk_heap_add_string(model_head(parse_state.model)->name_pool, name, 0);
    tag_macro_entry *e = macro_record_entry(rec, index);
    std::memset(e, 0, sizeof *e);
    e->name = name_off;
    // Zero would pass for a real bound, so the cleared range is overwritten with the missing
    // value.
    e->range_min = e->range_max = missing_float;
    rec->entries = index + 1;
    return static_cast<int>(index);
}

// Index 0 belongs to the macro's own name, which leaves 0 free to mean "not an input".
int find_macro_input(const char *name)
{
    tag_macro_header *rec = definition();
    if (!rec || !name) return 0;
    for (uint32_t i = 1; i <= rec->inputs && i < rec->entries; ++i)
        if (compare_names_blanks(entry_name(rec, i), name) == 0) return static_cast<int>(i);
    return 0;
}

tag_macro_entry *macro_entry(uint32_t index)
{
    auto *rec = static_cast<tag_macro_header *>(parse_state.macro_record);
    if (!rec || index >= rec->entries) return nullptr;
    return macro_record_entry(rec, index);
}

uint32_t macro_name_symbol()
{
    auto *rec = static_cast<tag_macro_header *>(parse_state.macro_record);
    return rec ? rec->name : 0;
}

// Index 0 is accepted, as the macro's own name needs an equation; inputs get their values from the
// call and may not have one.
int note_macro_entry_defined(int index)
{
    tag_macro_header *rec = definition();
    if (!rec || index < 0 || static_cast<uint32_t>(index) >= rec->entries) return -1;
    const char *macro = entry_name(rec, 0);
    if (index >= 1 && static_cast<uint32_t>(index) <= rec->inputs) {
        report(0, msg_error, GetResourceString(msg_input_has_equation), entry_name(rec, index), macro);
        return -1;
    }
    tag_macro_entry *e = macro_record_entry(rec, index);
    if (e->defined) {
        report(0, msg_error, GetResourceString(msg_defined_twice), entry_name(rec, index), macro);
        return -1;
    }
    e->defined = 1;
    return 0;
}

void note_macro_call_outputs(const tag_parse_node *tree)
{
    if (tag_macro_header *rec = definition()) walk_calls(rec, tree);
}

// The record is stored before the checks run, so a macro that fails them still has its copy in the
// heap. The locals count must be set before that copy is made.
int end_macro_definition()
{
    tag_macro_header *rec = definition();
    parse_state.in_macro = 0;
    model_hnd model = parse_state.model;
    tag_model_block *mb = model_head(model);
    if (!rec || !mb || rec->entries == 0) return -1;

    // For DELAYP(IN,DEL:PPL) this is 2 + 1 + 1 = 4, so entries 4 to 9 are its six locals. The
    // comparison below keeps the unsigned subtraction from wrapping when there are fewer entries
    // than that.
    uint32_t fixed = rec->inputs + rec->outputs + 1;
    rec->locals = rec->entries > fixed ? rec->entries - fixed : 0;
    uint32_t bytes = macro_record_bytes(rec->entries);
    uint32_t off = hblk_heap_alloc(mb->equation_heap, bytes, 1, 0);
    if (!off) return -1;
    std::memcpy(hblk_ptr(model_head(model)->equation_heap, off), rec, bytes);
    // The name's units word holds its macro record, but only once its header was stored and
    // made it a macro: after a damaged header the first entry may be any variable (TIME STEP
    // among them), whose units word must keep meaning units.
    tag_sym_entry *e = sym_entry(model, rec->name);
    if (e && e->type == MACRO && e->first_equation) e->units = off;

    int failed = 0;
    const char *macro = entry_name(rec, 0);
    if (!macro_record_entry(rec, 0)->equation) {
        report(0, msg_error, GetResourceString(msg_macro_without_equation), macro);
        failed = 1;
    }
    // An output passes with an equation of its own or by being an output of a call inside the
    // macro; both set the same flag.
    for (uint32_t k = rec->inputs + 1; k < fixed && k < rec->entries; ++k) {
        if (macro_record_entry(rec, k)->defined) continue;
        report(0, msg_error, GetResourceString(msg_output_without_equation), entry_name(rec, k), macro);
        failed = 1;
    }
    for (uint32_t k = fixed; k < rec->entries; ++k) {
        if (macro_record_entry(rec, k)->defined) continue;
        const char *name = entry_name(rec, k);
        size_t n = std::strlen(name);
        // In NPV, TIME STEP$ passes here while df needs its equation. Testing n first keeps an
        // empty name from being read at index -1.
        if (n && name[n - 1] == '$') continue;  // a model variable, bound at each call
        report(0, msg_error, GetResourceString(msg_local_without_equation), name, macro);
        failed = 1;
    }
    // The failure is returned only now, so one pass reports every missing equation.
    return failed ? -1 : 0;
}
