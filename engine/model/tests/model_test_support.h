// Shared by the model layer's tests (and the simulator's): the once-per-suite set-up of
// what the model layer needs from the engine, an equation text or a testdata model parsed
// into a model, symbols found by name, and the delivered messages read back.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/model_block.h"
#include "engine/model/model_layer.h"
#include "engine/model/parse_driver.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

namespace model_test {

// The engine's basics (engine_test::start_engine_basics) and the model layer's tables, as
// engine_start would make them.
inline void start_model_layer()
{
    engine_test::start_engine_basics();
    model_layer_start();
}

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
    for (auto &count : GV.message_counts) count = 0;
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
