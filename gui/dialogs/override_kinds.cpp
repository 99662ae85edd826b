// The kinds of a live override, their defaults and their checks.
#include "gui/dialogs/override_kinds.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/sim/test_inputs.h"
#include "gui/app_support/override_messages.h"

namespace {

using L = override_label;

// keep in the order of the kind choice
const tag_override_kind kinds[n_override_kinds] = {
    {0, key_ovr_kind_none, 0, {}},
    {test_input_slider, key_ovr_kind_slider, 2, {{0, L::value, key_ovr_slider_min}, {1, L::value, key_ovr_slider_max}}},
    {test_input_step,
     key_ovr_kind_step,
     3,
     {{0, L::value, key_ovr_value_before}, {1, L::value, key_ovr_value_after}, {2, L::time, key_ovr_step_time}}},
    {test_input_ramp,
     key_ovr_kind_ramp,
     4,
     {{0, L::value, key_ovr_value_before},
      {1, L::value, key_ovr_value_after},
      {2, L::time, key_ovr_ramp_start},
      {3, L::time, key_ovr_ramp_end}}},
    {test_input_growth,
     key_ovr_kind_growth,
     3,
     {{0, L::plain, key_ovr_initial_value}, {2, L::time, key_ovr_start_time}, {3, L::rate, key_ovr_growth_rate}}},
    {test_input_decay,
     key_ovr_kind_decline,
     3,
     {{0, L::plain, key_ovr_initial_value}, {2, L::time, key_ovr_start_time}, {3, L::rate, key_ovr_decline_rate}}},
    {test_input_sine,
     key_ovr_kind_sine,
     4,
     {{0, L::value, key_ovr_slider_min},
      {1, L::value, key_ovr_slider_max},
      {2, L::time, key_ovr_wave_start},
      {3, L::time, key_ovr_wave_period}}},
    {test_input_pulse,
     key_ovr_kind_pulse,
     4,
     {{0, L::value, key_ovr_base_value},
      {1, L::value, key_ovr_pulse_value},
      {2, L::time, key_ovr_step_time},
      {3, L::time, key_ovr_pulse_width}}},
    {test_input_train,
     key_ovr_kind_train,
     4,
     {{0, L::value, key_ovr_base_value},
      {1, L::value, key_ovr_pulse_value},
      {2, L::time, key_ovr_train_period},
      {3, L::time, key_ovr_pulse_width}}},
    {test_input_square,
     key_ovr_kind_square,
     4,
     {{0, L::value, key_ovr_slider_min},
      {1, L::value, key_ovr_slider_max},
      {2, L::time, key_ovr_wave_start},
      {3, L::time, key_ovr_wave_period}}},
};

// a pulse proposes twice a value outside 0 to 1, else 1
double pulse_value(double v) { return v < 0 || v > 1 ? v * 2 : 1; }

}  // namespace

// An item outside 0 to 9 gives item 0, which has function 0 and no rows, so the reference always
// points into the static table.
const tag_override_kind &override_kind(int item) { return kinds[item >= 0 && item < n_override_kinds ? item : 0]; }

// The search starts at item 1 because item 0 holds function 0. Function 0 and an unknown function
// both run through the loop and end at 0.
int override_item_of_function(uint32_t function)
{
    for (int i = 1; i < n_override_kinds; i++)
        if (kinds[i].function == function) return i;
    return 0;
}

// The kinds' rows lie end to end in one run of fields, so the index is the sum of the row counts
// before item. For item 3 that is 2 + 3 = 5. For item 9 it is 27, and its four rows take fields 27
// to 30, which n_override_fields = 31 has to match when a kind gains or loses a row.
int override_first_field(int item)
{
    int first = 0;
    for (int i = 1; i < item && i < n_override_kinds; i++) first += kinds[i].n_rows;
    return first;
}

// The numbers come out in row order, while override_check reads them by entry number. The two
// differ for growth and decay, whose rows edit entries 0, 2 and 3: out[1] is the start time there
// and belongs in p[2], out[2] is the rate and belongs in p[3]. Go through each row's entry when
// passing numbers from one to the other.
void override_defaults(int item, const tag_override_basis &b, double out[4])
{
    const double I = b.initial, F = b.final, dt = b.dt, v = b.v;
    // A tenth of the way into the run, but at least one time step after its start: 0 to 100 with
    // step 1 gives 10, 0 to 5 with step 1 gives 1 instead of 0.5.
    const double tenth_in = I + std::max(dt, 0.1 * (F - I));
    // Ten periods fit the run unless that makes one shorter than two time steps: 0 to 100 with
    // step 1 gives 10, 0 to 10 with step 1 gives 2.
    const double period = std::max(2 * dt, (F - I) / 10);
    const bool s = b.has_series;
    // Writes all four numbers, so the places a kind has no row for hold 0 and not what the caller
    // left there.
    auto put = [out](double a, double c, double d, double e) {
        out[0] = a;
        out[1] = c;
        out[2] = d;
        out[3] = e;
    };
    switch (kinds[item >= 0 && item < n_override_kinds ? item : 0].function) {
    case test_input_slider: put(b.slider_min, b.slider_max, 0, 0); break;
    // With a stored value of 50 the step goes from 50 to 55. Without one, its time is a fifth of
    // the way through the shown run, so 0 to 100 gives 20.
    case test_input_step:
        if (s) put(v, v * 1.1, tenth_in, 0);
        else put(I, F, b.start + (b.end - b.start) / 5, 0);
        break;
    case test_input_ramp: put(s ? v : I, s ? v * 2 : F, I, F); break;
    // Three rows, so the third number, 2, is the rate in percent per time unit and the 0 after it
    // is unused.
    case test_input_growth:
    case test_input_decay: put(s ? v : 1, I, 2, 0); break;
    case test_input_sine:
        if (s) put(v - 0.1 * v, v + 0.1 * v, I, period);
        else put(0, 10, I, period);
        break;
    // The width is at least 1 and at least one time step: a step of 0.25 gives 1, a step of 2
    // gives 2. A stored 5 proposes a pulse of 10, a stored 0.5 a pulse of 1.
    case test_input_pulse: put(s ? v : 0, s ? pulse_value(v) : 2, tenth_in, std::max(1.0, dt)); break;
    case test_input_train: put(s ? v : 0, s ? pulse_value(v) : 2, tenth_in, period); break;
    // Zero has its own case, since a tenth of it either side would make both levels 0 and the wave
    // flat.
    case test_input_square:
        if (!s) put(0, 10, I, period);
        else if (v == 0) put(10, -10, I, period);
        else put(v - 0.1 * v, v + 0.1 * v, I, period);
        break;
    default: put(0, 0, 0, 0); break;
    }
}

long override_check(uint32_t function, const double p[4], double I, double F)
{
    switch (function) {
    // Equal ends fail too, as they leave the slider no range.
    case test_input_slider: return p[0] >= p[1] ? key_ovr_check_range : 0;
    case test_input_step:
        if (p[2] < I) return key_ovr_check_before_start;
        return p[2] > F ? key_ovr_check_after_end : 0;
    case test_input_growth:
        if (p[2] < I) return key_ovr_check_before_start;
        if (p[2] > F) return key_ovr_check_after_end;
        if (p[3] < 0) return key_ovr_check_negative_growth;
        // A rate of exactly 100 passes. Decay has no such upper limit.
        return p[3] > 100 ? key_ovr_check_growth_too_fast : 0;
    case test_input_decay:
        if (p[2] < I) return key_ovr_check_before_start;
        if (p[2] > F) return key_ovr_check_after_end;
        return p[3] < 0 ? key_ovr_check_negative_decline : 0;
    case test_input_pulse:
        if (p[2] < I) return key_ovr_check_pulse_before;
        if (p[2] > F) return key_ovr_check_pulse_after;
        return p[3] < 0 ? key_ovr_check_pulse_width : 0;
    // Ramp, sine, train and square have no checks and end here with 0, as does an unknown
    // function.
    default: return 0;
    }
}

// Text after the number is ignored, so "12 abc" reads as 12. On failure *out keeps its old value.
bool read_override_number(const std::string &text, double *out)
{
    // the C form whatever the locale: the fields hold "%g" texts
    const char *begin = text.c_str(), *last = begin + text.size();
    while (begin < last && (*begin == ' ' || *begin == '\t')) begin++;
    // std::from_chars takes a minus sign but no plus, so "+3.5" would fail without this step.
    if (begin < last && *begin == '+') begin++;
    double v = 0;
    // A number too large for a double, such as 1e999, comes back as an error and is refused below.
    auto [end, error] = std::from_chars(begin, last, v);
    // "inf" and "nan" are words, not numbers a user types for a test input
    if (error != std::errc() || end == begin || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// "%g" keeps six significant digits, so 1234567 becomes "1.23457e+06" and reads back as 1234570.
std::string format_override_number(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}
