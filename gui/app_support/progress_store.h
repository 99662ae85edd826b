// The progress texts of engine work, as the toolkit GUI keeps them: workers record a
// text and its code; the main thread copies the two lines into the showing
// work-in-progress window at idle. A worker never waits on the main thread: frequent
// codes are thinned out by time, and a call that cannot have the lock soon is dropped.
//
// Codes: -1, 0 and 1 set the first line, every other code the second; -1 and -2 keep at
// most one update per 100 ms; -3 is dropped under the same rule without counting as an
// update, else it is -1; -100 records nothing (the main thread takes the texts at idle
// anyway). An empty text clears both lines. The store accepts texts only while open: a
// wait opens it before its worker starts and closes it when it ends, so a late text of a
// finished job never shows in the next job's window.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

class progress_store {
public:
    static constexpr int throttle_ms = 100;
    static constexpr int record_lock_ms = 100;

    // Records text under code at time now_ms (milliseconds of any steady clock). true
    // when the store took it; false when the code was throttled, the store is closed or
    // the lock could not be had within record_lock_ms.
    bool record(int code, const char *text, uint64_t now_ms);
    // Both lines and whether they changed since the last take; the main thread's side.
    // false (nothing copied) when the lock is busy: the next idle event tries again.
    bool take(std::string *first, std::string *second);
    // Opens the store with empty lines (before a worker starts), or closes and empties it.
    void open();
    void close();
    bool is_open();

    // For tests: holds the lock as a busy main thread would.
    std::timed_mutex &lock_for_tests() { return m_lock; }

private:
    std::timed_mutex m_lock;
    std::string m_first, m_second;
    bool m_open = false;
    bool m_changed = false;
    // Only the recording thread reads and writes the throttle time; a relaxed race between
    // two workers at worst lets one extra update through.
    uint64_t m_lastThrottled = 0;
    bool m_throttleSet = false;
};

// Milliseconds of the steady clock, the time base of record.
uint64_t progress_clock_ms();

// The program's store, kept for the application object (PelgorApp::GetProgressTexts).
progress_store &program_progress_texts();
