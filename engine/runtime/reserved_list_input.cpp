// Reading the main window's sensitivity-to-all lists as a line input.
#include "engine/runtime/reserved_list_input.h"

#include <strings.h>

#include "engine/runtime/gui_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"

namespace {

constexpr const char *names[] = {"<<SENSITIVITYTOALL>>.LST", "<<SENSITIVITYTOALL>>.YSC", "<<SENSITIVITYTOALL>>.YPD"};

int take(reserved_list which, std::vector<std::string> *lines)
{
    switch (which) {
    case reserved_save_list: return newgui_take_save_list(lines);
    case reserved_control: return newgui_take_sensitivity_list(lines);
    case reserved_payoff: return newgui_take_payoff_list(lines);
    }
    return 0;
}

}  // namespace

const char *reserved_list_name(reserved_list which) { return names[which]; }

bool is_reserved_list_name(const char *name, reserved_list which)
{
    if (!name) return false;
    std::string bare = name;
    if (bare.size() >= 2 && bare.front() == '"' && bare.back() == '"') bare = bare.substr(1, bare.size() - 2);
    return strcasecmp(bare.c_str(), names[which]) == 0;
}

int push_reserved_list_input(reserved_list which, tag_reserved_lines *keep)
{
    keep->text.clear();
    keep->lines.clear();
    if (!take(which, &keep->text)) {
        report(0, msg_error, GetResourceString(msg_reserved_list_refused), names[which]);
        return 0;
    }
    // a count of 0 would read as no input at all: an empty list is one blank line, which
    // every reader passes over
    if (keep->text.empty()) keep->text.emplace_back();
    for (std::string &line : keep->text) keep->lines.push_back(line.data());
    return push_line_input_lines(keep->lines.data(), static_cast<int>(keep->text.size()), 0);
}
