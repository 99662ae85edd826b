// Shared by the model layer's tests (and the simulator's): the once-per-suite set-up of
// what the model layer needs from the engine, an equation text or a testdata model parsed
// into a model, symbols found by name, and the delivered messages read back.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/check_state.h"
#include "engine/model/model_block.h"
#include "engine/model/model_layer.h"
#include "engine/model/parse_driver.h"
#include "engine/model/parse_state.h"
#include "engine/model/scanner.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_state.h"
#include "engine/model/writer_state.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/model/edited_block.h"
#include "engine/model/parse_session.h"

namespace model_test {

// The engine's basics (engine_test::start_engine_basics) and the model layer's tables, as
// engine_start would make them.
inline void start_model_layer()
{
    engine_test::start_engine_basics();
    model_layer_start();
}

template <typename T>
using kept = engine_test::scoped_value<T>;

// Whether the model file writer prefers an equation's stored text (0) or its tree (1, 2).
inline int set_equation_text_mode(int mode)
{
    return std::exchange(writer_state.equation_text_mode, static_cast<uint8_t>(mode));
}
// The next stateful object's number and the pass of the sections being built, as the section
// builder leaves them for the instruction compiler.
inline int set_state_counter(int counter) { return std::exchange(check_state.state_counter, counter); }
inline int set_order_pass(int pass) { return std::exchange(check_state.order_pass, pass); }

// The thread's parse record whole: at rest while the scope lasts and put back after it, but
// for the buffers it holds, which stay as the scope leaves them (a token log grown or a node
// pool freed meanwhile is not brought back).
class kept_parse_record {
public:
    kept_parse_record() : before_(parse_state)
    {
        parse_state = tag_parse_state{};
        parse_state.buffers = before_.buffers;
    }
    ~kept_parse_record()
    {
        const tag_parse_buffers now = parse_state.buffers;
        parse_state = before_;
        parse_state.buffers = now;
    }
    kept_parse_record(const kept_parse_record &) = delete;
    kept_parse_record &operator=(const kept_parse_record &) = delete;

private:
    const tag_parse_state before_;
};

// A scan or parse of text set up as the parse driver sets up its own (begin_equation_parse),
// with every piece of the text path's state the scanner and the parser keep between tokens
// and items put back as it was when the scope ends: what a text leaves behind (an open
// bracket, a macro, a lookup mode, an error code, a renamed name) reaches no later test.
// The setters are the states a test puts the text path in on purpose. Without a model the
// scope only holds the state at rest (for the symbol table's calls, which read it).
class parse_scope {
public:
    explicit parse_scope(model_hnd model = nullptr)
    {
        if (model) begin_equation_parse(model);
    }
    parse_scope(const parse_scope &) = delete;
    parse_scope &operator=(const parse_scope &) = delete;

    // The token log empty again, as each item begins.
    void new_token_log() { token_log_clear(); }
    // Both parse error codes cleared, as each item begins.
    void clear_error_codes()
    {
        parse_state.syntax_error_code = 0;
        parse_state.reported_error_code = 0;
    }
    // The code a failing rule reports, as a grammar action expects it.
    void set_syntax_error(int code) { parse_state.syntax_error_code = code; }
    // 0 equations, 1 no macro keywords, 2-4 lines matter, 5 comment tokens.
    void set_scan_mode(int mode) { parse_state.scan_mode = mode; }
    // Whether the units field of an equation is being scanned.
    void set_units_field(bool on) { parse_state.units_mode = on; }
    // Between :MACRO: and :END OF MACRO:, building record (null: none).
    void set_macro_definition(bool inside, void *record = nullptr)
    {
        parse_state.in_macro = inside;
        parse_state.macro_record = record;
    }
    // While macros are expanded symbol numbers are entry indexes of the macro record.
    void set_macro_expanding(bool on) { parse_state.macro_expanding = on; }
    // The TABBED ARRAY state (1 after the keyword, 3 after a number, 2 after a line end).
    void set_tab_state(int state) { parse_state.tab_state = static_cast<uint8_t>(state); }
    // 2 while a name stands inside subscript brackets.
    void set_bracket_state(int state) { parse_state.bracket_state = state; }
    // 0 names are entered; 1 or 2 only looked up, the zero-terminated allowed taken as names.
    void set_name_lookup(int mode, uint32_t *allowed = nullptr)
    {
        parse_state.name_lookup_mode = static_cast<uint8_t>(mode);
        parse_state.allowed_names = allowed;
    }
    // The data modes of the current data equation.
    void set_data_flags(int flags) { parse_state.data_flags = static_cast<uint16_t>(flags); }
    // 2 once a subscript range was defined or made.
    void set_subscript_change(int change) { parse_state.subscript_change = static_cast<uint8_t>(change); }
    // The equation editor's block (a handle value), -1 while an equation is only checked.
    void set_editor_block(intptr_t block) { editor_block_.set(block); }
    // Whether add_symbol makes new names while an equation is checked.
    void set_new_names_allowed(bool on) { new_names_.set(on); }
    // How the equation editors take an unknown name (0..3).
    void set_unknown_name_mode(int mode) { unknown_name_.set(mode); }
    // A name the editor renamed and its new name (null, null: none).
    void set_renamed(const char *old_name, const char *new_name) { set_renamed_name(old_name, new_name); }

private:
    current_model_keeper current_model_;
    // the model being parsed and the group new equations join, put back as they were
    struct kept_parse_target {
        model_hnd model = parse_model();
        uint32_t group = current_group();
        ~kept_parse_target()
        {
            set_parse_model(model);
            set_current_group(group);
        }
    } parse_target_;
    kept<decltype(tag_text_path::docprint_line_tag)> current_symbol_{text_path.docprint_line_tag, 0};
    kept_parse_record parse_record_;
    edited_block_scope editor_block_{0};
    setting_scope<uint8_t, ::set_new_names_allowed> new_names_{0};
    setting_scope<int, ::set_unknown_name_mode> unknown_name_{0};
    // no program renames a name: none before the test, none after it
    struct no_renamed_name {
        no_renamed_name() { set_renamed_name(nullptr, nullptr); }
        ~no_renamed_name() { set_renamed_name(nullptr, nullptr); }
    } renamed_;
};

// The units check's modes, which a check sets from the model's options and leaves behind:
// at rest for the test that holds them, and put back after it.
struct units_modes_at_rest {
    kept<decltype(tag_units_state::units_strict)> strict{units_state.units_strict, 0};
    kept<decltype(tag_units_state::dimensionless_unit)> dimensionless{units_state.dimensionless_unit, 0};
};

// --- the model layer's modes, for one scope ---
// The check goes on past the structure's errors (1, as the main window checks).
struct keep_going_after_errors : kept<decltype(tag_check_state::continue_after_errors)> {
    explicit keep_going_after_errors(int mode) : scoped_value(check_state.continue_after_errors, mode) {}
};
// While build_sections appends compiled blocks.
struct building_order : kept<decltype(tag_check_state::order_building)> {
    explicit building_order(bool on) : scoped_value(check_state.order_building, on) {}
};
// The base of the texts of COMMENT nodes the writer prints (null: none written).
struct comment_source : kept<decltype(tag_writer_state::comment_source)> {
    explicit comment_source(const char *base) : scoped_value(writer_state.comment_source, base) {}
};

// Lines of an in-memory text. The line input keeps pointing at them until it is popped,
// so the object must outlive the parse.
class text_lines {
public:
    explicit text_lines(std::vector<std::string> text) : lines(std::move(text)) { point(); }
    // Lines separated by line feeds.
    explicit text_lines(const std::string &text)
    {
        for (size_t from = 0;;) {
            size_t to = text.find('\n', from);
            lines.push_back(text.substr(from, to == std::string::npos ? std::string::npos : to - from));
            if (to == std::string::npos) break;
            from = to + 1;
        }
        point();
    }
    // parse_model_equations over the lines as the current input; -1 when it cannot be pushed.
    int parse(model_hnd model, int macros_allowed = 1)
    {
        if (!push_line_input_lines(pointers.data(), static_cast<int>(lines.size()), 0)) return -1;
        return parse_model_equations(model, macros_allowed);
    }

private:
    void point()
    {
        for (std::string &line : lines) pointers.push_back(line.data());
        pointers.push_back(nullptr);
    }
    std::vector<std::string> lines;
    std::vector<char *> pointers;
};

// Parses the lines (each a whole item) into the model and pops every input again; the
// result of parse_model_equations, or -1 when the lines could not be pushed.
inline int parse_lines(model_hnd model, std::vector<std::string> text)
{
    text_lines input(std::move(text));
    int result = input.parse(model);
    while (text_path.input_kind != 0) pop_line_input();
    return result;
}

// Appends the four control variables as whole items; with units (even "") each gets a
// units field holding them.
inline void add_control_lines(std::vector<std::string> &text, const std::string &final_time = "10",
                              const std::string &saveper = "TIME STEP", const char *units = nullptr)
{
    std::string tail = units ? " ~ " + std::string(units) + " ~|" : " ~~|";
    text.push_back("INITIAL TIME = 0" + tail);
    text.push_back("FINAL TIME = " + final_time + tail);
    text.push_back("TIME STEP = 1" + tail);
    text.push_back("SAVEPER = " + saveper + tail);
}

#ifdef PELGOR_TESTDATA_DIR
// Parses a model of testdata/models (its {UTF-8} line skipped) and pops every input
// again; the result of parse_model_equations, or -1 when the file could not be opened.
inline int parse_testdata_model(model_hnd model, const char *name)
{
    std::string path = std::string(PELGOR_TESTDATA_DIR) + "/models/" + name;
    if (!push_line_input_file(path.c_str(), 0, 0, -1)) return -1;
    if (read_line(1) != 0 && std::strncmp(text_path.cursor, "{UTF-8}", 7) == 0) text_path.cursor += std::strlen(text_path.cursor);
    int result = parse_model_equations(model, 1);
    while (text_path.input_kind != 0) pop_line_input();
    return result;
}
#endif

// The symbol of a name, 0 when there is none. find_symbol may change the text it is
// given, so it gets a copy.
inline uint32_t find_name(model_hnd model, const char *name)
{
    std::string writable = name;
    return find_symbol(model, writable.data(), 0);
}

// Message counts back to zero and the delivery list emptied.
inline void clear_messages()
{
    reset_message_counts();
    take_delivered_messages();
}

// The texts of the messages of one kind, in order.
inline std::vector<std::string> texts_of_kind(const std::vector<tag_delivered_message> &messages, int kind)
{
    std::vector<std::string> texts;
    for (const tag_delivered_message &m : messages)
        if (m.kind == kind) texts.push_back(m.text);
    return texts;
}

// The text of a message, as the resource strings hold it without arguments and filled like
// printf with them.
inline std::string filled(int number) { return GetResourceString(number); }
template <typename... Args>
std::string filled(int number, Args... args)
{
    char text[600];
    std::snprintf(text, sizeof text, GetResourceString(number), args...);
    return text;
}

// A numbered message as report delivers it, filled like printf.
template <typename... Args>
std::string numbered(int number, Args... args)
{
    return filled<Args...>(number, args...) + ".    ";
}

}  // namespace model_test
