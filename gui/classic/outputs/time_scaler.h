// The time scaler (class Pelgor_scaler): a black bar from the axis start to the axis end
// over the display runs' whole time range, with the time marker below it, all three
// dragged with the mouse; and the arithmetic that maps times and positions both ways.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

// The times the scaler shows, as the model's settings record holds them. first and last
// span the display runs with saved data times included, runs_first and runs_last their
// INITIAL and FINAL TIME; step is the axis step (<= 0 is taken as 1).
struct tag_axis_times {
    double axis_start = 0, axis_end = 0, time_marker = 0;
    double first = 0, last = 0;
    double runs_first = 0, runs_last = 0;
    double step = 1;
};

// The scaler's geometry in pixels: half height, bar top, margin m and usable width Wd
// (client width - 5); the three mark positions; the step count while dragging.
struct tag_scaler_geometry {
    int32_t half_height = 0, bar_top = 1, margin = 10, width = 0;
    int32_t x_start = 0, x_end = 0, x_marker = 0;
    double steps = 0;
    bool drag_start = false, drag_end = false, drag_marker = false;
};
enum scaler_mark { scaler_mark_start, scaler_mark_end, scaler_mark_marker };

// The scaler's state (main thread); its window is null when no scaler exists.
tag_scaler_geometry &time_scaler_geometry();
winemu::PelgorHandle time_scaler_window();
// The scaler shows a mark that moved from old_x: the strip between the two positions of
// the bar is drawn again, or the marker on a fresh back buffer.
void time_scaler_mark_moved(int mark, int32_t old_x);
// true while a mark is being dragged.
bool time_scaler_dragging();

// Geometry from the client size.
void size_scaler(tag_scaler_geometry *g, int32_t client_width, int32_t client_height);
// A pixel position as a 32-bit integer by truncation, clamped beyond +-2147483647 (with
// the message of mark k).
int32_t scaler_int_position(int k, double x);
// Pixels per time unit: usable length over the time range, 1 when either is not positive.
double scaler_scale(const tag_scaler_geometry &g, const tag_axis_times &t);
// The three positions from the times (step <= 0 becomes 1 first).
void place_scaler_marks(tag_scaler_geometry *g, tag_axis_times *t);
// The time a position stands for, on the grid of axis steps.
double scaler_start_time(const tag_scaler_geometry &g, const tag_axis_times &t, int32_t x);
double scaler_end_time(const tag_scaler_geometry &g, const tag_axis_times &t, int32_t x);
// The three times snapped to the grid from the positions (end kept above start).
void snap_axis_times(const tag_scaler_geometry &g, tag_axis_times *t);
// One press of a step button (732, 733, 719, 720, 729, 730): the time changes within its
// limit; *moved is set when the mark's position moves (*old_x its former position). 0 for
// another button, else 1.
int step_axis_time(tag_scaler_geometry *g, tag_axis_times *t, int32_t button, int *moved, int32_t *old_x);
// The range toggle: whole range <-> runs' range; the marker goes to the new end.
void toggle_axis_range(tag_axis_times *t);
// Button down at (x, y): which mark is dragged (flags set, steps from the range); 1 when one.
int scaler_hit(tag_scaler_geometry *g, const tag_axis_times &t, int32_t x, int32_t y);
// Mouse move to x while dragging: the dragged mark and its time; the mark moved (a start
// drag past the end turns into an end drag and back), -1 when none is dragged; *old_x
// its former position.
int scaler_drag(tag_scaler_geometry *g, tag_axis_times *t, int32_t x, int32_t *old_x);

int64_t time_scaler_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
// With a context, draws the marker on it and returns it; without, starts the window's back
// buffer afresh and returns its context.
winemu::PelgorHandle draw_time_marker(winemu::PelgorHandle window, winemu::PelgorHandle context);
