// The units checker: the units algebra and the value that carries units through an
// expression, the units of expressions (get_units) and of built-in function calls, the
// check of one equation against its variable's declared units, the whole-model check and
// its report.
//
// Units are compared by the representative of each unit's equivalence class (the units
// word of a UNITS symbol, set by units_of_all_equations). A value's lists hold unit
// symbol offsets; after normalising each side is sorted by offset with the symbols that
// occur on both sides cancelled. A null value means "undetermined": it never produces a
// message and makes every enclosing result undetermined too.
//
// State of a check: the strict flag, the dimensionless unit and the time unit are the
// checking thread's own (units_state.h; units_of_all_equations sets them); the shared
// dimensionless value, the current equation, the whole-model flag and the message count
// are process-wide (one check runs at a time) and live in units_check.cpp.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/model/model_block.h"

struct tag_expr_node;

// The units of an expression while it is worked out. Values live in scratch memory and
// die with it (after each equation of a whole-model check); the shared dimensionless value
// is static.
struct tag_units_value {
    uint32_t *numerator;
    uint32_t *denominator;
    int32_t n_numerator;
    int32_t n_denominator;
};

// --- the algebra ---

// The shared dimensionless value (empty lists). Only this value matches any units in the
// lenient comparison; x/x gives an empty value that is not it.
tag_units_value *units_dimensionless();
// A new value holding the time unit (or empty when TIME STEP has no units).
tag_units_value *units_time_value();
// A new empty value with room for n and d symbols.
tag_units_value *new_units_value(int32_t n, int32_t d);

// In place: drops the dimensionless unit when asked, sorts both sides, cancels pairs.
tag_units_value *normalize_units(tag_units_value *value, int drop_dimensionless);
// Null when either is null or they differ; otherwise a (normalised). Lenient and not
// strict: the shared dimensionless value matches anything and gives the other operand.
tag_units_value *units_equal(tag_units_value *a, tag_units_value *b, int lenient);
// New normalised values; b being the shared dimensionless value gives a itself. Null when
// either operand is null.
tag_units_value *units_product(tag_units_value *a, tag_units_value *b);
tag_units_value *units_quotient(tag_units_value *a, tag_units_value *b);
// base ^ exponent: whole exponents 1 to 9 and 0.5 only (message 1682 otherwise); a
// dimensionless base gives the dimensionless value. Null for a null base.
tag_units_value *units_power(model_hnd model, tag_units_value *base, double exponent);
// Square root: each side must consist of pairs (message 1681 otherwise, null).
tag_units_value *units_sqrt(tag_units_value *value);

// A variable's declared units with every unit replaced by its representative; without a
// units record the shared dimensionless value for FCONST and FVAR symbols, else null.
tag_units_value *declared_units(model_hnd model, uint32_t sym);
// The shared units record of a value (interned in the model's units list); 0 for null.
uint32_t intern_units(model_hnd model, const tag_units_value *value);

// --- expressions and function calls ---

// The units of the expression at node, reporting mismatches as it goes; null when
// undetermined or wrong.
tag_units_value *get_units(model_hnd model, const tag_expr_node *node);
// The units of an ordinary built-in function call (FUNCTION or VSFUNCTION node).
tag_units_value *function_check(model_hnd model, const tag_expr_node *call);
// The units of the variable that a delay, queue, depreciation or present-value call
// defines (the call being the whole right side of its equation).
tag_units_value *delay_function_units(model_hnd model, const tag_expr_node *call);

// --- text ---

// One report line: prefix (a leading line feed first writes an empty line), then the
// units ("Dimensionless" for an empty numerator) and a line feed. Nothing for null.
void print_units(model_hnd model, const char *prefix, const tag_units_value *value);
// An operand of a failed requirement: its expression on one line, then its units with
// prefix (message 1679's text when null).
void write_units_operand(model_hnd model, const tag_expr_node *node, const tag_units_value *units,
                         const char *prefix);
// "a*b/(c*d)", "1" for an empty numerator, "" for null; scratch memory.
char *units_text_of_equation(model_hnd model, const tag_units_value *value);
// The product of two variables' declared units as text; message 1729's text when either
// is undetermined. Prepares the model's units first.
char *product_units_text(model_hnd model, uint32_t sym_a, uint32_t sym_b);

// --- the checks and the report ---

// Checks one equation: 1 when its inferred units agree with its variable's declared
// units, else 0. With out_units the inferred units are stored there (null when
// undetermined or wrong) and a disagreement with the declared units is not reported.
// Outside a whole-model check the model's units are prepared first.
int check_equation_units(model_hnd model, uint32_t eq_off, tag_units_value **out_units, int quiet_refresh);

// The whole-model check of model: every variable's equations, every variable without units,
// then message 1677 (kind 8) with the count or 1676 (kind 6). Returns the number of units
// messages written (0: clean). tool is the analysis-tool record that runs the check, or null.
int check_units(model_hnd model, void *tool);

// One message of a check, with the report's header lines; counted.
void units_report(model_hnd model, int kind, const char *format, ...) __attribute__((format(printf, 3, 4)));
// Messages of kind 5 written since the last whole-model check began.
int units_report_error_count();

// Where a whole-model check writes its report (a text output destination kind with its
// window or file; text_output.h). Until the report windows exist, the default is a
// classic text window with no window (headless: standard error).
void set_units_report_target(int kind, void *window, FILE *file);
// The next whole-model checks write their report into a text window titled title, which
// the first message of a check opens (a clean check opens none) and which is left to the
// user when the check ends; where no window can be made the report goes to the target
// above. Null or empty: no such window. The title is copied.
void set_units_report_window_title(const char *title);
// Forgets the report window of the last whole-model check.
void free_units_report(void *window);
// Embedded mode: an analysis tool writes the check into an output that already exists;
// a clean check then ends with a report line instead of a message box.
void set_units_check_embedded(int on);
