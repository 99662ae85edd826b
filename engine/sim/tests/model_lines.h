// Test helper of the run tests that start from model text: parses the lines (each a whole
// item) with the four control variables into a model and checks it.
#pragma once

#include <string>
#include <vector>

#include "engine/model/model_block.h"
#include "engine/model/model_check.h"
#include "engine/model/parse_driver.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/report.h"

// True when the lines parse and the model passes its check; the model becomes current.
inline bool parse_and_check_lines(model_hnd model, std::vector<std::string> text, double final_time = 4)
{
    std::string final_line = "FINAL TIME = " + std::to_string(final_time) + " ~~|";
    for (std::string control : {std::string("INITIAL TIME = 0 ~~|"), final_line, std::string("TIME STEP = 1 ~~|"),
                                std::string("SAVEPER = 1 ~~|")})
        text.push_back(control);
    std::vector<char *> lines;
    for (std::string &line : text) lines.push_back(line.data());
    lines.push_back(nullptr);
    if (!push_line_input_lines(lines.data(), static_cast<int>(text.size()), 0)) return false;
    int parsed = parse_model_equations(model, 1);
    while (GV.input_kind != 0) pop_line_input();
    if (parsed != 0) return false;
    cache_builtin_symbols(model);
    check_model(model, 1, 1);
    GV.current_model = model;
    return model_head(model)->check_passed == 1 && GV.message_counts[msg_error] == 0;
}
