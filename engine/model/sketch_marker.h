// Recognising the line that opens a view in the sketch section of a model text file. The
// mark is "---///" after backslashes: this program writes three, but files written by other
// tools have other counts, so any number of them (one at least) is taken.
#pragma once

#include <cstddef>
#include <cstring>

// The bytes of the mark that follows the backslashes.
constexpr const char *sketch_marker_mark = "---///";
constexpr size_t sketch_marker_mark_bytes = 6;

// True when line begins with one or more backslashes and then "---///".
inline bool is_sketch_marker_line(const char *line)
{
    if (!line || *line != '\\') return false;
    while (*line == '\\') ++line;
    return std::strncmp(line, sketch_marker_mark, sketch_marker_mark_bytes) == 0;
}
