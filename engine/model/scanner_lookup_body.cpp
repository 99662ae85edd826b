// A lookup's range and points read in one go: "[(x,y)-(x,y)],(x,y),...,(x,y)" after the
// lookup's "(", when it stands on one line in its plain form, read straight from the line
// into the token log and the parse nodes that the scanner and the grammar would make of
// it token by token. The points of the lookups are most of the tokens of a large model.
#include <cmath>
#include <cstring>

#include "engine/model/node_codes.h"
#include "engine/model/parse_nodes.h"
#include "engine/model/parse_state.h"
#include "engine/model/scanner.h"
#include "engine/model/scanner_state.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/text_path.h"

namespace {

// Everything a body holds fits in these: a line is at most line_input_max_line bytes, and
// each logged token takes no more bytes than its characters but a number (five for at
// least one character) or a blank run split at 255 (two for each 255).
constexpr int body_log_max = 5 * line_input_max_line + 8;
constexpr int body_numbers_max = line_input_max_line / 2 + 4;

// What the read of a body found, before anything of it is taken.
struct tag_lookup_body {
    char log[body_log_max];  // the token log bytes of the body, in order
    int n_log;
    float numbers[body_numbers_max];  // the corners, then the x and y of each point
    int n_numbers;
    const char *last_number;  // the text of the last number read, in the line
    int last_number_length;
    float last_value;         // its value, without the sign before it
    const char *end;          // behind the last point's ")"
};

inline bool digit(uint8_t c) { return c >= '0' && c <= '9'; }

// Blanks and tabs as the scanner logs them: a run of blanks as one SPACE_TOKEN or MSPACE_TOKEN
// runs of at most 255, each tab a TAB_TOKEN (tab_state 0 returns none of them).
const char *blanks(const char *p, tag_lookup_body &b)
{
    for (;;) {
        if (*p == '\t') {
            b.log[b.n_log++] = static_cast<char>(TAB_TOKEN);
            ++p;
            continue;
        }
        if (*p != ' ') return p;
        int n = 0;
        while (*p == ' ') ++p, ++n;
        while (n > 255) {
            b.log[b.n_log++] = static_cast<char>(MSPACE_TOKEN);
            b.log[b.n_log++] = static_cast<char>(255);
            n -= 255;
        }
        if (n == 1) {
            b.log[b.n_log++] = static_cast<char>(SPACE_TOKEN);
        } else {
            b.log[b.n_log++] = static_cast<char>(MSPACE_TOKEN);
            b.log[b.n_log++] = static_cast<char>(n);
        }
    }
}

// Most tokens of a body stand right behind the one before.
inline const char *skip_blanks(const char *p, tag_lookup_body &b)
{
    return *p == ' ' || *p == '\t' ? blanks(p, b) : p;
}

// One character token c after blanks: behind it, or null when another character stands there.
const char *punct(const char *p, char c, int code, tag_lookup_body &b)
{
    p = skip_blanks(p, b);
    if (*p != c) return nullptr;
    b.log[b.n_log++] = static_cast<char>(code);
    return p + 1;
}

// A signed_number after blanks: "+" or "-" (no "->"), blanks, and a number of digits with
// at most one point and no exponent that a blank, a tab, "," or ")" follows. Null for
// anything else, which the scanner then reads.
const char *signed_number(const char *p, tag_lookup_body &b)
{
    p = skip_blanks(p, b);
    bool negative = false;
    if (*p == '-' || *p == '+') {
        if (p[0] == '-' && p[1] == '>') return nullptr;
        negative = *p == '-';
        b.log[b.n_log++] = static_cast<char>(negative ? MINUS : PLUS);
        p = skip_blanks(p + 1, b);
    }
    const char *start = p;
    if (*p == '.' ? !digit(static_cast<uint8_t>(p[1])) : !digit(static_cast<uint8_t>(*p))) return nullptr;
    // the digits as an integer and the count after the point, while they stay what
    // plain_decimal_value (the scanner's) takes: below 2^24, at most ten after the point
    uint32_t digits = 0;
    int after_point = -1;
    bool plain = true;
    for (;; ++p) {
        auto c = static_cast<uint8_t>(*p);
        if (digit(c)) {
            digits = digits * 10 + (c - '0');
            if (digits >= (1u << 24) || (after_point >= 0 && ++after_point > 10)) plain = false;
            continue;
        }
        if (c == '.' && after_point < 0) {
            after_point = 0;
            continue;
        }
        break;
    }
    if (*p != ',' && *p != ')' && *p != ' ' && *p != '\t') return nullptr;
    const auto n = static_cast<int>(p - start);
    if (n > scan_name_max) return nullptr;
    float value;
    if (plain) {
        value = plain_decimal(digits, after_point);
    } else {
        char text[scan_name_max + 1];
        memcpy(text, start, static_cast<size_t>(n));
        text[n] = 0;
        value = number_text_value(text);
        if (std::isinf(value) || std::isnan(value)) return nullptr;
    }
    uint32_t bits;
    memcpy(&bits, &value, 4);
    char *at = b.log + b.n_log;
    at[0] = static_cast<char>(NUMBER);
    for (int i = 0; i < 4; i++) at[1 + i] = static_cast<char>(bits >> (8 * i));
    b.n_log += 5;
    b.last_number = start;
    b.last_number_length = n;
    b.last_value = value;
    // the grammar negates a signed number's value: the sign bit flips
    b.numbers[b.n_numbers++] = negative ? -value : value;
    return p;
}

// "(x,y)" after blanks.
const char *pair(const char *p, tag_lookup_body &b)
{
    if (b.n_numbers + 2 > body_numbers_max) return nullptr;
    if (!(p = punct(p, '(', LEFT_PAREN, b))) return nullptr;
    if (!(p = signed_number(p, b))) return nullptr;
    if (!(p = punct(p, ',', COMMA, b))) return nullptr;
    if (!(p = signed_number(p, b))) return nullptr;
    return punct(p, ')', RIGHT_PAREN, b);
}

// The body from behind its "[" to behind its last point, which the lookup's ")" follows
// after blanks at most; false when the line holds anything else there.
bool read_body(const char *p, tag_lookup_body &b)
{
    if (!(p = pair(p, b))) return false;
    p = skip_blanks(p, b);
    if (p[0] != '-' || p[1] == '>') return false;
    b.log[b.n_log++] = static_cast<char>(MINUS);
    ++p;
    if (!(p = pair(p, b))) return false;
    if (!(p = punct(p, ']', RIGHT_BRACKET, b))) return false;
    if (!(p = punct(p, ',', COMMA, b))) return false;
    for (;;) {
        if (!(p = pair(p, b))) return false;
        const char *after = p;
        while (*after == ' ' || *after == '\t') ++after;
        if (*after == ')') {
            b.end = p;
            return true;
        }
        if (!(p = punct(p, ',', COMMA, b))) return false;
    }
}

}  // namespace

tag_parse_node *scan_lookup_body()
{
    if (parse_state.scan_mode > 1 || parse_state.units_mode || parse_state.tab_state) return nullptr;
    if (scan_state.n_pushed || scan_state.cursor_lag || !scan_state.chars || !text_path.cursor) return nullptr;
    tag_lookup_body body;  // no initialiser: a large model reads a body at every lookup
    body.n_log = body.n_numbers = 0;
    if (!read_body(text_path.cursor, body)) return nullptr;

    // Taken: the log, the scanner's state after the last point's ")", and the nodes in the
    // order the grammar makes them.
    token_log_append_solid_run(body.log, static_cast<uint32_t>(body.n_log));
    text_path.cursor = const_cast<char *>(body.end);
    if (parse_state.bracket_state == 2) parse_state.bracket_state = 0;  // the "]"
    memcpy(scan_state.text, body.last_number, static_cast<size_t>(body.last_number_length));
    scan_state.text[body.last_number_length] = 0;
    parse_state.token_value.number = body.last_value;
    scan_state.chars[0] = ')';
    scan_state.count = 1;

    const float *v = body.numbers;
    tag_parse_node *corners = node_number_chain(v, 4);
    tag_parse_node *points = nullptr;
    for (int i = 4; i + 1 < body.n_numbers; i += 2) points = node_number(v[i + 1], node_number(v[i], points));
    expect(1018);
    return node_new(ELIST, corners, points);
}
