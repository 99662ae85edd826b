// The model window's tool palette (class Pelgor_tools): one button per sketch tool, the
// current one pressed, the one under the mouse raised; a left press chooses the tool.
// The palette is greyed while a simulation mode is on or its window is not the active one.
#pragma once

#include <cstdint>

#include "gui/classic/main/model_window_record.h"
#include "gui/winemu/handles.h"

constexpr int palette_entry_count = 12;
constexpr int32_t palette_button_width = 64;

// The palette's height: a button of the classic pictures, or of the current look's
// pictures and labels when they are larger, with a margin of 2 above and below.
int32_t sketch_palette_height();

int64_t tool_palette_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);

// Chooses palette entry n (relative: n steps from the current entry, wrapping); the sketch
// tool and the cursor follow. Entries past the palette are ignored. 1 when chosen.
int select_palette_tool(classic_window_rec *record, int n, int relative);

// The sketch tool number of palette entry n, -1 none.
int palette_entry_tool(int n);
