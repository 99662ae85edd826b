// The dialogs that edit a custom graph (template 156) or a custom table (template 262)
// definition on the published edit record; one procedure serves both and takes table mode
// from the template's lack of item 357.
#pragma once

#include <cstdint>

#include "engine/files/graph_sets.h"
#include "gui/winemu/handles.h"

constexpr int32_t custom_graph_template = 156;
constexpr int32_t custom_table_template = 262;

// The custom_graph_dialog and custom_table_dialog services of the classic windows: run the
// dialog over parent (may be null) on record (the published edit record). 0 cancelled, 1
// OK, 2 the further storing button, -1 (graph only) turn the graph into a table; the record
// is rebuilt from the controls for every result but 0 and -1.
int classic_custom_graph_dialog(void *parent, void *record);
int classic_custom_table_dialog(void *parent, void *record);

// Whether the graph dialog shows its further storing button (1890); off after each run.
void show_custom_graph_store_button(int show);

int64_t custom_graph_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);
int64_t custom_table_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);

// With the stacked box checked: stack fill enabled, the stack count and its labels shown
// and the turn-into-table button hidden; otherwise the reverse, the stacked box unchecked.
void update_stack_controls(winemu::PelgorHandle dialog);

// The row-list line of an item ("variable|dataset|second|format", a comment "|text", a
// comment starting with a blank "||text") as a scratch text; null for an item with neither
// a variable nor a second part. Bars inside the item's texts become blanks in heap first.
char *format_table_row_text(const tag_graph_item *item, tag_hblk_head **heap);
