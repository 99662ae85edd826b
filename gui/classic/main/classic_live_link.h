// The classic road's side of the live mode: the live worker started and ended with the
// mode, its results brought to the main thread at idle (message 1026 to the main window),
// and the model window's sliders and sketch brought up to date there, never from the worker.
#pragma once

#include <cstdint>

// The gui_services entries of the classic road (installed by install_classic_road).
void classic_request_simulation(int mode);
void classic_post_frame_message(int message, intptr_t parameter);
// Registers the main-thread handling of live results.
void install_classic_live_display();

// Starts the live worker and waits for its first run (any thread but the main one may
// wait): 1 when the live mode runs.
int start_classic_live_worker();
// Ends the live worker and leaves the engine idle. Any thread.
void stop_classic_live_worker();
// At idle on the main thread: the results that came in.
void serve_classic_live_results();
