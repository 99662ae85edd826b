// The classic model window's view through the sketch's window-free state: the record keeps
// a tag_sketch_window whose view, zoom and scroll the sketch's commands change, and the
// window's side of it (redraw, scroll bars, title) that copies the result back into the
// record's fields, which the painter and the scroll bars read.
#pragma once

#include "gui/classic/main/model_window_record.h"
#include "engine/sketch/sketch_window.h"

// Gives the record its sketch window (model, host, the window's entries); once, at the
// window's creation. close_sketch_window frees it.
void attach_model_window_sketch(classic_window_rec *record);

// The record's sketch window brought in line with what the window shows now (client size,
// scroll, zoom and its mode, selection, layer, protection); null for a record without one.
// Call it before every call into the sketch's view logic.
tag_sketch_window *model_window_sketch(classic_window_rec *record);

// Copies the sketch window's view index, zoom, scroll and extents (an empty view: the client
// area from the origin) back into the record, and marks the window changed when the sketch
// changed the model. The window's entries do it on every redraw, scroll-bar and title call.
void show_model_window_sketch(classic_window_rec *record);
