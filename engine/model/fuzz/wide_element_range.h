// Whether a fuzz input names an element range of more names than the fuzz targets take:
// "(" a name ending in digits "-" a name ending in digits ")", whose numbers lie more than
// max_names apart. Such a text is valid and its names are added in time linear in their
// count, but a run of millions of names under the sanitizers outlasts the fuzzer's timeout
// without reaching anything new. Texts that merely look like one are passed over too.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdint>

namespace fuzz_input {

inline bool names_wide_element_range(const uint8_t *data, size_t size, uint64_t max_names = 100000)
{
    // the number of the digits that end at `end` (exclusive), blanks before end skipped
    auto trailing_number = [data](size_t from, size_t end, uint64_t *number) {
        while (end > from && (data[end - 1] == ' ' || data[end - 1] == '\t')) end--;
        size_t start = end;
        while (start > from && std::isdigit(data[start - 1])) start--;
        if (start == end || end - start > 18) return end - start > 18;  // too long to read: wide
        uint64_t n = 0;
        for (size_t i = start; i < end; i++) n = n * 10 + (data[i] - '0');
        *number = n;
        return true;
    };
    for (size_t open = 0; open < size; open++) {
        if (data[open] != '(') continue;
        size_t dash = 0, close = 0;
        for (size_t i = open + 1; i < size && i < open + 300 && !close; i++) {
            if (data[i] == '-' && !dash) dash = i;
            else if (data[i] == ')' || data[i] == '(') close = i;
        }
        if (!dash || !close || data[close] != ')') continue;
        uint64_t first = 0, last = UINT64_MAX;
        if (!trailing_number(open + 1, dash, &first) || !trailing_number(dash + 1, close, &last)) continue;
        if (last > first && last - first > max_names) return true;
    }
    return false;
}

}  // namespace fuzz_input
