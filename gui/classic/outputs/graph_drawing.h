// A graph record of the Graph tool or a custom graph drawn with the drawing primitives:
// its page size, its layout (title, legend, axes, ticks, grid, series) on any context
// (window, printer page, picture, transfer file), its live refresh and its classic window.
#pragma once

#include <cstdint>

#include "gui/classic/shared/draw_context.h"
#include "gui/classic/outputs/output_record.h"
#include "engine/analysis/graph_tool.h"

// The page of size code (0 custom width x height, in centimetres when metric, else
// inches; 1 small 4 x 3, 3 large 8 x 6, 4 very large 30 x 30, any other 6 x 4 inches) in
// device pixels of the context (null: the screen).
void graph_page_size(double width, double height, const tag_draw_context *context, int size_code, int metric,
                     int32_t *out_width, int32_t *out_height);

// Lays out and draws the graph of a graphics record whose data is a tag_graph_record on
// the record's current context, in its drawing area.
void draw_graph(classic_window_rec *record);

// Refreshes the live series of the graph from the running simulation (in live mode) and
// asks its window to repaint; any thread.
void graph_live_update(classic_window_rec *record);

// The classic entry of the graph output service, any thread: show 1 opens the graph in a
// graphics window in a wrapper frame (1 when the window took it; closing it closes the
// graph with graph_close_output); show 0 closes the graph's window, leaving the graph.
int show_graph_in_classic_window(tag_graph_record *graph, int show);

// While window is set (main thread), a graph the main thread shows is drawn in it instead
// of a window of its own: its window word 0 holds the graph's graphics record (a graphics
// window's procedure paints it) until the graph is closed or the next one takes its place.
// The custom graph editor's preview sets it around building its graph; null ends it.
void set_graph_preview_window(winemu::PelgorHandle window);

// The graphics record of the window showing graph; null when no window shows it (main
// thread).
classic_window_rec *graph_window_record(const tag_graph_record *graph);
