// Slider ranges, track fractions and key steps of the live sliders.
#include "engine/files/live_sliders.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/sketch/io_settings.h"
#include "engine/sketch/sketch_view.h"

#include "engine/model/node_codes.h"
#include "engine/runtime/gv.h"

namespace {

const float undeclared = static_cast<float>(missing_value);

void keep_maximum_above(tag_slider_range *r)
{
    if (!(r->maximum > r->minimum)) r->maximum = r->minimum + 1;
}

// A model holds its constants in single precision: 0.1 is read back as 0.10000000149,
// whose logarithm lies a hair above -1. A value within the single-precision rounding of a
// power of ten counts as that power, so that 0.1 slides over 0 to 0.2, not 0 to 2; the
// range still holds the value, which is below twice the power.
constexpr double single_rounding_decades = 1e-6;

// The default range of v, without the missing-value test. It keeps the sign of v: a rate
// of 0.03 slides over 0 to 0.2, never into negative rates; 0, mostly a switch or a
// quantity that cannot go below it, gets 0 to 1.
tag_slider_range range_of_value(double v)
{
    if (v == 0 || !std::isfinite(v)) return {0, 1, 0};
    double e = std::pow(10.0, std::ceil(std::log10(std::fabs(v)) - single_rounding_decades));
    return v > 0 ? tag_slider_range{0, 2 * e, 0} : tag_slider_range{-2 * e, 0, 0};
}

bool typed(double field) { return field != missing_value; }

// A field that is wholly a number (blanks around it allowed), else the missing value.
double field_number(const std::string &field)
{
    const char *start = field.c_str();
    char *end = nullptr;
    double v = std::strtod(start, &end);
    if (end == start) return missing_value;
    while (*end == ' ' || *end == '\t') end++;
    return *end || !std::isfinite(v) ? missing_value : v;
}

}  // namespace

bool IsConstantTypeCode(const int32_t *code) { return code && *code == CONSTANT; }

bool default_slider_range(double v, float declared_min, float declared_max, float declared_step, tag_slider_range *range)
{
    if (v == missing_value) return false;
    tag_slider_range r = range_of_value(v);
    if (declared_min != undeclared) r.minimum = declared_min;
    if (declared_max != undeclared) r.maximum = declared_max;
    if (declared_step != undeclared && declared_step > 0) r.step = declared_step;
    keep_maximum_above(&r);
    *range = r;
    return true;
}

void InitialiseSliderRange(model_hnd model, uint32_t symbol, tag_slider_range *range)
{
    if (!(range->minimum == range->maximum && range->maximum == range->step)) return;
    const tag_sym_entry *e = sym_entry(model, symbol);
    if (!e) return;
    tag_slider_range r{0, 100, 1};
    if (e->range_min != undeclared) r.minimum = e->range_min;
    if (e->range_max != undeclared) r.maximum = e->range_max;
    if (e->range_step != undeclared) r.step = e->range_step;
    // a declared minimum above the default maximum must not leave an empty track
    keep_maximum_above(&r);
    if (!(r.step > 0)) r.step = 0;
    *range = r;
}

bool input_slider_text_read(model_hnd model, const char *stored, std::string *reference, tag_typed_range *t)
{
    *t = {missing_value, missing_value, missing_value};
    reference->clear();
    if (!stored) return false;
    std::string rest;
    io_settings_split(decode_comment_reference(model, stored), reference, &rest);
    std::string fields[3];
    for (int i = 0; i < 3; i++) {
        // the step takes the rest: the first two commas end the minimum and the maximum
        size_t comma = i < 2 ? rest.find(',') : std::string::npos;
        fields[i] = rest.substr(0, comma);
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    }
    *t = {field_number(fields[0]), field_number(fields[1]), field_number(fields[2])};
    return !reference->empty();
}

bool input_slider_default_range(const tag_typed_range &t)
{
    return t.minimum == t.maximum && t.maximum == t.step;
}

tag_slider_range input_slider_range(model_hnd model, uint32_t symbol, double v, const tag_typed_range &typed_fields)
{
    // "0,0,0" is how the settings page writes "use the default range": the fields count as
    // not typed, and the slider takes the range a live slider of the variable takes
    const tag_typed_range t = input_slider_default_range(typed_fields)
                                  ? tag_typed_range{missing_value, missing_value, missing_value}
                                  : typed_fields;
    tag_slider_range r = range_of_value(v == missing_value ? 0 : v);
    const tag_sym_entry *e = sym_entry(model, symbol);
    if (typed(t.minimum)) r.minimum = t.minimum;
    else if (e && e->range_min != undeclared) r.minimum = e->range_min;
    if (typed(t.maximum)) r.maximum = t.maximum;
    else if (e && e->range_max != undeclared) r.maximum = e->range_max;
    if (typed(t.step)) r.step = t.step;
    else if (e && e->range_step != undeclared && e->range_step > 0) r.step = e->range_step;
    if (!(r.step > 0)) r.step = 0;
    keep_maximum_above(&r);
    return r;
}

tag_slider_range time_slider_range(const tag_typed_range &t, const double *bounds)
{
    tag_slider_range r{bounds ? bounds[0] : 0, bounds ? bounds[1] : 0, bounds ? bounds[2] : 0};
    if (typed(t.minimum)) r.minimum = t.minimum;
    if (typed(t.maximum)) r.maximum = t.maximum;
    if (typed(t.step)) r.step = t.step;
    if (!(r.step > 0)) r.step = 0;
    keep_maximum_above(&r);
    return r;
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

double slider_key_step(double value, const tag_slider_range &range, bool up)
{
    if (range.step > 0) {
        // the nudge of a thousandth keeps a value already on a step from staying there
        double position = (value - range.minimum) / range.step;
        position = up ? std::ceil(position + 0.001) : std::max(0.0, std::floor(position - 0.001));
        double v = std::min(range.step * position + range.minimum, range.maximum);
        return std::fabs(v) < range.step / 10 ? 0 : v;
    }
    double step = (range.maximum - range.minimum) / 100;
    double v = up ? value + step : value - step;
    if (std::fabs(v) < step / 10) v = 0;
    return std::clamp(v, range.minimum, range.maximum);
}
