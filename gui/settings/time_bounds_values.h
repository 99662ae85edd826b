// The time bounds of a model as the time bounds page shows and edits them: the values and
// units of INITIAL TIME, FINAL TIME, TIME STEP and SAVEPER read through
// control_equation_value, the shortest text of a value, and writing back only what changed.
// No window is involved, so the rules are tested without a display.
#pragma once

#include <string>
#include <vector>

#include "engine/model/model_block.h"

enum time_bound_index { bound_initial, bound_final, bound_step, bound_saveper, n_time_bounds };

// The control variable names, in time_bound_index order.
extern const char *const time_bound_names[n_time_bounds];

struct tag_time_bound {
    bool plain = false;  // one equation that is one number: shown as a field
    float value = 0;
    std::string unit;    // the single plain unit, empty when the units are anything else
};

// Reads the four control variables of model (a missing one is not plain and has no unit).
void read_time_bounds(model_hnd model, tag_time_bound bounds[n_time_bounds]);

// The shortest decimal text that reads back as value ("1e-07", "2100.5", "100").
std::string shortest_float_text(float value);

// The number at the start of text (blanks before it allowed; what follows is ignored).
// false when text does not start with a number or the number does not fit a float.
bool leading_float(const std::string &text, float *value);

// What the page shows or holds: the texts of the fields (empty for a variable shown as an
// edit button), the saveper-is-time-step box and the unit box.
struct tag_time_bounds_form {
    std::string text[n_time_bounds];
    bool field_shown[n_time_bounds] = {};
    bool saveper_is_step = false;
    std::string unit;
};

// The form filled from bounds: fields for plain numbers (SAVEPER always has one: its value,
// else TIME STEP's, else "1"), the box set when SAVEPER is not a plain number, the unit
// when all four agree, else mixed_units_text.
tag_time_bounds_form time_bounds_form(const tag_time_bound bounds[n_time_bounds], const std::string &mixed_units_text);

// The first bound of form that no run can take: a TIME STEP field, or a SAVEPER field of its
// own (not SAVEPER = TIME STEP), whose number is 0 or below, then a FINAL TIME field whose
// number is below that of the INITIAL TIME field (equal is legal: a run of one step);
// n_time_bounds when there is none. A field that does not start with a number is no such
// bound (it is left as it was), nor is one shown as an edit button.
int impossible_time_bound(const tag_time_bounds_form &form);

// Writes into model what differs between before (as filled) and after (as edited): a
// changed field's number, SAVEPER = TIME STEP or a number when the box changed, and the unit
// on every control variable when the unit box changed to anything but mixed_units_text or
// an empty text. A changed field that does not start with a number leaves its variable and
// its name is added to bad. true when the model was changed.
bool apply_time_bounds(model_hnd model, const tag_time_bounds_form &before, const tag_time_bounds_form &after,
                       const std::string &mixed_units_text, std::vector<std::string> *bad);
