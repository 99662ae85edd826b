// Indenting the continuation lines of an equation as it is assembled from an editor's
// boxes, so the model text shows which lines belong to which box.
#pragma once

#include <cstddef>
#include <string>

// Puts tabs_per_line TABs after every line feed of text from *cursor to its end (one TAB
// for the first equation box, two for the second), then moves *cursor to the new end.
// Returns inserted_so_far plus the TABs inserted now.
int indent_continuation_lines(std::string *text, size_t *cursor, int tabs_per_line, int inserted_so_far);
