// Adding up the payoff of a simulation step by step.
#include "engine/analysis/payoff_evaluation.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_ctx.h"
#include "engine/analysis/payoff_definition.h"
#include "engine/analysis/payoff_keywords.h"

namespace {

// Running total of one simulation's payoff. payoff_begin resets it, each payoff_step adds the
// integral and save-time terms, and payoff_end adds the final terms and reads it. Once invalid is
// set it stays set until the next payoff_begin, so one bad value costs the whole simulation its
// payoff. save_index counts save times, not steps, because it indexes the data bitmaps.
struct payoff_sum {
    double total = 0;
    bool started = false;   // the initial time was counted
    bool invalid = false;
    int32_t save_index = 0;
    // per element of calib_data, in list order: data points of a series used so far
    std::vector<uint32_t> series_cursor;
};

payoff_sum sum;

// f(x) of an element into *out; false when the value leaves no payoff.
bool transformed(const tag_payoff_element *e, double x, double *out)
{
    if (!std::isfinite(x)) return false;
    if (e->transform != 'L') {
        *out = x;
        return true;
    }
    if (!(x > 0)) return false;
    *out = std::log(x);
    return true;
}

void add_policy(const tag_payoff_element *list, double factor)
{
    for (const tag_payoff_element *e = list; e; e = e->next_in_class) {
        // A missing value is skipped before the transform, so it counts nothing instead of making
        // the payoff invalid.
        double v = *e->value, f = 0;
        if (v == missing_value) continue;
        if (!transformed(e, v, &f)) {
            sum.invalid = true;
            continue;
        }
        // With factor TIME STEP this is a rectangle of the integral: weight 2, value 4 and a step
        // of 0.25 add 2.
        sum.total += *e->weight * f * factor;
    }
}

// e is already weighted. For e = 3 the terms are -9 for N and G, -3 for R, -2.5 for H and about
// -2.303 for Y. The two H branches meet at -0.5 when |e| is 1. An unlisted letter gives NaN, which
// makes the total NaN and so leaves no payoff.
double calibration_term(char distribution, double e)
{
    switch (distribution) {
    case 'N':
    case 'G': return -e * e;
    case 'R': return -std::fabs(e);
    case 'H': return std::fabs(e) <= 1 ? -e * e / 2 : -(std::fabs(e) - 0.5);
    case 'Y': return -std::log1p(e * e);
    default: return std::numeric_limits<double>::quiet_NaN();
    }
}

// The data value of an element at the current save time into *d; false when it has none.
bool data_at_save(const tag_payoff_element *e, size_t position, double *d)
{
    if (e->source != 0) {
        if (!e->compare_value) return false;
        *d = *e->compare_value;
        return *d != missing_value;
    }
    // One bit per save time tells whether the series has a point there: save index 10 is bit 2 of
    // byte 1. data_values holds just the present points, so the cursor, not the save index,
    // selects the value.
    const uint32_t k = static_cast<uint32_t>(sum.save_index);
    if (!e->data_present || k / 8 >= e->bitmap_size || !(e->data_present[k / 8] & (1u << (k % 8)))) return false;
    uint32_t &cursor = sum.series_cursor[position];
    if (cursor >= e->data_count) return false;
    *d = e->data_values[cursor++];
    return *d != missing_value;
}

void add_calibration(const tag_payoff_element *list, bool with_positions)
{
    size_t position = 0;
    for (const tag_payoff_element *e = list; e; e = e->next_in_class, position++) {
        double v = *e->value, d = 0, fv = 0, fd = 0;
        // data_at_save has to run before the test for a missing v, since it advances the cursor;
        // otherwise every later data point would be compared one place too early.
        if (!data_at_save(e, with_positions ? position : 0, &d) || v == missing_value) continue;
        if (!transformed(e, v, &fv) || !transformed(e, d, &fd)) {
            sum.invalid = true;
            continue;
        }
        sum.total += calibration_term(e->distribution, *e->weight * (fv - fd));
    }
}

}  // namespace

bool payoff_distributions_supported()
{
    for (const tag_payoff_element *e = payoff_state()->elements; e; e = e->next) {
        if (e->kind != 'C' || std::strchr("NGRHY", e->distribution)) continue;
        const char *name = error_distribution_by_code(e->distribution);
        report(0, msg_error, GetResourceString(msg_optim_distribution), e->text ? e->text : "", name ? name : "?");
        return false;
    }
    return true;
}

void payoff_begin()
{
    sum = payoff_sum{};
    size_t n = 0;
    for (const tag_payoff_element *e = payoff_state()->calib_data; e; e = e->next_in_class) n++;
    sum.series_cursor.assign(n, 0);
}

void payoff_step(int at_save)
{
    const tag_payoff_state *state = payoff_state();
    if (!sum.started) {
        sum.started = true;
        add_policy(state->policy_initial, 1);
    }
    add_policy(state->policy_always, run_ctx->time_step);
    if (!at_save) return;
    add_calibration(state->calib_data, true);
    add_calibration(state->calib_model, false);
    // Advanced after both lists, so that all elements of one save time look at the same bitmap
    // position.
    sum.save_index++;
}

double payoff_end()
{
    add_policy(payoff_state()->policy_final, 1);
    // Tested after the final terms, which can themselves set invalid or make the total infinite.
    if (sum.invalid || !sum.started || !std::isfinite(sum.total)) return std::numeric_limits<double>::quiet_NaN();
    return sum.total;
}
