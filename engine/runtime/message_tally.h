// The session's message counts: counting messages, reading and setting a count, and putting
// the counts back after one thread's work. These functions are the one way to the counts.
//
// The counts are one per session, not per thread, because the main thread reads the
// counts of the job it handed a worker. Work that resets and counts on the side (loading a
// run checks the run's own model copy; a quiet check) puts the counts back afterwards; it
// must not wipe what other threads counted meanwhile. So every counted message is also
// tallied twice, in a process-wide tally and in the counting thread's own, and the restore
// sets each count to what it was plus what the other threads counted since.
#pragma once

#include <cstdint>

#include "engine/runtime/gv.h"
#include "engine/runtime/report.h"

// The count of messages of kind (a counter index) so far; 0 for a kind out of range.
int32_t message_count(int kind);

// The errors counted so far: work compares it before and after a step to tell whether the
// step reported one.
inline int32_t error_count() { return message_count(msg_error); }

// Sets the count of kind, as work does that counts its own messages from 0, puts one count
// back, or takes back a message it counted. A kind out of range is ignored.
void set_message_count(int kind, int32_t count);

// Takes back one message of kind, when its count is above 0: a message that turns out not
// to be the caller's to count (a first try that a second one replaces).
void uncount_message(int kind);

// Sets every count of the calling thread's session to 0.
void reset_message_counts();

// Counts one message of kind (a counter index) for the calling thread; returns the new count.
int32_t count_message(int kind);

// Puts the counts of the kinds in its mask back when it ends, keeping what other threads
// counted meanwhile. A count another thread only set (a reset) is not kept.
class message_count_keeper {
public:
    static constexpr uint32_t every_kind = (1u << n_message_counters) - 1;
    explicit message_count_keeper(uint32_t kinds = every_kind);
    ~message_count_keeper();
    message_count_keeper(const message_count_keeper &) = delete;
    message_count_keeper &operator=(const message_count_keeper &) = delete;

private:
    uint32_t m_kinds;
    int32_t m_saved[n_message_counters];
    int64_t m_every[n_message_counters];  // the process-wide tally when made
    int64_t m_own[n_message_counters];    // this thread's tally when made
};

inline constexpr uint32_t message_kind_bit(int kind) { return 1u << kind; }
