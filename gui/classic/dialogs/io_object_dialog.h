// The input/output object dialog of a classic model window (template 261): whether a
// comment object is a slider on a constant (with its range), a custom graph, or the output
// of an analysis tool for a variable.
#pragma once

#include <cstdint>

#include "gui/classic/main/model_window_record.h"
#include "gui/winemu/handles.h"

constexpr int32_t io_object_dialog_template = 261;

// Runs the dialog over comment object of the record's view. On OK the object takes its
// kind and settings text as one undo step (kind 20) and the sketch is drawn again; OK
// stays open while a field it needs is empty or a bound does not read as a number. 1 OK,
// 0 cancelled, or when object is no comment or the dialog cannot be made.
int run_io_object_dialog(classic_window_rec *record, int object);

// The dialog's procedure; ends with 1 (OK) or 0.
int64_t io_object_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);
