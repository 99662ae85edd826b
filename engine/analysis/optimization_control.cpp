// Reading the optimization control file: bounds lines, comments, and the checks that
// every name is a constant that may vary, once, between bounds that make a range.
#include "engine/analysis/optimization_control.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/model/node_codes.h"
#include "engine/model/var_lookup.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/analysis/sensitivity_to_all.h"

namespace {

std::string trimmed(const std::string &text)
{
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A whole text as a finite number (C form); false for anything else.
bool whole_number(const std::string &text, double *value)
{
    if (text.empty()) return false;
    char *end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(*value);
}

// The positions of the two "<=" of a line, outside quoted names; false unless there are
// exactly two.
bool find_separators(const std::string &line, size_t *first, size_t *second)
{
    std::vector<size_t> at;
    bool quoted = false;
    for (size_t i = 0; i + 1 < line.size(); i++) {
        if (line[i] == '"') quoted = !quoted;
        if (!quoted && line[i] == '<' && line[i + 1] == '=') at.push_back(i++);
    }
    if (at.size() != 2) return false;
    *first = at[0];
    *second = at[1];
    return true;
}

// One bounds line into p; false after its message.
bool read_bounds_line(model_hnd model, const std::string &line, int number, tag_optim_parameter *p)
{
    size_t first = 0, second = 0;
    if (!find_separators(line, &first, &second)) {
        report(0, msg_error, GetResourceString(msg_optim_bad_line), number, line.c_str());
        return false;
    }
    p->name = trimmed(line.substr(first + 2, second - first - 2));
    if (!whole_number(trimmed(line.substr(0, first)), &p->low) ||
        !whole_number(trimmed(line.substr(second + 2)), &p->high) || p->name.empty()) {
        report(0, msg_error, GetResourceString(msg_optim_bad_line), number, line.c_str());
        return false;
    }
    int64_t slot = -1;
    int type = var_slot_from_name(model, p->name.c_str(), nullptr, &slot, 0, 0);
    if (type != CONSTANT || slot < 0 || is_sensitivity_control_symbol(model, symbol_of_slot(model, slot))) {
        report(0, msg_error, GetResourceString(msg_optim_not_constant), p->name.c_str());
        return false;
    }
    p->slot = slot;
    if (!(p->low < p->high)) {
        report(0, msg_error, GetResourceString(msg_optim_bad_bounds), p->name.c_str(), p->low, p->high);
        return false;
    }
    return true;
}

}  // namespace

std::vector<tag_optim_parameter> read_optimization_control(model_hnd model, const char *path)
{
    std::vector<tag_optim_parameter> parameters;
    const char *file = path && *path ? expand_path(nullptr, path) : nullptr;
    const int read_errors = read_errors_said();
    if (!file || !push_line_input_file(file, 0, 0, -1)) {
        report(0, msg_error, GetResourceString(msg_optim_cannot_open), path ? path : "");
        return parameters;
    }
    // lines are copied first: resolving a name reuses the scanner's buffers
    std::vector<std::string> lines;
    while (read_nonblank_line(0, 0) != 0) lines.push_back(text_path.current_line ? text_path.current_line : "");
    pop_line_input();
    if (read_errors_said() != read_errors) return parameters;  // a part of the file (said) varies too little

    bool failed = false;
    for (size_t i = 0; i < lines.size(); i++) {
        std::string line = trimmed(lines[i]);
        if (line.empty() || line[0] == '!' || line[0] == ':') continue;
        tag_optim_parameter p{};
        if (!read_bounds_line(model, line, static_cast<int>(i) + 1, &p)) {
            failed = true;
            continue;
        }
        bool twice = false;
        for (const tag_optim_parameter &q : parameters) twice = twice || q.slot == p.slot;
        if (twice) {
            report(0, msg_error, GetResourceString(msg_optim_twice), p.name.c_str());
            failed = true;
            continue;
        }
        parameters.push_back(p);
    }
    if (!failed && parameters.empty()) report(0, msg_error, GetResourceString(msg_optim_no_parameters), path);
    if (failed) parameters.clear();
    return parameters;
}
