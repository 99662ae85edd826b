// The print set-up dialog (template 186) for the active classic window: caption and
// date, caption placement, orientation, the size rule of printed graphics, what to print,
// and the printer shown (chosen in the system print dialog).
#pragma once

#include <cstdint>
#include <string>

#include "gui/winemu/handles.h"

struct classic_window_rec;

// Runs the dialog for window (null: no window; the scope choices are then off). 1 on OK
// with the preferences written back, 0 cancelled with them unchanged.
int print_setup_dialog(winemu::PelgorHandle window);
int64_t print_setup_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);

// What the last OK chose: 0 this window, 1 the selection (or the second choice), 2 all
// windows of the kind. Not stored in the preferences.
int print_scope();
// Back to this window (printing every view does so for good).
void reset_print_scope();
// Forgets what the dialog chose besides the preferences: scope, percentage, heading.
void forget_print_setup_choices();
// The percentage for printed graphics (100 unless the dialog set another).
int print_percentage();
// The heading of printed sketches the user typed ("" for none: each sketch prints with
// its own default heading).
const std::string &sketch_print_heading();
// The heading a model window's sketch prints with unless one was typed: the model file's
// path and the window's title. "" for a record that is no model window.
std::string default_sketch_heading(classic_window_rec *record);
