// The test-input dialog of the live mode: for the selected slot of one variable, whether a
// test input replaces its value and which one (step, pulse, pulse train, ramp, sine or
// square wave, growth, decay or a slider) with its four parameters, and the hold-levels
// flag. OK writes the entry of the test-input table and rebuilds the table's marks.
#pragma once

#include <cstdint>

#include "gui/classic/main/model_window_record.h"
#include "engine/model/model_block.h"
#include "gui/winemu/handles.h"

constexpr int32_t test_input_dialog_template = 264;

// Control ids of the template; the function buttons carry the function codes.
enum : int32_t {
    ti_override = 643,
    ti_hold_levels = 642,
    ti_title = 651,
    ti_p0 = 633, ti_p1 = 634, ti_p2 = 635, ti_p3 = 636,
    ti_label_p0 = 638, ti_label_p1 = 639, ti_label_p2 = 640, ti_label_p3 = 641,
};

// Opens the dialog for the selected slot of symbol in model (its type 1 to 25; the entry is
// found or added and becomes the current one). 1 on OK, 0 on Cancel or when there is no
// such variable or no entry could be made.
int open_test_input_dialog(classic_window_rec *view, model_hnd model, uint32_t symbol);

int64_t test_input_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);

// mode 0 shows the current entry's parameters, 1 fills the chosen function's defaults, -1
// stores the dialog into the current entry and rebuilds the test-input marks.
void update_test_input_controls(winemu::PelgorHandle dialog, int mode);
