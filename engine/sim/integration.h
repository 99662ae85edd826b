// The integration step: one TIME STEP of a run. Rates, the Euler or Runge-Kutta update of
// the levels and TIME (slot 0, whose rate stays 1.0), the outputs of the stateful objects,
// then the TIME STEP and auxiliary sections at the new TIME.
//
// Runge-Kutta (run_ctx->integration 1) is classic fourth order with step doubling: each substep
// is made once whole and once as two halves; when they disagree beyond ABSOLUTE TOLERANCE
// and RELATIVE TOLERANCE (0.001 each when the model has neither) the substep count doubles,
// up to 256 substeps or a quarter substep of 1e-5, after which the rest of the TIME STEP is
// accepted untested (message 1033). The count carries over and halves again after a step
// that needed no refinement.
#pragma once

// Advances the run by one TIME STEP; returns 0. A TIME STEP that is not positive reports
// 1034 and ends the run through the floating-point abort path. Holds nothing with a
// destructor: the trap may jump out of it. A game's step (game true) keeps the random
// streams' states at every step, as Runge-Kutta does, so that a pause can draw again.
template <bool game = false>
int integration_step(int mode);

// The Runge-Kutta update of all level slots (TIME included) over one TIME STEP. Allocates
// the five work vectors on the first call of a run (freed by end_run).
void runge_kutta_step();

// Writes each stateful object's output into its value slot for the new TIME.
void publish_state_objects();
