// The free-standing analysis palette (class Pelgor_tools without an owning model window):
// one button per tool of the analysis table's current row, the tool under the mouse
// raised, the pressed one sunken; releasing the mouse over the pressed tool runs it on the
// workbench variable, and its output goes to the classic output windows.
#pragma once

#include <cstdint>

#include "engine/analysis/tool_sets.h"
#include "gui/winemu/handles.h"

// The palette's window procedure; tool_palette_proc hands it every message of a palette
// whose window word 0 is 0.
int64_t analysis_palette_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);

// Runs the index-th tool of row (a row of table's slots; with no table or row: of the
// analysis table's current row, counting tools only). options: message 2171, nothing runs;
// shift: nothing runs. Refused with message 2177 when the current model is the
// placeholder and the tool is no tool-set editor; a sensitivity-to-all tool tells, as an
// information, where that analysis is found (its results window is the toolkit's).
// Changed models are saved first; the output (text, table, tree, graph) opens in classic
// windows, a re-run re-using the tool's window. The palette (may be null) repaints the
// tool. Main thread.
void run_palette_tool(winemu::PelgorHandle palette, tag_tool_set *table, tool_hnd *row, int index, int options,
                      int shift);

// Runs tool on the workbench variable into classic output windows. With reuse the
// tool's window of its last run takes the new output (a table tool adds its rows there);
// without, every output gets a window of its own. Main thread.
void run_tool_outputs(tool_hnd tool, int reuse);

// The width of the analysis palette's column: its buttons and their margins.
int32_t analysis_palette_width();

// Repaints the part of palette with hit code code (3 and more a tool, 1 and 2 the end
// areas, 0 nothing; a negative code counts as its absolute value).
void invalidate_palette_part(winemu::PelgorHandle palette, int code);
