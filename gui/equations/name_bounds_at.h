// Where the variable name at a column of one line of equation text begins and ends, for a
// double click that should select a whole name (blanks, quotes and subscripts included)
// where a word selection would stop at the first blank.
#pragma once

#include <cstddef>

// line holds length bytes of UTF-8; column is a byte offset into it (clamped to the
// line). The name is looked for in the stretch between the tabs and line ends around the
// column: from the column back and forward over name characters (letters, digits, bytes
// of non-ASCII characters, blanks, "_", "$", "'" and "."), blanks trimmed at both ends; a
// quoted name is kept whole (a backslash escapes a quote) and a subscript in square
// brackets that follows the name is included. *start and *end are byte offsets from the
// line's first byte; equal when no name stands at the column.
void name_bounds_at(const char *line, int column, int length, int *start, int *end);
