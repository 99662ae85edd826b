// The variable name under a position of a text window's line: plain names with their
// blanks, quoted names with escaped quotes, subscripts in brackets and #...# tokens.
#include <cctype>

#include "gui/classic/outputs/text_window.h"
#include "engine/runtime/language_file.h"

namespace {

bool is_separator(char c) { return c == '\t' || c == '\n' || c == '\r'; }

// Without a loaded character table, a blank continues a name but cannot begin one, so names of
// several words stay whole and outer blanks are trimmed later.
uint8_t class_of(char c)
{
    // The unsigned value keeps the table index from going negative and the isalpha argument in its
    // valid range.
    auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) return char_name_begin | char_name_continue;  // a byte of a UTF-8 letter
    if (char_class_table) return char_class_table[u];
    if (isalpha(u) || u == '_') return char_name_begin | char_name_continue;
    return isdigit(u) || u == ' ' ? char_name_continue : 0;
}
bool name_char(char c) { return (class_of(c) & char_name_continue) != 0; }
bool name_start(char c) { return (class_of(c) & char_name_begin) != 0; }

}  // namespace

// The first scan runs from the field's start to position to learn which token and state it is in;
// the second goes on from there to the token's end. With the fallback classes, x[a]+y gives 0 to 1
// (x) for position 0 and 0 to 4 (x[a]) for position 2. The end is exclusive, a limit of 0 means
// none, and position must lie within the text or on its final null.
void text_line_bounds(const char *text, int32_t position, int32_t limit, int32_t *out_start, int32_t *out_end)
{
    int32_t start = position;
    while (start > 0 && !is_separator(text[start - 1])) start--;
    // On a separator both scans are skipped and the result is that one character.
    if (is_separator(text[position])) start = position + 1;
    int32_t field_end = position;
    while (text[field_end] && !is_separator(text[field_end]) && (limit == 0 || field_end < limit)) field_end++;
    while (start < position && text[start] == ' ') start++;
    while (field_end > position && text[field_end - 1] == ' ') field_end--;

    bool token_start = true, in_quotes = false, in_brackets = false, odd_quote = false;
    int32_t s = start, i = start;
    while (i < position) {
        char c = text[i];
        if (token_start && !in_quotes) {
            if (c == '#') {
                int32_t j = i + 1;
                while (j < field_end && text[j] != '#') j++;
                if (j < field_end) j++;  // the closing '#' belongs to the token
                // A position on either '#' or between them yields the token with both marks.
                if (j > position) {
                    *out_start = i;
                    *out_end = j;
                    return;
                }
                i = j;
                continue;
            }
            if (c == '"' || name_start(c)) {
                s = i;
                token_start = false;
            }
        }
        if (!in_quotes) {
            if (c == '"') {
                in_quotes = true;
            } else if (c == '[') {
                // A bracket that opens the field starts the token itself, so [a] stays whole.
                if (i == s) token_start = false;
                in_brackets = true;
            } else if (c == ',' && in_brackets) {
            } else if (!name_char(c)) {
                in_brackets = false;
                token_start = true;
                s = i;
                // Left unadvanced, so that the next pass sees the '#' with token_start set.
                if (c == '#') continue;  // it begins a token of its own
            }
        } else if (c == '\\' && text[i + 1] == '"') {
            // Stepping over both characters keeps an escaped quote from closing the name.
            i += 2;
            continue;
        } else if (c == '[' && !odd_quote) {
            // The quotes enclose a subscripted name here, so the opening one is dropped: "x[a]"
            // yields x[a].
            s++;
            in_quotes = false;
            in_brackets = true;
        } else if (c == '"') {
            in_quotes = false;
        } else if (!name_char(c)) {
            // After a character that no plain name allows, a '[' in quotes is ordinary text.
            odd_quote = true;
        }
        i++;
    }
    // the scan ended on a separator: the name begins where the position is
    if (token_start) s = position;

    for (; i < field_end; i++) {
        char c = text[i];
        if (!in_quotes) {
            if (c == '"') {
                in_quotes = true;
            } else if (!in_brackets) {
                if (!name_char(c)) break;
            } else if (c == ']') {
                i++;
                break;
            }
        } else if (c == '\\' && text[i + 1] == '"') {
            i++;
        } else if (c == '"') {
            in_quotes = false;
            // A quoted subscript ends only its quotes; the token runs on to the ']'.
            if (!in_brackets) {
                i++;
                break;
            }
        } else if (c == '[' && !odd_quote) {
            // Position lies before the subscript, so the name is returned without it or the
            // opening quote.
            s++;
            break;
        }
    }
    int32_t e = i;
    while (e > s && text[e - 1] == ' ') e--;
    while (s < e && text[s] == ' ') s++;
    *out_start = s;
    *out_end = e;
}
