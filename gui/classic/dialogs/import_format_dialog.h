// The engine's import layout dialog (template 231): the layout of a sheet import edited
// beside a row and a column of the sheet's cells, format files loaded and saved, and the
// substitution entries kept.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

struct tag_import_grid;

constexpr int32_t import_format_dialog_template = 231;

// Runs the dialog modally over parent (null: the main window) on grid, which it edits in
// place. 1 to import with the layout as left, 0 cancelled (or no template). Any thread.
int run_import_format_dialog(tag_import_grid *grid, winemu::PelgorHandle parent);
// The import layout service's form of it, over the main window.
int classic_import_layout(void *grid);

// The dialog's procedure; it ends with 1 (import) or 0.
int64_t format_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);
// Stores every field into the grid: 0 when each is valid, else the id of the first field
// that is not (the fields after it are stored as well).
int32_t read_format_dialog(winemu::PelgorHandle dialog);
// Shows the grid's layout in the dialog; the grid counts as unchanged afterwards.
void fill_format_dialog(winemu::PelgorHandle dialog);
