// The numbers of a live slider: the range a constant's slider gets from its value and its
// declared range, the range of a slider that has none yet, the texts and ranges of
// input-slider objects, the value at a fraction of the track and one arrow-key step.
#pragma once

#include <cstdint>
#include <string>

#include "engine/model/model_block.h"

struct tag_slider_range {
    double minimum;
    double maximum;  // always above the minimum
    double step;     // 0: no snapping
};

// True when *code is the type code of an adjustable constant.
bool IsConstantTypeCode(const int32_t *code);

// The range for value v: with e the power of ten at or above |v|, 0 to 2e (-2e to 0 for a
// negative v), 0 to 1 for 0, no step; a declared minimum, maximum (the missing value when
// not declared) or step above 0 replaces its part. A maximum not above the minimum becomes
// the minimum plus 1. False (the range untouched) when v is the missing value.
bool default_slider_range(double v, float declared_min, float declared_max, float declared_step, tag_slider_range *range);

// A slider that has no range yet (minimum, maximum and step all equal) and a variable gets
// 0 to 100 by 1, each part replaced by the variable's declared bound or increment where it
// declares one; a maximum not above the minimum then becomes the minimum plus 1. Any other
// range, and a slider whose symbol names no entry, stays as it is.
void InitialiseSliderRange(model_hnd model, uint32_t symbol, tag_slider_range *range);

// The typed fields of an input-slider object (minimum, maximum, step): the missing value
// where a field is empty or no number.
struct tag_typed_range {
    double minimum, maximum, step;
};

// Reads an input-slider object's stored text (null: none): the variable reference in front
// (empty when the text starts with none) and the three fields after its comma. False when
// there is no reference.
bool input_slider_text_read(model_hnd model, const char *stored, std::string *reference, tag_typed_range *typed);

// True when the typed fields ask for the default range: all three equal ("0,0,0" as the
// settings page writes it; three empty fields are equal too).
bool input_slider_default_range(const tag_typed_range &typed);

// The range of an input slider on variable symbol with value v (0 without a value): the
// default range of v, a typed bound or else the declared bound replacing each end, a typed
// step or else a declared step above 0; fields that ask for the default range count as
// not typed, so that the slider takes the range the variable's live slider takes. A
// maximum not above the minimum becomes the minimum plus 1.
tag_slider_range input_slider_range(model_hnd model, uint32_t symbol, double v, const tag_typed_range &typed);

// The range of the time slider: each typed field, else INITIAL TIME, FINAL TIME and TIME
// STEP (bounds; null: 0, 0, 0). A maximum not above the minimum becomes the minimum plus 1.
tag_slider_range time_slider_range(const tag_typed_range &typed, const double *bounds);

// The value at fraction f of the track (f is not clamped): snapped to the step when there
// is one (never below the minimum nor above the maximum, exactly 0 when within a tenth of a
// step of it), else clamped to the range.
double slider_value_from_fraction(double f, const tag_slider_range &range);

// The value one arrow key moves a slider to from value (up: the Right key). With a step:
// to the step position below (down) or above (up) the one value is at, never below the
// minimum nor above the maximum. Without a step: by a hundredth of the range, clamped to
// it. A result within a tenth of the step of 0 becomes exactly 0.
double slider_key_step(double value, const tag_slider_range &range, bool up);
