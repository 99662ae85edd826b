// Variable references as text resolved to symbols and value slots.
#include "engine/model/var_lookup.h"
#include "engine/runtime/gui_services.h"

#include <cstring>

#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_services.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/utf8_text.h"

namespace {

// Longest text, in bytes without its terminator, that var_slot_from_name copies to the stack;
// longer text goes to scratch memory.
constexpr size_t local_text_max = 1024;
constexpr uint16_t sym_flag_embedded_lookup = 0x0001;
constexpr uint16_t sym_flag_selected_element = 0x0002;

// Words of a range record: range symbol, element count, a further count, then elements.
constexpr uint32_t range_rec_elements = 3;

// The range record at off of range_block, with at least min_words words; null otherwise.
const uint32_t *range_record(tag_model_block *m, uint32_t off, uint32_t min_words)
{
    if (!m->range_block || !*m->range_block || off == 0) return nullptr;
    uint32_t size = (*m->range_block)->size;
    // The first test keeps the unsigned subtraction from wrapping. With size 10, off 8 and
    // min_words 3, only 2 words remain, so the result is null.
    if (off >= size || size - off < min_words) return nullptr;
    return hblk_ptr(m->range_block, off);
}

// The range symbol an element belongs to, 0 when unknown.
uint32_t range_of_element(model_hnd model, const tag_sym_entry *element)
{
    // Only word 0 is read, so one word is enough; range_rec_elements would refuse more than this
    // needs.
    const uint32_t *rec = range_record(model_head(model), element->range_record, 1);
    return rec ? rec[0] : 0;
}

// The first element of a range flagged as selected; 0 when none.
uint32_t selected_element(model_hnd model, const tag_sym_entry *range)
{
    tag_model_block *m = model_head(model);
    const uint32_t *rec = range_record(m, range->range_record, range_rec_elements);
    if (!rec) return 0;
    uint32_t count = rec[1];
    // The first call vouches for the header alone, and count is known only after it. The record is
    // fetched again with its full length: a count of 4 needs 3 + 4 = 7 words.
    rec = range_record(m, range->range_record, range_rec_elements + count);
    if (!rec) return 0;
    for (uint32_t i = 0; i < count; i++) {
        tag_sym_entry *e = sym_entry(model, rec[range_rec_elements + i]);
        if (e && (e->flags & sym_flag_selected_element)) return rec[range_rec_elements + i];
    }
    return 0;
}

// The element symbol a subscript text names at dimension `dim` of R; 0 when it names
// none there.
uint32_t element_for_dimension(model_hnd model, char *text, const tag_sub_rec *r, int dim, bool allow_range)
{
    // Runs in two steps: the text becomes an FCONST element, either directly or through a range's
    // selected element, and that element is then matched against the dimension.
    uint32_t sym = find_symbol(model, text, 0);
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e) return 0;
    if (e->type == FVAR) {
        if (!allow_range) return 0;
        sym = selected_element(model, e);
        e = sym_entry(model, sym);
        if (!e) return 0;
    } else if (e->type != FCONST) {
        return 0;
    }
    // An element of another range is refused even though its name is known, because its index
    // would be multiplied by a stride that belongs to a different range.
    return range_of_element(model, e) == r->ranges[dim] ? sym : 0;
}

// Reports every data variable among the users of sym (the packed list in uses_block).
void report_data_users(model_hnd model, uint32_t sym, const char *reference)
{
    tag_model_block *m = model_head(model);
    if (!m->uses_block || !*m->uses_block) return;
    uint32_t off = static_cast<uint32_t>(sym_entry(model, sym)->uses);
    uint32_t size = (*m->uses_block)->size;
    if (off == 0 || off >= size) return;
    uint32_t count = hblk_ptr(m->uses_block, off)[0];
    // off < size holds here, so the subtraction cannot wrap. With size 20 and off 15, word 15 is
    // the count and 4 words remain for users, so a count of 5 is refused.
    if (count > size - off - 1) return;
    for (uint32_t i = 0; i < count; i++) {
        // The address is taken from the handle again on each pass, so no pointer into the block is
        // held across report.
        uint32_t user = hblk_ptr(m->uses_block, off)[1 + i];
        tag_sym_entry *e = sym_entry(model, user);
        if (e && e->type == EXG)
            report(0, msg_warning, GetResourceString(msg_constant_uses_data), reference,
                   symbol_display_name(model, user, 0));
    }
}

}  // namespace

int var_slot_from_name(model_hnd model, const char *text, tag_var_ref *parsed, int64_t *out_slot, int allow_range,
                       int mode)
{
    tag_model_block *m = model_head(model);
    if (!m) return 0;
    tag_var_ref own = {};
    if (!parsed) {
        if (!text) return 0;
        char local[local_text_max + 2];
        size_t length = std::strlen(text);
        char *copy = length <= local_text_max ? local : static_cast<char *>(scratch_alloc(length + 1));
        // The scan gets a writable copy because text is const and the parsed record points into
        // the buffer it was given. The length + 1 carries the terminator along.
        std::memcpy(copy, text, length + 1);
        if (!scan_var_name(copy, &own, 0, 0) || own.error || !own.name) return 0;
        parsed = &own;
        // The record points into copy, which must outlive the lookup: finish here.
        return var_slot_from_name(model, text, parsed, out_slot, allow_range, mode);
    }
    if (!parsed->name) return 0;
    const char *reference = text ? text : parsed->name;

    uint32_t sym = find_symbol(model, parsed->name, 0);
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e) return 0;
    // These two kinds return before the subscripts are looked at, so any subscripts are ignored
    // and the slot is 0.
    if (e->type == TEST_INPUT || e->type == CONSTRAINT) {
        *out_slot = 0;
        return e->type;
    }
    // The swap comes before the subscript record is read, so subscripts are checked against the
    // lookup's dimensions and the slot is the lookup's. If no WITH LOOKUP equation is found, the
    // variable itself stays in use.
    if (mode == 2 && (e->flags & sym_flag_embedded_lookup)) {
        if (uint32_t lookup = embedded_lookup_of(model, sym)) {
            sym = lookup;
            e = sym_entry(model, sym);
            if (!e) return 0;
        }
    }
    *out_slot = e->first_slot;
    const tag_sub_rec *r = symbol_sub_record(model, sym);
    // Naming an array without all its subscripts fails here, with *out_slot already set to the
    // symbol's first slot.
    if (!r || parsed->subscript_count != r->n_dims) return 0;
    int32_t offset = 0;
    for (int i = 0; i < r->n_dims; i++) {
        uint32_t element = element_for_dimension(model, parsed->subscripts[i], r, i, allow_range != 0);
        if (!element) return 0;
        // Finding symbols adds none, so r stays valid.
        int32_t index = static_cast<int32_t>(static_cast<uint32_t>(sym_entry(model, element)->first_slot));
        // An element's first_slot serves as its index within the range. With strides 3 and 1 and
        // indexes 1 and 2 the offset is 3 + 2 = 5, so a variable starting at slot 40 resolves to
        // 45.
        offset += static_cast<int32_t>(r->strides[i] * index);
    }
    *out_slot += offset;

    e = sym_entry(model, sym);
    int type = e->type;
    // Lookups and strings are numbered apart from the value slots, so their number must not be
    // used to index slot_types below.
    if (type == LOOKUP || type == LOOKUPDEF_FUNC || type == STRING_VARIABLE) return type;
    m = model_head(model);
    if (!m->check_passed) return type;
    // Levels and auxiliaries share one numbering: 5 level slots and 10 auxiliary slots make 0 to
    // 14 valid. Outside that range the symbol's own type is returned.
    uint64_t slots = m->level_slot_count + m->aux_slot_count;
    if (!m->slot_types || *out_slot < 0 || static_cast<uint64_t>(*out_slot) >= slots) return type;
    // From here the answer is the type of this one slot, which may differ from the type held by
    // the symbol.
    int slot_type = m->slot_types[*out_slot];
    if ((mode == 1 || mode == 2) && slot_type == CONSTANT) report_data_users(model, sym, reference);
    return slot_type;
}

// Searches the variable's equations in chain order for an AUXILIARY head followed by WITH_LOOKUP
// and then a leaf, whose payload is the lookup symbol. The first match wins.
uint32_t embedded_lookup_of(model_hnd model, uint32_t sym)
{
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e) return 0;
    for (uint32_t eq = e->first_equation; eq;) {
        tag_expr_node *top = first_non_comment(equation_nodes(model, eq));
        if (top && expr_node_code(top) == AUXILIARY) {
            tag_expr_node *with = node_next(top);
            if (with && expr_node_code(with) == WITH_LOOKUP) {
                tag_expr_node *lookup = node_next(with);
                if (lookup && expr_node_is_leaf(lookup)) return lookup->payload;
            }
        }
        uint32_t next = equation_record(model, eq)->next;
        // A record that names itself as next ends the walk; otherwise the loop would never finish.
        eq = next == eq ? 0 : next;
    }
    return 0;
}

void clear_symbol_flags(model_hnd model, uint16_t bits)
{
    tag_model_block *m = model_head(model);
    if (!m || !m->sorted_symbols) return;
    for (int32_t i = 0; i < m->symbol_count; i++)
        if (tag_sym_entry *e = sym_entry(model, m->sorted_symbols[i])) e->flags &= static_cast<uint16_t>(~bits);
}

const char *model_text_at(model_hnd model, uint32_t offset, int plain)
{
    tag_model_block *m = model_head(model);
    const char *text = m ? pool_text(m->comment_pool, offset) : "";
    // Stored text is returned only when the GUI is active and plain is 0; every other combination
    // is converted, including the empty text used for a null model.
    if (toolkit_gui_active() && !plain) return text;
    return rich_text_to_plain(text);
}

const char *display_name_text(model_hnd model, uint32_t offset, int plain) { return model_text_at(model, offset, plain); }

// Unlike var_slot_from_name, this accepts no range as a subscript, never swaps in an embedded
// lookup, and returns the symbol instead of a type.
uint32_t symbol_slot_of_element(model_hnd model, tag_var_ref *parsed, int64_t *out_slot)
{
    if (!parsed || !parsed->name) return 0;
    uint32_t sym = find_symbol(model, parsed->name, 0);
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e) return 0;
    *out_slot = e->first_slot;
    const tag_sub_rec *r = symbol_sub_record(model, sym);
    if (!r || r->n_dims != parsed->subscript_count) return 0;
    int64_t offset = 0;
    for (int d = 0; d < r->n_dims; d++) {
        uint32_t element = element_for_dimension(model, parsed->subscripts[d], r, d, false);
        if (!element) return 0;
        offset += r->strides[d] * static_cast<int32_t>(static_cast<uint32_t>(sym_entry(model, element)->first_slot));
    }
    *out_slot = sym_entry(model, sym)->first_slot + offset;
    return sym;
}

uint32_t find_run_element(model_hnd model, const char *text, int64_t *out_slot)
{
    if (!text) return 0;
    // The parsed record refers to this copy, so the copy has to last until symbol_slot_of_element
    // has read the names.
    char *copy = scratch_strdup(text);
    tag_var_ref record = {};
    if (!scan_var_name(copy, &record, 0, 0) || record.error) return 0;
    return symbol_slot_of_element(model, &record, out_slot);
}
