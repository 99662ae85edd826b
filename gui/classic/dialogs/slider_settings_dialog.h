// The settings dialog of a sketch slider (template 263: value, range, step, the element
// of a subscripted variable, and the range stored as the variable's own) and the model
// window's slider keys (reset, step up and down, next or previous slider, run).
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"
#include "gui/winemu/handles.h"

constexpr int slider_settings_template = 263;

// Ends with 0 cancelled, 1 stored with no run needed, 2 stored and a run is needed.
int64_t slider_settings_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);
// Fills the element list of a subscripted variable and selects the slot's entry; hides
// the list and its labels for a variable without subscripts.
void fill_element_choices(winemu::PelgorHandle dialog, model_hnd model, uint32_t symbol, int64_t slot);
// Runs the dialog over the slider (centred on it). The dialog's result.
int run_slider_settings(winemu::PelgorHandle slider);

// On the current model's window, the slider with the focus flag: 0 reset, 1 step up,
// 2 step down, -2 next slider (previous with shift), -1 run.
void slider_keyboard_command(int command);
