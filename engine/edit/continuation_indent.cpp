// Continuation-line indentation of assembled equation text.
#include "engine/edit/continuation_indent.h"

// Rebuilds the text in one pass, indenting only what lies past the cursor; moving the cursor to
// the new end keeps a later call from indenting the same lines again.
int indent_continuation_lines(std::string *text, size_t *cursor, int tabs_per_line, int inserted_so_far)
{
    // A cursor beyond the text is clamped to its end, so nothing is indented.
    size_t from = *cursor < text->size() ? *cursor : text->size();
    int inserted = 0;
    std::string out(*text, 0, from);
    for (size_t i = from; i < text->size(); i++) {
        out += (*text)[i];
        if ((*text)[i] == '\n' && tabs_per_line > 0) {
            out.append(static_cast<size_t>(tabs_per_line), '\t');
            inserted += tabs_per_line;
        }
    }
    *text = std::move(out);
    *cursor = text->size();
    return inserted_so_far + inserted;
}
