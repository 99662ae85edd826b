// Bodies of the built-in functions that the interpreter calls out of its loop (the time
// functions, the number functions with special cases, POWER, GAMMA LN and MESSAGE), and
// the small engine helpers other run code shares: a variable's value by name, whether a
// value may be set by name, the float clamp of the results writer and the convergence
// test of simultaneous equations.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

// Time functions. Each compares with run_ctx->time_plus / run_ctx->time_minus, so an event placed
// exactly on a step boundary happens at that step whatever the rounding in TIME.
double builtin_step(double height, double step_time);
double builtin_ramp(double slope, double start, double finish);
double builtin_pulse(double start, double duration);
double builtin_pulse_train(double start, double duration, double repeat_time, double end);
double builtin_time_base(double start, double slope);

// Number functions.
double builtin_quantum(double x, double q);
double builtin_modulo(double x, double b);
// POWER and the ^ operator. A negative base with an exponent that is not a whole 32-bit
// number ends the run through abort_run; 0 to a negative whole power divides by zero,
// which the run's floating-point trap catches.
double builtin_power(double x, double y);
// GAMMA LN: the Lanczos series for ln(gamma(x)); also the log-gamma of the random draws.
double log_gamma(double x);

// MESSAGE: 0 and silent while initialising or inside an integration step; otherwise
// display <= 0 gives 0, else the text is reported with kind 8 (above 3.5), 7 (above 2.5),
// 6 (above 1.5) or 3 and the result is 1.
double builtin_message(const char *text, double display);

// Address of the value of the variable named by text (optionally with subscripts in
// brackets) in the value vector of the run context's model; null for a null or empty text, an
// unknown name, a slot outside the vector, or a type of LOOKUP and above.
double *value_slot_by_name(const char *name);

// Whether a value of this type may be set now: without a game INITIAL and CONSTANT; in a
// game, between its runs, GAMING_VAR only.
int is_changeable_type(model_hnd model, int type);

// x as a 32-bit float, clamped to +-3.4028235e38; NaN stays NaN.
float clamp_to_float(double x);

// Convergence test of the simultaneous-equation rounds over the slots after the levels,
// keeping the previous values in run_ctx->work_vec[5] (allocated on first use, freed with the
// run). mode 1 records the current values, returns 1; mode 0 returns 0 at the first slot
// that moved by more than 0.001 and by more than 0.001 of its previous value, else 1;
// mode -1 (the rounds ran out) reports 1018 as an error with TIME and returns 1.
int simul_converge(int mode);

// Ends the current run through the floating-point trap (fp_trap.cpp). Never returns.
[[noreturn]] void abort_run();
