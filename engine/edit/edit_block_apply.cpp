// Check-only parse of an edit block, and its incorporation into the model.
#include "engine/edit/edit_block_apply.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/edit/causal_links.h"
#include "engine/edit/equation_edit_block.h"
#include "engine/edit/equation_fields.h"
#include "engine/model/edited_block.h"
#include "engine/model/display_names.h"
#include "engine/model/edit_block.h"
#include "engine/model/macros.h"
#include "engine/model/model_check.h"
#include "engine/model/model_writer.h"
#include "engine/model/node_codes.h"
#include "engine/model/reparse.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"
#include "engine/runtime/text_output.h"

namespace {

constexpr int first_parse_error = 1000;
constexpr int8_t quiet_check_level = 20;

void write_comment(model_hnd model, uint32_t sym, const std::string &comment)
{
    tag_model_block *m = model_head(model);
    tag_sym_entry *e = sym_entry(model, sym);
    if (!m || !e) return;
    if (e->comment) hblk_heap_free(m->comment_pool, e->comment);
    e->comment = 0;
    if (comment.empty()) return;
    std::string copy = comment;
    char *clean = normalize_line_breaks(copy.data(), 0);
    uint32_t off = hblk_heap_add_string(model_head(model)->comment_pool, clean ? clean : copy.c_str(), 0);
    if (tag_sym_entry *after = sym_entry(model, sym)) after->comment = off;
}

// The group is named as the editor lists it (its display name).
void write_group(model_hnd model, uint32_t sym, const std::string &group)
{
    uint32_t group_sym = 0;
    for (int32_t i = 0; !group.empty() && i < model_head(model)->symbol_count && !group_sym; i++) {
        uint32_t s = model_head(model)->sorted_symbols[i];
        const tag_sym_entry *g = sym_entry(model, s);
        if (g && g->name && g->type == GROUP && group == symbol_display_name(model, s, 1)) group_sym = s;
    }
    if (!group.empty() && !group_sym) return;  // no such group: the old one stays
    if (tag_sym_entry *e = sym_entry(model, sym)) e->group = group_sym;
}

void write_settings(model_hnd model, uint32_t sym, const tag_edited_settings &s, const tag_seq_head *head)
{
    if (s.has_comment && head->header_changed) {
        write_comment(model, sym, s.comment);
        if (tag_sym_entry *e = sym_entry(model, sym)) {
            if (s.supplementary)
                e->flags |= sym_flag_supplementary;
            else
                e->flags &= static_cast<uint16_t>(~sym_flag_supplementary);
        }
    }
    if (s.has_group && head->group_changed) write_group(model, sym, s.group);
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e || !head->header_changed) return;
    if (s.has_plausor) {
        e->range_min = edited_range_value(s.plausor_first);
        e->range_max = edited_range_value(s.plausor_second);
    } else if (s.has_range) {
        e->range_min = edited_range_value(s.range_min);
        e->range_max = edited_range_value(s.range_max);
        e->range_step = edited_range_value(s.range_step);
    }
}

// The whole model checked again as after every save, its messages held back.
void check_model_quietly(model_hnd model)
{
    {
        quiet_level_scope quiet(quiet_check_level);
        cache_builtin_symbols(model);
        purge_marked_symbols(model);
        expand_macros(model);
        check_model(model, 0, 1);
    }
    if (model_head(model) && model_head(model)->settings) stamp_model_info(model, nullptr);
}

bool name_character(unsigned char c) { return c == '_' || c == '"' || c >= 0x80 || std::isalnum(c); }

// text without its layout: a run of blanks, tabs, line feeds and line continuations is one
// blank between two name characters (a blank is part of a name) and nothing elsewhere, so
// that "k = 1" and the editor's "k=" LF TAB "1" read the same.
std::string without_layout(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        auto space = [&](size_t at) {
            return text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r' ||
                   (text[at] == '\\' && at + 1 < text.size() && text[at + 1] == '\n');
        };
        if (!space(i)) {
            out += text[i++];
            continue;
        }
        while (i < text.size() && space(i)) i += text[i] == '\\' ? 2 : 1;
        if (!out.empty() && i < text.size() && name_character(static_cast<unsigned char>(out.back())) &&
            name_character(static_cast<unsigned char>(text[i])))
            out += ' ';
    }
    return out;
}

// The variable as the model file writes it (equations, units and range, comment,
// options) and its group, without its layout: an edit that leaves these as they were
// changed nothing.
std::string entry_as_saved(model_hnd model, uint32_t sym)
{
    const tag_sym_entry *e = sym_entry(model, sym);
    if (!e) return std::string();
    std::string text = std::to_string(e->group) + "\n";
    output_channel_keeper keep;
    set_output_destination(512, 500, 2, output_to_memory, nullptr, nullptr);
    write_model_equations(model, sym, 0, 0);
    if (const char *written = join_lines(1)) text += written;
    return without_layout(text);
}

}  // namespace

float edited_range_value(const std::string &text)
{
    const char *start = text.c_str();
    while (*start == ' ' || *start == '\t') start++;
    if (!*start) return static_cast<float>(missing_value);
    char *end = nullptr;
    double value = std::strtod(start, &end);
    while (end && (*end == ' ' || *end == '\t')) end++;
    if (end == start || (end && *end)) return static_cast<float>(missing_value);
    return static_cast<float>(value);
}

int check_edit_block(model_hnd model, intptr_t *slot)
{
    tag_hblk_head **block = edit_block_of(slot);
    tag_seq_head *head = seq_head(block);
    if (!head || !sym_entry(model, head->symbol)) return first_parse_error;
    uint32_t sym = head->symbol;
    const tag_sym_entry kept = *sym_entry(model, sym);
    uint8_t kept_sketch_refresh = model_head(model)->sketch_refresh;
    // A check must not rename the variable (the parser would ask and rename it for
    // good): each text is checked under the variable's present name.
    uint32_t kept_equations = head->equations;
    uint32_t n = head->neq;
    std::string own_name = symbol_display_name(model, sym, 0);
    uint32_t checked = hblk_append(block, 4 * (n ? n : 1), 0);
    if (!checked) return first_parse_error;
    for (uint32_t i = 0; i < n; i++) {
        std::string text = seq_equation_text(block, i);
        tag_equation_fields fields;
        split_equation_text(seq_head(block), text.c_str(), 0, &fields);
        size_t at = fields.name.empty() ? std::string::npos : text.find(fields.name);
        if (at != std::string::npos) text.replace(at, fields.name.size(), own_name);
        uint32_t off = hblk_add_string(block, text.c_str());
        if (!off) return first_parse_error;
        hblk_ptr(block, checked)[i] = off;
    }
    seq_head(block)->equations = checked;
    int code;
    {
        edited_block_scope lend(*slot);
        code = parse_edit_block(model, block, 1);
    }
    seq_head(block)->equations = kept_equations;
    // the new records stay unused in the pools; the entry is the one that counts
    if (tag_sym_entry *e = sym_entry(model, sym)) *e = kept;
    model_head(model)->sketch_refresh = kept_sketch_refresh;
    return code;
}

int apply_edit_block(model_hnd model, intptr_t *slot, int mode, const tag_edited_settings &settings, bool *changed,
                     tag_apply_form *form)
{
    if (changed) *changed = false;
    tag_hblk_head **block = edit_block_of(slot);
    tag_seq_head *head = seq_head(block);
    if (!head || !head->symbol || !sym_entry(model, head->symbol)) return 0;
    uint32_t sym = head->symbol;
    bool any = head->text_changed || head->units_changed || head->header_changed || head->group_changed ||
               head->has_function_of;
    if (!any) return 0;
    const std::string before = entry_as_saved(model, sym);
    if (head->has_function_of) head->text_changed = 2;

    purge_marked_symbols(model);
    int code = 0;
    head = seq_head(block);
    if (head->text_changed || head->units_changed) {
        edited_block_scope lend(*slot);
        code = parse_edit_block(model, block, 0);
    }
    head = seq_head(block);
    if (code < first_parse_error) {
        // The new records take the old first record's line before anything can stop the
        // write-back: the line is the variable's place in the saved file, and a write-back
        // stopped at a change of causes has already put the new equations in the model.
        if (head->equation_tag && sym_entry(model, sym)->first_equation)
            equation_record(model, sym_entry(model, sym)->first_equation)->line = head->equation_tag;
        if (mode == 2) {
            tag_link_changes own;
            tag_link_changes *links = form ? &form->links : &own;
            int go_on = update_causal_links(model, form ? form->ignore_list : 0, slot, links, !form);
            if (form && !go_on) {
                form->stopped = true;
                if (changed) *changed = entry_as_saved(model, sym) != before;
                return code;
            }
            head = seq_head(block);
        }
        head->text_changed = 0;
        head->units_changed = 0;
    } else if (model_head(model)->sketch_refresh == 2) {
        model_head(model)->sketch_refresh = 1;
    }
    // the other pages' settings are written whatever the parse said: they do not depend
    // on the equations, and a typing error must not cost the comment
    write_settings(model, sym, settings, seq_head(block));
    head = seq_head(block);
    head->header_changed = 0;
    head->group_changed = 0;
    if (!form || form->check_model) check_model_quietly(model);
    // the same text typed again, or a field left as it was, is no change of the model
    if (changed) *changed = entry_as_saved(model, sym) != before;
    return code;
}
