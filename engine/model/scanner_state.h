// The scanner's own state and the character primitives that its two source files share
// (scanner.cpp: dispatch, numbers, comments, markers; scanner_names.cpp: names, word
// keywords, quoted names and units names). Not for use outside the scanner.
#pragma once

#include <cstdint>

#include "engine/model/scanner.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/text_path.h"

// Each thread's own record, as each thread reads its own text path (text_path.h).
// Constant-initialised, so reaching it costs no call.
struct tag_scan_state {
    char *chars;           // 2 x size bytes: the token's characters, then the pushback stack
    int32_t size;
    int32_t count;         // characters of the current token
    int32_t n_pushed;      // characters on the pushback stack (its top is the last)
    int32_t cursor_lag;    // pushed-back characters that stand before the current line
    char text[scan_text_size];  // the current name, quoted name or number, NUL-terminated
    int8_t keyword_first[27];   // first word-keyword row of each initial letter, 'Z' + 1 last
    int16_t keyword_longest;    // characters of the longest word keyword or TIME TRANSITION
    bool keyword_index_built;
    bool item_line_pending;     // the next token begins an item (scanner_mark_item_start)
    bool item_errors_bounded;   // the errors of an item are listed up to a bound (scanner.h)
    int32_t item_errors;        // the scanner's errors of the current item, listed or not
};
extern thread_local constinit tag_scan_state scan_state;

// The next character (pushback first, else the line cursor, else a new line), appended to
// the current token; 0 at the end of the input. The scanner reads every byte of a model
// through it, so the common case is inline: nothing pushed back and a byte under the
// cursor (the end mark and the line's NUL take the long way, next_char_slow).
int next_char_slow();
inline int next_char()
{
    if (scan_state.n_pushed == 0 && scan_state.chars && text_path.cursor && scan_state.count + 1 < scan_state.size) {
        auto c = static_cast<uint8_t>(*text_path.cursor);
        if (c > static_cast<uint8_t>(line_input_end_mark)) {
            ++text_path.cursor;
            scan_state.chars[scan_state.count++] = static_cast<char>(c);
            return c;
        }
    }
    return next_char_slow();
}
// The byte next_char would take straight from the line (nothing pushed back, a byte of
// the line's text under the cursor, room in the token), or -1 when it would take the long
// way. A scanner that only looks at that byte, and takes it with take_plain when it wants
// it, does what next_char and unget_char do for a byte it does not want, without them.
inline int peek_plain()
{
    if (scan_state.n_pushed != 0 || !scan_state.chars || !text_path.cursor || scan_state.count + 1 >= scan_state.size)
        return -1;
    auto c = static_cast<uint8_t>(*text_path.cursor);
    return c > static_cast<uint8_t>(line_input_end_mark) ? c : -1;
}
inline void take_plain() { scan_state.chars[scan_state.count++] = *text_path.cursor++; }
// Moves the token's last character back onto the pushback stack.
void unget_char();
// Pushes c onto the stack without touching the token.
void push_char(int c);
// Consumes text when every character matches (match_word: letters folded to upper case);
// otherwise every character read is pushed back.
bool match_exact(const char *text);
bool match_word(const char *text);
// Column of the line cursor in the current line.
int scan_column();
// Whether an error the scanner found is to be listed: always outside an item, within one
// only the first scan_item_errors_listed (the rest are counted for scanner_end_item).
bool scan_error_listed();

// Lower-case ASCII letters to upper case; everything else unchanged.
inline int fold_letter(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// Sets bit 0 of the model's feature byte (a model uses vector or simultaneous features).
void set_feature_flag();

// The float of a plain decimal: its digits as one integer below 2^24, and how many of
// them stand after the point (at most ten; 0 or -1 for none).
inline float plain_decimal(uint32_t digits, int after_point)
{
    static constexpr double powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    return static_cast<float>(static_cast<double>(digits) / powers[after_point > 0 ? after_point : 0]);
}

// The float of the text of a number as the scanner reads it (digits, a point, an exponent),
// NUL-terminated; infinite or NaN where the text gives no finite float.
float number_text_value(const char *text);

// Name rules (scanner_names.cpp). Each returns the token code.
int name_token(int first);     // first: the name's first character, already read
int quoted_name();             // the opening quote already read
int units_dollar_name();       // "$" in a units field, already read
// "1" (already read) alone in a units field is the dimensionless unit: the code, or -1
// when a number follows instead (nothing consumed).
int units_one();
