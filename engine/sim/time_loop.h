// Initialisation and the time loop of a run: from a set-up run to its first TIME (the
// initialisation sections in a fixed order, the control variables bound, the first save)
// and then step after step until TIME reaches FINAL TIME less half a step.
//
// Mode letters: 'R' ordinary and live runs (dynamic values start missing, values saved
// every SAVEPER), 'S' sensitivity runs (the sensitivity code saves), 'O' runs without
// results and 'T' payoff runs (nothing saved).
//
// Saves: the first at initialisation, then at the first step whose TIME passes the next
// save time less half a step; the next save time counts from the TIME of that save. With
// SAVEPER 0 nothing is saved. Stop requests are polled every step: by the save step on a
// step that saves, by the loop itself on the others.
//
// In a game (run_ctx->run_state not 0, mode 'R') the run pauses after initialisation or after a
// step's auxiliary section and before its save, at the first TIME past run_ctx->next_pause less
// half a step, or at the step reached when a stop is requested. It returns as a finished
// run would, but stays set up and held there; game_values.h records the pause, or FINAL
// TIME when the loop gets there. resume_game_loop goes on from the pause.
#pragma once

#include <cstdint>

// The most steps a run may take from INITIAL TIME to FINAL TIME; a longer one is refused
// before it starts. A billion steps of the smallest model take minutes; of a model of a few
// thousand variables, days: beyond it a run is a setting mistake (a TIME STEP of 1e-30, a
// FINAL TIME of 1e12), not work that will finish.
constexpr double max_run_steps = 1e9;

// What keeps a run from INITIAL TIME start to FINAL TIME final_time (not before start) in
// steps of step > 0 from reaching its end: more than max_run_steps steps, or a step lost in
// the rounding of TIME at the end of larger magnitude. steps and widest, when given, get
// the number of whole steps and that end, which the refusal names.
enum class time_axis_fault { none, too_many_steps, step_lost };
time_axis_fault time_axis_span_fault(double start, double final_time, double step, double *steps = nullptr,
                                     double *widest = nullptr);

// Brings the run to its first TIME and runs the time loop. Returns the loop's result, -1
// when a stop was requested before the loop, or the non-zero result of the first save.
int32_t initialise_run(int32_t mode);

// Steps until TIME reaches FINAL TIME. 0 at FINAL TIME; the non-zero result of a save step
// (negative: stopped or failed; positive: asked to end after that save); -1 for a stop at
// once, 1 for a stop-after-save request when no save will come.
int32_t time_loop(int32_t mode);

// Goes on with a game held at a pause (mode 'R'), as time_loop does. changed: a gaming
// value was set there, so the pause's TIME STEP section, data and auxiliary section are
// worked out again first, with the random streams put back to draw the same numbers.
// at_initialisation: the pause came before the first save.
int32_t resume_game_loop(bool changed, bool at_initialisation);

// The re-initialisation check: runs the TIME STEP and auxiliary sections in place of the
// plain auxiliary section of the initialisation and warns (1035, then 1036 per value) about
// every value they changed beyond the tolerances.
void reinit_check();

// The two tolerances of the re-initialisation check (the missing value: that test is off;
// both off: no check is made). Set by the model tests' runner.
void set_reinit_tolerances(float absolute, float relative);

// run_ctx->pl_start_time: the value of PL START TIME when the model has it, else TIME + TIME STEP.
void set_pl_start_time();
