// The contents of a model window's sketch area: the sketch painter over the loaded view.
#pragma once

#include "gui/classic/shared/draw_context.h"
#include "gui/classic/main/model_window_record.h"
#include "gui/winemu/geometry.h"

// Paints the window's view into dc at the window's zoom and scroll; update (may be null)
// is the part that needs painting. Nothing is drawn before a view is loaded.
void paint_model_window_contents(classic_window_rec *record, tag_draw_context *dc, const winemu::PelgorRect *update);

// The colour the view's background word stands for: -1 the system window colour, -2 the
// button face while the window has no model.
uint32_t sketch_background_colour(classic_window_rec *record);
