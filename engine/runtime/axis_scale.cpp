// Axis bounds from a data range, and the scaling and clipping of a series into the plot grid.
#include "engine/runtime/axis_scale.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"

static constexpr double grid_size = 10000.0;

// 10^p for a small integer p, exact for the powers used here.
static double power_of_ten(int p)
{
    double r = 1.0;
    for (int i = 0; i < p; i++) r *= 10.0;
    for (int i = 0; i > p; i--) r /= 10.0;
    return r;
}

double nice_value(int down, double value, double span)
{
    if (!std::isfinite(value)) return value;  // no power of ten brings it into range
    if (value > 0 && span > 0 && value > 10 * span) {
        // A narrow range far from zero: round to a whole number of the span's step.
        double scale = 1.0;
        while (span > 0.9999) {
            span /= 10;
            value /= 10;
            scale *= 10;
        }
        if (value >= 1e6) return value * scale;
        return (down ? std::trunc(value) : std::trunc(value) + 1) * scale;
    }

    // Bring the value into (0.1, 1] and remember the power of ten taken out; the
    // result is scaled back by multiplying or dividing by an exact power.
    int power = 0;
    if (value > 0) {
        while (value < 1) {
            value *= 10;
            power--;
        }
    }
    while (value > 1) {
        value /= 10;
        power++;
    }

    static const double below[] = {0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1};
    static const double above[] = {1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2};
    double step = 0.1;
    for (int i = 0; i < 9; i++) {
        if (value > below[i]) {
            step = down ? below[i] : above[i];
            break;
        }
    }
    return power >= 0 ? step * power_of_ten(power) : step / power_of_ten(-power);
}

void nice_axis_range(double *low, double *high, double min, double max)
{
    const double F = FLT_MAX;
    double lo, hi;
    if (min < -F || max > F) {
        *low = -F;
        *high = F;
        return;
    }
    if (min >= 0) {
        lo = (max > 0 && 2 * min >= max) ? nice_value(1, min, max - min) : 0.0;
        hi = nice_value(0, max, max - min);
    } else if (max > 0) {
        double m = -min;
        hi = (m > max && max >= 0.3 * m) ? nice_value(0, m, 0) : nice_value(0, max, 0);
        lo = (m <= max && m >= 0.3 * max) ? -nice_value(0, max, 0) : -nice_value(0, m, 0);
    } else {
        double m = -min, M = -max;
        hi = (m > 0 && 2 * M >= m) ? -nice_value(1, M, 0) : 0.0;
        lo = -nice_value(0, m, 0);
    }
    lo = std::fmax(-F, std::fmin(F, lo));
    hi = std::fmax(-F, std::fmin(F, hi));
    if (hi - lo > F) {
        lo /= 2;
        hi /= 2;
    }
    *low = lo;
    *high = hi;
}

void axis_range(double *low, double *high, double min, double max)
{
    if (!(max - min >= 1e-9)) {
        nice_axis_range(low, high, min, max);
        return;
    }
    double f = 1.0;
    while (f * (max - min) < 4.1) f *= 10;
    // Truncation toward zero in floating point: the same as a 64-bit integer cast inside
    // its range, and still defined for bounds beyond it.
    *low = std::trunc(min * f + (min < 0 ? -0.95 : 0.05)) / f;
    *high = std::trunc(max * f + (max < 0 ? -0.05 : 0.95)) / f;
}

// The window of the series being scaled. Per thread, so that graphs drawn on the main
// thread and on a worker do not see each other's window.
struct tag_plot_window {
    double x_min, x_max, y_min, y_max;
    double x_extent, y_extent;
    uint16_t *grid_x;
    uint16_t *grid_y;
};
static thread_local tag_plot_window window;

// Grid position of a value; clamped so that rounding at an edge never leaves the grid.
static uint16_t grid_of(double offset, double extent)
{
    double g = offset * grid_size / extent;
    if (!(g > 0)) return 0;
    if (g > grid_size) return (uint16_t)grid_size;
    return (uint16_t)g;
}
static uint16_t grid_x_of(double x) { return grid_of(x - window.x_min, window.x_extent); }
static uint16_t grid_y_of(double y) { return grid_of(window.y_max - y, window.y_extent); }

static bool inside(float x, float y)
{
    return x >= window.x_min && x <= window.x_max && y >= window.y_min && y <= window.y_max;
}

int clip_segment(const float *xs, const float *ys, int32_t index)
{
    if (!window.grid_x || !window.grid_y) return 0;  // no series is being scaled
    const double x0 = xs[0], y0 = ys[0], x1 = xs[1], y1 = ys[1];
    const float missing = (float)missing_value;
    uint16_t *gx = window.grid_x, *gy = window.grid_y;
    // A point at t is t x start + (1 - t) x end: t = 1 is the start, t = 0 the end.
    auto x_at = [&](double t) { return t * x0 + (1 - t) * x1; };
    auto y_at = [&](double t) { return t * y0 + (1 - t) * y1; };

    double t0 = 1.0, t1 = 0.0;
    if (y0 < window.y_min) {
        if (y1 < window.y_min || ys[0] == missing) return 0;
        t0 = (y1 - window.y_min) / (y1 - y0);
        gy[index] = grid_past_far_edge;
        gx[index] = grid_x_of(x_at(t0));
    } else if (y0 > window.y_max) {
        if (y1 > window.y_max) return 0;
        t0 = (window.y_max - y1) / (y0 - y1);
        gy[index] = grid_before_near_edge;
        gx[index] = grid_x_of(x_at(t0));
    }

    if (y1 < window.y_min) {
        if (ys[1] == missing) return 0;
        t1 = (y1 - window.y_min) / (y1 - y0);
        gy[index + 1] = grid_past_far_edge;
        gx[index + 1] = grid_x_of(x_at(t1));
    } else if (y1 > window.y_max) {
        t1 = (window.y_max - y1) / (y0 - y1);
        gy[index + 1] = grid_before_near_edge;
        gx[index + 1] = grid_x_of(x_at(t1));
    }

    if (x0 < window.x_min) {
        if (x1 < window.x_min) return 0;
        double tx = (x1 - window.x_min) / (x1 - x0);
        if (tx < t0) {
            t0 = tx;
            gx[index] = grid_before_near_edge;
            gy[index] = grid_y_of(y_at(tx));
        }
    } else if (x0 > window.x_max) {
        if (x1 > window.x_max) return 0;
        double tx = (window.x_max - x1) / (x0 - x1);
        if (tx < t0) {
            t0 = tx;
            gx[index] = grid_past_far_edge;
            gy[index] = grid_y_of(y_at(tx));
        }
    }

    if (x1 < window.x_min) {
        double tx = (x1 - window.x_min) / (x1 - x0);
        if (tx > t1) {
            t1 = tx;
            gx[index + 1] = grid_before_near_edge;
            gy[index + 1] = grid_y_of(y_at(tx));
        }
    } else if (x1 > window.x_max) {
        double tx = (window.x_max - x1) / (x0 - x1);
        if (tx > t1) {
            t1 = tx;
            gx[index + 1] = grid_past_far_edge;
            gy[index + 1] = grid_y_of(y_at(tx));
        }
    }
    return t1 <= t0;
}

int32_t scale_series_range(const float *xs, const float *ys, int32_t count, uint16_t *grid_x,
                           uint16_t *grid_y, int mode, int32_t limit, double x_min,
                           double x_max, double y_min, double y_max)
{
    if (!(x_max - x_min != 0) || !(y_max - y_min != 0)) {
        report(0, 5, GetResourceString(msg_empty_axis_range), x_min, x_max, y_min, y_max);
        return 0;
    }
    window = {x_min, x_max, y_min, y_max, x_max - x_min, y_max - y_min, grid_x, grid_y};
    if (limit < 1) limit = INT32_MAX;

    int32_t n = 0;
    if (mode >= 1) {
        for (int32_t i = 0; i < count && n < limit; i++) {
            if (!inside(xs[i], ys[i])) continue;
            grid_x[n] = grid_x_of(xs[i]);
            grid_y[n] = grid_y_of(ys[i]);
            n++;
        }
        return n;
    }

    bool previous_visible = true;  // the first point has no segment in front of it
    for (int32_t i = 0; i < count; i++) {
        bool visible = inside(xs[i], ys[i]);
        if (previous_visible && visible) {
            if (n >= limit) break;
            grid_x[n] = grid_x_of(xs[i]);
            grid_y[n] = grid_y_of(ys[i]);
            n++;
        } else if (previous_visible) {
            if (n >= limit) break;
            // The exit point goes at n, behind the previous point written at n - 1.
            if (i > 0 && n > 0 && clip_segment(xs + i - 1, ys + i - 1, n - 1)) n++;
        } else if (visible) {
            if (n >= limit) break;
            if (clip_segment(xs + i - 1, ys + i - 1, n)) n++;
            if (n >= limit) break;
            grid_x[n] = grid_x_of(xs[i]);
            grid_y[n] = grid_y_of(ys[i]);
            n++;
        } else {
            if (n >= limit - 1) break;
            if (clip_segment(xs + i - 1, ys + i - 1, n)) n += 2;
        }
        previous_visible = visible;
    }
    return n;
}
