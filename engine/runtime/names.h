// Case-insensitive comparison of names, keywords and file names over UTF-8 text, the
// in-place case folds, and small text helpers shared by the model reader, the equation
// editor and the number formatter. All use the character tables of the language file.
#pragma once

#include <cstddef>
#include <cstdint>

// compare_names flags.
constexpr int name_cmp_blank_underscore = 1;  // blank and underscore are equal
constexpr int name_cmp_quotes = 2;            // an enclosing quote is ignored

// Negative, zero or positive as a - b. limit > 0 compares at most that many bytes.
int compare_names(const char *a, const char *b, int flags, int limit);
int compare_nocase(const char *a, const char *b);
int compare_names_n(const char *a, const char *b, int n);
int compare_names_blanks(const char *a, const char *b);
int compare_nocase_prefix(const char *a, const char *b, int n);
int compare_names_sorted(const char *a, const char *b);
int compare_names_quoted_n(const char *a, const char *b, int n);
int compare_variable_names(const char *a, const char *b);
// Whether a and b are one name, in one pass over plain text: 1 when compare_names with any
// flags finds them equal, 0 when it finds them different with any flags, -1 when only
// compare_names can tell (a quote first, an underscore or a byte above ASCII where they
// differ).
int plain_names_match(const char *a, const char *b);
// Byte keys for sorting many names in the order of compare_variable_names: folds[c] of
// an ASCII character other than a quote or an underscore is a key byte from 1 up, and
// strcmp of two names so mapped has the sign of compare_variable_names of the names.
// folds[c] is 0 for the characters that need the full comparison; false, with every fold
// 0, when the language file's tables give no such bytes.
bool name_order_folds(uint8_t folds[128]);
// Other names for the same functions, used by neighbouring areas.
int compare_nocase_n(const char *a, const char *b);  // = compare_names_blanks

// Compares the characters of a and b that contain byte position i by sort weight;
// out_length receives the bytes from i to the end of a's character (1 when either
// character is not valid UTF-8, the result then being the difference of the bytes).
int compare_utf8_at(const char *a, const char *b, int i, int *out_length);

// Byte length of the text's character at text_pos when its upper-case form equals the
// (upper-case) pattern character at pattern_pos, else 0.
int match_char_folded(const char *pattern, int pattern_pos, const char *text, int text_pos);

// Class bits of a code point (0 from 1424 on).
int char_class_of(int32_t code_point);

// In place; return their argument.
char *fold_case(char *text);
char *to_lower_case(char *text);
char *collapse_spaces(char *text);
char *blanks_to_underscores(char *text);
char *underscores_to_blanks(char *text);
char *blanks_commas_to_underscores(char *text);
char *reverse_text(char *text);

int find_char_from(const char *text, int c, int start);          // index or -1
const char *find_last_substring(const char *text, const char *needle);  // or null
int line_length(const char *text);                               // bytes before NUL or LF

// New scratch copies (never freed by the caller); null for a null text.
char *strip_line_indents(const char *text, int tabs);
char *strip_line_breaks(const char *text, int tabs);  // = strip_line_indents
// Cuts text in place after its last non-white character; null when there is none.
char *clean_comment_text(char *text, int keep_quoted);
char *normalize_line_breaks(char *text, int keep_quoted);  // = clean_comment_text

int byte_copy(void *dest, int n, const void *src, int reserved);
int copy_text_n(char *dest, int n, const char *src, int reserved);
// Copy (append) src into dest, a buffer of size bytes; the result is always terminated
// and cut at size - 1 bytes. count is reserved. Return dest.
char *copy_text(char *dest, int size, const char *src, int count);
char *append_text(char *dest, int size, const char *src, int count);

uint8_t *set_bit(int n, uint8_t *byte);
uint8_t *clear_bit(int n, uint8_t *byte);
int8_t test_bit(int n, int value);
int16_t to_int16(int value);
int16_t to_int16(int value, double ignored);
