// Showing and hiding classic windows, with the start-up batch: while start-up builds its
// windows their showing is queued, and the first flush shows them all at once in the order
// asked for, so the user never sees a half-built screen.
#pragma once

#include <cstdint>
#include <mutex>

#include "gui/winemu/handles.h"

// The lock of the show queue, also held around the progress texts of the work-in-progress
// window; always taken with a time limit, a call that cannot have it is dropped.
std::timed_mutex &progress_lock();

// Opens the start-up batch.
void open_show_batch();
bool show_batch_open();
// The window shown at once even while the batch is open (the work-in-progress window).
void show_batch_exempt(winemu::PelgorHandle window);

// Shows or hides window (a PelgorShowWindow code). While the batch is open the call is
// queued and 88 returned (0 when the queue's lock cannot be had within 10 ms). A null
// window with show -1 closes the batch: the queued calls run in order, the main window is
// told (1024), repainted and laid out again; the result is the number of calls run. Any
// thread: off the main thread the call runs there.
int64_t show_window_deferred(winemu::PelgorHandle window, int32_t show);

constexpr int32_t show_batch_flush = -1;
constexpr int64_t show_batch_queued = 88;
