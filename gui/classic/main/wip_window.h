// The work-in-progress window of the classic windows: long engine operations report
// progress texts in two lines and codes that open, update and close a small window over
// the main window, with a Stop button for operations that can be stopped. A worker only
// records the text and the code and asks the main thread to update the window, so it
// never waits for the screen. The same window class shows the splash window at start-up.
//
// Codes: 10 open the splash, -10 close it; 0 hide the window (kept for the next
// operation); 1 and above show it without Stop; -1 to -20 (not -10) with Stop, -1 and -2
// at most ten updates a second, -3 the same then as -1; -25 hide it keeping the texts;
// other codes below -20 show it again; -100 process everything pending now. Codes -1, 0
// and 1 set the first line, the others the second.
#pragma once

#include <cstdint>
#include <string>

#include "gui/winemu/handles.h"

// The service entry: records the text (a null or empty text frees both lines) and queues
// the code. Any thread.
void classic_progress_write(int code, const char *text);
// Applies the next pending code to the window; main thread (on message 1026 to the main
// window, or directly).
void process_wip_queue();
// The window procedure of class Pelgor_wip.
int64_t wip_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);

// The window, null before the first code made it; its state: 0 hidden, 1 shown, 10 splash.
winemu::PelgorHandle wip_window();
int wip_window_state();
bool wip_stop_button_shown();
// The two lines as they stand.
std::string wip_line(int which);
// Destroys the window and forgets the texts and the queue (at the end of the classic windows).
void close_wip_window();
