// UTF-8 decoding and encoding of single characters, the character-table lookup by code
// point, the scanner of variable references (name with up to 8 subscripts) and the list
// parsing of the data importer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int var_ref_max_subscripts = 8;

// Result of scan_var_name; made by the caller, filled by the scanner. Pointers point
// into the scanned text.
struct tag_var_ref {
    char *name;                               // null until a name is read; "" for subscripts only
    char *subscripts[var_ref_max_subscripts];
    char *cursor;                             // where the scan stopped
    int8_t subscript_count;
    char terminator;                          // character that ended the last item
    uint8_t error;                            // syntax error
    uint8_t more_text;                        // the reference ends before the text
};

// Scans a reference such as Sales[region,product]. keep 0 cuts the text in place (NULs
// after each item); keep != 0 leaves it unchanged. mode 0 demands a name first; other
// modes also accept a subscript list alone. Returns record, or null when no reference
// starts the text.
tag_var_ref *scan_var_name(char *text, tag_var_ref *record, int keep, int mode);

int get_utfchar_start(const char *text, int pos);
// Code point of the character holding pos; invalid bytes decode to text[pos] with
// *out_length 0. out_length may be null.
int32_t utf8_decode_at(const char *text, int pos, int *out_length);
// Sort weight of a code point; the case forms and class go to the non-null out pointers.
int32_t char_table_lookup(int32_t code_point, int32_t *upper, int32_t *lower, int32_t *cls);
int _unicode_to_utf8(int32_t code_point, char *out);  // bytes written, no terminator
int code_point_to_utf8(int32_t code_point, char *out);
int upper_case_utf8_char(const char *text, char *out);
int lower_case_utf8_char(const char *text, char *out);

void split_by_delimiter(const char *text, char delimiter, std::vector<std::string> &out);
// Sorted index array ended by -1 (malloc; the caller frees it with free), or null for
// a null text.
int32_t *parse_number_list(const char *text);
