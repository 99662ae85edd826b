// Run comparison listing: the tab-separated report of every difference between two loaded
// runs for one variable type (missing variables, type and dimension changes, differing
// one-value slots, lookup points and series), with summary statistics of series
// differences and, for long series, a Haar wavelet split of the difference into a bias,
// a slow and a fast share. All output goes to the current text destination (docprintf).
//
// Columns (TAB-separated): 1 name, 2 type label, 3 what differs ("type", "dimensions",
// "value", "from time", "no values", "missing", "(x,y)"), 4 time of the first difference,
// 5 value in run A, 6 value in run B, 7-17 statistics of a series difference: differing
// points, of those with a side missing, mean absolute difference, the same in percent of
// the mean absolute value, mean relative difference in percent, largest absolute
// difference, the same in percent of the mean absolute value, largest relative difference
// in percent, then bias, slow and fast share. "***" stands where a run lacks the entry.
//
// The reversed call (reverse 1) is made with the two records swapped; its lines still put
// run A in column 5 and run B in column 6.
#pragma once

#include <cstdint>

#include "engine/rundata/loaded_runs.h"

// Header line without its line feed: the column titles, then the two run names.
void write_compare_header(const char *name_a, const char *name_b);

// Writes the differences of one variable type between the two records (taken with
// get_run; both are released before the call returns) and returns how many it counted:
// one per line written, one per lookup element for its "(x,y)" lines. Types: 5 data,
// 8 level, 17 auxiliary, 19 gaming, 22 initial, 23 constant (with 24), 26 lookup.
int compare_runs_of_type(tag_run_rec *a, tag_run_rec *b, int reverse, int type, const char *label, float rel_tol,
                         float abs_tol);

// 1 when the difference of a pair counts: with both tolerances 0 any difference; else
// |a - b| above the absolute tolerance and above |(a + b) / 2| x the relative one. A pair
// with exactly one side missing always counts.
int compare_significant(double a, double b, float rel_tol, float abs_tol);

// One element's series over the axis (values of a data series are missing where it has
// no point); the count goes to *out_count (at most the axis count). Returns 1.
int read_compare_series(int64_t *out_count, tag_run_rec *r, int64_t slot, float *values,
                        const tag_series_descriptor *axis);

// --- line writers (name, label, what first; each line ends in a line feed) ---
void compare_line_type(const char *name, const char *label, const char *what);
void compare_line_value(const char *name, const char *label, const char *what, double a, double b);
void compare_line_series(const char *name, const char *label, const char *what, double time, double a, double b);
// The statistics columns 4 to 14 of a series difference.
struct tag_compare_stats {
    double time, a, b;
    int32_t n_diff, n_missing;
    double mean_abs, mean_abs_pct, mean_rel_pct, max_abs, max_abs_pct, max_rel_pct;
};
void compare_line_stats(const char *name, const char *label, const char *what, const tag_compare_stats *s);
void compare_line_spectrum(const char *name, const char *label, const char *what, const tag_compare_stats *s,
                           double bias, double slow, double fast);
// One lookup point of each run; a side whose x is the missing value is left empty.
void compare_line_points(const char *name, const char *label, const char *what, double xa, double ya, double xb,
                         double yb);
// side 1: the stars in column 5 (run A lacks the entry); side 2: in column 6.
void compare_line_absent(const char *name, const char *label, const char *what, int side);

// --- Haar wavelet (lifting form) on float arrays ---
// The smallest power of two greater than n (2 for n <= 1).
int64_t wavelet_size(int64_t n);
// Even-indexed values of the first n to the first half, odd-indexed to the second.
void split_even_odd(float *a, int64_t n);
void merge_even_odd(float *a, int64_t n);
// direction 0 forward, 1 inverse; n values, the first half even, the second odd.
void haar_predict(float *a, int64_t n, int direction);
void haar_update(float *a, int64_t n, int direction);
// In place on n values (a power of two): place 0 the mean, then ever finer details.
void haar_forward(float *a, int64_t n);
void haar_inverse(float *a, int64_t n);
// The m values moved to start at (n - m) / 2 with mirrored values around them; unpad moves
// them back to the first m places.
void mirror_pad(float *a, int64_t m, int64_t n);
void unpad(float *a, int64_t m, int64_t n);
void padded_haar_forward(float *a, int64_t m, int64_t n);
void padded_haar_inverse(float *a, int64_t m, int64_t n);
// target[first..last] = source[first..last], every other place below n 0.
void copy_band(const float *source, float *target, int64_t first, int64_t last, int64_t n);
void zero_range(float *a, int64_t first, int64_t last);
// Sum of squares of a[first..last], accumulated in f64.
double band_energy(const float *a, int64_t first, int64_t last);
// Bias, slow and fast shares of the difference series d of m points (d is overwritten;
// work holds wavelet_size(m) floats, as does d) against the variance var.
void difference_shares(float *d, float *work, int64_t m, double var, double *bias, double *slow, double *fast);
