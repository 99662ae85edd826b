// The time bounds of a model as the time bounds page shows and edits them.
#include "gui/settings/time_bounds_values.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/files/new_model.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"

// Indexed by time_bound_index throughout, so the order here must stay that of the enum.
const char *const time_bound_names[n_time_bounds] = {"INITIAL TIME", "FINAL TIME", "TIME STEP", "SAVEPER"};

namespace {

// The name is copied because find_symbol takes a writable buffer. A result of 0 is treated by the
// caller as no such symbol.
uint32_t symbol_of(model_hnd model, const char *name)
{
    std::string key = name;
    return find_symbol(model, key.data(), 0);
}

}  // namespace

// Each entry is reset first, so an array used before keeps nothing old. The value is taken only
// when the call returns 1, but the unit is taken whenever one was set, so a bound shown as an edit
// button can still have a unit.
void read_time_bounds(model_hnd model, tag_time_bound bounds[n_time_bounds])
{
    for (int i = 0; i < n_time_bounds; i++) {
        tag_time_bound &b = bounds[i];
        b = tag_time_bound();
        char *unit = nullptr;
        float value = 0;
        b.plain = control_equation_value(model, time_bound_names[i], &unit, &value, 1, 0) == 1;
        if (b.plain) b.value = value;
        if (unit) b.unit = unit;
    }
}

std::string shortest_float_text(float value)
{
    // the shortest digits that read back as the same float, fixed or with an exponent
    // whichever is shorter ("%f" wrote 1e-7 as 0.000000, which reads back as 0)
    char text[40];
    // to_chars writes no ending NUL, so the string is cut at end.ptr.
    std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

// Only the start has to be a number: "12abc" gives 12, while "abc" gives false and leaves *value
// alone. 1e999 fails through ERANGE; 1e39 fits a double and is stopped by the float limit, before
// a cast whose result would be undefined.
bool leading_float(const std::string &text, float *value)
{
    const char *start = text.c_str();
    char *end = nullptr;
    errno = 0;
    double number = strtod(start, &end);
    if (end == start || errno == ERANGE) return false;
    // "inf" and "nan" read as numbers but no time bound is one
    if (!std::isfinite(number) || std::fabs(number) > 3.4028234663852886e38) return false;
    *value = static_cast<float>(number);
    return true;
}

tag_time_bounds_form time_bounds_form(const tag_time_bound bounds[n_time_bounds], const std::string &mixed_units_text)
{
    tag_time_bounds_form form;
    for (int i = 0; i < n_time_bounds; i++) {
        form.field_shown[i] = i == bound_saveper || bounds[i].plain;
        if (bounds[i].plain) form.text[i] = shortest_float_text(bounds[i].value);
    }
    const tag_time_bound &saveper = bounds[bound_saveper], &step = bounds[bound_step];
    form.saveper_is_step = !saveper.plain;
    // SAVEPER's field needs a text even while the box is set, so that clearing the box leaves a
    // usable number: with a TIME STEP of 0.25 it starts as "0.25".
    if (!saveper.plain) form.text[bound_saveper] = step.plain ? shortest_float_text(step.value) : "1";
    bool agree = true;
    // An empty unit counts like any other: four empty ones agree on an empty text, but three of
    // "Month" and one empty give mixed_units_text.
    for (int i = 1; i < n_time_bounds; i++) agree = agree && bounds[i].unit == bounds[0].unit;
    form.unit = agree ? bounds[0].unit : mixed_units_text;
    return form;
}

int impossible_time_bound(const tag_time_bounds_form &form)
{
    // The order of the checks decides which bound is reported when several are wrong: TIME STEP,
    // then SAVEPER, then FINAL TIME.
    for (int i : {int(bound_step), int(bound_saveper)}) {
        if (!form.field_shown[i] || (i == bound_saveper && form.saveper_is_step)) continue;
        float value = 0;
        if (leading_float(form.text[i], &value) && value <= 0) return i;
    }
    float initial = 0, final_time = 0;
    if (form.field_shown[bound_initial] && form.field_shown[bound_final] &&
        leading_float(form.text[bound_initial], &initial) && leading_float(form.text[bound_final], &final_time) &&
        final_time < initial)
        return bound_final;
    return n_time_bounds;
}

// Changes are found by comparing texts, not numbers, so "1" edited to "1.0" is written again. The
// writes are independent: a field that cannot be read is named in bad while the others are still
// stored.
bool apply_time_bounds(model_hnd model, const tag_time_bounds_form &before, const tag_time_bounds_form &after,
                       const std::string &mixed_units_text, std::vector<std::string> *bad)
{
    bool changed = false;
    cache_builtin_symbols(model);
    // the unit goes on every control variable, the edit-button ones too
    if (after.unit != before.unit && after.unit != mixed_units_text && !after.unit.empty()) {
        for (const char *name : time_bound_names) {
            char *unit = const_cast<char *>(after.unit.c_str());
            if (control_equation_value(model, name, &unit, nullptr, 0, 0) == 1) changed = true;
        }
    }
    auto set_number = [&](int i) {
        float value = 0;
        if (!leading_float(after.text[i], &value)) {
            if (bad) bad->push_back(time_bound_names[i]);
            return;
        }
        if (control_equation_value(model, time_bound_names[i], nullptr, &value, 0, 0) == 1) changed = true;
    };
    for (int i = bound_initial; i <= bound_step; i++)
        if (before.field_shown[i] && after.field_shown[i] && after.text[i] != before.text[i]) set_number(i);
    // SAVEPER's text matters only while the box is clear. Clearing the box writes the number even
    // if the text is the same: "0.25" shown for TIME STEP becomes SAVEPER's own 0.25.
    if (after.saveper_is_step != before.saveper_is_step || (!after.saveper_is_step &&
                                                             after.text[bound_saveper] != before.text[bound_saveper])) {
        if (after.saveper_is_step) {
            // SAVEPER = TIME STEP is written by passing the missing value together with the symbol
            // of TIME STEP. Without that symbol SAVEPER is left as it was.
            float missing = static_cast<float>(missing_value);
            uint32_t step = symbol_of(model, time_bound_names[bound_step]);
            if (step && control_equation_value(model, time_bound_names[bound_saveper], nullptr, &missing, 0, step) == 1)
                changed = true;
        } else {
            set_number(bound_saveper);
        }
    }
    return changed;
}
