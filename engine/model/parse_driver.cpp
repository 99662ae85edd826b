// The equation parsing driver: item loop over a model's equation section, group headings,
// comment sections and options, further equations of A FUNCTION OF variables, and the
// reporting of parse errors.
#include "engine/model/parse_driver.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/expr_node.h"
#include "engine/model/macros.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_nodes.h"
#include "engine/model/parse_state.h"
#include "engine/model/scanner.h"
#include "engine/model/store_equation.h"
#include "engine/model/stored_text.h"
#include "engine/model/display_names.h"
#include "engine/model/symbol_table.h"
#include "engine/model/sketch_marker.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/owner_check.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/message_tally.h"
#include "engine/model/parse_session.h"

namespace {

constexpr int code_text_ended_in_macro = 1027;
constexpr int code_expansion_failed = 1028;
constexpr int code_macro_abandoned = 1036;

constexpr size_t group_name_max = 1021;
constexpr size_t option_keyword_max = 1023;
constexpr int max_caret_column = 1020;

constexpr uint32_t option_record_bytes = 12;

struct tag_option_rec {
    uint32_t option;  // symbol of type OPTION named by the keyword
    uint32_t text;    // comment pool offset
    uint32_t next;    // next option record of the same symbol, 0 = last
};
static_assert(sizeof(tag_option_rec) == option_record_bytes);


// --- raw characters of the line input, for the hand-read parts of an item ---

bool at_end_of_input() { return text_path.cursor == text_path.current_line && *text_path.cursor == line_input_end_mark; }

// The character under the line cursor, reading further lines as needed; 0 at the end.
// Lines are read without joining, so that a comment sees its own continuation backslashes.
int raw_peek()
{
    if (!text_path.cursor) return 0;
    while (*text_path.cursor == 0) {
        // A line without its line feed was joined to the next by its trailing backslash
        // when the scanner read it: the continuation's indent (up to two tabs) goes too.
        bool joined = text_path.cursor > text_path.current_line && text_path.cursor[-1] != '\n';
        if (read_line(0) == 0) return 0;
        for (int i = 0; joined && i < 2 && *text_path.cursor == '\t'; i++) text_path.cursor++;
    }
    if (at_end_of_input()) return 0;
    return static_cast<unsigned char>(*text_path.cursor);
}

int raw_next()
{
    int c = raw_peek();
    if (c) text_path.cursor++;
    return c;
}

// Skips up to and including the first of the stop characters; returns it, 0 at the end.
int skip_to(const char *stops)
{
    for (;;) {
        int c = raw_next();
        if (c == 0 || strchr(stops, c)) return c;
    }
}

void skip_while(const char *chars)
{
    for (int c = raw_peek(); c && strchr(chars, c); c = raw_peek()) raw_next();
}

// Reads a comment or option text up to "|", "~" or the end; returns that character.
int read_section_text(std::string &text)
{
    text.clear();
    int c = raw_peek();
    if (c == ' ' || c == '\t') raw_next();
    for (;;) {
        c = raw_next();
        if (c == 0 || c == '|' || c == '~') return c;
        if (c == '\\' && raw_peek() == '\n') {
            raw_next();
            for (int i = 0; i < 2 && raw_peek() == '\t'; i++) raw_next();
            continue;
        }
        text.push_back(static_cast<char>(c));
        if (c == '\n')
            for (int i = 0; i < 2 && raw_peek() == '\t'; i++) raw_next();
    }
}

// Trailing blanks, tabs and line feeds go; a text of nothing else is empty.
void trim_section_text(std::string &text)
{
    size_t end = text.find_last_not_of(" \t\n");
    text.erase(end == std::string::npos ? 0 : end + 1);
}

uint32_t add_comment_text(model_hnd model, const std::string &text)
{
    return hblk_heap_add_string(model_head(model)->comment_pool, text.c_str(), 0);
}

// A symbol of the given type, named by text (which add_symbol normalises).
uint32_t add_typed_symbol(model_hnd model, const std::string &name, int type)
{
    std::string writable = name;
    uint32_t sym = add_symbol(model, writable.data(), 0, 0);
    if (sym) sym_entry(model, sym)->type = static_cast<uint8_t>(type);
    return sym;
}

void append_option(model_hnd model, uint32_t sym, uint32_t option, const std::string &text)
{
    uint32_t text_off = add_comment_text(model, text);
    tag_hblk_head **pool = model_head(model)->record_pool;
    uint32_t rec = hblk_append(pool, option_record_bytes, 0);
    auto *r = reinterpret_cast<tag_option_rec *>(hblk_ptr(pool, rec));
    r->option = option;
    r->text = text_off;
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e->options) {
        e->options = rec;
        return;
    }
    uint32_t last = e->options;
    while (reinterpret_cast<tag_option_rec *>(hblk_ptr(pool, last))->next)
        last = reinterpret_cast<tag_option_rec *>(hblk_ptr(pool, last))->next;
    reinterpret_cast<tag_option_rec *>(hblk_ptr(pool, last))->next = rec;
}

// Reads one option after "~:" and applies it; returns the character that ended it.
int read_option(model_hnd model)
{
    raw_next();  // the colon
    skip_while(" \t\n");
    std::string keyword = ":";
    for (int c = raw_peek(); c && !strchr(" \t\n~|", c); c = raw_peek()) {
        raw_next();
        if (keyword.size() < option_keyword_max) keyword.push_back(static_cast<char>(c));
        else if (keyword.size() == option_keyword_max) {
            report(0, msg_error, "%s", GetResourceString(msg_option_too_long));
            keyword.push_back(0);  // reported once; the rest is read and dropped
        }
    }
    if (keyword.size() > option_keyword_max) keyword.resize(option_keyword_max);
    uint32_t option = add_typed_symbol(model, keyword, OPTION);
    uint32_t sym = text_path.docprint_line_tag;

    if (compare_nocase(keyword.c_str(), ":GROUP") == 0) {
        skip_while(" \t\n.");
        std::string name;
        for (int c = raw_peek(); c && !strchr(" \t\n~|", c); c = raw_peek()) name.push_back(static_cast<char>(raw_next()));
        int end = skip_to("~|");
        uint32_t group = add_typed_symbol(model, "." + name, GROUP);
        if (sym && group && sym_entry(model, sym)->group == model_head(model)->root_group)
            sym_entry(model, sym)->group = group;
        if (sym && option) append_option(model, sym, option, name);
        return end;
    }
    if (compare_nocase(keyword.c_str(), ":SUP") == 0 || compare_nocase(keyword.c_str(), ":SUPPLEMENTARY") == 0) {
        if (sym) sym_entry(model, sym)->flags |= sym_flag_supplementary;
        return skip_to("~|");
    }
    std::string text;
    int end = read_section_text(text);
    trim_section_text(text);
    if (sym && option && !text.empty()) append_option(model, sym, option, text);
    return end;
}

void leave_macro()
{
    parse_state.in_macro = 0;
}

// The macro names of the ":MACRO:" header lines ahead, up to the end of the equations.
struct tag_macro_names {
    std::vector<std::string> names;
};

// The first characters of the lines collect_macro_header looks for; the look-ahead passes
// over the others (the most of a large model) without handing them over. Each of those
// lines also holds a colon (":MACRO:") or a backslash (the sketch and settings markers):
// the look-ahead passes the lines without either by a search for the two.
constexpr const char *macro_header_starts = ":\\/";
constexpr const char *macro_header_marks = ":\\";

bool collect_macro_header(const char *line, void *context)
{
    while (*line == ' ' || *line == '\t') line++;
    if (!*line || !strchr(macro_header_starts, *line)) return true;  // the lines looked for start so
    if (is_sketch_marker_line(line) || strncmp(line, "///---\\\\\\", 9) == 0) return false;
    if (strncasecmp(line, ":MACRO:", 7) != 0) return true;
    const char *name = line + 7;
    const char *open = strchr(name, '(');
    if (!open) return true;
    std::string text(name, open);
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t");
    if (first != std::string::npos) static_cast<tag_macro_names *>(context)->names.push_back(text.substr(first, last - first + 1));
    return true;
}

// Declares the macros that the section defines, so that a call standing before its
// definition scans as a macro call: expansion runs after the whole section anyway. Names
// that are taken already (variables, functions) are left alone. Returns the symbols
// declared here.
std::vector<uint32_t> declare_section_macros(model_hnd model)
{
    tag_macro_names found;
    line_input_look_ahead(collect_macro_header, &found, macro_header_starts, macro_header_marks);
    std::vector<uint32_t> declared;
    for (std::string &name : found.names) {
        uint32_t sym = add_symbol(model, name.data(), 0, 0);
        tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
        if (!e || e->type != 0 || e->first_equation) continue;
        e->type = MACRO;
        declared.push_back(sym);
    }
    return declared;
}

// A declared macro whose definition never came: said once, and the name is no macro.
void settle_declared_macros(model_hnd model, const std::vector<uint32_t> &declared)
{
    for (uint32_t sym : declared) {
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || e->type != MACRO || e->first_equation) continue;
        report(0, msg_error, GetResourceString(msg_macro_never_defined), symbol_display_name(model, sym, 0));
        sym_entry(model, sym)->type = 0;
    }
}

// A text-only record (header and one zero node) holding the stored text, after the
// variable's other equations.
void append_text_record(model_hnd model, uint32_t sym, uint32_t text, int64_t line = -1)
{
    uint32_t rec = hblk_heap_alloc(model_head(model)->equation_heap, equation_record_header_bytes + 12, 1, 0);
    if (!rec) return;
    tag_eq_rec *r = equation_record(model, rec);
    r->text = text;
    if (line < 0) line = text_path.input_kind == 1 ? parse_state.equation_line : 0;
    r->line = static_cast<uint32_t>(line);
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e->first_equation) {
        e->first_equation = rec;
        return;
    }
    uint32_t last = e->first_equation;
    while (equation_record(model, last)->next) last = equation_record(model, last)->next;
    equation_record(model, last)->next = rec;
}

int scan_to_part_end()
{
    int token;
    do token = scan_token();
    while (token != EOEQ && token != PIPE && token != 0);
    return token;
}

// Each thread parses with its own record (parse_state.h), but the model being parsed and
// the group new equations join are the model store's (GV): one thread parses at a time,
// the one that holds the model-open lock while another thread may parse (README,
// engine/runtime). Debug builds check it here.
owner_check parse_state_owner("the parser");

void clear_parser_state()
{
    parse_state.scan_mode = 0;
    parse_state.units_mode = 0;
    parse_state.macro_expanding = 0;
    parse_state.in_macro = 0;
    set_message_count(msg_error, 0);
    parse_state.extra_equations_mode = 0;
}

// True while the current input has given no line: pushing sets the line number of an
// in-memory text to -1 and that of a file to 0, and each line read counts it up.
bool no_line_read_yet()
{
    return (text_path.input_kind < 0 && text_path.line_number < 0) || (text_path.input_kind == 1 && text_path.line_number == 0);
}

}  // namespace

int parse_one_item()
{
    owner_scope owner(parse_state_owner);
    parse_state.buffers.last_parse_node = parse_state.buffers.parse_root_node;
    parse_state.tab_state = 0;
    int errors = error_count();
    // a damaged byte of the text (a NUL left out) or an #INCLUDE line that fails, read on
    // the item's way, is the file's error, not the item's: the item parses as its text
    // stands without it
    const int text_errors = text_errors_said();
    parse_state.name_refused = 0;
    int code = yyparse();
    // a refused name fails the item whatever the grammar expected when it met the name
    // (an action may name what it expects after the name was read)
    if (code >= first_parse_error && parse_state.name_refused) return parse_code_unknown_name;
    if (error_count() - (text_errors_said() - text_errors) == errors) return code;
    if (parse_state.reported_error_code) return parse_state.reported_error_code;
    return code >= first_parse_error ? code : first_parse_error;
}

const char *code_text_1000(int code)
{
    if (code < first_parse_error || code > last_parse_error) return "";
    switch (code) {
    case 1055: return GetResourceString(msg_vector_select_first_argument);
    case 1056: return GetResourceString(msg_vector_select_subscripts);
    case 1057: return GetResourceString(msg_except_misplaced);
    case 1058: return GetResourceString(msg_except_list_expected);
    case 1059: return GetResourceString(msg_subscript_function_arguments);
    case 1060: return GetResourceString(msg_unknown_function);
    case 1061: return GetResourceString(msg_bad_range_bound);
    case 1062: return GetResourceString(msg_exclaim_outside_vector);
    case parse_code_range_too_large: return GetResourceString(msg_element_range_too_large);
    case parse_code_unknown_name: {
        thread_local char text[sizeof parse_state.refused_name + 200];
        snprintf(text, sizeof text, GetResourceString(msg_unknown_name), parse_state.refused_name);
        return text;
    }
    default: return GetResourceString(code - first_parse_error + 1);
    }
}

namespace {

void report_parse_message(int code)
{
    long column = 0;
    if (text_path.cursor && text_path.current_line && text_path.cursor >= text_path.current_line) column = text_path.cursor - text_path.current_line;
    if (column > max_caret_column) column = max_caret_column;
    {
        unnamed_error_place the_texts_own;
        report_formatted(msg_error, static_cast<int>(column), "%s", code_text_1000(code));
    }
    reset_scanner(0);
}

// Items of the last model file parse whose text was left out after a parse error.
int dropped_items = 0;

// Follows an item's text character by character as far as the grammar's parts go: a "~"
// or "|" inside a quoted name, a literal or a comment ends nothing.
struct tag_item_parts {
    int tildes = 0;
    char quote = 0;  // '"' or '\'' while inside one
    int braces = 0;
    bool escaped = false;
    int end = -1;    // "~" once the units part has ended, "|" at the item's end

    void feed(char c)
    {
        if (escaped) {
            escaped = false;
        } else if (quote) {
            if (c == '\\') escaped = true;
            else if (c == quote || (quote == '"' && c == '\n')) quote = 0;
        } else if (braces) {
            braces += c == '{' ? 1 : c == '}' ? -1 : 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '{') {
            braces = 1;
        } else if (c == '|' || (c == '~' && ++tildes == 2)) {
            end = c;
        }
    }
};

// The variable on the left side of the item the token log holds: its first token past
// blanks and comments, when that names a variable or a subscript range.
uint32_t logged_left_side(model_hnd model)
{
    const unsigned char *log = reinterpret_cast<const unsigned char *>(parse_state.buffers.token_log);
    if (!log) return 0;
    const unsigned char *limit = log + parse_state.token_log_length;
    const unsigned char *p = log + token_log_text_start(0);
    while (p < limit && *p == COMMENT) p += stored_token_length(p);
    if (p + 5 > limit || *p != NAME) return 0;
    uint32_t sym;
    memcpy(&sym, p + 1, 4);
    const tag_sym_entry *e = sym_entry(model, sym);
    // the kinds of variables and subscript ranges; no function, macro, group or unit
    return e && e->name && (e->type < NAME_EXP || e->type == FVAR) ? sym : 0;
}

bool stored_for_this_item(model_hnd model, uint32_t sym)
{
    for (uint32_t eq = sym_entry(model, sym)->first_equation; eq; eq = equation_record(model, eq)->next)
        if (equation_record(model, eq)->line == static_cast<uint32_t>(parse_state.equation_line)) return true;
    return false;
}

// text[from, to) without the white space before it and the lines of white space after
// it: blanks that end its last line stay, as the file has them.
std::string trimmed_part(const std::string &text, size_t from, size_t to)
{
    size_t first = text.find_first_not_of(" \t\r\n", from);
    if (first == std::string::npos || first >= to) return std::string();
    size_t last = text.find_last_not_of(" \t\r\n", to - 1);
    size_t line_end = text.find('\n', last);
    size_t end = line_end != std::string::npos && line_end < to ? line_end : last + 1;
    return text.substr(first, end - first);
}

// After a parse error in an item of a model file (reported already): the item's equation
// part, and its units part when it has one, are kept as they stand in the file, as a
// text-only equation of the variable on its left side and as its units text when it has
// none; a comment section that follows is read as for any item. item holds the item's
// text as the line input captured it from where the item began. An item in a macro, or
// without a variable to hold it, is skipped to its "|" and counted as left out. Returns the
// character that ended the item: "|", or 0 at the end of the input. code, the parse error
// that refused the item, is kept with its text. The kept equation's line is error_line
// (from 0), where the error was found, within the lines of the equation's text: its
// message, the model check and the open name the line of the file the parse error names.
int keep_unparsed_item(model_hnd model, const std::string &item, size_t item_from, int code, int64_t error_line)
{
    auto read_so_far = [&] {
        size_t to = line_input_captured();
        return to > item_from ? item.substr(item_from, to - item_from) : std::string();
    };
    uint32_t sym = parse_state.in_macro ? 0 : logged_left_side(model);
    if (sym && stored_for_this_item(model, sym)) return skip_to("|");
    tag_item_parts parts;
    for (char c : read_so_far()) {
        if (parts.end >= 0) break;
        parts.feed(c);
    }
    while (parts.end < 0) {
        int c = raw_next();
        if (c == 0) break;
        parts.feed(static_cast<char>(c));
    }
    if (!sym || parts.end < 0) {
        dropped_items++;
        return parts.end == '~' ? skip_to("|") : parts.end < 0 ? 0 : '|';
    }

    std::string text = read_so_far();
    size_t first_tilde = std::string::npos;
    tag_item_parts split;
    for (size_t i = 0; i < text.size() && split.end < 0; i++) {
        int tildes = split.tildes;
        split.feed(text[i]);
        if (split.tildes > tildes && first_tilde == std::string::npos) first_tilde = i;
    }
    size_t equation_end = first_tilde == std::string::npos ? text.size() - 1 : first_tilde;
    std::string equation = trimmed_part(text, 0, equation_end);
    std::string units = first_tilde == std::string::npos ? std::string() : trimmed_part(text, first_tilde + 1, text.size() - 1);
    uint32_t equation_text = store_unparsed_equation(model, equation, code);
    if (!equation_text) {
        dropped_items++;
        return parts.end == '~' ? skip_to("|") : '|';
    }
    // an error met only at the "~" after the equation (a parenthesis left open) is in the
    // equation's last line
    const int64_t first_line = parse_state.equation_line;
    const int64_t last_line = first_line + static_cast<int64_t>(std::count(equation.begin(), equation.end(), '\n'));
    append_text_record(model, sym, equation_text, std::clamp(error_line, first_line, last_line));
    if (!units.empty() && !sym_entry(model, sym)->units && !sym_entry(model, sym)->units_text) {
        uint32_t units_text = store_text_as_written(model, units);
        sym_entry(model, sym)->units_text = units_text;
    }
    text_path.docprint_line_tag = sym;
    return parts.end == '~' ? parse_comment_section(model) : '|';
}

// The text of the current item of a model file, as the file holds it, from its line's
// start (the item begins at from).
struct tag_item_capture {
    std::string text;
    size_t from = 0;
    bool on;

    tag_item_capture() : on(text_path.input_kind == 1) {}
    ~tag_item_capture() { line_input_capture(nullptr); }
    tag_item_capture(const tag_item_capture &) = delete;
    tag_item_capture &operator=(const tag_item_capture &) = delete;

    // Starts anew at the line cursor.
    void start()
    {
        if (!on) return;
        bool line = text_path.current_line && text_path.cursor && *text_path.current_line != line_input_end_mark;
        text.assign(line ? text_path.current_line : "");
        from = line && text_path.cursor >= text_path.current_line ? static_cast<size_t>(text_path.cursor - text_path.current_line) : 0;
        if (from > text.size()) from = text.size();
        line_input_capture(&text);
    }
};

}  // namespace

int report_parse_error(int code)
{
    report_parse_message(code);
    return skip_to("|");
}

int parse_dropped_items() { return dropped_items; }

int parse_group_heading(model_hnd model)
{
    reset_scanner(0);
    skip_while(" \t\n*.");
    std::string name;
    int c;
    for (c = raw_peek(); c && !strchr("\t\n\r*~|", c); c = raw_peek()) {
        raw_next();
        if (name.size() < group_name_max) name.push_back(static_cast<char>(c));
        else if (name.size() == group_name_max) {
            report(0, msg_warning, GetResourceString(msg_group_name_too_long), name.c_str());
            name.push_back(0);  // reported once
        }
    }
    if (name.size() > group_name_max) name.resize(group_name_max);
    int end = (c == '~' || c == '|') ? raw_next() : skip_to("~|");

    uint32_t group = add_typed_symbol(model, "." + name, GROUP);
    if (group) {
        text_path.docprint_line_tag = group;
        set_current_group(group);
    }
    if (end == '~') end = parse_comment_section(model);
    return end;
}

int parse_comment_section(model_hnd model)
{
    reset_scanner(0);
    std::string text;
    int end = read_section_text(text);
    trim_section_text(text);
    uint32_t sym = text_path.docprint_line_tag;

    if (parse_state.in_macro) {
        if (!text.empty()) {
            uint32_t off = add_comment_text(model, text);
            if (tag_macro_entry *entry = macro_entry(sym)) entry->comment = off;
        }
        return end == '|' || end == 0 ? end : skip_to("|");
    }
    if (!text.empty() && sym) {
        tag_sym_entry *e = sym_entry(model, sym);
        if (e->comment) {
            if (!session_preferences().new_interface)
                report(0, msg_warning, GetResourceString(e->type == GROUP ? msg_group_comment_twice : msg_comment_twice),
                       symbol_display_name(model, sym, 0));
            return end == '|' || end == 0 ? end : skip_to("|");
        }
        uint32_t off = add_comment_text(model, text);
        sym_entry(model, sym)->comment = off;
    }

    while (end == '~') {
        skip_while(" \t\n");
        int c = raw_peek();
        if (c == ':') {
            end = read_option(model);
        } else if (c == '~' || c == '|' || c == 0) {
            end = raw_next();
        } else {
            report_formatted(msg_warning, 0, GetResourceString(msg_unexpected_after_tilde), c);
            end = skip_to("~|");
        }
    }
    return end;
}

void collect_extra_equations(model_hnd model)
{
    uint32_t sym = text_path.docprint_line_tag;
    if (!sym) return;
    for (;;) {
        token_log_clear();
        parse_state.units_mode = 0;
        parse_state.buffers.last_parse_node = parse_state.buffers.parse_root_node;
        int token = scan_token();
        if (token != NAME || parse_state.token_value.symbol != sym) {
            if (token) unget_token();
            return;
        }
        token = scan_to_part_end();
        append_text_record(model, sym, store_equation_text(model, 0, 0));
        if (token == EOEQ) {
            parse_state.units_mode = 1;
            token = scan_to_part_end();
            parse_state.units_mode = 0;
            tag_sym_entry *e = sym_entry(model, sym);
            if (!e->units && !e->units_text && parse_state.token_log_units_start) {
                uint32_t text = store_equation_text(model, parse_state.token_log_units_start, 1);
                sym_entry(model, sym)->units_text = text;
            }
        }
        int end = token == PIPE ? '|' : token;
        if (token == EOEQ) {
            parse_state.scan_mode = 4;
            end = parse_comment_section(model);
            parse_state.scan_mode = 0;
        }
        if (end != '|' && end != 0) skip_to("|");
        if (end == 0) return;
    }
}

void collect_extra_equations_from_text(model_hnd model, uint32_t sym, uint32_t *inputs, char *text)
{
    bind_parse_model(model);
    text_path.docprint_line_tag = sym;
    clear_parser_state();
    // a list left by the last A FUNCTION OF stored is the engine's own: freed, not lost
    if (parse_state.buffers.input_list) sized_free(parse_state.buffers.input_list);
    parse_state.buffers.input_list = inputs;
    char *lines[1] = {text};
    if (!push_line_input_lines(lines, 1, 0)) return;
    // a freshly pushed input has no current line yet: the buffer still holds an earlier one
    read_line(1);
    reset_scanner(0);
    reset_parse_pool();
    collect_extra_equations(model);
    if (text_path.input_kind != 0) pop_line_input();
    parse_state.buffers.input_list = nullptr;
    parse_state.extra_equations_mode = 0;
}

namespace {

// What a parse holds while it lasts, given back when it ends by any path (an abort by
// message included): new names of the model wait to be sorted into its ordered list once,
// and the blocks that grow with each item read, by small steps, have their pages made
// present ahead of the growth (far fewer page faults). At the end the pages the growth did
// not reach go back first, since the sort needs memory of its own.
struct tag_parse_scope {
    model_hnd model;
    explicit tag_parse_scope(model_hnd m) : model(m)
    {
        symbol_sort_defer(model);
        grow_ahead(true);
    }
    ~tag_parse_scope()
    {
        grow_ahead(false);
        symbol_sort_settle(model);
    }
    tag_parse_scope(const tag_parse_scope &) = delete;
    tag_parse_scope &operator=(const tag_parse_scope &) = delete;
    void grow_ahead(bool on) const
    {
        tag_model_block *mb = model_head(model);
        if (!mb) return;
        hblk_grow_ahead(model, on);  // the symbol entries
        hblk_grow_ahead(mb->equation_heap, on);
        hblk_grow_ahead(mb->text_pool, on);
        hblk_grow_ahead(mb->comment_pool, on);
        hblk_grow_ahead(mb->name_pool, on);
    }
};

}  // namespace

void begin_equation_parse(model_hnd model)
{
    bind_parse_model(model);
    set_parse_model(model);
    clear_parser_state();
    reset_parse_pool();
    reset_scanner(0);
    set_current_group(model_head(model)->root_group);
}

int parse_model_equations(model_hnd model, int macros_allowed)
{
    owner_scope owner(parse_state_owner);
    dropped_items = 0;
    begin_equation_parse(model);
    purge_marked_symbols(model);
    const int includes_failed = scanner_include_lines_failed();
    int code = parse_equation_items(model, macros_allowed);
    // an #INCLUDE line that failed is text the model does not keep
    dropped_items += scanner_include_lines_failed() - includes_failed;
    if (code != 0) return code;
    int expanded = expand_macros(model);
    if (expanded < 0 || error_count()) return code_expansion_failed;
    return 0;
}

namespace {

// Puts the model file the scanner let go at its end back as the position messages name
// while it lives, when asked to: the last line of the item that the end cut short, with
// the caret behind it.
class ended_file_position {
public:
    ended_file_position(bool ended, const std::string &item_text, int32_t item_line) : ended_(ended)
    {
        if (!ended_) return;
        kind_ = text_path.input_kind;
        line_ = text_path.line_number;
        input_name_ = text_path.input_name;
        cursor_ = text_path.cursor;
        current_line_ = text_path.current_line;
        name_ = scanner_ended_file();
        // the capture begins at the start of the line the item began on, and its line ends
        // are line feeds
        std::string last = item_text;
        while (!last.empty() && (last.back() == '\n' || last.back() == '\r' || last.back() == ' ' || last.back() == '\t'))
            last.pop_back();
        const auto lines_on = static_cast<int32_t>(std::count(last.begin(), last.end(), '\n'));
        last.erase(0, lines_on ? last.rfind('\n') + 1 : 0);
        const size_t n = std::min(last.size(), sizeof text_path.line_buffer - 1);
        buffer_.assign(text_path.line_buffer, n + 1);
        std::memcpy(text_path.line_buffer, last.data(), n);
        text_path.line_buffer[n] = 0;
        text_path.current_line = text_path.line_buffer;
        text_path.cursor = text_path.line_buffer + n;
        text_path.input_kind = 1;
        text_path.line_number = item_line + lines_on;
        text_path.input_name = name_.data();
    }
    ~ended_file_position()
    {
        if (!ended_) return;
        std::memcpy(text_path.line_buffer, buffer_.data(), buffer_.size());
        text_path.input_kind = kind_;
        text_path.line_number = line_;
        text_path.input_name = input_name_;
        text_path.cursor = cursor_;
        text_path.current_line = current_line_;
    }
    ended_file_position(const ended_file_position &) = delete;
    ended_file_position &operator=(const ended_file_position &) = delete;

private:
    bool ended_;
    std::string name_;
    std::string buffer_;  // the line buffer's bytes written over
    int32_t kind_ = 0;
    int32_t line_ = 0;
    char *input_name_ = nullptr;
    char *cursor_ = nullptr;
    char *current_line_ = nullptr;
};

}  // namespace

namespace {

// Says how many errors of the item just parsed were counted and not listed.
void say_item_errors_left_out()
{
    if (int left_out = scanner_end_item()) report(0, msg_continuation, GetResourceString(msg_item_errors_left_out), left_out);
}

}  // namespace

int parse_equation_items(model_hnd model, int macros_allowed)
{
    tag_parse_scope parse_held(model);
    // no item's bound outlives the parse, whichever way it ends
    struct item_bound_end {
        ~item_bound_end() { scanner_end_item(); }
    } bound_ended;
    // The scanner reads on from the current line. A freshly pushed input has none yet:
    // the line buffer then still holds what an earlier input left there (the end mark, or
    // the rest of a line where an earlier parse stopped), which is no part of this text.
    if (text_path.input_kind != 0 && (!text_path.cursor || *text_path.cursor == 0 || no_line_read_yet())) read_line(1);
    std::vector<uint32_t> declared = macros_allowed ? declare_section_macros(model) : std::vector<uint32_t>{};
    // the text of the current item as the file holds it, for an item that does not parse
    tag_item_capture item;

    for (;;) {
        parse_state.extra_equations_mode = 0;
        // the item's line is that of its first token, which may follow the last item's
        // "|" on the same line or stand lines further on
        parse_state.equation_line = text_path.line_number;
        scanner_mark_item_start();
        reset_parse_pool();
        item.start();
        const bool item_in_file = text_path.input_kind == 1;
        const int32_t item_line = text_path.line_number;
        const int32_t item_errors = error_count();
        int code = parse_one_item();
        if (code == parse_end) {
            say_item_errors_left_out();
            break;
        }
        // A parser stack overflow (code 2) stored nothing: it is an error like any other.
        if (code >= first_parse_error || code == 2) {
            if (code == 2) code = first_parse_error;
            // An in-memory text ends at its first error; a definition it opened goes too.
            if (!item_in_file) {
                say_item_errors_left_out();
                leave_macro();
                settle_declared_macros(model, declared);
                return code;
            }
            if (code == code_macro_abandoned && parse_state.in_macro) leave_macro();
            // The file's end cut the item short and the scanner let the file go: the report
            // names the item's last line, as for an error met inside the file.
            const bool cut_by_end = text_path.input_kind != 1;
            int64_t error_line = 0;
            {
                ended_file_position at_the_end(cut_by_end, item.text, item_line);
                // the line the report names ("Found in line N of FILE"), before the item is read on
                error_line = text_path.line_number > 0 ? text_path.line_number - 1 : 0;
                // an end the scanner has said already (a comment never closed) is said once
                if (cut_by_end && error_count() != item_errors) reset_scanner(0);
                else report_parse_message(code);
                say_item_errors_left_out();
            }
            if (keep_unparsed_item(model, item.text, item.from, code, error_line) == 0) {
                settle_declared_macros(model, declared);
                return first_parse_error;
            }
            continue;
        }
        switch (code) {
        case parse_group_line: {
            parse_group_heading(model);
            if (uint32_t group = current_group()) sym_entry(model, group)->range_record = static_cast<uint32_t>(parse_state.equation_line);
            break;
        }
        case parse_macro_header:
            token_log_end_part();
            if (!macros_allowed) {
                say_item_errors_left_out();
                leave_macro();
                settle_declared_macros(model, declared);
                return parse_macro_header;
            }
            break;
        case parse_item_done:
        case parse_end_of_macro:
            break;
        default:
            parse_comment_section(model);
            break;
        }
        if (parse_state.extra_equations_mode && raw_peek() != 0) collect_extra_equations(model);
        say_item_errors_left_out();
    }

    if (parse_state.in_macro) {
        uint32_t name = macro_name_symbol();
        report(0, msg_error, GetResourceString(msg_text_ended_in_macro), name ? symbol_display_name(model, name, 0) : "?");
        leave_macro();
        settle_declared_macros(model, declared);
        return code_text_ended_in_macro;
    }
    settle_declared_macros(model, declared);
    if (error_count()) return first_parse_error;
    return 0;
}

// Names in the model text (an #INCLUDE file) are relative to the model's own folder, as
// they are when the model is opened. The folder is taken as the file was found: call this
// before the model folder changes.
static std::string folder_of(const char *path)
{
    std::string dir = expand_path(nullptr, path);
    dir.erase(dir.rfind('/') + 1);
    return dir;
}

model_hnd load_model_equations(const char *path, int *result)
{
    *result = -1;
    if (!path) return nullptr;
    std::string folder = folder_of(path);
    const int read_errors = read_errors_said();
    if (!push_line_input_file(path, 0, 0, -1)) return nullptr;
    model_hnd model = nullptr;
    {
        model_directory_scope in_its_folder(folder.c_str());
        model = new_model(path, 1, 0);
        // The first line names the text encoding of the file; it is no part of the equations.
        // Any other first line is read again by the parse, which counts its errors from its
        // start: a damage of that line (a NUL byte) is then said and counted there.
        bool marker = false;
        {
            line_damage_unsaid_scope read_again_after;
            marker = read_line(1) != 0 && strncmp(text_path.cursor, "{UTF-8}", 7) == 0;
        }
        if (marker) text_path.cursor += strlen(text_path.cursor);
        else rewind_line_input();
        *result = parse_model_equations(model, 1);
        // The scanner pops the input itself at its end, but not at the sketch marker.
        while (text_path.input_kind != 0) pop_line_input();
    }
    // a read that failed (said) leaves a part of the model, which parses as well as any
    if (*result == 0 && read_errors_said() != read_errors) *result = -1;
    if (*result != 0) {
        free_model(model, 0);
        errno = 0;  // the file was opened: its parse or its read said what failed
        return nullptr;
    }
    return model;
}

int check_model_file(const char *path)
{
    int result;
    model_hnd model = load_model_equations(path, &result);
    if (model) free_model(model, 0);
    return result;
}
