// The session's state of live simulation, the one way to read and set it. The main thread
// starts and stops live mode (engine/session/live_requests.h), the live worker writes the
// states of its runs, and every thread that reports reads it: live mode quiets messages,
// and a run in live mode keeps what a slider may change and saves no run of its own.
#pragma once

#include <cstdint>

constexpr int8_t live_off = 0;
constexpr int8_t live_starting = 1;  // the live worker's first run, from the model's own set-up
constexpr int8_t live_on = 2;        // later runs re-simulate the set-up of the first

int8_t live_state();
inline bool live_mode_on() { return live_state() != live_off; }
// Sets the state; returns the one before, for work that puts it back.
int8_t set_live_state(int8_t state);
