// Re-parsing one variable's equations from texts: the equation editors' save path, the
// sketch's A FUNCTION OF rebuild and the rebuild from stored text after renames.
#include "engine/model/reparse.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/builtin_table.h"
#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/parse_driver.h"
#include "engine/model/parse_nodes.h"
#include "engine/model/parse_state.h"
#include "engine/model/scanner.h"
#include "engine/model/stored_text.h"
#include "engine/model/symbol_table.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/message_tally.h"
#include "engine/model/edited_block.h"
#include "engine/model/parse_session.h"

namespace {

// A text made the current line input as in-memory lines (split at line feeds). The
// scanner pops the input itself when it reads past its end; close() pops it only while it
// is still the current one.
struct tag_text_input {
    std::vector<std::string> lines;
    std::vector<char *> pointers;
    std::vector<size_t> starts;  // byte offset of each line in the text
    bool open = false;

    bool push(const char *text)
    {
        lines.clear();
        starts.clear();
        size_t at = 0;
        for (const char *p = text;; ++p) {
            if (*p == '\n' || *p == 0) {
                starts.push_back(at);
                lines.emplace_back(text + at, p - (text + at));
                at = p - text + 1;
                if (*p == 0) break;
            }
        }
        pointers.clear();
        for (std::string &line : lines) pointers.push_back(line.data());
        if (!push_line_input_lines(pointers.data(), static_cast<int>(pointers.size()), 0)) return false;
        text_path.line_buffer[0] = 0;
        text_path.cursor = text_path.current_line = text_path.line_buffer;
        open = true;
        return true;
    }
    // Byte offset in the text of the line cursor.
    size_t offset() const
    {
        int line = text_path.line_number;
        if (line < 0 || static_cast<size_t>(line) >= starts.size() || !text_path.cursor || !text_path.current_line) return 0;
        size_t column = static_cast<size_t>(text_path.cursor - text_path.current_line);
        size_t length = lines[line].size();
        return starts[line] + (column > length ? length : column);
    }
    void close()
    {
        if (open && text_path.input_kind == -static_cast<int>(pointers.size())) pop_line_input();
        open = false;
    }
    ~tag_text_input() { close(); }
};

// Characters (not bytes) of the UTF-8 text between from and to.
int characters_between(const char *text, size_t from, size_t to)
{
    int n = 0;
    for (size_t i = from; i < to && text[i]; i++)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) n++;
    return n;
}

void clear_parser_state(model_hnd model)
{
    bind_parse_model(model);
    parse_state.in_macro = 0;
    set_message_count(msg_error, 0);  // the error count parse_one_item compares
    parse_state.units_mode = 0;
    parse_state.macro_expanding = 0;
    parse_state.scan_mode = 0;
    parse_state.tab_state = 0;
    parse_state.bracket_state = 0;
    parse_state.name_lookup_mode = 0;
    parse_state.extra_equations_mode = 0;
    parse_state.syntax_error_code = 0;
    parse_state.reported_error_code = 0;
    reset_parse_pool();
    reset_scanner(0);
}

void free_equation_chain(model_hnd model, uint32_t eq)
{
    tag_model_block *mb = model_head(model);
    while (eq) {
        tag_eq_rec *rec = equation_record(model, eq);
        uint32_t next = rec->next;
        if (rec->text) hblk_heap_free(mb->text_pool, rec->text);
        hblk_heap_free(mb->equation_heap, eq);
        eq = next;
    }
}

void append_equation(model_hnd model, uint32_t sym, uint32_t rec)
{
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e->first_equation) {
        e->first_equation = rec;
        return;
    }
    uint32_t eq = e->first_equation;
    while (equation_record(model, eq)->next) eq = equation_record(model, eq)->next;
    equation_record(model, eq)->next = rec;
}

// What a variable was before a re-parse, to put back when the re-parse fails. The name
// is not part of it: a rename the user agreed to stays.
struct tag_saved_definition {
    tag_sym_entry entry;

    void take(model_hnd model, uint32_t sym) { entry = *sym_entry(model, sym); }

    // Frees what the failed parse stored and puts the old definition back.
    void restore(model_hnd model, uint32_t sym)
    {
        tag_sym_entry *e = sym_entry(model, sym);
        uint32_t new_chain = e->first_equation != entry.first_equation ? e->first_equation : 0;
        uint32_t new_units_text = e->units_text != entry.units_text ? e->units_text : 0;
        free_equation_chain(model, new_chain);
        if (new_units_text) hblk_heap_free(model_head(model)->text_pool, new_units_text);
        e = sym_entry(model, sym);
        uint32_t name = e->name;
        *e = entry;
        e->name = name;
    }

    // After a successful parse: frees the old equations and units text.
    void discard(model_hnd model, uint32_t sym)
    {
        tag_sym_entry *e = sym_entry(model, sym);
        if (entry.units_text && entry.units_text != e->units_text)
            hblk_heap_free(model_head(model)->text_pool, entry.units_text);
        if (entry.first_equation != e->first_equation) free_equation_chain(model, entry.first_equation);
    }

    void restore_range(model_hnd model, uint32_t sym)
    {
        tag_sym_entry *e = sym_entry(model, sym);
        e->range_min = entry.range_min;
        e->range_max = entry.range_max;
        e->range_step = entry.range_step;
    }
};

// Parses one item of text with a cleared parser state.
int parse_text(model_hnd model, const char *text, tag_text_input &input)
{
    clear_parser_state(model);
    if (!input.push(text)) return first_parse_error;
    return parse_one_item();
}

// The first token of text: its code, with the symbol in *sym (0 for an unknown name) and
// the name as typed in *typed. Names are only looked up, never entered.
int first_token(model_hnd model, const char *text, uint32_t *sym, std::string *typed)
{
    clear_parser_state(model);
    tag_text_input input;
    if (!input.push(text)) return 0;
    parse_state.extra_equations_mode = 2;
    parse_state.name_lookup_mode = 2;
    int token = scan_token();
    parse_state.name_lookup_mode = 0;
    parse_state.extra_equations_mode = 0;
    *sym = token == NAME ? parse_state.token_value.symbol : 0;
    if (typed) *typed = token == NAME ? scan_token_chars() : "";
    reset_scanner(0);
    return token;
}

// The name as typed with blanks around it removed.
std::string trimmed(const std::string &text)
{
    size_t a = text.find_first_not_of(" \t\n\r");
    if (a == std::string::npos) return "";
    size_t b = text.find_last_not_of(" \t\n\r");
    return text.substr(a, b - a + 1);
}

// The first name of the first equation text names sym, possibly after the user agreed
// to give sym that name. False when the text begins with anything else.
bool first_name_is_variable(model_hnd model, const char *text, uint32_t sym)
{
    uint32_t found = 0;
    std::string typed;
    if (first_token(model, text, &found, &typed) != NAME) return false;
    typed = trimmed(typed);
    if (typed.empty()) return false;
    bool written_differently = false;
    if (found == sym && !names_recased_by_type()) {
        std::string normalised = typed;
        symbol_hash(normalised.data(), 1);
        normalised.resize(strlen(normalised.c_str()));
        written_differently = normalised != symbol_name_text(model, sym);
    }
    if ((found == 0 || written_differently) && add_builtin_name(model, typed.c_str(), nullptr) == 0) {
        const char *old_name = symbol_display_name(model, sym, 0);
        if (message_box_printf(GetResourceString(msg_rename_variable), old_name, typed.c_str())) {
            std::string new_name = typed;
            rename_symbol(model, sym, new_name.data());
            model_head(model)->sketch_refresh = 2;
            found = sym;
        }
    }
    return found == sym;
}

// Scans text to its end only to fill the token log, and appends it to sym's equations as
// a record holding nothing but that stored text.
void store_text_only_equation(model_hnd model, uint32_t sym, const char *text)
{
    clear_parser_state(model);
    tag_text_input input;
    if (!input.push(text)) return;
    token_log_clear();
    while (scan_token() != 0) {
    }
    token_log_end_part();
    uint32_t stored = store_equation_text(model, 0, 0);
    uint32_t rec = hblk_heap_alloc(model_head(model)->equation_heap, sizeof(tag_eq_rec), 1, 0);
    if (!rec) return;
    tag_eq_rec *r = equation_record(model, rec);
    memset(r, 0, sizeof *r);
    r->text = stored;
    append_equation(model, sym, rec);
}

const char *block_text(tag_hblk_head **block, uint32_t off) { return seq_text(block, off); }

uint32_t block_word(tag_hblk_head **block, uint32_t list_off, int64_t i) { return seq_word(block, list_off, i); }

// The A FUNCTION OF form of the block's variable; the units go in a comment when they
// are what keeps the first form from parsing.
void store_function_of_form(model_hnd model, tag_hblk_head **block, uint32_t sym)
{
    tag_seq_head *rec = seq_head(block);
    rec->has_function_of = 1;
    std::string form = symbol_display_name(model, sym, 0);
    form += "=A FUNCTION OF(";
    // entry 0 of the uses list is the variable itself
    uint32_t n_uses = rec->uses_count;
    uint32_t inputs_off = rec->uses;
    bool any = false;
    for (uint32_t i = 1; i < n_uses; i++) {
        uint32_t input = block_word(block, inputs_off, i);
        if (!input || !sym_entry(model, input)) continue;
        if (any) form += ",";
        form += symbol_display_name(model, input, 0);
        any = true;
    }
    form += ")";
    std::string units = block_text(block, seq_head(block)->units);
    tag_text_input input;
    if (parse_text(model, (form + "~" + units + "~").c_str(), input) >= first_parse_error) {
        input.close();
        bool failed = units.empty() || parse_text(model, (form + "~{" + units + "}~").c_str(), input) >= first_parse_error;
        if (failed) report(0, msg_box_internal, "Unable to parse A_FUNCTION_OF");
    }
    input.close();
    rec = seq_head(block);
    uint32_t n_texts = rec->neq;
    uint32_t texts_off = rec->equations;
    for (uint32_t i = 0; i < n_texts; i++) {
        std::string text = block_text(block, block_word(block, texts_off, i));
        store_text_only_equation(model, sym, text.c_str());
    }
}

// Parses the equation texts of the block; 0 or the failing code, with the error position
// written into the block.
int parse_block_equations(model_hnd model, tag_hblk_head **block, uint32_t sym)
{
    tag_seq_head *rec = seq_head(block);
    rec->has_function_of = 0;
    int32_t n_texts = static_cast<int32_t>(rec->neq);
    uint32_t texts_off = rec->equations;
    std::string first = block_text(block, block_word(block, texts_off, 0));
    std::string units = block_text(block, rec->units);
    std::string text = first + "\n~" + units + "~";
    auto fail = [&](int code, int index, int column, bool later) {
        tag_seq_head *r = seq_head(block);
        r->has_function_of = 1;
        r->error_equation = index;
        r->error_position = static_cast<uint32_t>(column);
        if (later) r->later_error = 1;
        return code;
    };

    if (!first_name_is_variable(model, text.c_str(), sym)) return fail(parse_error_wrong_name, 0, 0, false);
    tag_text_input input;
    int code = parse_text(model, text.c_str(), input);
    if (code >= first_parse_error) {
        size_t at = input.offset();
        size_t units_start = first.size() + 2;
        if (at < units_start || code == parse_error_in_equation)
            return fail(code, 0, characters_between(text.c_str(), 0, at), false);
        return fail(code, -1, characters_between(text.c_str(), units_start, at), false);
    }
    input.close();

    for (int32_t i = 1; i < n_texts; i++) {
        std::string eq = block_text(block, block_word(block, seq_head(block)->equations, i));
        eq += "~~";
        if (!first_name_is_variable(model, eq.c_str(), sym)) return fail(parse_error_wrong_name, i, 0, false);
        tag_text_input more;
        code = parse_text(model, eq.c_str(), more);
        if (code >= first_parse_error) return fail(code, i, characters_between(eq.c_str(), 0, more.offset()), true);
    }
    return 0;
}

}  // namespace

void restore_symbol_definition(tag_sym_entry *entry, uint8_t type, uint32_t first_equation)
{
    entry->type = type;
    entry->first_equation = first_equation;
}

int parse_edit_block(model_hnd model, tag_hblk_head **block, int keep)
{
    tag_seq_head *rec = seq_head(block);
    uint32_t sym = rec ? rec->symbol : 0;
    if (!model_head(model) || !sym_entry(model, sym)) {
        report(0, msg_box_internal, "parse_edit_block: no variable");
        return first_parse_error;
    }
    tag_saved_definition saved;
    saved.take(model, sym);
    bind_parse_model(model);
    // keep 0 too: the current group may still be one of another model's symbols
    set_current_group(saved.entry.group);

    // The old definition stays in the model's pools until the new one is stored: a
    // failed save must not cost the variable its equations.
    tag_sym_entry *e = sym_entry(model, sym);
    if (e->type == FVAR) parse_state.subscript_change = 2;
    e->first_equation = 0;
    e->type = 0;
    e->units_text = 0;
    e->units = 0;
    uint16_t supplementary = e->flags & sym_flag_supplementary;
    e->flags = 0;
    clear_parser_state(model);

    rec = seq_head(block);
    if (rec->neq == 0) rec->function_of_form = 1;
    if (!rec->function_of_form) {
        int code = parse_block_equations(model, block, sym);
        if (code) {
            saved.restore(model, sym);
            return code;
        }
    } else {
        store_function_of_form(model, block, sym);
    }

    e = sym_entry(model, sym);
    e->flags |= supplementary;
    if (saved.entry.type < LAST_VISIBLE + 1) saved.restore_range(model, sym);
    if (keep && sym_entry(model, sym)->type == 0) sym_entry(model, sym)->type = saved.entry.type;
    if (!keep) saved.discard(model, sym);
    return 0;
}

int parse_symbol_equations_text(model_hnd model, const char *text, uint32_t sym)
{
    if (!sym_entry(model, sym)) return first_parse_error;
    sym_entry(model, sym)->type = 0;
    clear_parser_state(model);
    tag_text_input input;
    if (!input.push(text)) return first_parse_error;
    intptr_t saved_seq_blk = edited_block();
    int code = 0;
    for (;;) {
        parse_state.units_mode = 0;
        reset_scanner(0);
        char *cursor = text_path.cursor;
        char *line = text_path.current_line;
        int32_t line_number = text_path.line_number;
        parse_state.name_lookup_mode = 2;  // a wrong first name must not become a new variable
        int token = scan_token();
        parse_state.name_lookup_mode = 0;
        if (token == 0) {
            code = 0;
            break;
        }
        if (token != NAME || parse_state.token_value.symbol != sym) {
            code = parse_error_wrong_name;
            break;
        }
        reset_scanner(0);
        if (text_path.line_number != line_number) {
            // the name began on a later line: start from that line
            cursor = text_path.current_line;
        } else {
            text_path.current_line = line;
        }
        text_path.cursor = cursor;
        reset_parse_pool();
        set_edited_block(-1);
        code = parse_one_item();
        set_edited_block(saved_seq_blk);
        if (code >= first_parse_error || code == 0) break;
        if (code != parse_item_done) {
            int t;
            do t = scan_token();
            while (t != PIPE && t != 0);
            if (t == 0) break;
        }
    }
    set_edited_block(saved_seq_blk);
    return code;
}

int reparse_symbol_equations(model_hnd model, uint32_t sym)
{
    tag_model_block *mb = model_head(model);
    if (!mb || !sym_entry(model, sym)) return 0;
    bind_parse_model(model);
    set_current_group(mb->root_group);
    tag_saved_definition saved;
    saved.take(model, sym);
    if (!saved.entry.first_equation) return 1;

    // Every equation is written out with today's names, the last one with the units.
    std::vector<std::string> texts;
    for (uint32_t eq = saved.entry.first_equation; eq; eq = equation_record(model, eq)->next) {
        set_output_destination(256, 210, 2, output_to_memory, nullptr, nullptr);
        uint32_t stored = equation_record(model, eq)->text;
        if (stored) write_equation_text(model, stored);
        else write_expression(model, equation_nodes(model, eq));
        bool last = equation_record(model, eq)->next == 0;
        if (!last) {
            docprintf("~~|\n");
        } else if (saved.entry.units_text) {
            docprintf("\n~");
            write_equation_text(model, saved.entry.units_text);
            docprintf("~|\n");
        } else {
            docprintf("\n~~|\n");
        }
        texts.emplace_back(join_lines(1));
    }

    tag_sym_entry *e = sym_entry(model, sym);
    e->first_equation = 0;
    e->units_text = 0;
    e->units = 0;
    bool ok = true;
    for (const std::string &text : texts) {
        tag_text_input input;
        text_path.docprint_line_tag = sym;
        if (parse_text(model, text.c_str(), input) >= first_parse_error) {
            ok = false;
            break;
        }
    }
    if (!ok) {
        saved.restore(model, sym);
        return 0;
    }
    if (saved.entry.type < LAST_VISIBLE + 1) saved.restore_range(model, sym);
    saved.discard(model, sym);
    return 1;
}
