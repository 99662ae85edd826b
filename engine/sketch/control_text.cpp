// Parts and items of a control's text line.
#include "engine/sketch/control_text.h"

namespace {
// Cuts a control's stored line into settings and display part, and a display part into its items;
// the two steps are separate, so line-break markers survive the first.
const std::string link_separator = "\x7C\xA3\xAC\x24";
const std::string line_break = "|<<NnN>>|";
}  // namespace

// settings must not be the same string as line: it is written before the display part is cut from
// line.
void split_control_text(const std::string &line, std::string *settings, std::string *display)
{
    size_t at = line.find(link_separator);
    if (at == std::string::npos) {
        *settings = line;
        display->clear();
        return;
    }
    *settings = line.substr(0, at);
    *display = line.substr(at + link_separator.size());
}

std::vector<std::string> control_list_items(const std::string &display)
{
    std::string text = display;
    for (size_t at = text.find(line_break); at != std::string::npos; at = text.find(line_break, at))
        text.replace(at, line_break.size(), "\n");
    std::vector<std::string> items;
    size_t start = 0;
    // An item needs at least one character, so "a\n\nb" gives "a" and "b".
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}
