// The equation writer: prints expression trees, units, lookups, macro definitions and the
// display names of variable elements and value slots back as equation-language text.
// Everything goes through the engine's current output function (text_path.output_printf) with
// the continuation indent text_path.output_indent; the writer never opens a destination itself
// (but for equation_record_text, which prints into memory).
//
// State it reads or sets: the writing thread's parse_state.macro_expanding and
// parse_state.macro_record (parse_state.h) around the display names of macro entries; the
// writing thread's own writer record (writer_state.h): writing_macro while a macro
// definition is written, comment_source and suppress_comments for the texts of COMMENT
// nodes; and the name buffer behind element_display_name.
#pragma once

#include <string>

#include <cstdint>

#include "engine/model/model_block.h"

struct tag_expr_node;

// Prints text through the output function (docprintf before any is set). Every line feed
// in it goes out as the format "\n" itself: the output channel ends a line only at a
// format that ends in one, and counts its width from the line end it saw last.
void write_text(const char *text);

// Prints the tree from node (its siblings included, as the node conventions chain them);
// null prints nothing. The line feeds it writes are layout hints: text_path.docprint_spacing 1
// or 2 folds them away (a+b, a + b), spacing 0 keeps the documentation layout.
void write_expression(model_hnd model, const tag_expr_node *node);

// One equation record as the equation writer prints it: its kept text, or its tree when it
// has no text or the tree is asked for (writer_state.equation_text_mode), lines joined. Printed
// through memory: the output destination is set for it.
std::string equation_record_text(model_hnd model, uint32_t eq);

// The expression from node as one listing line of equation text (a continued line joined
// to the next), for the line the message window shows under a message about an equation.
// The output channel is left as it was; the empty text for a null node.
std::string expression_listing_text(model_hnd model, const tag_expr_node *node);

// A units record as "a*b/(c*d)", "1" for no numerator; nothing for record 0.
void write_units(model_hnd model, uint32_t units_record);
// The same text as a scratch copy; null for record 0.
char *units_record_text(model_hnd model, uint32_t units_record);
// A units expression given as nodes (the units of a macro entry).
void write_units_nodes(model_hnd model, const tag_expr_node *node);

// Display name of one element of a variable: "name[e1,e2]", or the plain name for an
// unsubscripted one. The result lives in one static 512-byte buffer that the next call
// of any of these display-name helpers overwrites; longer names are cut at 511 bytes.
const char *element_display_name(model_hnd model, uint32_t sym, int64_t element);
// The variable (type 1 to 25) whose value slots hold slot; 0 when none.
uint32_t symbol_of_slot(model_hnd model, int64_t slot);
// element_display_name of the slot's variable and element, else message text 543.
const char *slot_display_name(model_hnd model, int64_t slot);
// The lookup whose lookup data starts at or holds offset, else message text 543.
const char *lookup_slot_name(model_hnd model, int64_t lookup_offset);

// Prints text from start_column on, cutting lines longer than text_path.output_width after the
// last blank or tab before the width; each cut piece ends in a line feed (a backslash and
// a line feed with backslash set) and the next starts with `tabs` tabs, counting as
// column 10. A width not above the columns cannot be honoured: the text then goes out
// whole after the first piece.
void wrap_equation_line(int start_column, const char *text, int tabs, int backslash);

// text with a backslash before every single quote (with also_double, before every double
// quote and backslash too); text itself when nothing needs escaping, else a scratch copy.
const char *escape_quotes(const char *text, int also_double);

// The forms write_expression uses for these nodes.
void write_macro_definition(model_hnd model, const tag_expr_node *node);
void write_lookup(model_hnd model, const tag_expr_node *node);
void write_data_function_call(model_hnd model, const tag_expr_node *node);
void write_exception_list(model_hnd model, const tag_expr_node *node);
void write_crossing_condition(model_hnd model, const tag_expr_node *node);

// Shows a faulty variable's equations where the user looks for them: the equation editor's
// error position when an editor block is set, else the log file. Nothing while the
// message quiet level is 11 or more.
void show_symbol_equations(model_hnd model, uint32_t sym);
