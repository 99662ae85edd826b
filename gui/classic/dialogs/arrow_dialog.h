// The arrow options dialog of a classic model window (template 214): polarity, line kind,
// colour, arrowhead, delay mark and where the sign stands, for the window's current arrow.
#pragma once

#include <cstdint>

#include "gui/classic/main/model_window_record.h"
#include "gui/winemu/handles.h"

constexpr int32_t arrow_dialog_template = 214;

// Runs the dialog over the record's current object when it is an arrow. On OK the arrow
// takes the choices as one undo step (kind 20) and the sketch is drawn again. 1 OK, 0
// cancelled, or when the current object is no arrow or the dialog cannot be made.
int arrow_options_dialog(classic_window_rec *record);

// The dialog's procedure; ends with 1 (OK) or 0.
int64_t arrow_options_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);
