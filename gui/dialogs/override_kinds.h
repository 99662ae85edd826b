// The kinds of a live override: for each item of the kind choice its test-input function,
// its parameter rows (which entry number each edits and how its label is made), the numbers
// proposed the first time a kind is chosen, and the checks whose message the panel shows.
// Plain data and arithmetic: no window.
#pragma once

#include <cstdint>
#include <string>

constexpr int n_override_kinds = 10;   // item 0: no override
constexpr int n_override_fields = 31;  // every kind's rows, item 1 first

// How a row label is made from its message and the units: V "text units) :", T with the
// Time units, P "text (units) :", R "text (%/Time units)".
enum class override_label { value, time, plain, rate };

struct tag_override_row {
    int entry;  // 0 to 3: the entry number the field edits
    override_label label;
    long message;
};

struct tag_override_kind {
    uint32_t function;  // test-input function, 0 for none
    long item_message;
    int n_rows;
    tag_override_row rows[4];
};

const tag_override_kind &override_kind(int item);
// The item of a test-input function; 0 for 0 and for a function no item has.
int override_item_of_function(uint32_t function);
// The index among the 31 fields of item's first row (item 0: 0, no rows).
int override_first_field(int item);

// What the defaults are worked out from: INITIAL TIME, FINAL TIME, TIME STEP, the shown
// run's first and last TIME, the element's first stored value when the run holds it, and
// the range a slider of the element would get.
struct tag_override_basis {
    double initial, final, dt;
    double start, end;
    bool has_series;
    double v;
    double slider_min, slider_max;
};

// The numbers proposed for item, in row order (as many as the item has rows).
void override_defaults(int item, const tag_override_basis &basis, double out[4]);

// The message of the first check that p fails for function, 0 when none fails. A failed
// check blocks nothing: the numbers are simulated as they are.
long override_check(uint32_t function, const double p[4], double initial, double final);

// A field's number: its leading number, when the text begins with one that is finite.
bool read_override_number(const std::string &text, double *out);
std::string format_override_number(double v);
