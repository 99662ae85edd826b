// Stored equation text: the tokens of an equation as the user typed them, kept as a
// NUL-terminated byte string in the model's text pool, and printed back exactly, with
// current variable names, through the text output channel.
//
// Byte string (token codes of node_codes.h, as the scanner logs them):
//   0                          end of the text (the scanner logs "~" and "|" as 0)
//   135, 143-149, 159-163      u32 symbol offset follows (little-endian, unaligned);
//                              printed as the symbol's display name, a NAME in quotes
//                              when it would not scan back bare
//   154 MACRONAME, 156 MACROUNIT  u32 entry index of the current macro record follows
//   166 NUMBER                 f32 follows; printed as the shortest text that reads
//                              back as it
//   169 COMMENT                "{" text "}" follows, braces nest; printed as written
//   170 LITERAL                NUL-terminated text; printed in single quotes
//   187 LITERAL_TOKEN          NUL-terminated text; printed as it stands
//   173 BAD_TOKEN              one raw byte follows; printed as that character
//   185 MSPACE_TOKEN           one count byte n follows; printed as n blanks
//   171 PIPE                   ends the text
//   any other code             printed as its keyword or operator text
#pragma once

#include <cstdint>
#include <string>

#include "engine/model/model_block.h"

// Bytes taken by the token at p, its payload included; 0 at the end of the text (a 0 or
// PIPE byte). A comment or text cut short by the end of the string stops at its NUL.
int stored_token_length(const unsigned char *p);

// Offset in the token log (parse_state.buffers.token_log) of the first token at or after
// `from` that is no blank, tab or line feed: where a stored text cut from `from` begins.
// The log length when there is none.
uint32_t token_log_text_start(uint32_t from);

// Stores the part of the token log (parse_state.buffers.token_log) that starts at byte
// offset `text` in the model's text pool and returns its offset. Leading blanks, tabs and
// line feeds are skipped and trailing ones dropped. With `units` set the part ends before a
// "[" (the range is not part of the units text). 0 when the part holds nothing else, or
// when the offset lies beyond the log. The equation part (from 0) and the units (from
// parse_state.token_log_units_start) end where the scanner marked their ends; any other
// part, or one whose end is not logged yet, is walked for its end.
uint32_t store_equation_text(model_hnd model, uint32_t text, int units);

// Stores text in the model's text pool as one text as written (LITERAL_TOKEN): it prints
// back exactly, line for line. Its offset, or 0 when text is empty or the pool cannot grow.
uint32_t store_text_as_written(model_hnd model, const std::string &text);

// Stores the text of an equation that did not parse as one text as written, and after the
// 0 that ends it the marker byte 0xC0 and the parse error code that refused it (16 bits,
// little-endian): the text prints back exactly, and the reason can be told later.
uint32_t store_unparsed_equation(model_hnd model, const std::string &text, int code);

// Whether equation record eq holds an equation kept as written because it did not parse:
// a record without nodes whose stored text is one text as written.
bool equation_kept_as_written(model_hnd model, uint32_t eq);

// The parse error code an equation kept as written was refused with; 0 when it was not
// kept with one.
int unparsed_equation_code(model_hnd model, uint32_t eq);

// Prints the stored text at offset `text` of the model's text pool through the output
// channel (text_path.output_printf). For MACRONAME and MACROUNIT payloads the caller makes the
// macro being written the current macro record (parse_state.macro_record). Offset 0 prints nothing.
void write_equation_text(model_hnd model, uint32_t text);

// Prints the comment that starts at its "{" and returns the position after its closing
// brace; when the comment is followed on its line only by blanks and a line feed, one line
// feed is printed and the position is past that line feed.
const unsigned char *write_comment_text(const unsigned char *text);

// Prints a literal in single quotes (a quote inside is written \') and returns the
// position after its terminating NUL.
const unsigned char *write_literal_text(const unsigned char *text);
