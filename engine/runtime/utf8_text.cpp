// UTF-8 character decoding and encoding, the character-table lookup by code point, the
// variable-reference scanner and the number-list parsing of the data importer.
#include "engine/runtime/utf8_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/runtime/language_file.h"

// Handles NUL-terminated UTF-8 one character at a time and parses two small text formats, variable
// references and number lists. Decoding steps back from the given position to a lead byte where
// one fits; the case functions look the code point up in the language tables and encode the result
// again. The reference scanner loops over items, keeps a state for its place in name[sub,sub] and
// lets a reader find the end of each item. With keep 0 it writes into the caller's text, which
// must be writable and outlive the record.
static uint8_t byte_at(const char *text, int k) { return static_cast<uint8_t>(text[k]); }

// Returns pos itself whenever no lead byte fits, so the result can be used as an index in every
// case.
int get_utfchar_start(const char *text, int pos)
{
    int i = pos;
    while (i > 0 && (byte_at(text, i) & 0xC0) == 0x80)
        i--;
    if (i == 0)
        return pos;  // the first byte is never taken as a lead byte from a later position
    if ((byte_at(text, i) & 0xC0) != 0xC0)
        return pos;
    int d = pos - i;
    if (d == 0)
        return i;
    if (d > 4)
        return pos;
    // Indexed by d, the distance from the lead byte: the lead must announce exactly d following
    // bytes. With E2 82 AC at indexes 1 to 3 and pos 3, d is 2 and E2 & F0 = E0 matches, so 1 is
    // returned.
    static const uint8_t masks[5] = {0, 0xE0, 0xF0, 0xF8, 0xFC};
    static const uint8_t leads[5] = {0, 0xC0, 0xE0, 0xF0, 0xF8};
    return (byte_at(text, i) & masks[d]) == leads[d] ? i : pos;
}

// A following byte of a multi-byte character: not NUL and bit 0x40 clear.
static bool follows(uint8_t b) { return b != 0 && !(b & 0x40); }

int32_t utf8_decode_at(const char *text, int pos, int *out_length)
{
    int start = get_utfchar_start(text, pos);
    uint8_t c = byte_at(text, start);
    int32_t cp = c;
    int bytes = 1;
    bool valid = true;
    if (c >= 0x80) {
        // Each following byte is tested before the next one is read, and a NUL fails the test, so
        // a character cut short by the end of the text is never read past its terminator.
        valid = (c & 0x40) && follows(byte_at(text, start + 1));
        if (valid) {
            cp = ((c & 0x1F) << 6) | (byte_at(text, start + 1) & 0x3F);
            bytes = 2;
            if (c & 0x20) {
                valid = follows(byte_at(text, start + 2));
                if (valid) {
                    // For a four-byte lead, bit 0x10 is still in cp, moved up to 0x400, and must
                    // go before the next shift. F0 9F 98 80 gives 0x41F, without the bit 0x1F,
                    // then 0x7D8 and at last 0x1F600.
                    cp = ((cp & ~0x400) << 6) | (byte_at(text, start + 2) & 0x3F);
                    bytes = 3;
                    if (c & 0x10) {
                        valid = follows(byte_at(text, start + 3));
                        if (valid) {
                            cp = ((cp & ~0x8000) << 6) | (byte_at(text, start + 3) & 0x3F);
                            bytes = 4;
                        }
                    }
                }
            }
        }
    }
    // Length 0 is the only sign of an invalid byte, so a caller that steps through text has to
    // advance by one itself.
    if (!valid) {
        if (out_length)
            *out_length = 0;
        return byte_at(text, pos);
    }
    // The bytes from pos to the end of the character, so that a caller may step on.
    if (out_length)
        *out_length = std::max(bytes - (pos - start), 1);
    return cp;
}

int32_t char_table_lookup(int32_t code_point, int32_t *upper, int32_t *lower, int32_t *cls)
{
    // Code points outside the tables, negative ones included, are their own case forms and sort
    // weight and have class 0.
    bool in_table = code_point >= 0 && code_point < char_table_entries;
    if (upper)
        *upper = in_table ? upper_case_table[code_point] : code_point;
    if (lower)
        *lower = in_table ? lower_case_table[code_point] : code_point;
    if (cls)
        *cls = in_table ? char_class_table[code_point] : 0;
    return in_table ? sort_weight_table[code_point] : code_point;
}

int _unicode_to_utf8(int32_t code_point, char *out)
{
    auto cp = static_cast<uint32_t>(code_point);
    // A negative value takes the four-byte form too, holding its low 21 bits. out therefore needs
    // room for four bytes whatever the input.
    if (code_point < 0 || cp > 65535) {
        out[0] = static_cast<char>(0xF0 | ((cp >> 18) & 0x07));
        out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (cp & 0x3F));
        return 4;
    }
    if (cp > 2047) {
        out[0] = static_cast<char>(0xE0 | ((cp >> 12) & 0x0F));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    // Values up to 2047 arrive here, so the mask tells 128 and above from ASCII. U+00E9 becomes C3
    // A9.
    if (cp & 0xFF80) {
        out[0] = static_cast<char>(0xC0 | ((cp >> 6) & 0x1F));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(cp);
    return 1;
}

int code_point_to_utf8(int32_t code_point, char *out) { return _unicode_to_utf8(code_point, out); }

static int case_utf8_char(const char *text, char *out, bool upper)
{
    int length = 0;
    int32_t cp = utf8_decode_at(text, 0, &length);
    // An invalid byte is copied unchanged, so damaged text keeps its bytes through a case change.
    if (length == 0) {
        out[0] = text[0];
        return 1;
    }
    int32_t up = cp, low = cp;
    char_table_lookup(cp, &up, &low, nullptr);
    // The return value counts the bytes written. The other case form may have a different length
    // than the character read.
    return _unicode_to_utf8(upper ? up : low, out);
}

int upper_case_utf8_char(const char *text, char *out) { return case_utf8_char(text, out, true); }
int lower_case_utf8_char(const char *text, char *out) { return case_utf8_char(text, out, false); }

// --- variable references ---

static uint8_t class_of_byte(char c) { return char_class_table[static_cast<uint8_t>(c)]; }

// in_name lasts until the first "[" (or a comma in a list without a name), closed begins at "]".
enum scan_state { in_name, in_subscripts, closed };

// Reads the item at p. Returns the end of the item (nullptr when no item starts at p)
// and moves *start past an opening quote that is not needed.
static char *read_item(char *p, char **start, int keep, int mode, scan_state state)
{
    *start = p;
    if (*p == '"') {
        char *q = p + 1;
        while (*q && *q != '"')
            q += (*q == '\\' && q[1] == '"') ? 2 : 1;
        // Quotes are needed when the name is empty or has a character that an unquoted name could
        // not hold; they then stay part of the item.
        bool needed = !(class_of_byte(p[1]) & char_name_begin) || p + 1 == q;
        for (char *k = p + 2; !needed && k < q; k++)
            needed = !(class_of_byte(*k) & (char_name_begin | char_name_continue));
        if (needed)
            return *q ? q + 1 : q;
        *start = p + 1;
        if (keep)
            return *q ? q + 1 : q;
        char *end = q;
        // For "Sales"[ the closing quote becomes a blank and the returned end points at it. The
        // caller's blank loop turns it into a NUL and goes on to the "[".
        if (*q)
            *q = ' ';  // cut off below together with the blanks inside the quotes
        while (end > p + 2 && end[-1] == ' ')
            end--;
        return end;
    }
    if (*p == '#') {
        char *q = strchr(p + 1, '#');
        return q ? q + 1 : p + strlen(p);
    }
    if (class_of_byte(*p) & char_name_begin) {
        char *q = p + 1;
        while (*q && (class_of_byte(*q) & char_name_continue))
            q++;
        // Blanks at the end are left to the caller, which cuts or skips them.
        while (q > p + 1 && q[-1] == ' ')
            q--;
        return q;
    }
    if (*p == '[' && mode != 0 && state == in_name)
        return p;  // subscripts without a name
    return nullptr;
}

// Sales[region,product] gives the name Sales, two subscripts, terminator "]" and more_text 0. Null
// comes back only while no name has been read; later trouble is told through error and more_text.
tag_var_ref *scan_var_name(char *text, tag_var_ref *record, int keep, int mode)
{
    tag_var_ref *r = record;
    r->name = nullptr;
    r->subscript_count = 0;
    r->terminator = 0;
    r->error = 0;
    r->more_text = 0;
    r->cursor = text;
    if (!*text)
        return nullptr;

    scan_state state = in_name;
    char *p = text;
    for (;;) {
        if (!*p)
            return r;
        while (*p == ' ')
            p++;
        r->cursor = p;
        if (!*p)
            return state == in_name ? nullptr : r;

        char *s = nullptr;
        char *end = read_item(p, &s, keep, mode, state);
        if (!end) {
            if (!r->name)
                return nullptr;
            r->more_text = 1;
            return r;
        }
        r->cursor = end;
        // After "]" nothing may follow that reads as another item. Other text there only sets
        // more_text, above.
        if (state == closed) {
            r->error = 1;
            r->more_text = 1;
            return r;
        }
        if (state == in_subscripts) {
            if (r->subscript_count == var_ref_max_subscripts) {
                r->error = 1;
                return r;
            }
            r->subscripts[r->subscript_count++] = s;
        } else {
            r->name = s;
        }

        p = end;
        while (*p == ' ') {
            if (!keep)
                *p = 0;
            p++;
        }
        // The character is saved before the cut below overwrites it; with keep 0 only terminator
        // still tells what it was.
        char t = *p;
        r->terminator = t;
        r->cursor = p;
        if (!keep)
            *p = 0;
        if (t == '[') {
            if (state != in_name) {
                r->error = 1;
                return r;
            }
            state = in_subscripts;
        } else if (t == ',') {
            if (state == in_subscripts) {
                // next subscript
            } else if (state == in_name && mode != 0) {
                // A comma after the first item shows that this is a bare subscript list, so what
                // was read as the name is really the first subscript.
                r->subscripts[0] = r->name;
                r->name = p;  // the cut comma: an empty text
                r->subscript_count = 1;
                state = in_subscripts;
            } else {
                return r;
            }
        } else if (t == ']') {
            if (state != in_subscripts) {
                r->error = 1;
                return r;
            }
            state = closed;
        } else {
            // A subscript list has to go on with a comma or close with "]"; any other ending is an
            // error.
            if (state == in_subscripts)
                r->error = 1;
            if (t)
                r->more_text = 1;
            return r;
        }
        p++;
        r->cursor = p;
    }
}

// --- lists ---

void split_by_delimiter(const char *text, char delimiter, std::vector<std::string> &out)
{
    const char *start = text;
    for (const char *p = text; *p; p++) {
        if (*p == delimiter) {
            out.emplace_back(start, p);
            start = p + 1;
        }
    }
    // An empty last piece is dropped while empty pieces before it are kept: "a,,b" gives three
    // pieces, "a," gives one.
    if (*start)
        out.emplace_back(start);
}

int32_t *parse_number_list(const char *text)
{
    if (!text)
        return nullptr;
    std::vector<std::string> pieces;
    split_by_delimiter(text, ',', pieces);
    std::vector<int32_t> numbers;
    for (const std::string &piece : pieces) {
        std::vector<std::string> parts;
        split_by_delimiter(piece.c_str(), '-', parts);
        // "3-5,1" yields 1, 3, 4, 5 and the closing -1. A range whose first number is the larger
        // one adds nothing, and duplicates stay.
        if (parts.size() == 2) {
            int32_t a = atoi(parts[0].c_str()), b = atoi(parts[1].c_str());
            // The 64-bit counter lets a range end at the largest int32_t; a 32-bit one would
            // overflow before the loop could stop.
            for (int64_t k = a; k <= b; k++)
                numbers.push_back(static_cast<int32_t>(k));
        } else {
            numbers.push_back(atoi(piece.c_str()));
        }
    }
    std::sort(numbers.begin(), numbers.end());
    // One more element than there are numbers, for the closing -1. Null here means that memory ran
    // out.
    auto *result = static_cast<int32_t *>(malloc((numbers.size() + 1) * sizeof(int32_t)));
    if (!result)
        return nullptr;
    std::copy(numbers.begin(), numbers.end(), result);
    result[numbers.size()] = -1;
    return result;
}
