// The sketch preference that lets the drawing's origin follow the window's scrolling: a
// commit then moves every object by the scroll offset and scrolls back to 0, so that the
// view stored is the view as seen from its top-left corner.
#pragma once

struct tag_engine_preferences;

// The sketch mode byte of the graphics options and its value for this behaviour (the
// default); 1 shows the page grid, 0 neither.
constexpr int graphics_sketch_mode_byte = 3;
constexpr int sketch_mode_origin_follows_scrolls = 2;

// 1 while the caller's preferences ask for the origin to follow the scrolls.
int sketch_origin_follows_scrolls(const tag_engine_preferences &preferences);
