// The equation scanner: turns the characters of the shared line input into tokens of the
// node_code numbering, enters the names it meets into the current model's symbol table,
// and appends every token (blanks, line ends and comments included) to the token log,
// from which an equation's stored text is made.
//
// State. The fields the parser and the driver share with the scanner live in GV
// (scan_mode, units_mode, bracket_state, tab_state, in_macro, name_lookup_mode,
// allowed_names, syntax_error_code, reported_error_code, last_parse_node, token_value,
// the token log). The scanner's own state (the token character buffer with its pushback
// stack, the name text buffer, the word-keyword index) is one process-wide record
// (scanner_state.h): one text is scanned at a time, by the thread that holds the
// line-input lock.
//
// Token character buffer: one sized block of 2 x size bytes (size starts at 1024 and grows
// by 1024). The first half holds the characters read for the current token; the second
// half is a stack of pushed-back characters, read again before the line cursor moves on.
// The line cursor (text_path.cursor) tracks the input position: a character taken from the stack
// moves it forward by one, a character pushed back moves it back by one.
//
// Token log bytes appended per token (the layout the stored-text reader walks):
//   code                        operators, keywords, brackets, 174 line end, 186 tab,
//                               184 one blank, 63 colon, 153 "<->", 52 TIME TRANSITION
//   185 n                       a run of n blanks (2..255; longer runs are split)
//   135/143/149 u32             a unit, function or name symbol (little-endian)
//   154/156 u32                 a macro entry index / macro input number
//   166 f32                     a number
//   187 text NUL                ":NA:" (the number NA, written as typed)
//   170 text NUL                a literal
//   169 "{" text "}"            a comment, braces nested
//   173 c                       a character that starts no token
//   0                           "~" (end of a part) and "|"
#pragma once

#include <cstdint>
#include <string>

#include "engine/model/parse_state.h"

struct tag_parse_node;

// parse_state.units_mode: 0 equation, 1 units field, units_mode_range the range field after
// the units (numbers, "?", ":NA:" and the words inf and nan).
constexpr uint8_t units_mode_field = 1;
constexpr uint8_t units_mode_range = 2;

constexpr int scan_buffer_step = 1024;  // initial size and growth of the character buffer
constexpr int scan_text_size = 1024;    // name and number text buffer
constexpr int scan_name_max = 1022;     // characters of a name, quoted name or literal
constexpr int scan_comment_split = 30000;
constexpr int scan_comment_token_max = 10;  // comment characters kept in scan mode 5

// The next token of the current line input; 0 at the end of the outermost input (which
// the scanner then has popped itself) and at a sketch or settings marker. Sets
// parse_state.token_value for names, functions, numbers and literals (see the token table of the
// language) and appends the token to the token log.
int scan_token();

// Called for the "[" just read where a lookup's "(" came before it (the grammar's
// lookup_open, parse_state.lookup_body_next): when the rest of the line holds the lookup's
// range and points in their plain form, "(x,y)-(x,y)],(x,y),...,(x,y)" with blanks and
// tabs between and its ")" after the last point, reads them up to that ")", logs their
// tokens, leaves the scanner as the tokens one by one would have, and returns the node the
// grammar makes of them: ELIST(the four corners' number chain; the points' list), after
// expect(1018). Anything else (a line end, a comment, an exponent, any other token) reads
// nothing and returns null: the scanner and the grammar then take the tokens one by one.
tag_parse_node *scan_lookup_body();

// The next token read begins an item of model text: once it is read,
// parse_state.equation_line holds the line it stands on, counted from 0. White space, line
// ends and comments before it do not count, so an item that follows another on the same
// line gets that line. From here to scanner_end_item the scanner lists the first
// scan_item_errors_listed errors it finds (bad characters, numbers, quotes and literals
// that do not end) and only counts the rest: a line of stray characters says a few.
void scanner_mark_item_start();
constexpr int scan_item_errors_listed = 10;
// Ends the item that scanner_mark_item_start began: the number of its errors that were
// counted and not listed (0 when none, or when no item was begun).
int scanner_end_item();

// The name of the model file whose end the scanner met last: the scanner lets a file go at
// its end, so an item that the end cut short is said with the name kept here.
const std::string &scanner_ended_file();

// How many #INCLUDE lines of the calling thread's reads have failed so far: a model keeps
// no such line, so its text was not read whole.
int scanner_include_lines_failed();

// Whether c, met where a token begins, starts a bare name (rather than a token of its own,
// a number or a bad character).
bool scanner_starts_name(int c);

// Whether name, written bare, scans back as the same name: it starts a bare name, every
// later character continues one, and it spells no word keyword. Reads no scanner state.
bool name_scans_bare(const char *name);

// Empties the current token and the pushback stack. With release non-zero also frees the
// character buffer (at engine end); the next read allocates a new one.
void reset_scanner(int release);

// Pushes every character of the token read last back, so that the next call reads it again.
void unget_token();

// Grows the character buffer by 1024 bytes, keeping the pushed-back characters in order.
void grow_token_buffer();

// The characters of the token read last, as typed (for "near ..." in messages). Valid
// until the next call of the scanner.
const char *scan_token_chars();

// Token log appends. Each first grows the log (parse_state.buffers.token_log,
// grow_token_log) until it fits. A code is appended for nearly every token read, so the
// common case, room in the log, is inline. Each but token_log_append_blank moves the solid
// end (parse_state.token_log_solid_end) behind what it appended.
void token_log_append_code_slow(int code);
inline void token_log_append_code(int code)
{
    if (parse_state.token_log_length < parse_state.buffers.token_log_capacity) {
        parse_state.buffers.token_log[parse_state.token_log_length++] = static_cast<char>(code);
        parse_state.token_log_solid_end = parse_state.token_log_length;
        return;
    }
    token_log_append_code_slow(code);
}
// The code followed by the four bytes of value, little-endian.
void token_log_append_value_slow(int code, uint32_t value);
inline void token_log_append_value(int code, uint32_t value)
{
    if (parse_state.token_log_length + 5 <= parse_state.buffers.token_log_capacity) {
        char *at = parse_state.buffers.token_log + parse_state.token_log_length;
        parse_state.token_log_length += 5;
        parse_state.token_log_solid_end = parse_state.token_log_length;
        at[0] = static_cast<char>(code);
        for (int i = 0; i < 4; i++) at[1 + i] = static_cast<char>(value >> (8 * i));
        return;
    }
    token_log_append_value_slow(code, value);
}
// The text with its terminating NUL.
void token_log_append_text(const char *text);
// n bytes of tokens as they stand, the last of them a token that is no blank.
void token_log_append_solid_run(const char *bytes, uint32_t n);
// A blank, tab or line feed code, or the count byte of MSPACE_TOKEN: a stored text drops
// them at its end, so they leave the solid end where it was.
void token_log_append_blank_slow(int code);
inline void token_log_append_blank(int code)
{
    if (parse_state.token_log_length < parse_state.buffers.token_log_capacity) {
        parse_state.buffers.token_log[parse_state.token_log_length++] = static_cast<char>(code);
        return;
    }
    token_log_append_blank_slow(code);
}
// The 0 that ends a part of the log ("~", "|", the end of a macro header). The first
// since the log was emptied marks where the text of the equation ends
// (parse_state.token_log_text_end), the first after the units began where the units text
// ends (token_log_units_end).
void token_log_end_part();
// Before a range's "[" or a part's 0 is logged: the first once the units began marks
// where the units text ends.
inline void token_log_mark_units_end()
{
    if (parse_state.token_log_units_start && !parse_state.token_log_units_ended) {
        parse_state.token_log_units_end = parse_state.token_log_solid_end;
        parse_state.token_log_units_ended = 1;
    }
}
// Empties the log and clears its marks.
void token_log_clear();
