// Evaluating lookups (graphical functions) during a run: the plain lookup call with its
// cached segment, the LOOKUP functions (area, slope, backward, forward, invert,
// extrapolate) and the range notes a lookup gives when its input leaves the x range of
// its points and comes back.
//
// The points of record r are run_ctx->lookup_data[r.x_offset ..] (n x values, ascending) and
// run_ctx->lookup_data[r.y_offset ..] (n y values), n = lookup_point_count(r); the record layout
// is in engine/model/constant_values.h. The cached segment (y0, dx, dy, x0, x1, segment)
// is segment -1 below the first point and n-1 beyond the last (x0 or x1 is then the most
// negative or positive f32, dx 4096 and dy 0, so the result is flat at the end's y).
// Only the plain call and LOOKUP EXTRAPOLATE inside the range move the cached segment
// and keep range notes. A lookup of one point is flat at that point; one of no points
// gives missing_value.
#pragma once

#include "engine/model/constant_values.h"
#include "engine/runtime/gv.h"

// The lookup call and WITH LOOKUP: the y at x, interpolated in the segment that holds x
// and flat beyond the ends. Unless messages are damped or live mode is on, it keeps the
// range notes of the variable being computed up to date (report_lookup_range).
double lookup_interpolate(tag_lookup_rec *rec, double x);

double lookup_area(const tag_lookup_rec *rec, double start_x, double stop_x);
double lookup_backward(const tag_lookup_rec *rec, double x);
double lookup_forward(const tag_lookup_rec *rec, double x);
double lookup_invert(const tag_lookup_rec *rec, double y);
// mode matters only at or beyond the ends: above 0 the end segment's slope, below 0
// missing_value, 0 half the end slope exactly at the end point and 0 beyond it.
double lookup_slope(const tag_lookup_rec *rec, double x, double mode);
// Linear continuation of the end segments beyond the ends (no range notes there);
// inside, the lookup call.
double lookup_extrapolate(tag_lookup_rec *rec, double x);

// Range note for run_ctx->cur_slot after a lookup call moved rec's cached segment: 1081 (kind 3,
// category 202) once on leaving the range on either side and once on coming back, per
// user slot. Returns 0, or -1 when rec belongs to no lookup variable (reported as an
// internal error).
int report_lookup_range(tag_lookup_rec *rec);

// The record's x and y points in the run's lookup data.
inline const float *lookup_x_points(const tag_lookup_rec *rec) { return run_ctx->lookup_data + rec->x_offset; }
inline const float *lookup_y_points(const tag_lookup_rec *rec) { return run_ctx->lookup_data + rec->y_offset; }
