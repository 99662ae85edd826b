// The classic options dialog of one sketch object: a variable word (template 223), a
// valve (222), or a comment or picture (215). It edits the object in the sketch window's
// view and stores nothing before OK; OK records the object for undo first.
#pragma once

#include <cstdint>

#include "gui/classic/outputs/output_record.h"
#include "engine/sketch/sketch_window.h"
#include "gui/winemu/handles.h"

constexpr int32_t word_options_template = 223;
constexpr int32_t valve_options_template = 222;
constexpr int32_t comment_options_template = 215;

// The template of object index of view: 223 for variable words, 222 for valves, 215 for
// comments and pictures; 0 for anything else (arrows, deleted objects, none).
int32_t object_options_template(tag_sketch_view *view, int index);

// Runs the dialog of object index of window's view over record's window
// (PelgorDialogBoxForView; record may be null: over the main window). 0 cancelled (or no
// dialog for the object), 1 stored, 2 stored and the variable's equation is to be edited
// next (words only).
int run_object_properties_dialog(classic_window_rec *record, tag_sketch_window *window, int index);

// The dialog procedure of the three templates; it works on the object that
// run_object_properties_dialog names.
int64_t object_properties_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);
