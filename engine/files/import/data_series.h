// Data series for runs: the points that data runs hold for each element of a model's data
// variables, one common data time axis built from all data times, and the values the
// elements take as TIME walks along that axis (interpolated, held backward, looked
// forward or raw), with the warnings for times before the first and after the last point.
//
// Element states during a run (gap):
//   0 normal  -> -1 TIME before the element's first point (warned once, report_data_gap -1)
//   -1        -> 0  its first point is reached (warned, report_data_gap 0)
//   0         -> 1  its last point is passed
//   1         -> 2  TIME half a step beyond the last point (warned once, report_data_gap 1)
// reset_data_series puts every element back to point -1 and gap 0.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/model_block.h"

constexpr uint8_t data_flag_equation = 0x04;   // computed by a data equation: no values
constexpr uint8_t data_flag_not_found = 0x20;  // in no data run: keeps its slot's value

enum data_mode : uint8_t { data_interpolate = 0, data_hold_backward = 1, data_look_forward = 2, data_raw = 3 };

struct tag_data_element {
    int64_t slot;                 // value slot of the element
    std::vector<uint8_t> map;     // bit p: a point at axis position p
    std::vector<double> values;   // one per set bit, in axis order
    double slope = 0;             // per unit of time on the current segment
    double point_time = 0;        // time of the current point
    int32_t point_index = -1;     // index in values of the current point
    uint8_t flags = 0;
    uint8_t mode = data_interpolate;
    int8_t gap = 0;
    uint8_t source = 0;           // number of the data file that supplied the points
    bool has(int64_t p) const { return p >= 0 && p / 8 < static_cast<int64_t>(map.size()) && (map[p / 8] >> (p % 8)) & 1; }
};

struct tag_data_series_set {
    std::vector<tag_data_element> elements;
    std::vector<double> times;    // the data time axis, ascending
    int32_t time_index = 0;       // first axis position later than TIME
    double time_step = 0;         // the data time step; a third of it merges times
    int gap_warnings = 0;         // per run setup; none after 50
    bool quiet = false;           // gap warnings are not issued (the state still changes)
};

// Lowers the data time step to the smallest gap between neighbouring times (gaps below a
// millionth of it ignored); a step of 0 starts as model_time_step when that is given (not
// missing and positive), else 1 for fewer than 2 times, else the first gap.
void note_data_time_step(tag_data_series_set *set, const double *times, int64_t n, double model_time_step);
// Merges times into the axis within a third of the data time step; an empty axis takes them
// as they are.
void merge_data_times(tag_data_series_set *set, const double *times, int64_t n);
// Sets the map bit of each point's axis position; of several points on one position the
// last is kept (values move down in place). The number of points kept; -1 after the
// internal error for a missing axis or step.
int64_t map_series_points(tag_data_series_set *set, const double *times, double *values, int64_t n,
                          std::vector<uint8_t> &map);

// The points of one element (name with subscripts) in a loaded run of any kind: a dataset's
// own points, or a run's saved series (points without value dropped). The count (times and
// values filled, each with room for the run's series size), 0 when the run lacks it.
int64_t get_run_series_any(const char *name, int run, double *times, double *values);

// Builds the set for model from the data runs (searched in the order given; sources holds
// each run's data source number). With axis_only only the axis is made. 1, or 0 after an
// error (1185: a data variable and no data run).
int setup_data_series(tag_data_series_set *set, model_hnd model, const int *runs, const uint8_t *sources, int n_runs,
                      int axis_only);
// Every element back to its first value at TIME (initialisation). values is the run's
// value vector; held[slot] non-zero keeps a slot the user overrides (held may be null).
void reset_data_series(tag_data_series_set *set, double *values, double time, const uint8_t *held);
// The values of every element at TIME, half a step either side given.
void update_data_values(tag_data_series_set *set, double *values, double time, double time_plus_half,
                        double time_minus_half, const uint8_t *held, model_hnd model);
