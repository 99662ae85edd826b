// New models: an empty model holding only the four control equations (INITIAL TIME, FINAL
// TIME, TIME STEP, SAVEPER in the group ".Control"), and reading or changing the value of
// one control equation.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

// A new model for path (null or empty: no file yet) with the control equations FINAL TIME
// = 100, INITIAL TIME = 0, SAVEPER = TIME STEP and TIME STEP = 1, units "Month", checked
// and stamped with path, marked as read (text-read byte 2) and opened, with a graph set. with_dialog asks for the model settings dialog, which has no
// headless form: the defaults are used. The model (the caller frees it), or null when the
// equations could not be built (reported).
model_hnd create_empty_model(const char *path, int with_dialog);

// get 1: *units receives the variable's single unit (a scratch text, without its "-"; null
// when the units are not one plain unit) and *value its number; 1 when the variable has
// exactly one equation and it is a CONSTANT with one number, else 0.
// get 0: a non-empty *units becomes the variable's units; then, with value given, a number
// becomes a CONSTANT equation and the missing value an equation naming reference_sym. Only
// a CONSTANT with one number or an AUXILIARY with one name is replaced: any other form, or
// a name the model does not have, gives 0 and leaves the equation alone. The missing value
// without reference_sym leaves the equation alone and gives 1.
int control_equation_value(model_hnd model, const char *name, char **units, float *value, int get,
                           uint32_t reference_sym);
