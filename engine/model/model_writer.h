// Writing a model's equations as the equation section of a model text file: one entry per
// variable or macro (equations, units and range, comment, options, closing bar), group
// headings, and the whole section written to a file through a temporary file that is put
// in place only when everything was written.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

// Entry layout (TAB a tab, NL a line feed):
//   equation [" ~~|" NL equation ...] NL
//   TAB "~" TAB units [" [" min "," max ["," step] "]"] NL
//   TAB "~" TAB [comment NL]                 (without a comment the line stays open)
//   [TAB "~" TAB ":SUPPLEMENTARY " NL]
//   [TAB "~" TAB keyword " " text NL]        one per option record
//   TAB "|" NL NL
// Each equation is its stored text when it has one and writer_state.equation_text_mode is 0
// (or it has no nodes), else the node form, else the name followed by "{ERROR}". A missing range
// bound is "?"; old_form leaves the step out. Options named ":GROUP" are written only
// when group is non-zero and the option names another group. Only equation-bearing
// variables and macros are written (a variable not yet checked, type 0, counts as one
// when it has equations); variables whose equations come from macro expansion (0x1000),
// library macros (0x4000) and the built-in Time are skipped. Returns 1 when the entry was
// written, 0 when it was skipped.
int write_model_equations(model_hnd model, uint32_t sym, uint32_t group, int old_form);

// The group heading: 56 asterisks, TAB name, 56 asterisks and "~", the comment when there
// is one, TAB "|", an empty line.
void write_group_heading(model_hnd model, uint32_t group);

// Writes the equation section (the "{UTF-8}" line, then groups in the order of their
// headings' lines, each with its members in the order of their first equations' lines,
// or sorted by name when asked; macros before the first ordinary entry) through the
// current output channel.
void write_equation_section(model_hnd model, bool sorted_by_name = false);

// Writes "{UTF-8}" and the equation section to path, with the output channel set to a
// width of 85 and continued lines ending in a backslash. The text goes to a temporary
// file beside path that replaces path only once it is complete, so a failure never leaves
// a half-written path. 1 on success; 0 with message 9260 (kind 5) when the file cannot be
// written.
int write_model_equation_file(model_hnd model, const char *path);
