// Case-insensitive name comparison with its flags and length limit, the case folds and
// the small text helpers. ASCII bytes are compared through the tables directly; UTF-8 is
// decoded only where a byte has its top bit set.
#include "engine/runtime/names.h"

#include <algorithm>
#include <cstring>

#include "engine/runtime/language_file.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/utf8_text.h"

// Compare_names decides how two names are ordered, and the comparison functions with fixed flags
// are thin calls to it. Both plain_names_match and name_order_folds are shortcuts whose answers
// must agree with it, so a change to its rules has to be carried into them. The case, blank and
// reversal helpers rewrite the caller's buffer, while the line and comment cleaners return copies
// from scratch_alloc. No state is kept here between calls; the character tables are only read.
static bool is_quote(char c) { return c == '"' || c == '\''; }

// A code point outside the table is its own weight, so such characters sort by code point.
static int weight_of(int32_t cp)
{
    return cp >= 0 && cp < char_table_entries ? sort_weight_table[cp] : cp;
}

int compare_utf8_at(const char *a, const char *b, int i, int *out_length)
{
    int la = 0, lb = 0;
    int32_t ca = utf8_decode_at(a, i, &la);
    int32_t cb = utf8_decode_at(b, i, &lb);
    if (la == 0 || lb == 0) {
        *out_length = 1;
        return ca - cb;
    }
    *out_length = la;
    return weight_of(ca) - weight_of(cb);
}

int compare_names(const char *a, const char *b, int flags, int limit)
{
    char quote_a = 0, quote_b = 0;
    if (flags & name_cmp_quotes) {
        if (is_quote(*a))
            quote_a = *a++;
        if (is_quote(*b))
            quote_b = *b++;
    }
    // Counted after any skipped opening quote, so the limit does not include that quote.
    int i = 0;
    while (a[i]) {
        auto ca = static_cast<uint8_t>(a[i]);
        auto cb = static_cast<uint8_t>(b[i]);
        if (ca == cb) {
            i++;
        } else if ((ca | cb) & 0x80) {
            int length = 1;
            // Two characters can share their lead byte and differ later, so i may stand inside a
            // character. For C3 A9 against C3 89 the first bytes match, the call is made with i =
            // 1, and on equal weights length 1 moves i to 2.
            int r = compare_utf8_at(a, b, i, &length);
            if (r)
                return r;
            i += length;
        } else if (upper_case_table[ca] == upper_case_table[cb]) {
            i++;
        } else if (quote_a && !quote_b && ca == static_cast<uint8_t>(quote_a) && !a[i + 1] && !cb) {
            return 0;  // "name" against name: the closing quote meets the other's end
        } else if ((flags & name_cmp_blank_underscore) && (ca == '_' || cb == '_')) {
            if (ca == ' ' || cb == ' ')
                i++;
            else if (ca == '_')
                return sort_weight_table[' '] - sort_weight_table[cb];
            else
                return sort_weight_table[ca] - sort_weight_table[' '];
        } else {
            // This also ends the loop when b is the shorter name: cb is then 0 and the weight of
            // the end is subtracted.
            return sort_weight_table[ca] - sort_weight_table[cb];
        }
        // A multi-byte character can carry i past the limit, hence >= and not ==.
        if (limit > 0 && i >= limit)
            return 0;
    }
    if (!b[i])
        return 0;
    if (quote_b && !quote_a && b[i] == quote_b && !b[i + 1])
        return 0;  // name against "name"
    return -1;
}

int plain_names_match(const char *a, const char *b)
{
    // A leading quote is ignored or compared depending on the flags, so no single answer holds for
    // them all.
    if (is_quote(*a) || is_quote(*b)) return -1;
    for (size_t i = 0;; i++) {
        auto ca = static_cast<uint8_t>(a[i]);
        auto cb = static_cast<uint8_t>(b[i]);
        if (ca == cb) {
            if (ca == 0) return 1;
            continue;
        }
        // Must come before the test for high bytes: once a has ended, the names differ whatever b
        // goes on with.
        if (ca == 0) return 0;  // b goes on
        if ((ca | cb) & 0x80) return -1;
        if (upper_case_table[ca] == upper_case_table[cb]) {
            if (cb == 0) return -1;  // never met with the language file's tables
            continue;
        }
        // "net_flow" and "net flow" are equal with name_cmp_blank_underscore and different without
        // it.
        if (ca == '_' || cb == '_') return -1;
        return 0;
    }
}

// In these calls flags 1 equates blank and underscore, 2 ignores an enclosing quote and 3 does
// both; a limit of 0 compares the whole names.
int compare_nocase(const char *a, const char *b) { return compare_names(a, b, 0, 0); }
int compare_names_n(const char *a, const char *b, int n) { return compare_names(a, b, 0, n); }
int compare_names_blanks(const char *a, const char *b) { return compare_names(a, b, 1, 0); }
int compare_nocase_n(const char *a, const char *b) { return compare_names(a, b, 1, 0); }
// Unlike compare_names_n, this also lets a blank match an underscore within the first n bytes.
int compare_nocase_prefix(const char *a, const char *b, int n) { return compare_names(a, b, 1, n); }
int compare_names_sorted(const char *a, const char *b) { return compare_names(a, b, 2, 0); }
int compare_names_quoted_n(const char *a, const char *b, int n) { return compare_names(a, b, 2, n); }
int compare_variable_names(const char *a, const char *b) { return compare_names(a, b, 3, 0); }

bool name_order_folds(uint8_t folds[128])
{
    // Between plain characters the comparison goes on while their upper-case forms agree
    // and otherwise ends by their sort weights; a name that ends first sorts first. Each
    // upper-case form is a class; the keys hold when every class's weights lie wholly
    // below or above every other's, and above the weight of the end.
    struct tag_class {
        uint16_t upper, low, high;
    };
    tag_class classes[128];
    int n = 0;
    // Cleared first, so that each early return of false leaves every fold 0.
    std::memset(folds, 0, 128);
    for (int c = 1; c < 128; c++) {
        // What these characters compare as depends on their place or on the other name, so one key
        // byte cannot stand for them.
        if (is_quote(static_cast<char>(c)) || c == '_') continue;
        uint16_t upper = upper_case_table[c], weight = sort_weight_table[c];
        // A character that folds like the terminator, or weighs no more than it, would break the
        // rule that the shorter of two names with a common start sorts first.
        if (upper == upper_case_table[0] || weight <= sort_weight_table[0]) return false;
        int k = 0;
        while (k < n && classes[k].upper != upper) k++;
        if (k == n) classes[n++] = {upper, weight, weight};
        classes[k].low = std::min(classes[k].low, weight);
        classes[k].high = std::max(classes[k].high, weight);
    }
    std::sort(classes, classes + n, [](const tag_class &a, const tag_class &b) { return a.low < b.low; });
    // With the classes sorted by low, checking neighbours is enough. If A and a weighed 10 and 11,
    // and B and b 12 and 13, the ranges would be apart; with a at 12 they would touch and no byte
    // key could reproduce the order.
    for (int k = 1; k < n; k++)
        if (classes[k - 1].high >= classes[k].low) return false;
    for (int c = 1; c < 128; c++) {
        if (is_quote(static_cast<char>(c)) || c == '_') continue;
        // Needs no bound: the first loop skipped the same characters and entered a class for each
        // of the others.
        int k = 0;
        while (classes[k].upper != upper_case_table[c]) k++;
        // Ranks start at 1 because 0 ends a string for strcmp and marks the characters without a
        // key.
        folds[c] = static_cast<uint8_t>(k + 1);
    }
    return true;
}

int match_char_folded(const char *pattern, int pattern_pos, const char *text, int text_pos)
{
    int pattern_length = 0, text_length = 0;
    int32_t p = utf8_decode_at(pattern, pattern_pos, &pattern_length);
    int32_t t = utf8_decode_at(text, text_pos, &text_length);
    // An invalid byte is not looked up, so it matches only a pattern value equal to its own.
    int32_t upper = t;
    if (text_length)
        char_table_lookup(t, &upper, nullptr, nullptr);
    if (upper != p)
        return 0;
    return text_length ? text_length : 1;  // an invalid byte matches as one byte
}

int char_class_of(int32_t code_point)
{
    return code_point >= 0 && code_point < char_table_entries ? char_class_table[code_point] : 0;
}

// Maps every character in place. A character whose other case form has a different
// UTF-8 length is left as it is: writing it would shift or overwrite the bytes after it.
static char *map_case(char *text, const uint16_t *table, int (*map_char)(const char *, char *))
{
    // The loop has no step of its own; each branch has to advance p.
    for (char *p = text; *p;) {
        auto c = static_cast<uint8_t>(*p);
        if (c < 0x80) {
            *p++ = static_cast<char>(table[c]);
            continue;
        }
        int length = 0;
        utf8_decode_at(p, 0, &length);
        // An invalid byte stays as it is, and the single step keeps the loop from standing still
        // on it.
        if (length == 0) {
            p++;
            continue;
        }
        char mapped[4];
        if (map_char(p, mapped) == length)
            memcpy(p, mapped, static_cast<size_t>(length));
        p += length;
    }
    return text;
}

// Folding means upper case, the form match_char_folded expects of its pattern.
char *fold_case(char *text) { return map_case(text, upper_case_table, upper_case_utf8_char); }
char *to_lower_case(char *text) { return map_case(text, lower_case_table, lower_case_utf8_char); }

// The cast keeps a byte above 0x7F from becoming a negative index where char is signed.
static bool is_white(char c) { return char_class_table[static_cast<uint8_t>(c)] & char_white; }

// Writing in place works because out never gets ahead of in. Leading and trailing white space
// vanishes and an inner run becomes one blank: "  a \t b " gives "a b".
char *collapse_spaces(char *text)
{
    char *out = text;
    const char *in = text;
    while (*in && is_white(*in))
        in++;
    while (*in) {
        if (is_white(*in)) {
            while (*in && is_white(*in))
                in++;
            if (*in)
                *out++ = ' ';
        } else {
            *out++ = *in++;
        }
    }
    *out = 0;
    return text;
}

static char *replace_bytes(char *text, const char *from, char to)
{
    // The loop must stop at the terminator before strchr sees it, as strchr also finds the 0 that
    // ends from.
    for (char *p = text; *p; p++)
        if (strchr(from, *p))
            *p = to;
    return text;
}

char *blanks_to_underscores(char *text) { return replace_bytes(text, " ", '_'); }
char *underscores_to_blanks(char *text) { return replace_bytes(text, "_", ' '); }
char *blanks_commas_to_underscores(char *text) { return replace_bytes(text, " ,", '_'); }

// A negative start counts as 0, and a start at or past the end gives -1. The terminator is not
// searched, so c = 0 is not found.
int find_char_from(const char *text, int c, int start)
{
    int length = static_cast<int>(strlen(text));
    for (int i = start < 0 ? 0 : start; i < length; i++)
        if (static_cast<uint8_t>(text[i]) == static_cast<uint8_t>(c))
            return i;
    return -1;
}

char *reverse_text(char *text)
{
    size_t n = strlen(text);
    for (size_t i = 0; i < n / 2; i++) {
        char t = text[i];
        text[i] = text[n - 1 - i];
        text[n - 1 - i] = t;
    }
    return text;
}

const char *find_last_substring(const char *text, const char *needle)
{
    const char *last = nullptr;
    // Moving on by one byte lets matches overlap: "aa" in "aaa" is found last at index 1.
    for (const char *p = strstr(text, needle); p; p = strstr(p + 1, needle)) {
        last = p;
        // Without this stop, p + 1 would point past the terminator.
        if (!*p)
            break;  // an empty needle is found at the end
    }
    return last;
}

int line_length(const char *text)
{
    int n = 0;
    while (text[n] && text[n] != '\n')
        n++;
    return n;
}

// Removes at most the given number of tabs, so deeper indentation keeps its remainder.
static const char *skip_tabs(const char *p, int tabs)
{
    for (int k = 0; k < tabs && *p == '\t'; k++)
        p++;
    return p;
}

char *strip_line_indents(const char *text, int tabs)
{
    if (!text)
        return nullptr;
    // Tabs are removed only after a line feed. With tabs = 1, "\n\tx" becomes "x", but a text that
    // starts with "\tx" keeps its tab.
    while (*text == '\r' || *text == '\n') {
        if (*text++ == '\n')
            text = skip_tabs(text, tabs);
    }
    // Each byte written comes from one byte read, so the remaining length plus the terminator is
    // enough.
    char *out = static_cast<char *>(scratch_alloc(strlen(text) + 1));
    size_t n = 0;
    while (*text) {
        char c = *text++;
        out[n++] = c;
        if (c == '\n')
            text = skip_tabs(text, tabs);
    }
    while (n > 0 && out[n - 1] == '\n')
        n--;
    out[n] = 0;
    return out;
}

char *strip_line_breaks(const char *text, int tabs) { return strip_line_indents(text, tabs); }

char *clean_comment_text(char *text, int keep_quoted)
{
    if (!text)
        return nullptr;
    while (*text == '\r' || *text == '\n')
        text++;
    size_t end = strlen(text);
    while (end > 0 && is_white(text[end - 1]))
        end--;
    if (end == 0)
        return nullptr;
    // This cuts the caller's own buffer, so text must be writable; the changes below go to the
    // copy.
    text[end] = 0;

    char *out = static_cast<char *>(scratch_alloc(end + 1));
    size_t n = 0;
    bool in_double = false, in_single = false;
    // An int, so that -1 for "none yet" stays apart from every byte value.
    int last_solid = -1;  // last byte before the current one that is not white space
    for (size_t i = 0; i < end; i++) {
        char c = text[i];
        if (c == '"' && !in_single) {
            in_double = !in_double;
        } else if (c == '\\' && in_double && text[i + 1] == '"') {
            out[n++] = c;
            out[n++] = '"';
            last_solid = '"';
            i++;
            continue;
        } else if (c == '\'' && !in_double) {
            // A single quote after a backslash does not close the quoted part.
            if (in_single)
                in_single = last_solid == '\\';
            else
                in_single = last_solid < 0 ||
                            !(char_class_table[static_cast<uint8_t>(last_solid)] & char_name_continue);
        } else if (c == '~' || c == '|') {
            if (!((in_double || in_single) && keep_quoted))
                c = ' ';
        } else if (c == '\r') {
            continue;
        }
        out[n++] = c;
        // Tests the original byte, not c, so a "~" or "|" that was blanked still counts as solid.
        if (!is_white(text[i]))
            last_solid = static_cast<uint8_t>(text[i]);
    }
    out[n] = 0;
    return out;
}

char *normalize_line_breaks(char *text, int keep_quoted) { return clean_comment_text(text, keep_quoted); }

// Source and destination may overlap. The result is n itself, even when it is negative and nothing
// was copied.
int byte_copy(void *dest, int n, const void *src, int reserved)
{
    if (n > 0)
        memmove(dest, src, static_cast<size_t>(n));
    return n;
}

int copy_text_n(char *dest, int n, const char *src, int reserved)
{
    if (n <= 0)
        return 0;
    // Fills the rest of the n bytes with zeros, but writes no terminator when src has n bytes or
    // more: with n = 4, "abcdef" leaves "abcd" and returns 4.
    strncpy(dest, src, static_cast<size_t>(n));
    return static_cast<int>(strnlen(dest, static_cast<size_t>(n)));
}

char *copy_text(char *dest, int size, const char *src, int count)
{
    if (size <= 0)
        return dest;
    // At most size - 1 bytes of src are read, which leaves room for the terminator: size 4 turns
    // "abcdef" into "abc".
    size_t n = strnlen(src, static_cast<size_t>(size - 1));
    memmove(dest, src, n);
    dest[n] = 0;
    return dest;
}

char *append_text(char *dest, int size, const char *src, int count)
{
    if (size <= 0)
        return dest;
    // With size 8, appending "xyz" to "abcde" finds 5 bytes used and 3 left, giving "abcdexy". If
    // no terminator is found within size - 1 bytes, copy_text gets a size of 1 and writes just the
    // terminator.
    size_t used = strnlen(dest, static_cast<size_t>(size - 1));
    copy_text(dest + used, size - static_cast<int>(used), src, count);
    return dest;
}

// Only the low three bits of n count, so the caller picks the byte: n = 10 sets bit 2, mask 4.
uint8_t *set_bit(int n, uint8_t *byte)
{
    *byte = static_cast<uint8_t>(*byte | (1u << (n & 7)));
    return byte;
}

uint8_t *clear_bit(int n, uint8_t *byte)
{
    *byte = static_cast<uint8_t>(*byte & ~(1u << (n & 7)));
    return byte;
}

// Returns the masked bit, not 1. Bit 7 comes out as -128, so compare the result with 0 and do not
// test for a positive value.
int8_t test_bit(int n, int value) { return static_cast<int8_t>(value & (1 << (n & 7))); }

// Keeps the low 16 bits: 70000 becomes 4464.
int16_t to_int16(int value) { return static_cast<int16_t>(value); }
int16_t to_int16(int value, double) { return static_cast<int16_t>(value); }
