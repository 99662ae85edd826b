// The page-break lines of a classic sketch, drawn while the sketch page-marks preference
// (the fourth "GraphicsOptions" byte, sketch_grid_mode) is 1, and the page grid they
// follow, which a page-aligned print of the sketch uses too. Main thread only.
#pragma once

#include <cstdint>

#include "gui/classic/shared/draw_context.h"
#include "gui/classic/main/model_window_record.h"
#include "gui/winemu/handles.h"

// The sketch page-marks preference: 1 the page breaks are shown and prints follow them.
int sketch_grid_mode();

// The page grid in screen pixels at zoom 100: 1 and its sides once it was worked out, else
// 0 (the sides unchanged).
int sketch_page_grid(int32_t *width, int32_t *height);
// Works the page grid out now from the printer in the chosen orientation (no printer: 7.2
// by 9.7 inches of the screen), as the next drawing of the page breaks would.
void work_out_sketch_page_grid();
// Forgets the page grid: the next drawing of the page breaks works it out again (after
// the printer or its orientation changed).
void forget_sketch_page_grid();

// With the page grid known, draws the page-break lines over the window's client area
// on context, dotted black, at the window's zoom and scroll. Otherwise works the grid out
// from the printer in the chosen orientation (no printer: 7.2 by 9.7 inches of the
// screen) and invalidates the window, whose next paint draws them.
void draw_page_breaks(winemu::PelgorHandle window, classic_window_rec *record, tag_draw_context *context);
