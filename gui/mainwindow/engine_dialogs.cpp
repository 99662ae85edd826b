// Conversions between the engine's dialog requests and the toolkit's dialogs: styles,
// answers, filters and wildcards.
#include "gui/mainwindow/engine_dialogs.h"

#include <wx/defs.h>

namespace {
// The pairs of an engine filter text.
std::vector<std::pair<std::string, std::string>> filter_pairs(const engine_filter &filter)
{
    // Descriptions and patterns alternate, each ended by a zero character, and an empty
    // description ends the list. "Text\0*.txt\0All\0*\0\0" gives (Text, *.txt) and (All, *). A
    // description with no zero after it is dropped, while a last pattern without one runs to the
    // end of the text.
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t at = 0;
    while (at < filter.size() && filter[at] != 0) {
        size_t end = filter.find('\0', at);
        if (end == std::string::npos) break;
        std::string description = filter.substr(at, end - at);
        at = end + 1;
        end = filter.find('\0', at);
        if (end == std::string::npos) end = filter.size();
        pairs.emplace_back(description, filter.substr(at, end - at));
        at = end + 1;
    }
    return pairs;
}
}  // namespace

long ConvertMessageBoxStyleToWX(int engineStyle)
{
    // The two groups are decoded separately: 0x34 splits into 0x30, the warning icon, and 4, the
    // Yes and No buttons.
    long style = 0;
    switch (engineStyle & 0xF0) {
    case 0x10: style = wxICON_ERROR; break;
    case 0x20: style = wxICON_QUESTION; break;
    case 0x30: style = wxICON_WARNING; break;
    default: style = wxICON_INFORMATION; break;
    }
    switch (engineStyle & 0x0F) {
    case 0: style |= wxOK; break;
    case 1: style |= wxOK | wxCANCEL; break;
    case 2:
    case 4: style |= wxYES | wxNO; break;
    case 3:
    case 5: style |= wxYES | wxNO | wxCANCEL; break;
    default: break;
    }
    return style;
}

int ConvertMessageBoxResultFromWX(int wxResult)
{
    switch (wxResult) {
    case wxYES: return engine_answer_yes;
    case wxOK: return engine_answer_ok;
    case wxNO: return engine_answer_no;
    case wxCANCEL: return engine_answer_cancel;
    default: return -1;
    }
}

std::string ConvertFilterToWildcard(const engine_filter &filter, int selectedIndex)
{
    auto pairs = filter_pairs(filter);
    std::string wildcard;
    auto put = [&](const std::pair<std::string, std::string> &p) {
        if (!wildcard.empty()) wildcard += '|';
        wildcard += p.first + "|" + p.second;
    };
    // The selected pair goes first because the file prompt opens its dialog on filter 0. The loop
    // below then skips it so that it is not listed twice.
    if (selectedIndex >= 1 && selectedIndex <= static_cast<int>(pairs.size())) put(pairs[selectedIndex - 1]);
    for (size_t i = 0; i < pairs.size(); i++)
        if (static_cast<int>(i) + 1 != selectedIndex) put(pairs[i]);
    return wildcard;
}

int EngineFilterIndex(const engine_filter &filter, int selectedIndex, int offered)
{
    // Undoes the reordering of ConvertFilterToWildcard, so the two must change together. With four
    // pairs and selectedIndex 3 the dialog lists 3, 1, 2, 4: offered 0 gives 3, offered 2 gives 2
    // and offered 3 gives 4.
    int count = static_cast<int>(filter_pairs(filter).size());
    if (offered < 0 || offered >= count) return 0;
    if (selectedIndex < 1 || selectedIndex > count) return offered + 1;
    if (offered == 0) return selectedIndex;
    // behind the selected pair the others keep their order, skipping it
    return offered < selectedIndex ? offered : offered + 1;
}
