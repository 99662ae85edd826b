// Series and lookup access: reading the values of a loaded run out of its still-open run
// data file: a slot's series expanded over the saved times, one-value slots, lookup points,
// a variable's value at a time, two runs paired at common times, axis series and the levels
// that are not at rest at the start. Every reader takes the record with get_run and
// releases it before returning. Values go out as f32 unless a form says f64; the missing
// value marks "no value". Accessors give 0 when the run cannot be taken and report nothing,
// except message 2619 (kind 3, once per read) for stored values outside the f32 range.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"
#include "engine/rundata/loaded_runs.h"

// Node of the list of changed levels: one element name per node; the caller's first node
// is filled first, further nodes are chained in scratch memory.
struct tag_level_list_node {
    tag_level_list_node *next;
    uint32_t symbol;
    char **names;
    int32_t n_names;
};

// --- low-level reads of the run file ---
// n values at position (or at the current position when seek is 0) into f32. mode 3 reads
// raw 4-byte floats; otherwise values of the file's width are narrowed (NaN and values
// outside the f32 range become missing, the latter noted in *overflow when given). Bytes
// read.
int64_t read_run_floats(int file, const tag_run_rec *r, int64_t n, uint64_t position, float *out, int mode,
                        int seek, int *overflow = nullptr);
// n values at position into f64, widening 4-byte floats; bytes read, 0 for an unknown
// version or a short read.
int64_t read_run_doubles(int file, const tag_run_rec *r, int64_t n, uint64_t position, double *out);
// The start-value table's entry of slot (at table position + slot x width) as f64.
int64_t read_start_value(int file, const tag_run_rec *r, uint64_t table_position, int64_t slot, double *out);

// The run's type byte of the element's slot (the symbol's own type from LOOKUP on), 0 when
// the name is no element of the run.
int run_element_type(const tag_run_rec *r, model_hnd model, const char *name, int64_t *out_slot);

// The saved-times axis and the data-times axis (null when absent) of a record.
const tag_series_descriptor *run_saved_axis(const tag_run_rec *r);
const tag_series_descriptor *run_data_axis(const tag_run_rec *r);
// Copies an axis's values; the count copied.
int64_t copy_axis_f64(const tag_run_rec *r, const tag_series_descriptor *d, double *out);

// --- series of one slot ---
// The slot's stored series with its times. values null probes: 1 when a non-zero value
// exists. Without keep_missing, points whose value is missing are dropped.
int64_t read_series_f32(tag_run_rec *r, int64_t slot, float *values, float *times, double *first, double *last,
                        int keep_missing, int *data_flag);
// The slot's values over the saved times (at most max); a one-value slot fills max places.
int64_t read_slot_series(int run, int64_t slot, float *values, int64_t max);

// The slot's value at every saved time, as stored (f64): a one-value slot repeats its
// value, a data variable's points are matched to the saved times, places without a value
// hold the missing value. out holds the saved-times count. That count; 0 when the slot was
// not saved; -1 when its values could not be read (reported).
int64_t read_slot_saved_f64(tag_run_rec *r, int64_t slot, double *out);

// Element series of a run of kind R, S or P (either case); buffers hold the series size.
int64_t get_run_series(const char *name, const char *axis, int run, float *values, float *times, double *first,
                       double *last, int *data_flag);
// get_run_series's f32 values and times widened to f64.
int64_t get_run_series_f64(const char *name, const char *axis, int run, double *values, double *times);
// The same points as get_run_series with the values and times as stored (f64), not narrowed
// to f32; a data variable's own points stay f32 values. Buffers hold the series size.
int64_t get_run_series_stored(const char *name, const char *axis, int run, double *values, double *times);
// Element values of a dataset (kind 'A') on its own time points.
int64_t get_run_values(const char *name, const char *axis, int run, float *values, float *times, double *first,
                       double *last);
// 1 with the value for an INITIAL or constant element, else 0 (out untouched).
int get_run_constant(const char *name, int run, float *out);
int get_run_constant_f64(const char *name, int run, double *out);
// The entry point of graphs, tables and the series cache: a series, one value, or a
// lookup's points (x into times, y into values); kind 'A' sets the data flag.
int64_t get_run_data(const char *name, const char *axis, int run, float *values, float *times, int pass1,
                     int pass2, int *data_flag);

// Points of a lookup as stored in the run (x ascending), at most room when room > 0.
int64_t read_run_lookup(const char *name, int run, float *x, float *y, int64_t room);

// The element's value at time (null or missing: the last point). mode < 1 takes the nearer
// point, mode >= 1 interpolates. 1 whenever the series was read, also when the value
// stays missing; 0 otherwise.
int run_value_at_time(const char *name, const char *axis, int run, double *out, const double *time, int mode);
int run_value_at_time_f32(const char *name, const char *axis, int run, float *out, const float *time, int mode);

// Pairs two runs' series at common times within model's INITIAL TIME and FINAL TIME (no
// bounds without a model), writing the pairs into the front of both value arrays (each of
// the larger series size). Either array null: that size.
int64_t align_two_runs(model_hnd model, const char *name_a, int run_a, float *values_a, const char *name_b, int run_b,
                       float *values_b, float *out_min, float *out_max);

// A variable whose values serve as an axis, cached in the run heap. The count.
int64_t read_axis_series(tag_run_rec *r, model_hnd model, uint32_t sym, double *out, double *out_min,
                         double *out_max);

// Levels whose first two saved values differ (beyond the tolerances when either is not 0):
// 1 when at least one element was listed.
int find_changed_levels(int run, tag_level_list_node *list, float relative, float absolute);
