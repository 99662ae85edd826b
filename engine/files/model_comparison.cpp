// Comparing the current model with another model file, written as a five-section listing.
#include "engine/files/model_comparison.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/formats_services.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/files/model_file_open.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/model/writer.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/text_output.h"
#include "engine/sim/test_instructions.h"

namespace {

constexpr int kind_ymfx = 40;
constexpr int kind_first_xmile = 43, kind_last_xmile = 46;
constexpr uint8_t code_last_variable = 30;
constexpr uint8_t code_subscript_range = 132;
constexpr uint8_t code_macro = 137;

// Written as formats of their own: the output channel ends a line only at a format that
// ends in a line feed.
constexpr const char *asterisk_line = "************************************\n";
constexpr const char *hyphen_line = "------------------\n";

// Lines of the listing: as long as a window line may be, cut at the width only between
// calls (every listing line is written by one call).
constexpr int listing_line_length = 512, listing_width = 80;
constexpr int capture_line_length = 256, capture_width = 70;
// print_prefixed_lines: a blank ends a line once this many characters are taken; no line
// is longer than the second.
constexpr int prefixed_blank_after = 96, prefixed_longest = 121;

bool comparable(const tag_sym_entry *e, bool variables_only)
{
    if (!e || !e->name || (e->flags & sym_flag_delete)) return false;
    if (e->type <= code_last_variable) return true;
    return !variables_only && (e->type == code_subscript_range || e->type == code_macro);
}

// The symbol of other's model named as sym of model; 0 when none.
uint32_t same_name(model_hnd model, uint32_t sym, model_hnd other)
{
    char *name = scratch_strdup(symbol_name_text(model, sym));
    return find_symbol(other, name, 0);
}

int symbol_count(model_hnd model) { return model_head(model)->symbol_count; }
uint32_t sorted_symbol(model_hnd model, int i) { return model_head(model)->sorted_symbols[i]; }

void start_section(tag_comparison_listing *listing, int heading)
{
    listing->heading = GetResourceString(heading);
    listing->heading_printed = false;
}

void direct_output(tag_comparison_listing *listing)
{
    if (listing->window)
        set_output_destination(listing_line_length, listing_width, 0, output_to_text_window, listing->window, nullptr);
    else
        set_output_destination(listing_line_length, listing_width, 1, output_to_file, nullptr,
                               listing->file ? listing->file : stdout);
}

// Names of from's comparable symbols that to lacks (mark) or has as something other than
// a variable (the message format not_variable).
int list_missing(tag_comparison_listing *listing, model_hnd from, model_hnd to, const char *mark,
                 int not_variable)
{
    int lines = 0;
    for (int i = 0; i < symbol_count(from); i++) {
        uint32_t sym = sorted_symbol(from, i);
        if (!comparable(sym_entry(from, sym), false)) continue;
        uint32_t there = same_name(from, sym, to);
        if (there && comparable(sym_entry(to, there), false)) continue;
        const char *name = scratch_strdup(symbol_name_text(from, sym));
        begin_comparison_section(listing, 0);
        text_path.output_printf(there ? GetResourceString(not_variable) : mark, name);
        lines++;
    }
    return lines;
}

char *capture_units_text(model_hnd model, uint32_t sym)
{
    uint32_t units = sym_entry(model, sym)->units;
    if (!units) return scratch_strdup("");
    set_output_destination(capture_line_length, capture_width, 0, output_to_memory, nullptr, nullptr);
    write_units(model, units);
    text_path.output_printf("\n");
    return join_lines(1);
}

char *comment_text(model_hnd model, uint32_t sym)
{
    uint32_t comment = sym_entry(model, sym)->comment;
    if (!comment) return scratch_strdup("");
    return collapse_spaces(scratch_strdup(display_name_text(model, comment, 1)));
}

using capture_fn = char *(*)(model_hnd, uint32_t);

// The section of one text per symbol (equations, units or comments): every symbol of
// current whose name is comparable in other and whose text differs without regard to case.
int list_different_texts(tag_comparison_listing *listing, model_hnd current, model_hnd other, capture_fn capture,
                         bool variables_only, bool equations)
{
    int lines = 0;
    for (int i = 0; i < symbol_count(current); i++) {
        uint32_t sym = sorted_symbol(current, i);
        if (!comparable(sym_entry(current, sym), variables_only)) continue;
        uint32_t there = same_name(current, sym, other);
        if (!there || !comparable(sym_entry(other, there), variables_only)) continue;
        char *mine = capture(current, sym);
        char *theirs = capture(other, there);
        if (strcasecmp(mine, theirs) == 0) continue;
        begin_comparison_section(listing, 1);
        text_path.output_printf("\n");
        if (!equations) text_path.output_printf("%s\n", symbol_name_text(current, sym));
        print_prefixed_lines('<', theirs);
        if (equations) text_path.output_printf("\n");
        print_prefixed_lines('>', mine);
        if (equations) {
            text_path.output_printf("\n");
            text_path.output_printf(hyphen_line);
        }
        lines++;
    }
    return lines;
}

// The other model, read by the kind of its name; null when it cannot be read.
model_hnd read_other_model(const char *path, std::string *shown_path, const tag_engine_preferences &preferences)
{
    if (!strchr(path, '.')) return nullptr;
    int kind = file_kind_of(path, -1);
    if (kind == file_kind_binary_model || kind == kind_ymfx) return load_run_file(path, 2, kind, 0, kind);
    std::string text_path = path;
    if (kind >= kind_first_xmile && kind <= kind_last_xmile) {
        char *converted = ImportXmileModel(path);
        if (!converted) return nullptr;
        text_path = converted;
        *shown_path = text_path;
    } else if (kind != file_kind_model_text) {
        return nullptr;
    }
    return load_model_text(text_path.c_str(), 0, nullptr, 0, nullptr, preferences);
}

}  // namespace

void print_prefixed_lines(char prefix, const char *text)
{
    const char *p = text;
    while (*p) {
        int n = 0;
        while (p[n] && p[n] != '\n' && n < prefixed_longest && !(n >= prefixed_blank_after && p[n] == ' ')) n++;
        text_path.output_printf("%c\t%.*s\n", prefix, n, p);
        // a line feed is dropped; a blank or a forced cut starts the next line
        p += p[n] == '\n' ? n + 1 : n;
    }
}

char *capture_equation_text(model_hnd model, uint32_t sym)
{
    // The writer's line feeds are layout hints: folded, so that an equation differs only
    // by what it says; each equation ends a line, and a long one is cut at the width.
    uint8_t saved_spacing = text_path.docprint_spacing;
    text_path.docprint_spacing = 2;
    set_output_destination(capture_line_length, capture_width, 0, output_to_memory, nullptr, nullptr);
    for (uint32_t eq = sym_entry(model, sym)->first_equation; eq; eq = equation_record(model, eq)->next) {
        write_expression(model, equation_nodes(model, eq));
        docprint_end_line(0);
    }
    text_path.docprint_spacing = saved_spacing;
    char *text = join_lines(1);
    return text ? text : scratch_strdup("");
}

void begin_comparison_section(tag_comparison_listing *listing, int reset_output)
{
    bool opened_now = false;
    if (!listing->opened) {
        char title[512];
        snprintf(title, sizeof title, GetResourceString(msg_listing_title), listing->path);
        listing->window = open_text_window(title, -1, -1, -1, -1, 0, title);
        listing->opened = true;
        opened_now = true;
        direct_output(listing);
    } else if (reset_output) {
        direct_output(listing);
    }
    if (listing->heading_printed) return;
    if (!opened_now) text_path.output_printf("\n");
    text_path.output_printf(asterisk_line);
    if (listing->heading && *listing->heading) {
        text_path.output_printf(listing->heading, listing->path);
        text_path.output_printf("\n");
        text_path.output_printf(asterisk_line);
    }
    listing->heading_printed = true;
}

int write_model_comparison(tag_comparison_listing *listing, model_hnd current, model_hnd other)
{
    output_printf_fn saved_output = text_path.output_printf;
    uint8_t saved_spacing = text_path.docprint_spacing;
    text_path.docprint_spacing = 0;  // the texts as written: line feeds end lines
    int lines = 0;
    start_section(listing, msg_only_other);
    lines += list_missing(listing, other, current, "<\t%s\n", msg_not_variable_here);
    start_section(listing, msg_only_current);
    lines += list_missing(listing, current, other, ">\t%s\n", msg_not_variable_there);
    start_section(listing, msg_equations_differ);
    lines += list_different_texts(listing, current, other, capture_equation_text, false, true);
    start_section(listing, msg_units_differ);
    lines += list_different_texts(listing, current, other, capture_units_text, true, false);
    start_section(listing, msg_comments_differ);
    lines += list_different_texts(listing, current, other, comment_text, false, false);
    // the channel keeps no pointer to the destination past this point
    set_output_destination(1, 1, 0, output_to_nowhere, nullptr, nullptr);
    text_path.docprint_spacing = saved_spacing;
    text_path.output_printf = saved_output;
    return lines;
}

int compare_models(model_hnd model, const char *path, const tag_engine_preferences &preferences)
{
    if (!path || !model_head(model)) return 0;
    std::string shown_path = path;
    // Reading a model text enters its folder: the compared model's folder is entered again
    // afterwards, so that its relative file names keep their meaning.
    std::string folder = model_directory() ? model_directory() : "";
    model_hnd other = nullptr;
    {
        // the other model's check makes it the session's current model: the one before is put back
        current_model_keeper keeper;
        other = read_other_model(path, &shown_path, preferences);
    }
    if (!folder.empty()) set_model_directory(folder.c_str(), 0, preferences);
    if (!other) {
        report(0, msg_box_error, GetResourceString(msg_compare_unreadable), shown_path.c_str());
        return 0;
    }
    tag_comparison_listing listing{};
    listing.path = path;
    write_model_comparison(&listing, model, other);
    free_model(other, 0);
    if (!listing.opened) report(0, msg_box_info, GetResourceString(msg_models_same), path);
    return 1;
}
