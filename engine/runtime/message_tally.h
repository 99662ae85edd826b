// Counting messages and putting the counts back after one thread's work.
//
// The counts (this_session().message_counts) are one per process, because the main thread reads the
// counts of the job it handed a worker. Work that resets and counts on the side (loading a
// run checks the run's own model copy; a quiet check) puts the counts back afterwards; it
// must not wipe what other threads counted meanwhile. So every counted message is also
// tallied twice, in a process-wide tally and in the counting thread's own, and the restore
// sets each count to what it was plus what the other threads counted since.
#pragma once

#include <cstdint>

#include "engine/runtime/gv.h"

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
