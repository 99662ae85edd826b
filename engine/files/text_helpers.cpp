// Small text helpers: blank trimming, quote-aware splitting, string-list nodes and the
// start of a model comparison.
#include "engine/files/text_helpers.h"

#include <cstdint>

#include "engine/runtime/language_file.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/scratch_record.h"

static bool is_blank(char c)
{
    // Where char is signed, a byte from 128 up would be a negative index; the cast prevents that,
    // and the range test comes before the table is read.
    auto u = static_cast<unsigned char>(c);
    return u != 0 && u < 128 && (char_class_table[u] & char_white) != 0;
}

char *trim_blanks(char *text)
{
    while (is_blank(*text)) ++text;
    // Without this return, last would stay on the terminating NUL and last[1] would be written
    // beyond the text.
    if (*text == 0) return text;
    char *last = text;
    for (char *p = text; *p; ++p)
        if (!is_blank(*p)) last = p;
    last[1] = 0;
    return text;
}

char **split_outside_quotes(char *text, char separator, int *count)
{
    if (!text || separator == 0) {
        if (count) *count = -1;
        return nullptr;
    }
    int n = 1;
    bool quoted = false;
    for (const char *p = text; *p; ++p) {
        if (*p == '"') quoted = !quoted;
        else if (*p == separator && !quoted) ++n;
    }
    char **pieces = scratch_array<char *>(static_cast<size_t>(n) + 1);
    if (!pieces) return nullptr;
    int k = 0;
    pieces[k++] = text;
    // This pass must follow the same quote rule as the counting pass, because the array was sized
    // by that count. Writing a NUL does not end the loop, since ++p moves past it before *p is
    // tested.
    quoted = false;
    for (char *p = text; *p; ++p) {
        if (*p == '"') {
            quoted = !quoted;
        } else if (*p == separator && !quoted) {
            *p = 0;
            pieces[k++] = p + 1;
        }
    }
    if (count) *count = n;
    return pieces;
}

tag_text_node *new_text_node(char *text, int copy)
{
    auto *node = scratch_record<tag_text_node>();
    if (!node) return nullptr;
    // Without copy the node only borrows text, which must then outlive it.
    node->text = copy ? scratch_strdup(text) : text;
    node->next = nullptr;
    return node;
}
