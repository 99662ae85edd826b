// Games: runs that stop every game interval so that gaming variables can be set between
// pauses. Holds the pause interval, going on to the next pause, moving back to an earlier
// saved time and ending a game, with two small engine entry points that sit beside them
// (the resolution of a file argument and an accept-all hook).
//
// A game is replayed from INITIAL TIME with the gaming values set so far each time it goes
// on (game_values.h): every pause, continuation and back-up is one whole run, exact for
// delays, queues and random streams alike, and each writes the run file up to its pause.
//
// Game state (run_ctx->run_state):
//   0 no game       -> 2 or 4 by start_game (4: paused at the first pause)
//   2 paused        -> 2 by continue_game; -> 2 or 4 by back_up_game
//   4 at the first pause: may go on, not further back
//   2, 4            -> 0 by end_game (or a back-up whose replay failed)
// run_ctx->pause_interval is written by the main thread and read by the engine without a lock
// (one 64-bit store); run_ctx->next_pause is the TIME at which a continued game pauses next.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

// Stores the interval between pauses; a value <= 0 is stored as 1.
void set_pause_time(double interval);
// The stored interval, 1 when it is <= 0.
double get_pause_time();
// With run buffers (made from model), the interval becomes the run-buffer value of the
// first of GAME INTERVAL, SAVEPER and TIME STEP that model has; otherwise it stays.
void default_game_interval(model_hnd model);

// Starts a game of model under its run request: run buffers when there are
// none, the default interval unless one was set, then the run to its first pause, after
// initialisation. 1 when the game is paused there; 0 when a game or run is already under
// way, or the run failed (reported; no game then). memory_limit_mb bounds the saved values
// as for simulate (run_driver.h), for the whole game, its replays included.
int start_game(model_hnd model, int64_t memory_limit_mb);

// Runs the game on to the next pause (set_next: one interval past the pause held; else
// run_ctx->next_pause as it stands) or FINAL TIME, where it stays paused. Returns 1 when the
// game went on, 0 when there is no game (598), it cannot go on because it reached FINAL
// TIME or failed (32600), or the run failed (599; the values up to the failure are
// written, Back up and End game still work). flags 0 adds the run to the display runs.
int continue_game(int flags, int set_next);

// Moves the game back to the pause before the one it holds (the last pause when it
// finished or failed), or to the earlier pause nearest to the number in time_text, and
// drops the values set at that pause and after it. Nothing happens without a game, in
// state 4 or with no earlier pause. A failed replay (601) ends the game.
void back_up_game(const char *time_text);

// Ends a game: ends a run still set up, forgets the pauses and values set, discards the
// equation random streams (keeping the sampling streams), frees the run buffers and sets
// the game state to 0.
void end_game();

// The file name a command argument denotes: "?title" asks with a file dialog (a "!"
// after the "?" with w1 to w4 all 0 asks with w1 = w3 = 8), "!" is model's run name with
// the extension of kind, "@text" is text unchanged, any other text has its
// backslashes turned into "/". Enclosing double quotes are dropped first. Null for a null
// text or an empty result; the result is scratch memory.
char *resolve_file_argument(model_hnd model, const char *text, int w1, int w2, int w3, int w4, int kind, int dialog_flags);

// A hook that accepts whatever it is asked: returns 1.
int accept_all_hook(void *a, void *b, void *c, void *d);
