// The classic table window (class Pelgor_spread): shows an engine table record (rows of a
// label and cells) in a label column and value columns, the first row frozen at the top
// (at the left when transposed), scrolls both ways, picks the variable named at the start
// of a clicked label, saves and copies the whole table as tab-separated text and prints it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "gui/classic/shared/draw_context.h"
#include "gui/classic/outputs/output_record.h"
#include "engine/analysis/table_window.h"
#include "engine/model/model_block.h"
#include "gui/winemu/handles.h"

struct tag_engine_preferences;

int64_t table_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);

// Shows table in a classic table window, which owns it from then on (it is destroyed with
// the window). A table that a window shows already is repainted and follows its newest
// row. The window's record; null when no window could be made (the table is destroyed).
// Main thread.
classic_window_rec *show_table_window(tag_table_window *table);
// The open_custom_table_window service of the classic windows: the table of a custom
// table definition in a table window of its own; its record (the definition's window), or
// null when nothing was shown. Any thread.
void *show_custom_table_window(model_hnd model, void *definition, tag_hblk_head **heap,
                               const tag_engine_preferences &preferences);
// The show_tool_table service of the classic windows: the Table tool's output table goes
// into its table window (made or refreshed), which owns it; the tool's output is cleared.
// 1 when a window shows it.
int show_tool_table_window(void *tool);
// Around a run of tool (a handle): with lend 1 the table its open window shows becomes
// the tool's output again, so that the run adds to it; with lend 0 the output is cleared
// when it is that table.
void lend_tool_table(void *tool, int lend);
// The table a classic table window record shows; null for any other record.
tag_table_window *table_of_record(classic_window_rec *record);
// The open table window record showing table; null when none.
classic_window_rec *table_window_record_of(const tag_table_window *table);

// Draws the rows and columns that fit into width x height of context, from the record's
// current view, with the row height and column widths scaled by the context's resolution
// against the screen's (the record's page-drawing operation: printer or recording).
void draw_table_page(classic_window_rec *record, tag_draw_context *context, int width, int height);

// Appends text and a tab (a line feed for null text) to the zero-filled clipboard block at
// position, growing it by the text's length plus 131072 bytes when the text and one more
// byte would not fit; the new position, 0 when there is no block.
size_t append_clipboard_text(winemu::PelgorHandle block, size_t *capacity, size_t position, const char *text);
// The whole table (as export_table writes it) in a new zero-filled clipboard block; null
// for a table without rows or when memory runs out.
winemu::PelgorHandle table_clipboard_block(const tag_table_window *table);
// The table as a one-sheet spreadsheet stream (the clipboard's spreadsheet form, for a
// clipboard that has such a format): number cells as numbers, text cells as labels of at
// most 255 characters, empty and missing cells left out (their column still counts).
std::string table_spreadsheet_form(const tag_table_window *table);

// The new first row (axis 0) or first value index (axis 1) after scroll code code (0 line
// back, 1 line on, 2 page back, 3 page on, 4 and 5 to thumb, 6 to the start, 7 to the end:
// the last row or value whole in view) from current, with visible
// the rows that fit, columns the value columns that fit, rows the row count and cells the
// largest cell count.
int32_t table_scroll_target(int axis, bool transposed, int code, int32_t current, int32_t thumb, int32_t visible,
                            int32_t columns, int32_t rows, int32_t cells);
