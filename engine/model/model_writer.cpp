// The equation section of a model text file: entries, macros and group headings in the
// order they were read, written through the output channel, and the section written to a
// file through a temporary file.
#include "engine/model/model_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/macros.h"
#include "engine/model/parse_state.h"
#include "engine/model/stored_text.h"
#include "engine/model/symbol_table.h"
#include "engine/model/writer.h"
#include "engine/model/writer_state.h"
#include "engine/runtime/abort.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/number_format.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/temp_file.h"
#include "engine/runtime/text_output.h"

namespace {

constexpr int model_text_line_length = 1024;
constexpr int model_text_width = 85;
constexpr int continue_with_backslash = 4;  // line-end mode: "\" NL, next line two tabs
constexpr const char *heading_stars = "********************************************************";

bool is_missing(float value) { return value == static_cast<float>(missing_value); }

// Types whose entries carry equations in a model file; 0 is a variable not yet checked.
bool equation_bearing(int type)
{
    switch (type) {
    case 0:
    case AUXILIARY:
    case FVAR:
    case STRING_VARIABLE:
    case EXG:
    case INITIAL:
    case LEVEL:
    case CONSTANT:
    case UNCHANGABLE_CONSTANT:
    case LOOKUP:
    case CONSTRAINT:
    case TEST_INPUT:
    case TIME_BASE:
    case MACRO: return true;
    default: return false;
    }
}

bool record_has_nodes(model_hnd model, uint32_t eq)
{
    const tag_expr_node *node = equation_nodes(model, eq);
    return node && skip_ignored_nodes(node) != nullptr && node->code != 0;
}

void write_one_equation(model_hnd model, uint32_t sym, uint32_t eq)
{
    if (equation_kept_as_written(model, eq))
        report(0, msg_warning, GetResourceString(msg_unparsed_written), symbol_display_name(model, sym, 1),
               static_cast<int>(equation_record(model, eq)->line) + 1);
    uint32_t text = equation_record(model, eq)->text;
    bool nodes = record_has_nodes(model, eq);
    if (text && (writer_state.equation_text_mode == 0 || !nodes))
        write_equation_text(model, text);
    else if (nodes)
        write_expression(model, equation_nodes(model, eq));
    else
        text_path.output_printf("%s{ERROR}\n", symbol_display_name(model, sym, 0));
}

// A comment keeps its own line breaks; each line after the first starts with two tabs;
// long lines are cut at a blank with a backslash, which the reader joins again.
void write_comment_block(const char *comment)
{
    char *text = scratch_strdup(comment);
    if (text[0] == '\n') text++;
    int column = 10;
    for (char *line = text;;) {
        char *end = strchr(line, '\n');
        if (end) *end = '\0';
        wrap_equation_line(column, line, 2, 1);
        if (!end) break;
        write_text("\n");
        write_text("\t\t");
        column = 16;
        line = end + 1;
    }
}

// A bound as the shortest text that reads back as it, "?" for none.
void write_bound(float value)
{
    char text[float_text_bytes] = "?";
    if (!is_missing(value)) float_round_trip_text(value, text);
    write_text(text);
}

// " [min,max]" or, with a step above 0, " [min,max,step]"; nothing when there is neither a
// bound nor such a step.
void write_range_values(float minimum, float maximum, float step)
{
    if (is_missing(minimum) && is_missing(maximum) && !(step > 0)) return;
    write_text(" [");
    write_bound(minimum);
    write_text(",");
    write_bound(maximum);
    if (step > 0) {
        write_text(",");
        write_bound(step);
    }
    write_text("]");
}

void write_options(model_hnd model, uint32_t sym, uint32_t group)
{
    tag_model_block *head = model_head(model);
    for (uint32_t off = sym_entry(model, sym)->options; off; off = hblk_ptr(head->record_pool, off)[2]) {
        const uint32_t *record = hblk_ptr(head->record_pool, off);
        uint32_t keyword = record[0], text_off = record[1];
        const char *keyword_name = symbol_display_name(model, keyword, 0);
        const char *text = pool_text(head->comment_pool, text_off);
        // group headings say which group an entry is in; a :GROUP option only when it
        // names another group than the one being written
        if (compare_nocase(keyword_name, ":GROUP") == 0 &&
            (group == 0 || compare_nocase(text, symbol_name_text(model, group) + 1) == 0))
            continue;
        text_path.output_printf("\t~\t%s %s\n", keyword_name, text);
    }
}

// The body of a macro definition after its header: every entry that has an equation
// (stored text), with its units, range and comment, then ":END OF MACRO:".
void write_macro_body(model_hnd model, uint32_t macro)
{
    tag_model_block *head = model_head(model);
    uint32_t record_off = sym_entry(model, macro)->units;
    if (!record_off) return;
    void *saved_record = parse_state.macro_record;
    parse_state.macro_record = hblk_ptr(head->equation_heap, record_off);
    uint32_t entries = static_cast<tag_macro_header *>(parse_state.macro_record)->entries;
    for (uint32_t i = 0; i < entries; i++) {
        // re-read the entry each time: the macro record lives in the equation heap
        parse_state.macro_record = hblk_ptr(head->equation_heap, record_off);
        const tag_macro_entry *entry = macro_record_entry(static_cast<tag_macro_header *>(parse_state.macro_record), i);
        uint32_t eq = entry->equation;
        if (!eq) continue;
        uint32_t units_text_off = entry->units_text, comment = entry->comment;
        float minimum = entry->range_min, maximum = entry->range_max;
        for (; eq; eq = equation_record(model, eq)->next) {
            write_one_equation(model, macro, eq);
            if (equation_record(model, eq)->next) write_text(" ~~|\n");
        }
        write_text("\n");
        write_text("\t~\t");
        if (units_text_off) write_equation_text(model, units_text_off);
        write_range_values(minimum, maximum, 0);
        write_text("\n");
        write_text("\t~\t");
        if (comment) {
            write_comment_block(pool_text(head->comment_pool, comment));
            write_text("\n");
        }
        write_text("\t|\n");
        write_text("\n");
    }
    write_text(":END OF MACRO:\n");
    parse_state.macro_record = saved_record;
}

struct tag_section_item {
    uint32_t sym;
    uint32_t line;
    uint32_t eq;    // first equation record: among items of one line, the one read first
    int32_t order;  // place in the ordered list: equal lines and records keep it
};

tag_section_item member_item(model_hnd model, uint32_t sym, int32_t order)
{
    uint32_t eq = sym_entry(model, sym)->first_equation;
    return {sym, eq ? equation_record(model, eq)->line : 0, eq, order};
}

bool is_member(model_hnd model, uint32_t sym, uint32_t time)
{
    const tag_sym_entry *entry = sym_entry(model, sym);
    if (!entry || !entry->name || sym == time || entry->type == GROUP) return false;
    if (entry->flags & sym_flag_redefine) return false;
    if (entry->type == MACRO && (entry->flags & sym_flag_library_macro)) return false;
    if (!equation_bearing(entry->type)) return false;
    if (entry->type == FVAR && (entry->flags & sym_flag_range_placeholder)) return false;
    return entry->first_equation != 0 || entry->type == STRING_VARIABLE;
}

}  // namespace

int write_model_equations(model_hnd model, uint32_t sym, uint32_t group, int old_form)
{
    tag_sym_entry *entry = sym_entry(model, sym);
    if (!entry || !is_member(model, sym, model_time_symbol(model))) return 0;
    int type = entry->type;
    text_path.docprint_line_tag = sym;
    // a macro header's names are entries of its record
    void *saved_record = parse_state.macro_record;
    if (type == MACRO && entry->units) parse_state.macro_record = hblk_ptr(model_head(model)->equation_heap, entry->units);
    for (uint32_t eq = entry->first_equation; eq; eq = equation_record(model, eq)->next) {
        write_one_equation(model, sym, eq);
        if (equation_record(model, eq)->next) write_text(" ~~|\n");
    }
    parse_state.macro_record = saved_record;
    write_text("\n");
    if (type == MACRO) {
        write_macro_body(model, sym);
        return 1;
    }
    tag_model_block *head = model_head(model);
    entry = sym_entry(model, sym);
    write_text("\t~\t");
    if (entry->units_text)
        write_equation_text(model, entry->units_text);
    else
        write_units(model, entry->units);
    entry = sym_entry(model, sym);
    // a range type and a time base have no range: the check keeps a time base's offset and
    // step in the range fields
    if (type != FVAR && type != TIME_BASE) write_range_values(entry->range_min, entry->range_max, old_form ? 0 : entry->range_step);
    write_text("\n");
    write_text("\t~\t");
    if (uint32_t comment = sym_entry(model, sym)->comment) {
        write_comment_block(pool_text(head->comment_pool, comment));
        write_text("\n");
    }
    if (sym_entry(model, sym)->flags & sym_flag_supplementary) write_text("\t~\t:SUPPLEMENTARY \n");
    write_options(model, sym, group);
    write_text("\t|\n");
    write_text("\n");
    return 1;
}

void write_group_heading(model_hnd model, uint32_t group)
{
    text_path.output_printf("%s\n", heading_stars);
    text_path.output_printf("\t%s\n", symbol_display_name(model, group, 0));
    text_path.output_printf("%s~\n", heading_stars);
    if (uint32_t comment = sym_entry(model, group)->comment) {
        write_text("\t\t");
        write_comment_block(pool_text(model_head(model)->comment_pool, comment));
        write_text("\n");
    }
    write_text("\t|\n");
    write_text("\n");
}

void write_equation_section(model_hnd model, bool sorted_by_name)
{
    // the file keeps names as stored, whatever capitals or underbars the user has them shown in
    name_form_scope stored(name_form() | name_form_stored);
    tag_model_block *head = model_head(model);
    if (!head || !head->sorted_symbols) return;
    uint32_t root = head->root_group;
    uint32_t time = model_time_symbol(model);

    // Groups by the line of their heading (the root first), members by the line of their
    // first equation, or by name; a member's group link that names no group puts it in
    // the root. Sorting never moves a member out of its group: the file's group headings
    // are what give a variable its group when the text is read again.
    std::vector<tag_section_item> groups, members;
    for (int32_t i = 0; i < head->symbol_count; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        const tag_sym_entry *entry = sym_entry(model, sym);
        if (!entry || !entry->name) continue;
        if (entry->type == GROUP) {
            if (sym != root) groups.push_back({sym, entry->range_record, 0, i});
        } else if (is_member(model, sym, time)) {
            members.push_back(member_item(model, sym, i));
        }
    }
    // Several items can stand on one line. The records of a text just read lie in the
    // equation heap in reading order, so a record's place orders items of one line.
    auto by_line = [](const tag_section_item &a, const tag_section_item &b) {
        if (a.line != b.line) return a.line < b.line;
        return a.eq != b.eq ? a.eq < b.eq : a.order < b.order;
    };
    std::sort(groups.begin(), groups.end(), by_line);
    if (sorted_by_name) {
        // sorted_symbols is in name order, so the order of the scan is the order by name
        std::sort(members.begin(), members.end(),
                  [](const tag_section_item &a, const tag_section_item &b) { return a.order < b.order; });
    } else {
        std::sort(members.begin(), members.end(), by_line);
    }
    groups.insert(groups.begin(), {root, 0, 0, -1});

    auto group_of = [&](uint32_t sym) {
        uint32_t group = sym_entry(model, sym)->group;
        const tag_sym_entry *g = sym_entry(model, group);
        return group && g && g->type == GROUP && g->name ? group : root;
    };

    bool ordinary_seen = false;
    std::vector<bool> written(members.size(), false);
    for (const tag_section_item &group : groups) {
        if (group.sym != root || (root && sym_entry(model, root)->comment)) write_group_heading(model, group.sym);
        for (size_t i = 0; i < members.size(); i++) {
            if (written[i] || group_of(members[i].sym) != group.sym) continue;
            bool macro = sym_entry(model, members[i].sym)->type == MACRO;
            if (!macro && !ordinary_seen) {
                // every macro comes before the first ordinary entry, wherever it stands
                ordinary_seen = true;
                for (size_t j = 0; j < members.size(); j++)
                    if (!written[j] && sym_entry(model, members[j].sym)->type == MACRO) {
                        write_model_equations(model, members[j].sym, 0, 0);
                        written[j] = true;
                    }
            }
            if (written[i]) continue;
            write_model_equations(model, members[i].sym, 0, 0);
            written[i] = true;
        }
    }
}

int write_model_equation_file(model_hnd model, const char *path)
{
    if (!model_head(model) || !path || !path[0]) return 0;
    char *temp_path = nullptr;
    FILE *file = temp_file_open(path, &temp_path);
    if (!file) {
        int error = errno;
        report(0, msg_error, GetResourceString(msg_cannot_write_model), path, strerror(error));
        return 0;
    }
    // the file keeps the text as written: no blanks folded, line feeds end lines
    uint8_t saved_spacing = text_path.docprint_spacing;
    text_path.docprint_spacing = 0;
    try {
        fputs("{UTF-8}\n", file);
        set_output_destination(model_text_line_length, model_text_width, continue_with_backslash, output_to_file,
                               nullptr, file);
        write_equation_section(model);
    } catch (...) {
        text_path.docprint_spacing = saved_spacing;
        fclose(file);
        temp_file_discard(temp_path);
        throw;
    }
    text_path.docprint_spacing = saved_spacing;
    // The channel keeps no pointer to the file past this point.
    set_output_destination(1, 1, 0, output_to_nowhere, nullptr, nullptr);
    bool ok = fflush(file) == 0 && !ferror(file) && fsync(fileno(file)) == 0;
    int error = errno;
    if (fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) temp_file_discard(temp_path);
    else if (!temp_file_replace(temp_path, path)) {  // which removes the temporary itself
        ok = false;
        error = errno;
    }
    if (!ok) {
        report(0, msg_error, GetResourceString(msg_cannot_write_model), path, strerror(error));
        return 0;
    }
    return 1;
}
