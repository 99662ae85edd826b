// Shared by the model layer's tests: the once-per-suite set-up of what the model layer
// needs from the engine, and an equation text parsed from memory into a model.
#pragma once

#include <string>
#include <vector>

#include "engine/model/model_block.h"
#include "engine/model/model_layer.h"
#include "engine/model/parse_driver.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"

namespace model_test {

// The engine's locks and events, the language file, the model layer's tables and the
// engine string heap, as engine_start would make them.
inline void start_model_layer()
{
    if (!GV.worker_park_event) create_engine_sync_objects();
    LoadResourceStrings(0, nullptr);
    model_layer_start();
    if (!GV.engine_strings) GV.engine_strings = hblk_heap_create(0, 0, 0);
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

}  // namespace model_test
