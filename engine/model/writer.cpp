// The writer's helpers around the expression writer: units, display names of elements,
// value slots and lookup slots, line wrapping, quote escaping and the listing of a faulty
// variable's equations.
#include "engine/model/writer.h"

#include <cstring>

#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/parse_state.h"
#include "engine/model/stored_text.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_records.h"
#include "engine/model/writer_state.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/log_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/text_output.h"
#include "engine/model/edited_block.h"

thread_local constinit tag_writer_state writer_state{};

namespace {

constexpr int name_buffer_bytes = 512;
constexpr int continuation_column = 10;

// The buffer of element_display_name and its kin, one per thread (sensitivity workers name
// variables too): the result of the thread's last call.
thread_local char name_buffer[name_buffer_bytes];

void put_name(size_t *used, const char *text)
{
    size_t n = strlen(text);
    if (*used + n > name_buffer_bytes - 1) n = name_buffer_bytes - 1 - *used;
    memcpy(name_buffer + *used, text, n);
    *used += n;
    name_buffer[*used] = '\0';
}

// The k-th element (from 0) of a subscript range, read from the range's definition:
// element names count one each, a sub-range its own elements. 0 when there is none.
uint32_t range_element(model_hnd model, uint32_t range, int64_t *k, int depth)
{
    tag_sym_entry *entry = sym_entry(model, range);
    if (!entry || depth > 8) return 0;
    if (!entry->first_equation) {
        // A dataset's ranges have no equation; their element list is the range record.
        tag_model_block *m = model_head(model);
        if (entry->type != FVAR || !m->range_block || !*m->range_block || entry->range_record < hblk_header_words)
            return 0;
        uint32_t size = (*m->range_block)->size, off = entry->range_record;
        if (off >= size || size - off < 3) return 0;
        const uint32_t *rec = hblk_ptr(m->range_block, off);
        if (rec[0] != range || rec[1] > size - off - 3 || *k < 0 || *k >= rec[1]) return 0;
        return rec[3 + *k];
    }
    const tag_expr_node *node = skip_ignored_nodes(equation_nodes(model, entry->first_equation));
    if (!node || expr_node_code(node) != FVAR) return 0;
    for (node = node_next(node); node; node = node_next(node)) {
        if (expr_node_code(node) != NAME) continue;
        uint32_t sym = node->payload;
        tag_sym_entry *element = sym_entry(model, sym);
        if (element && element->type == FVAR && sym != range) {
            uint32_t found = range_element(model, sym, k, depth + 1);
            if (found) return found;
            continue;
        }
        if ((*k)-- == 0) return sym;
    }
    return 0;
}

}  // namespace

void write_text(const char *text)
{
    output_printf_fn print = text_path.output_printf ? text_path.output_printf : docprintf;
    if (print == docprintf) {
        // Straight into the channel: model text is written piece by piece.
        while (const char *feed = strchr(text, '\n')) {
            if (feed > text) docprint_text(text, static_cast<size_t>(feed - text));
            docprintf("\n");
            text = feed + 1;
        }
        if (*text) docprint_text(text, strlen(text));
        return;
    }
    while (const char *feed = strchr(text, '\n')) {
        if (feed > text) print("%.*s", static_cast<int>(feed - text), text);
        print("\n");
        text = feed + 1;
    }
    if (*text) print("%s", text);
}

// --- units ---

void write_units(model_hnd model, uint32_t units_record)
{
    if (!units_record) return;
    text_path.output_printf("%s", units_text(model, units_record));
}

char *units_record_text(model_hnd model, uint32_t units_record)
{
    return units_record ? units_text(model, units_record) : nullptr;
}

void write_units_nodes(model_hnd model, const tag_expr_node *node)
{
    node = skip_ignored_nodes(node);
    if (!node) return;
    int code = expr_node_code(node);
    switch (code) {
    case LEFT_PAREN:
        text_path.output_printf("(");
        write_units_nodes(model, node_child(node));
        text_path.output_printf(")");
        return;
    case MINUS:
    case TIMES:
    case DIVIDE:
        write_units_nodes(model, node_child(node));
        text_path.output_printf("%s", code == MINUS ? "-" : code == TIMES ? "*" : "/");
        write_units_nodes(model, node_next(node));
        return;
    case NAME:
        text_path.output_printf("%s", symbol_display_name(model, node->payload, 0));
        return;
    case MACROUNIT: {
        uint8_t saved = parse_state.macro_expanding;
        parse_state.macro_expanding = 1;
        const char *name = symbol_display_name(model, node->payload, 0);
        parse_state.macro_expanding = saved;
        text_path.output_printf("%s", name);
        return;
    }
    default: report(0, msg_box_internal, "%d macronot", code); return;
    }
}

// --- display names of elements and slots ---

const char *element_display_name(model_hnd model, uint32_t sym, int64_t element)
{
    size_t used = 0;
    name_buffer[0] = '\0';
    put_name(&used, symbol_display_name(model, sym, 0));
    const tag_sub_rec *sub = symbol_sub_record(model, sym);
    if (!sub || sub->n_dims <= 0) return name_buffer;
    int n_dims = sub->n_dims < 8 ? sub->n_dims : 8;
    // Copy what the loop needs: display names take scratch memory only, but the record
    // is addressed through the pool and should not be held across calls.
    uint32_t ranges[8];
    int64_t strides[8];
    memcpy(ranges, sub->ranges, sizeof ranges);
    memcpy(strides, sub->strides, sizeof strides);
    put_name(&used, "[");
    for (int i = 0; i < n_dims; i++) {
        int64_t stride = strides[i] > 0 ? strides[i] : 1;
        int64_t index = element / stride;
        element %= stride;
        uint32_t element_sym = range_element(model, ranges[i], &index, 0);
        if (i > 0) put_name(&used, ",");
        put_name(&used, element_sym ? symbol_display_name(model, element_sym, 0) : "?");
    }
    put_name(&used, "]");
    return name_buffer;
}

uint32_t symbol_of_slot(model_hnd model, int64_t slot)
{
    tag_model_block *head = model_head(model);
    if (!head || !head->sorted_symbols) return 0;
    for (int32_t i = 0; i < head->symbol_count; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *entry = sym_entry(model, sym);
        if (!entry || entry->type < 1 || entry->type > 25) continue;
        const tag_sub_rec *sub = symbol_sub_record(model, sym);
        int64_t count = sub ? sub->element_count : 1;
        if (entry->first_slot <= slot && slot < entry->first_slot + count) return sym;
    }
    return 0;
}

const char *slot_display_name(model_hnd model, int64_t slot)
{
    uint32_t sym = symbol_of_slot(model, slot);
    if (!sym) return GetResourceString(msg_no_variable);
    return element_display_name(model, sym, slot - sym_entry(model, sym)->first_slot);
}

const char *lookup_slot_name(model_hnd model, int64_t lookup_offset)
{
    tag_model_block *head = model_head(model);
    if (!head || !head->sorted_symbols || lookup_offset < 0 ||
        lookup_offset >= static_cast<int64_t>(head->lookup_count))
        return GetResourceString(msg_no_variable);
    for (int32_t i = 0; i < head->symbol_count; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *entry = sym_entry(model, sym);
        if (!entry || (entry->type != LOOKUP && entry->type != LOOKUPDEF_FUNC)) continue;
        const tag_sub_rec *sub = symbol_sub_record(model, sym);
        int64_t count = sub ? sub->element_count : 1;
        if (entry->first_slot <= lookup_offset && lookup_offset < entry->first_slot + count)
            return element_display_name(model, sym, lookup_offset - entry->first_slot);
    }
    return GetResourceString(msg_no_variable);
}

// --- line wrapping and quoting ---

void wrap_equation_line(int start_column, const char *text, int tabs, int backslash)
{
    if (!text) return;
    int width = text_path.output_width;
    size_t length = strlen(text);
    if (static_cast<int64_t>(length) + start_column <= width) {
        text_path.output_printf("%s", text);
        return;
    }
    char *rest = scratch_strdup(text);
    int column = start_column;
    // A width not above the column cannot be cut to: the rest goes out whole.
    while (width - column > 0 && static_cast<int64_t>(strlen(rest)) > width - column) {
        int cut = width - column;
        int blank = cut;
        while (blank > 0 && rest[blank - 1] != ' ' && rest[blank - 1] != '\t') blank--;
        if (blank > 0) {
            cut = blank;
            while (rest[cut] == ' ' || rest[cut] == '\t') cut++;
        }
        char saved = rest[cut];
        rest[cut] = '\0';
        text_path.output_printf(backslash ? "%s\\\n" : "%s\n", rest);
        rest[cut] = saved;
        rest += cut;
        for (int i = 0; i < tabs; i++) text_path.output_printf("\t");
        column = continuation_column;
    }
    text_path.output_printf("%s", rest);
}

const char *escape_quotes(const char *text, int also_double)
{
    if (!text) return text;
    size_t extra = 0;
    for (const char *p = text; *p; p++)
        if (*p == '\'' || (also_double && (*p == '"' || *p == '\\'))) extra++;
    if (!extra) return text;
    char *copy = static_cast<char *>(scratch_alloc(strlen(text) + extra + 1));
    char *out = copy;
    for (const char *p = text; *p; p++) {
        if (*p == '\'' || (also_double && (*p == '"' || *p == '\\'))) *out++ = '\\';
        *out++ = *p;
    }
    *out = '\0';
    return copy;
}

// --- faulty variables ---

void show_symbol_equations(model_hnd model, uint32_t sym)
{
    if (message_quiet_level() >= 11) return;
    tag_sym_entry *entry = sym_entry(model, sym);
    if (!entry) return;
    // With an equation editor open the editor marks the variable itself; there is no
    // editor (and no listing recorder) in this build, so only the log path remains.
    if (edited_block() != 0) return;
    log_file_control(log_append);
    if (GV.log_file) {
        output_printf_fn saved = text_path.output_printf;
        text_path.output_printf = log_printf_wrapped;
        for (uint32_t eq = sym_entry(model, sym)->first_equation; eq; eq = equation_record(model, eq)->next) {
            write_expression(model, equation_nodes(model, eq));
            log_printf_wrapped("\n");
        }
        text_path.output_printf = saved;
    }
    log_file_control(log_release);
}

std::string expression_listing_text(model_hnd model, const tag_expr_node *node)
{
    if (!node) return std::string();
    // the listing is written in the middle of a report, whose channel goes on afterwards
    output_channel_keeper keep;
    uint8_t saved_spacing = text_path.docprint_spacing;
    text_path.docprint_spacing = 2;  // the writer's layout line feeds folded: one line
    set_output_destination(256, 60, 2, output_to_memory, nullptr, nullptr);
    write_expression(model, node);
    docprint_end_line(0);  // a line feed would be folded like the writer's own
    text_path.docprint_spacing = saved_spacing;
    const char *joined = join_lines(1);
    std::string text = joined ? joined : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

std::string equation_record_text(model_hnd model, uint32_t eq)
{
    set_output_destination(256, 210, 2, output_to_memory, nullptr, nullptr);
    uint32_t text = equation_record(model, eq)->text;
    const tag_expr_node *nodes = skip_ignored_nodes(equation_nodes(model, eq));
    bool has_nodes = nodes && nodes->code != 0;
    if (text && (writer_state.equation_text_mode == 0 || !has_nodes))
        write_equation_text(model, text);
    else if (has_nodes)
        write_expression(model, equation_nodes(model, eq));
    docprintf("\n");
    const char *joined = join_lines(1);
    return joined ? joined : "";
}
