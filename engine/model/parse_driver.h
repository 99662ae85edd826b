// The equation parsing driver: runs the grammar item by item over a model's equation
// section, reads the parts of an item that the grammar leaves to hand-written code (group
// headings, comment sections with their options, the further equations of an A FUNCTION
// OF variable), and reports parse errors with their numbered messages.
//
// Parser state lives in GV: current model, current symbol (the text path's docprint_line_tag), current
// group, macro flag (in_macro), error count (error_count()), parse error codes,
// token log, equation line, extra-equations mode, data-mode flags, input list, scanner
// mode and flags, parse pool. Every entry starts from a cleared state.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

// Result codes of parse_one_item besides the parse error codes 1000 .. 1063.
constexpr int parse_end = 0;
constexpr int parse_item_then_comment = 1;  // units ended at the second "~"
constexpr int parse_macro_header = 137;
constexpr int parse_group_line = 138;
constexpr int parse_item_done = 171;        // item ended by "|"
constexpr int parse_end_of_macro = 183;
constexpr int first_parse_error = 1000;
constexpr int last_parse_error = 1064;  // parse_code_range_too_large

// Parses one item from the current line input. The grammar's code, or, when an error was
// counted during the call, the parse error code (1000 when none was set).
int parse_one_item();

// Parses the equation section of the current line input (to the sketch marker or the end)
// into model, then expands macros. 0 on success; 1000 when errors were reported; 1027 when
// the text ended inside a macro definition; 1028 when expansion failed; 137 at a macro
// header when macros are not allowed; with in-memory lines the first error code at once.
int parse_model_equations(model_hnd model, int macros_allowed);
// What parse_model_equations does before its first item: model becomes the current and the
// parsed model, new equations join its root group, and the scanner, the parse pool, the
// scan and macro modes and the error count the item parse compares start cleared.
void begin_equation_parse(model_hnd model);
// The item loop of parse_model_equations, before the macros are expanded: 0 or the code
// it returns. New names are sorted into the ordered symbol list when it returns.
int parse_equation_items(model_hnd model, int macros_allowed);

// Reads a group heading (after its stars) and, when it ends at "~", the group's comment.
// Returns the character that ended it (0 at the end of input).
int parse_group_heading(model_hnd model);

// Reads an equation's comment section with its options (:GROUP, :SUPPLEMENTARY, others).
// Returns the character that ended it: normally "|", 0 at the end of input.
int parse_comment_section(model_hnd model);

// After an A FUNCTION OF equation: keeps the following equations of the current symbol as
// text-only records. The first token that does not name the variable is pushed back.
void collect_extra_equations(model_hnd model);
// The same over a text of equations for sym; inputs is the zero-terminated input list.
void collect_extra_equations_from_text(model_hnd model, uint32_t sym, uint32_t *inputs, char *text);

// The message text of a parse error code; the empty text outside 1000 .. 1063. The text of
// 1063 names the last name refused on this thread.
const char *code_text_1000(int code);

// Reports the message of code at the line cursor (kind 5, the line with a caret), then
// skips the input up to the next "|". Returns the last character read, 0 at the end.
int report_parse_error(int code);

// Items of the last parse_model_equations of a file whose text was left out after a parse
// error: one in a macro definition, one with no variable on its left side, or one that
// the end of the input cut short; and the #INCLUDE lines that failed. Every other item that does not parse is kept as
// written: its equation (and units, when its variable has none) as text that prints back
// exactly (equation_kept_as_written), its comment section read as usual.
int parse_dropped_items();

// Reads the model text file path and parses its equation section into a new model; names
// that #INCLUDE gives resolve against the file's own folder. The model (the caller frees it
// with free_model), or null when the file cannot be read or its equations do not parse;
// *result gets -1 for a file that cannot be opened or whose read failed part way, else
// the parse_model_equations result. errno is then the system's reason when the file could
// not be opened, else 0.
model_hnd load_model_equations(const char *path, int *result);

// The same, for a check only: the model is freed again. Returns *result as above.
int check_model_file(const char *path);
