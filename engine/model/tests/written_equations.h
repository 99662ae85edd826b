// One variable's equations as the model writer writes them, tabs, line breaks and runs of
// blanks folded into single blanks: a form tests compare against a plain expected text.
#pragma once

#include <string>

#include "engine/model/model_writer.h"
#include "engine/runtime/text_output.h"

namespace model_test {

inline std::string written_equations(model_hnd model, uint32_t sym)
{
    set_output_destination(512, 500, 2, output_to_memory, nullptr, nullptr);
    write_model_equations(model, sym, 0, 0);
    std::string raw = join_lines(1), out;
    for (char c : raw) {
        if (c == '\t' || c == '\n') c = ' ';
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace model_test
