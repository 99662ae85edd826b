// Games: runs that stop every game interval so that gaming variables can be set between
// pauses. Holds the pause interval, going on to the next pause, moving back to an earlier
// saved time and ending a game, with two small engine entry points that sit beside them
// (the resolution of a file argument and an accept-all hook).
//
// Game state (GV.run_state):
//   0 no game       -> 2 by the command that starts a game (none in this program)
//   2 paused        -> 2 by continue_game; -> 2 or 4 by back_up_game
//   4 moved back to the first saved time: may go on, not further back
//   2, 4            -> 0 by end_game or reset_run_buffers
// GV.pause_interval is written by the main thread and read by the engine without a lock
// (one 64-bit store); GV.next_pause is the TIME at which a continued game pauses next.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

// Stores the interval between pauses; a value <= 0 is stored as 1.
void set_pause_time(double interval);
// The stored interval, 1 when it is <= 0.
double get_pause_time();
// With run buffers, the interval becomes the run-buffer value of the first of GAME
// INTERVAL, SAVEPER and TIME STEP that the current model has; otherwise it stays.
void default_game_interval();

// Runs the current run request on from the run buffers to the next pause. Returns 1 when
// the game went on, 0 when there is no game (598) or the run failed (599; the game stays
// paused). flags 0 adds the run to the display runs; set_next moves next_pause one
// interval past the run-buffer TIME.
int continue_game(int flags, int set_next);

// Moves a paused game back by one interval, or to the saved time nearest to the number in
// time_text when that is given, and runs on from there. Nothing happens without a game,
// without run buffers or in state 4. Refused (600) in a model with delay, queue or
// conveyor levels, whose stored objects cannot be put back; a failed read of the earlier
// values (601) ends the game.
void back_up_game(const char *time_text);

// Ends a game: discards the equation random streams (keeping the sampling streams),
// frees the run buffers and sets the game state to 0.
void end_game();

// The file name a command argument denotes: "?title" asks with a file dialog (a "!"
// after the "?" with w1 to w4 all 0 asks with w1 = w3 = 8), "!" is the current run name
// with the extension of kind, "@text" is text unchanged, any other text has its
// backslashes turned into "/". Enclosing double quotes are dropped first. Null for a null
// text or an empty result; the result is scratch memory.
char *resolve_file_argument(const char *text, int w1, int w2, int w3, int w4, int kind, int dialog_flags);

// A hook that accepts whatever it is asked: returns 1.
int accept_all_hook(void *a, void *b, void *c, void *d);
