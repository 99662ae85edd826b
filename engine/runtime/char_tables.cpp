// Builds the program's character tables. Case: the ASCII letters; every other code point
// is its own upper and lower case. Weights: NUL lowest, then the control characters,
// blank, underscore, the other ASCII characters in code order with each lower-case letter
// given the weight of its capital, then every non-ASCII code point weighs as itself. The
// underscore sits directly after the blank, with nothing between: comparisons that treat
// the two alike then agree in order with those that do not, so tables sorted either way
// can be binary-searched either way.
#include "engine/runtime/char_tables.h"

static constexpr tag_char_tables build_tables()
{
    tag_char_tables t{};
    for (int c = 0; c < char_table_entries; c++) {
        t.lower[c] = t.upper[c] = static_cast<uint16_t>(c);
        t.weight[c] = static_cast<uint16_t>(c);
        t.cls[c] = 0;
    }
    for (int c = 'A'; c <= 'Z'; c++) {
        t.lower[c] = static_cast<uint16_t>(c + 32);
        t.upper[c + 32] = static_cast<uint16_t>(c);
        t.cls[c] = 0x01 | char_name_begin | char_name_continue;
        t.cls[c + 32] = 0x02 | char_name_begin | char_name_continue;
    }
    for (int c = '0'; c <= '9'; c++)
        t.cls[c] = char_digit | char_name_continue;
    for (int c = '\t'; c <= '\r'; c++)  // TAB, LF, VT, FF, CR
        t.cls[c] = char_white;
    t.cls[' '] = char_white | char_name_continue;
    t.cls['_'] = char_name_begin | char_name_continue;
    t.cls['$'] = char_name_begin | char_name_continue;
    // Bytes of multi-byte UTF-8 characters are classed by these entries, so non-ASCII
    // letters may begin and continue names.
    for (int c = 0x80; c < char_table_entries; c++)
        t.cls[c] = 0x01 | char_name_begin | char_name_continue;

    // ASCII weights: 0..31 as themselves, blank 32, underscore 33, then '!'..'~' and
    // DEL shifted up by one with lower-case letters folded onto capitals.
    uint16_t w = 34;
    for (int c = 33; c < 128; c++) {
        if (c == '_' || (c >= 'a' && c <= 'z'))
            continue;
        t.weight[c] = w++;
    }
    t.weight['_'] = 33;
    for (int c = 'a'; c <= 'z'; c++)
        t.weight[c] = t.weight[c - 32];
    return t;
}

constinit const tag_char_tables builtin_char_tables = build_tables();
