// The numerical toolbox of the analyses: running mean and variance, percentile bounds,
// interval overlap, sorts and selection, random indexes, the normal quantile, the overlap
// of two normal distributions, log gamma, incomplete gamma, chi-square and
// Kolmogorov-Smirnov probabilities. Nothing here keeps state: tools run on workers.
#pragma once

#include <cstdint>

// Adds value to a running mean and sum of squared deviations (single precision) unless it
// is the missing value, so count is the number of present values.
void accumulate_mean_variance(float *mean, float *sum_squares, uint32_t *count, float value);

// Sorts a copy of the n values of sample into copy (n places) and takes the lower bound at
// the integer part of n p / 2 and the upper at the integer part of n (1 - p / 2) - 1, each
// held inside the copy. With n below 1 the bounds are left unchanged.
void confidence_bounds(const double *sample, double *copy, int32_t n, double *lower, double *upper, double p);

// Ascending sorts of array[first .. last] (inclusive); the second moves index along.
void sort_doubles(double *array, int32_t first, int32_t last);
void sort_doubles_with_index(double *array, int32_t *index, int32_t first, int32_t last);
void insertion_sort_doubles(double *array, int32_t n);
// The k-th smallest of the n values (k from 0), rearranging them; k is held inside 0 .. n-1.
double select_kth(double *array, int32_t n, int32_t k);

// The length of the overlap of [a1, a2] and [b1, b2] over that of their hull; 0 when they
// do not overlap or the hull has no length.
double interval_overlap(double a1, double a2, double b1, double b2);

// A random integer from low to high (the sampling stream when kind is 2); low when high
// equals low.
int32_t random_index(int kind, int32_t low, int32_t high);
// A random integer from low to high (stream kind 1) that is neither x1 nor x2. When the
// range holds no other value it reports that (kind 3) and returns low - 1 rather than draw
// for ever.
int32_t random_index_excluding(int32_t low, int32_t high, int32_t x1, int32_t x2);
// Visits the positions 0 .. n-1 in order and swaps each with random_index(kind, i, n - 1).
void shuffle_doubles(int kind, double *array, int32_t n);
void shuffle_ints(int kind, int32_t *array, int32_t n);

// With k the integer part of n p + 0.5: (m - k)^2 / k + (n - m - k)^2 / k.
double two_cell_chi_square(double n, double m, double p);
// The standard normal quantile of probability x (a rational approximation, error below
// 4.5e-4).
double normal_quantile(double x);
// The Bhattacharyya coefficient of two normal distributions; 0 when a variance is not
// positive.
double normal_overlap_coefficient(double mean1, double variance1, double mean2, double variance2);
// The Kolmogorov-Smirnov tail probability of lambda; 1 when the series does not settle.
double ks_probability(double lambda);
// ln |gamma(x)|; *sign (when not null) receives the sign of gamma(x), +1 or -1. Poles
// and overflow give +-DBL_MAX.
double log_gamma(double x, int *sign);
// The regularised lower and upper incomplete gamma functions.
double gamma_p(double a, double x);
double gamma_q(double a, double x);
// The probability that a chi-square variable of df degrees of freedom exceeds x; 0 for x
// below 0 or df below 1.
double chi_square_q(double df, double x);

// Whether a variable of this type may be a payoff's series: LEVEL, LAST_LOWLEV, AUXILIARY
// and RATE.
bool is_payoff_series_type(int type);
