// Closing the sketch's in-place edit box and applying what was typed: a new variable with
// its word, a new name for a variable (every use follows), or a number for a constant
// while a simulation is set up or runs; the workbench text of the status bar; and the
// prompt that picks one of the model's variables by name.
#pragma once

#include <cstdint>

#include "gui/classic/main/model_window_record.h"

struct tag_status_record;

// Closes the edit box. mode 0 commits and gives the focus back to the sketch (the current
// object is cleared), 1 commits and leaves the focus where it went, 2 or more cancels;
// restore_tool ends a one-shot tool afterwards. 1 when the box was closed (also when none
// was open), 0 when the text was refused: the message was shown, the box stays open with
// the focus in it and the model is unchanged. 0 also without a record or a model.
int finish_name_entry(classic_window_rec *record, int mode, int restore_tool);

// The box's text as a number for the value it edits (or the value slot of the current
// word's variable). 1 stored and the box closed; 0 when the text is not a number (message
// shown, the box stays open).
int finish_value_entry(classic_window_rec *record);

// The model form of a typed name: the text itself (shortened in place: blanks, and
// underscores unless keep, trimmed at both ends; inner underscores become blanks unless
// keep) when it is a plain name, else a new quoted copy in scratch memory with a backslash
// before each double quote and underscore and before a backslash that ends the text or
// precedes one of those. Null for a name with nothing left.
char *normalise_variable_name(char *text, int keep);

// "WB Var : " and name into the status record's workbench text; the name is left out when
// the whole would reach 300 characters. Nothing for a null record.
void set_workbench_status_text(tag_status_record *status, const char *name, uint32_t symbol);

// sym becomes the model's workbench variable and the window's status bar shows it.
void set_sketch_workbench_variable(classic_window_rec *record, uint32_t sym);

// The values a number typed on the sketch goes into: the set-up values before a run
// starts, the run's own while it runs; null when there are none.
double *sketch_value_vector();

// Lets the user pick one of the model's variables from a list titled prompt (x, y: where
// the click was, window pixels); the choice, or 0, goes into workbench_symbol. The working
// view is stored into the model first. Nothing without a model.
void ask_workbench_variable(classic_window_rec *record, const char *prompt, int32_t x, int32_t y);

// Type codes from this one up are no variables.
constexpr uint8_t first_non_variable_type = 31;

// The room of the workbench text, its ending zero included.
constexpr int workbench_text_limit = 300;
