// Painting the view of a classic model window, and the selection around it: the whole
// view into any drawing context (selected objects on top on the screen), selection by
// command, by rectangle and of the object under the mouse, and the dotted rubber band on
// the window's back buffer.
#pragma once

#include <cstdint>

#include "gui/classic/shared/draw_context.h"
#include "gui/classic/main/model_window_record.h"
#include "gui/winemu/geometry.h"

// Paints the view the model window record shows into dc at the record's zoom and scroll
// origin: the background of the update rectangle (null: the whole client area), then every
// object, all clipped to it. The record's own context is put back afterwards. Nothing is
// drawn for a record that is no model window or shows no view.
void paint_sketch_window(classic_window_rec *record, tag_draw_context *dc, const winemu::PelgorRect *update);

// Draws every object of the current view into dc under the record's paint lock (nothing
// without it within 5 s), dc being the record's context meanwhile. Printing and recorded
// pictures draw in index order; the screen draws unselected objects first, then the
// selected ones in their selected colours.
void repaint_view(classic_window_rec *record, tag_draw_context *dc);

// Command 315, 354, 426 to 431: selects the objects of that kind, the others cleared
// (state 3); other commands select nothing. A negative command selects what the selection
// rectangle covers on the layers shown (clear empties the selection first), a flow's valve
// and name together, and invalidates the window.
void select_sketch_objects(classic_window_rec *record, int clear, int command);
// Selects (1) or deselects (0) the object under the mouse and redraws it. 1, or 0 when
// there is none or it is an arrow.
int select_hit_object(classic_window_rec *record, int select);
// show: the rubber band between the selection corners on the back buffer (the window
// updated first unless keep); otherwise the back buffer is dropped. 0 while the toolkit
// sketch panel shows the models (nothing done), else 1.
int drag_rectangle_feedback(classic_window_rec *record, int keep, int show);
// 1 when (x + dx, y + dy) lies farther from the origin than (x, y).
int moves_away(int64_t x, int64_t y, int64_t dx, int64_t dy);
