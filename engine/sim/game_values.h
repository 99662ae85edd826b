// The record of a game between its pauses: the TIMEs at which it paused, the log of the
// gaming values set at them, the value each gaming variable keeps now, and the values of
// the model at the pause it holds.
//
// A game is one run held at each pause (game_interval.h): the run stays set up, and a
// gaming value set at a pause is kept by its slot from then on. A run with a game compiles
// KEEP_GAME_VALUE after each GAME equation; game_kept_value answers it from the per-slot
// table, which exists only once a value has been set. The log (pause TIME, slot, value) is
// what a back-up replays.
//
// Status of the game record:
//   running   -> paused   by game_note_pause (the time loop holds before a save)
//   running   -> finished by game_note_end   (the run reached FINAL TIME)
//   running   stays when the run failed or was stopped otherwise: game_segment_failed
//   any       -> running  by game_segment_begin, -> cleared by game_clear
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One gaming value: from the pause at time on, slot holds value.
struct tag_game_setting {
    double time;
    int64_t slot;
    double value;
};

// The value a gaming variable takes now: the value last set for its slot, else its
// equation's own (top). target is the slot being computed.
double game_kept_value(const double *target, double top);

// Sets a gaming variable from the pause the game holds on: the slot keeps value, the held
// run's value vector shows it, and the log notes it. 1 when stored; 0 (nothing changes)
// when no game is paused, the game is running, or slot is no gaming variable. A second
// value for the same slot at the same pause replaces the first. Main thread, while
// nothing runs.
int set_gaming_value(int64_t slot, double value);

// Called by the run loop of a game.
void game_segment_begin();
void game_note_pause(int at_initialisation);  // at the pause: TIME and the values now
void game_note_end();                         // at FINAL TIME

// Whether the last segment ended at a pause, at FINAL TIME, or neither (it failed).
bool game_is_paused();
bool game_is_finished();
bool game_segment_failed();
// Of the pause held: whether it came before the run's first save, and whether a value
// was set at it (so the run works its TIME out again before going on).
bool game_paused_at_initialisation();
bool game_changed_at_pause();

// The TIME of the pause held (or of FINAL TIME when the game finished); the model's
// values there (null before the first pause), with their count.
double game_pause_time();
const double *game_pause_values();
int64_t game_value_count();

// The TIMEs at which the game paused, in order, and the values set so far.
const std::vector<double> &game_pauses();
const std::vector<tag_game_setting> &game_settings();
// Puts back the pauses of a game that was replayed up to the last of them.
void game_restore_pauses(const std::vector<double> &pauses);

// Keeps the pauses before pause_index and the values set before that pause: backing up
// to it. Out of range does nothing.
void game_drop_from_pause(size_t pause_index);

// Forgets the whole game, the per-slot table with it.
void game_clear();
