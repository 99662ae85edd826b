// Readable axis bounds for a data range, and the mapping of a series of points into the
// device-independent plot grid: x from 0 at the window's left edge to 10000 at its right,
// y from 0 at its top to 10000 at its bottom, line segments clipped at the window.
#pragma once

#include <cstdint>

// Grid values of a clipped end point that lies on an edge of the window, in the
// coordinate across that edge: just past the right or bottom edge, and -1 (as a signed
// 16-bit value) for the left or top edge.
constexpr uint16_t grid_past_far_edge = 10001;
constexpr uint16_t grid_before_near_edge = 65535;

// Rounds a non-negative value down (down = 1) or up (down = 0) to 1 to 9 tenths of a
// power of ten; a value far from zero compared with span (value > 10 x span) is rounded
// to a whole number of span's decimal step instead. Every threshold is strict: a value
// exactly on a step goes a full step further.
double nice_value(int down, double value, double span);

// Readable bounds for data from min to max. Zero stays on the axis while the data reach
// down to half their top; sides within a factor 0.3 of each other give a symmetric axis.
void nice_axis_range(double *low, double *high, double min, double max);

// Bounds rounded to a decimal step (at least 4.1 steps across the range); a bound within
// a twentieth of a step of a grid line snaps to it. Ranges below 1e-9 use nice_axis_range.
void axis_range(double *low, double *high, double min, double max);

// Maps count points into grid_x/grid_y and returns the number of grid points written.
// mode >= 1 writes the points inside the window only; mode <= 0 draws a line, clipping
// each segment at the window (the missing value breaks the line). limit >= 1 is the
// capacity of the grid arrays: no point is ever written at limit or beyond. A window
// with an empty x or y extent is reported and gives 0.
int32_t scale_series_range(const float *xs, const float *ys, int32_t count, uint16_t *grid_x,
                           uint16_t *grid_y, int mode, int32_t limit, double x_min,
                           double x_max, double y_min, double y_max);

// Clips the segment (xs[0], ys[0]) to (xs[1], ys[1]) at the window that the running
// scale_series_range set up on this thread. Writes the clipped start at index and the
// clipped end at index + 1 of the grid arrays, each only where that end was clipped.
// Returns 1 when some of the segment is visible, else 0.
int clip_segment(const float *xs, const float *ys, int32_t index);
