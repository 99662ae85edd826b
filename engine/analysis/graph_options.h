// The preferences the Graph and Strip Graph tools scale and mark their graphs by, and
// whether a live run is on, as one value their caller makes from its session and hands
// down, so that the graph code reads no session of its own and can be driven with any options.
#pragma once

#include <cstdint>

struct tag_engine_preferences;

// The bits of tag_graph_options::marks.
constexpr uint8_t graph_mark_zero = 0x1, graph_mark_one = 0x2, graph_mark_time = 0x4;

struct tag_graph_options {
    uint8_t marks;         // graph_mark_... bits: lines at 0, at 1, at the marked time
    uint8_t exact_range;   // 1: data ranges are not widened to readable bounds
    float bar_interval;    // bar width as a span of time; 0.0001 or less: no bars
    float gap_limit;       // strip curves break over a larger time step; 0.0001 or less: never
    int32_t grid_divisions_x, grid_divisions_y;  // as the user set them, unclamped
    uint8_t screen_colours;  // the screen's colour byte of the graphics options
    // The value range the user dragged out in a graphics window. It is a one-shot: the
    // first scale group or strip scaled with these options takes it
    // (graph_options_take_zoom), the rest scale from their data.
    uint8_t zoom_pending;
    float zoom_min, zoom_max;
    uint8_t zoom_taken;  // the zoom was taken; graph_options_settle_zoom passes it on
    // A live run is on: the graphs show what it has made so far and stay quiet when it
    // has made nothing yet.
    uint8_t live;
};

// The options as the preferences hold them now, with their pending zoom, not yet taken,
// for a session whose live state is live_state (0: no live run).
tag_graph_options graph_options_of(const tag_engine_preferences &p, int live_state);

// Takes the pending zoom: true with its range in *low and *high the first time; false,
// both unchanged, when none is pending or it was taken already.
bool graph_options_take_zoom(tag_graph_options *o, double *low, double *high);

// Ends the work done with o: when that work took the zoom, the preferences' zoom is no
// longer pending either, so the next graph made from them scales from its data. The
// graph code takes the zoom from its copy only, because the preferences are its caller's;
// settling after the work, not before it, leaves the zoom pending when the work scaled
// nothing (a graph with nothing to show, a page of constants), for the next graph.
void graph_options_settle_zoom(const tag_graph_options &o, tag_engine_preferences *p);
