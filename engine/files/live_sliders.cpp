// Slider ranges and track fractions of the live sliders.
#include "engine/files/live_sliders.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/gv.h"

bool default_slider_range(double v, float declared_min, float declared_max, float declared_step, tag_slider_range *range)
{
    if (v == missing_value) return false;
    const float undeclared = static_cast<float>(missing_value);
    double m = v == 0 ? 1 : std::max(1.0, std::fabs(v));
    double e = std::pow(10.0, std::ceil(std::log10(m)));
    tag_slider_range r = v >= 0 ? tag_slider_range{-e, 2 * e, 0} : tag_slider_range{-2 * e, e, 0};
    if (declared_min != undeclared) r.minimum = declared_min;
    if (declared_max != undeclared) r.maximum = declared_max;
    if (declared_step != undeclared && declared_step > 0) r.step = declared_step;
    if (!(r.maximum > r.minimum)) r.maximum = r.minimum + 1;
    *range = r;
    return true;
}

double slider_value_from_fraction(double f, const tag_slider_range &range)
{
    double v = range.minimum + (range.maximum - range.minimum) * f;
    if (range.step > 0) {
        double k = std::max(0.0, std::round((v - range.minimum) / range.step));
        v = std::min(range.minimum + range.step * k, range.maximum);
        if (std::fabs(v) < range.step / 10) v = 0;
        return v;
    }
    return std::clamp(v, range.minimum, range.maximum);
}
