// The numbers of a live slider: the range a constant's slider gets from its value and its
// declared range, and the value at a fraction of the track.
#pragma once

struct tag_slider_range {
    double minimum;
    double maximum;  // always above the minimum
    double step;     // 0: no snapping
};

// The range for value v: with e the power of ten at or above max(1, |v|), -e to 2e (-2e to
// e for a negative v), no step; a declared minimum, maximum (the missing value when not
// declared) or step above 0 replaces its part. A maximum not above the minimum becomes the
// minimum plus 1. False (the range untouched) when v is the missing value.
bool default_slider_range(double v, float declared_min, float declared_max, float declared_step, tag_slider_range *range);

// The value at fraction f of the track (f is not clamped): snapped to the step when there
// is one (never below the minimum nor above the maximum, exactly 0 when within a tenth of a
// step of it), else clamped to the range.
double slider_value_from_fraction(double f, const tag_slider_range &range);
