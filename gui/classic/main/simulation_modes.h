// The simulation modes of the classic road: idle, a run under way, set-up (constants
// editable before simulating) and live; entering and leaving them keeps the toolbar
// layout, the main menu and the run status text in step, and the run-name fields move
// between the toolbar and the model.
//
// States and the calls that change them:
//   0 idle      -> 2 set-up   begin_simulation_setup (0)
//   0 or 2      -> 3 live     start_drevlin_mode
//   2 or 3      -> 0 idle     end_simulation_mode (0)
//   0 or 2      -> 1 running  the simulate command, back to where it was after the run
#pragma once

#include <cstdint>

#include "gui/classic/main/model_window_record.h"
#include "engine/model/model_block.h"

constexpr int classic_idle = 0, classic_running = 1, classic_setup = 2, classic_live = 3;

int classic_simulation_state();
void set_classic_simulation_state(int state);
// The status text of the mode: message 2131 in set-up, 2142 live, "" idle.
const char *classic_run_status_text();

// Enters set-up (mode 0 or less checks the model first; a negative mode sets up for the
// live mode). 1 entered, 0 refused (the state is as it was).
int begin_simulation_setup(int mode, int keep);
// Enters the live mode from idle or set-up. 1 when it is on afterwards.
int start_drevlin_mode(int already_set_up);
// Leaves set-up or live mode. With ask and a mode on, only tells the user (message 2659,
// 2660 or 2661) and returns 0. 1 when the caller may go on.
int end_simulation_mode(int ask);

// The current toolbar's run-name fields as the engine's run-field table
// (classic_sync_run_name_fields reads and writes them through it).
const struct tag_run_fields *toolbar_run_fields();

// Hides (mode 1) or shows the model windows other than except.
void show_other_model_windows(int mode, classic_window_rec *except);
