// The analyses' numerical toolbox. The gamma family follows the classic Cephes routines
// (lgam, igam, igamc, chdtrc) with their coefficient tables.
#include "engine/analysis/statistics.h"

#include <cfloat>
#include <cmath>
#include <utility>

#include "engine/model/node_codes.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sim/random_numbers.h"

namespace {

// Rounded to float so that a float holding the missing value compares equal to it.
constexpr float missing_float = static_cast<float>(missing_value);

constexpr double log_pi = 1.1447298858494002;
constexpr double pi_15 = 3.14159265358979;  // pi to 15 digits, as the reflection has always used
constexpr double log_sqrt_2pi = 0.9189385332046728;
constexpr double max_log_gamma_arg = 2.556348e305;
// This is 2^-53; the series and the fraction stop once a further term changes the result by no
// more than this share.
constexpr double machine_epsilon = 1.1102230246251565e-16;
constexpr double max_log = 709.782712893384;
// 2^52, with its exact inverse 2^-52 below, so rescaling by them adds no rounding error in the
// normal range.
constexpr double big = 4503599627370496.0;
constexpr double big_inverse = 2.220446049250313e-16;

constexpr double stirling_a[] = {8.11614167470508450300e-4, -5.95061904284301438324e-4, 7.93650340457716943945e-4,
                                 -2.77777777730099687205e-3, 8.33333333333331927722e-2};
constexpr double rational_b[] = {-1.37825152569120859100e3, -3.88016315134637840924e4, -3.31612992738871184744e5,
                                 -1.16237097492762307383e6, -1.72173700820839662146e6, -8.53555664245765465627e5};
// the leading coefficient 1 is implied
constexpr double rational_c[] = {-3.51815701436523470549e2, -1.70642106651881159223e4, -2.20528590553854454839e5,
                                 -1.13933444367982507207e6, -2.53252307177582951285e6, -2.01889141433532773231e6};

template <size_t N>
double polynomial(double x, const double (&c)[N])
{
    // Horner's scheme with the highest power first: {2, 3, 4} at x = 2 gives 2, then 7, then 18.
    double r = c[0];
    for (size_t i = 1; i < N; i++) r = r * x + c[i];
    return r;
}

template <size_t N>
double monic_polynomial(double x, const double (&c)[N])
{
    // The implied leading 1 makes the degree N, not N - 1: {3, 4} at x = 2 gives 5, then 14, which
    // is x^2 + 3x + 4.
    double r = x + c[0];
    for (size_t i = 1; i < N; i++) r = r * x + c[i];
    return r;
}

double log_gamma_signed(double x, int *sign)
{
    *sign = 1;
    // The result is the logarithm of |gamma(x)|, with the sign returned apart. Reflection serves x
    // below -34, a shift into 2 to 3 serves x below 13, and Stirling's series the rest.
    if (std::isnan(x)) return x;
    if (x < -34.0) {
        double q = -x;
        int ignored;
        // The argument is now above 34, so the recursion goes one level deep.
        double w = log_gamma_signed(q, &ignored);
        double p = std::floor(q);
        if (p == q) return DBL_MAX;  // a pole
        *sign = (static_cast<int64_t>(std::fmod(p, 2.0)) == 0) ? -1 : 1;
        // z becomes the distance to the nearest integer, which keeps the sine's argument within pi
        // / 2. For q = 34.75, z is first 0.75, then 35 - 34.75 = 0.25, with the same sine.
        double z = q - p;
        if (z > 0.5) {
            p += 1.0;
            z = p - q;
        }
        z = q * std::sin(pi_15 * z);
        if (z == 0.0) return *sign * DBL_MAX;
        return log_pi - std::log(z) - w;
    }
    if (x < 13.0) {
        // gamma(x + 1) = x gamma(x) moves the argument into 2 to 3 while z collects the factors.
        // For x = 4.5, u goes to 3.5 and 2.5 and z becomes 8.75; for x = 0.5, z is divided by 0.5
        // and by 1.5.
        double z = 1.0, p = 0.0, u = x;
        while (u >= 3.0) {
            p -= 1.0;
            u = x + p;
            z *= u;
        }
        while (u < 2.0) {
            // Zero and the negative integers arrive at exactly 0, where gamma has a pole.
            if (u == 0.0) return DBL_MAX;
            z /= u;
            p += 1.0;
            u = x + p;
        }
        // An odd number of negative divisors makes gamma negative; the logarithm needs the
        // absolute value.
        if (z < 0.0) {
            *sign = -1;
            z = -z;
        }
        // gamma(2) is 1, so only the collected factor remains.
        if (u == 2.0) return std::log(z);
        // x becomes u - 2, the variable of the rational approximation between 2 and 3.
        p -= 2.0;
        x = x + p;
        return std::log(z) + x * polynomial(x, rational_b) / monic_polynomial(x, rational_c);
    }
    if (x > max_log_gamma_arg) return DBL_MAX;
    double q = (x - 0.5) * std::log(x) - x + log_sqrt_2pi;
    // From here on the correction, about 1 / (12 x), is too small to change q in double precision.
    if (x > 1.0e8) return q;
    double p = 1.0 / (x * x);
    if (x >= 1000.0)
        return q + ((0.0007936507936507937 * p - 0.002777777777777778) * p + 0.08333333333333333) / x;
    return q + polynomial(p, stirling_a) / x;
}

// The factor x^a e^-x / gamma(a) of both incomplete gamma functions; 0 when it underflows.
double gamma_factor(double a, double x)
{
    int sign;
    // Formed from logarithms because x^a and gamma(a) could each overflow although their quotient
    // is moderate. The sign is not needed, as gamma_p and gamma_q let only a positive a through.
    double ax = a * std::log(x) - x - log_gamma_signed(a, &sign);
    return ax < -max_log ? 0.0 : std::exp(ax);
}

double lower_series(double a, double x)
{
    double ax = gamma_factor(a, x);
    if (ax == 0.0) return 0.0;
    // Sums 1 + x/(a+1) + x^2/((a+1)(a+2)) + ... The callers send x here only when it is at most 1
    // or at most a, so every term is smaller than the one before. For a = x = 1 the sum is e - 1
    // and the result 1 - 1/e, about 0.632.
    double r = a, c = 1.0, sum = 1.0;
    do {
        r += 1.0;
        c *= x / r;
        sum += c;
    } while (c / sum > machine_epsilon);
    return sum * ax / a;
}

double upper_fraction(double a, double x)
{
    double ax = gamma_factor(a, x);
    if (ax == 0.0) return 0.0;
    // Evaluates a continued fraction by recurrence: pk / qk is the newest convergent, and the two
    // previous numerators and denominators give the next. gamma_q comes here only with x at least
    // 1 and at least a.
    double y = 1.0 - a, z = x + y + 1.0, c = 0.0;
    double pkm2 = 1.0, qkm2 = x, pkm1 = x + 1.0, qkm1 = z * x;
    double ans = pkm1 / qkm1, t;
    do {
        c += 1.0;
        y += 1.0;
        z += 2.0;
        double yc = y * c;
        double pk = pkm1 * z - pkm2 * yc;
        double qk = qkm1 * z - qkm2 * yc;
        if (qk != 0.0) {
            double r = pk / qk;
            t = std::fabs((ans - r) / r);
            ans = r;
        } else {
            // No quotient can be formed from a zero denominator, so the previous answer stands and
            // another round is forced.
            t = 1.0;
        }
        pkm2 = pkm1;
        pkm1 = pk;
        qkm2 = qkm1;
        qkm1 = qk;
        if (std::fabs(pk) > big) {
            // All four values are scaled alike, which leaves the convergents unchanged and keeps
            // the growing terms from overflowing.
            pkm2 *= big_inverse;
            pkm1 *= big_inverse;
            qkm2 *= big_inverse;
            qkm1 *= big_inverse;
        }
    } while (t > machine_epsilon);
    return ans * ax;
}

// Hoare partition around the middle element; parallel moves along when not null.
void quicksort(double *a, int32_t *parallel, int32_t first, int32_t last)
{
    while (first < last) {
        // The pivot is copied because the swaps may move its element. Both bounds are inclusive,
        // and a range of one or none is left as it is.
        double pivot = a[first + (last - first) / 2];
        int32_t i = first, j = last;
        while (i <= j) {
            while (a[i] < pivot) i++;
            while (a[j] > pivot) j--;
            if (i <= j) {
                std::swap(a[i], a[j]);
                if (parallel) std::swap(parallel[i], parallel[j]);
                i++;
                j--;
            }
        }
        // the smaller side recursively, the larger in the loop: the depth stays logarithmic
        if (j - first < last - i) {
            quicksort(a, parallel, first, j);
            first = i;
        } else {
            quicksort(a, parallel, i, last);
            last = j;
        }
    }
}

}  // namespace

void accumulate_mean_variance(float *mean, float *sum_squares, uint32_t *count, float value)
{
    if (value == missing_float) return;
    *count += 1;
    // Welford's update: the deviation from the old mean times that from the new one. From zeroed
    // totals, the values 2 and 4 give mean 3 and sum of squares 2 * (4 - 3) = 2. Dividing by the
    // count or count - 1 is left to the caller.
    float d = value - *mean;
    *mean += d / static_cast<float>(*count);
    *sum_squares += d * (value - *mean);
}

void confidence_bounds(const double *sample, double *copy, int32_t n, double *lower, double *upper, double p)
{
    // An empty sample leaves both bounds unset. Otherwise copy needs room for n values and ends up
    // sorted, while sample keeps its order.
    if (n < 1) return;
    for (int32_t i = 0; i < n; i++) copy[i] = sample[i];
    sort_doubles(copy, 0, n - 1);
    auto held = [n](double position) {
        // Written as a negation so that NaN also goes to index 0. For n = 100 and p = 0.05 the
        // positions are 2 and 96; for n = 1 the upper one would be -1 and is held at 0.
        if (!(position >= 0)) return int32_t{0};
        return position >= n ? n - 1 : static_cast<int32_t>(position);
    };
    *lower = copy[held(std::floor(n * p / 2))];
    *upper = copy[held(std::floor(n * (1 - p / 2)) - 1)];
}

void sort_doubles(double *array, int32_t first, int32_t last) { quicksort(array, nullptr, first, last); }

void sort_doubles_with_index(double *array, int32_t *index, int32_t first, int32_t last)
{
    // index undergoes the same swaps: {30, 10, 20} with {0, 1, 2} becomes {10, 20, 30} with {1, 2,
    // 0}.
    quicksort(array, index, first, last);
}

void insertion_sort_doubles(double *array, int32_t n)
{
    for (int32_t i = 1; i < n; i++) {
        double v = array[i];
        int32_t j = i - 1;
        // The strict comparison keeps equal values in their order.
        for (; j >= 0 && array[j] > v; j--) array[j + 1] = array[j];
        array[j + 1] = v;
    }
}

double select_kth(double *a, int32_t n, int32_t k)
{
    // Returns the k-th smallest value, counted from 0, and reorders a on the way. k is held within
    // the array, and an empty array gives 0.
    if (n < 1) return 0.0;
    if (k < 0) k = 0;
    if (k >= n) k = n - 1;
    int32_t l = 0, ir = n - 1;
    for (;;) {
        if (ir <= l + 1) {
            if (ir == l + 1 && a[ir] < a[l]) std::swap(a[l], a[ir]);
            return a[k];
        }
        // median of three at l + 1, guards at both ends
        int32_t mid = (l + ir) / 2;
        std::swap(a[mid], a[l + 1]);
        // After these three swaps a[l] <= a[l + 1] <= a[ir], so the end elements stop both scans
        // below without index checks.
        if (a[l] > a[ir]) std::swap(a[l], a[ir]);
        if (a[l + 1] > a[ir]) std::swap(a[l + 1], a[ir]);
        if (a[l] > a[l + 1]) std::swap(a[l], a[l + 1]);
        int32_t i = l + 1, j = ir;
        double pivot = a[l + 1];
        for (;;) {
            do i++; while (a[i] < pivot);
            do j--; while (a[j] > pivot);
            if (j < i) break;
            std::swap(a[i], a[j]);
        }
        // The pivot lands at j, its final sorted place, so only the side that contains k is
        // searched further. If j equals k, both limits move past each other and the next round
        // returns.
        a[l + 1] = a[j];
        a[j] = pivot;
        if (j >= k) ir = j - 1;
        if (j <= k) l = i;
    }
}

double interval_overlap(double a1, double a2, double b1, double b2)
{
    // The shared length over the length spanning both intervals: 0 to 4 and 2 to 6 give 2 / 6.
    // Intervals that only touch give 0.
    double hull = std::fmax(a2, b2) - std::fmin(a1, b1);
    double overlap = std::fmin(a2, b2) - std::fmax(a1, b1);
    if (!(hull > 0) || !(overlap > 0)) return 0.0;
    return overlap / hull;
}

int32_t random_index(int kind, int32_t low, int32_t high)
{
    if (high == low) return low;
    // Both ends count, and double arithmetic avoids integer overflow. For 3 to 7 the span is 5,
    // and a draw of 0.5 gives 3 + 2 = 5. The draw must stay below 1, or high + 1 would result.
    double span = static_cast<double>(high) - low + 1.0;
    return static_cast<int32_t>(low + std::floor(span * random_unit(kind, 0.0)));
}

int32_t random_index_excluding(int32_t low, int32_t high, int32_t x1, int32_t x2)
{
    // Counted beforehand because the loop below would never end with no index left. An excluded
    // value outside the range takes nothing away, and equal ones count once. For 0 to 1 without 0
    // and 1 the result is low - 1 = -1.
    int64_t allowed = static_cast<int64_t>(high) - low + 1;
    if (x1 >= low && x1 <= high) allowed--;
    if (x2 != x1 && x2 >= low && x2 <= high) allowed--;
    if (allowed <= 0) {
        report(0, msg_warning, GetResourceString(msg_no_index_left), low, high, x1, x2);
        return low - 1;
    }
    for (;;) {
        int32_t r = random_index(random_kind_calibration, low, high);
        if (r != x1 && r != x2) return r;
    }
}

void shuffle_doubles(int kind, double *array, int32_t n)
{
    // Each place swaps with itself or a later one, so a placed element is not moved again; the
    // last step draws no random number.
    for (int32_t i = 0; i < n; i++) std::swap(array[i], array[random_index(kind, i, n - 1)]);
}

void shuffle_ints(int kind, int32_t *array, int32_t n)
{
    for (int32_t i = 0; i < n; i++) std::swap(array[i], array[random_index(kind, i, n - 1)]);
}

double two_cell_chi_square(double n, double m, double p)
{
    double k = std::floor(n * p + 0.5);
    return (m - k) * (m - k) / k + (n - m - k) * (n - m - k) / k;
}

double normal_quantile(double x)
{
    // A rational approximation of the upper tail's quantile; the lower half follows by symmetry. x
    // must lie strictly between 0 and 1. For x = 0.975, u is about 2.716 and the result about
    // 1.96.
    auto t = [](double u) {
        return u - (2.515517 + 0.802853 * u + 0.010328 * u * u) /
                       (1.0 + 1.432788 * u + 0.189269 * u * u + 0.001308 * u * u * u);
    };
    if (x < 0.5) return -t(std::sqrt(-2.0 * std::log(x)));
    return t(std::sqrt(-2.0 * std::log(1.0 - x)));
}

double normal_overlap_coefficient(double m, double s, double n, double t)
{
    if (!(s > 0) || !(t > 0)) return 0.0;
    // The Bhattacharyya coefficient of two normal distributions with means m and n and variances,
    // not deviations, s and t. Equal distributions give 1; means 0 and 2 with variances 1 give
    // exp(-0.5), about 0.61.
    return std::pow((s / t + t / s + 2.0) / 4.0, -0.25) * std::exp(-(m - n) * (m - n) / (4.0 * (s + t)));
}

double ks_probability(double lambda)
{
    double factor = 2.0, sum = 0.0, previous = 0.0, a2 = -2.0 * lambda * lambda;
    for (int j = 1; j < 100; j++) {
        double term = factor * std::exp(a2 * j * j);
        sum += term;
        // Stops when a term is negligible beside the one before or beside the sum. For lambda near
        // 0 the alternating terms hardly shrink, the loop runs out and the probability is 1.
        if (std::fabs(term) <= 0.001 * previous || std::fabs(term) <= 1.0e-8 * sum) return sum;
        factor = -factor;
        previous = std::fabs(term);
    }
    return 1.0;
}

double log_gamma(double x, int *sign)
{
    int own;
    return log_gamma_signed(x, sign ? sign : &own);
}

double gamma_p(double a, double x)
{
    if (x <= 0 || a <= 0) return 0.0;
    // The two functions hand over to each other at most once: what is sent on here fails gamma_q's
    // test for sending it back, and the reverse holds there.
    if (x > 1.0 && x > a) return 1.0 - gamma_q(a, x);
    return lower_series(a, x);
}

double gamma_q(double a, double x)
{
    if (x <= 0 || a <= 0) return 1.0;
    if (x < 1.0 || x < a) return 1.0 - gamma_p(a, x);
    return upper_fraction(a, x);
}

double chi_square_q(double df, double x)
{
    if (x < 0 || df < 1) return 0.0;
    // The chi-square upper tail is Q(df/2, x/2): 2 degrees of freedom and x = 5.99 give
    // exp(-2.995), about 0.05.
    return gamma_q(df / 2.0, x / 2.0);
}

bool is_payoff_series_type(int type)
{
    return type == LEVEL || type == LAST_LOWLEV || type == AUXILIARY || type == RATE;
}
