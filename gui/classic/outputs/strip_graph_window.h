// Strip-graph pages in classic graphics windows: the layout of a page (font level and the
// two scale factors that fit it to its drawing area), opening its window, painting its
// strips, legend and constants, the live refresh, and keeping the strip height the old
// window showed when the tool is run again into it.
#pragma once

#include <cstdint>
#include <string>

#include "gui/classic/shared/draw_context.h"
#include "gui/classic/outputs/output_record.h"
#include "engine/analysis/strip_graph.h"

struct tag_strip_graph_request;
struct tag_strip_graph_settings;
struct tag_var_node;

// What a page's graphics output record carries as its data (graphics_part(record)->data):
// the page the engine filled, owned here, and what its window keeps between paints.
struct tag_strip_window {
    tag_strip_page *page;      // owned; freed with the record
    int32_t font_level;        // 0 to 2, chosen by the last layout
    int32_t area_width, area_height;  // the drawing-area size of the last layout
    float horizontal_scale, vertical_scale;
    std::string tool;   // the title of the tool that made it
    bool first_of_run;  // the first page of the tool's last run: its window takes the next run's first page
};

// A graphics output record for page (owned by it from now on; close kind 4, freed with
// the record), titled with the page's title.
classic_window_rec *new_strip_graph_record(tag_strip_page *page);
// The strip part of a page's record; null for any other record.
tag_strip_window *strip_window_of(classic_window_rec *record);

// What the layout asks of the drawing area for nT strips and nK constants of nR runs at
// text height h, strip height s and strip width w (device units), and the scales that the
// area's answer (area_w, area_h) gives. Pure: the real layout below calls it per level.
struct tag_strip_layout {
    int32_t top;        // legend and strip captions above the plots
    int32_t caption;    // the constants' caption line
    int32_t request_width, request_height;
    float horizontal_scale, vertical_scale;  // 0 when the area leaves no room for the plots
};
tag_strip_layout strip_layout_request(int32_t nT, int32_t nK, int32_t nR, int32_t h, int32_t s, int32_t w);
void strip_layout_scales(tag_strip_layout *layout, int32_t nT, int32_t nK, int32_t h, int32_t area_w,
                         int32_t area_h);

// A run's name as the constants list shows it: a name longer than 50 characters keeps its
// first and third character, three dots and its last 45 characters.
std::string strip_run_label(const std::string &name);

// Selects the font of level into context (the next smaller one while the vertical scale
// stays below 0.6, up to level 2), sets the context's two fit factors and, when both are
// given, writes the drawing-area size to out_width and out_height. page (null allowed)
// remembers the level, area and scales. width_cm and height_cm are the strip's size.
void strip_graph_layout(tag_draw_context *context, tag_strip_window *page, int32_t nT, int32_t nK, int32_t nR,
                        int32_t *out_width, int32_t *out_height, const yfont *fonts, int level, double width_cm,
                        double height_cm);

// Opens the page's classic graphics window (or its printer page) at the size the layout
// gives; during a re-run into the old window that window keeps the strip height it showed
// and is fitted to the new page's height. 1, or 0 when no window could be made (the record
// is then the caller's to free).
int open_strip_graph_page(classic_window_rec *record);

// The paint routine of a page's graphics window: draws the page on the record's current
// drawing context.
void paint_strip_graph_page(classic_window_rec *record);

// The live-refresh of a page: its live series read anew and the window invalidated when
// any was read. 1 when it was.
int refresh_strip_graph_live(classic_window_rec *record);
// The live refresh of every strip-graph page open in a wrapper frame. Main thread.
void refresh_open_strip_graphs();

// Run for a page of window kind 4 when its window closes or the tool is run again into
// it: during a re-run the strip height the old window showed is remembered for the new
// page. Always 1.
int keep_strip_graph_scale(classic_window_rec *record);

// The remembered strip height in device units of the measuring context, 0 none.
int32_t remembered_strip_height();
void set_remembered_strip_height(int32_t height);

// The classic entry of the Strip Graph tool's windows (installed by the classic road):
// builds the pages of the request's variables fitted to the screen and opens a window for
// each; while the first page of the tool's last run is open, the new first page takes over
// its window. 1 when the classic road took the request (also when it made no page).
int classic_create_strip_graphs(const tag_strip_graph_request *request);
