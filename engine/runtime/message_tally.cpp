// The message tallies and the keeper of the counts.
#include "engine/runtime/message_tally.h"

#include <mutex>

namespace {

// Counting and restoring take this lock, so that no message counted by another thread
// falls between a restore's reading of the tallies and its writing of the counts.
std::mutex tally_mutex;
// Counted over all threads and guarded by tally_mutex. Like own_tally it only grows, so two
// readings differ by the messages counted in between.
int64_t every_tally[n_message_counters];
thread_local int64_t own_tally[n_message_counters];

}  // namespace

// Returns the kind's new session count, or 0 for a kind out of range.
int32_t count_message(int kind)
{
    if (kind < 0 || kind >= n_message_counters) return 0;
    std::lock_guard<std::mutex> lock(tally_mutex);
    every_tally[kind]++;
    own_tally[kind]++;
    return this_session().message_counts[kind].fetch_add(1, std::memory_order_relaxed) + 1;
}

int32_t message_count(int kind)
{
    if (kind < 0 || kind >= n_message_counters) return 0;
    return this_session().message_counts[kind].load(std::memory_order_relaxed);
}

void set_message_count(int kind, int32_t count)
{
    if (kind < 0 || kind >= n_message_counters) return;
    this_session().message_counts[kind].store(count, std::memory_order_relaxed);
}

void uncount_message(int kind)
{
    if (kind < 0 || kind >= n_message_counters) return;
    std::atomic<int32_t> &count = this_session().message_counts[kind];
    int32_t now = count.load(std::memory_order_relaxed);
    // A failed exchange reloads now, so each retry tests the fresh value and a count at zero stays
    // there.
    while (now > 0 && !count.compare_exchange_weak(now, now - 1, std::memory_order_relaxed)) {
    }
}

void reset_message_counts()
{
    tag_session &session = this_session();
    for (int i = 0; i < n_message_counters; i++) session.message_counts[i].store(0, std::memory_order_relaxed);
}

// The keeper must be destroyed on the thread that made it, because own_tally is read again there
// and differs per thread.
message_count_keeper::message_count_keeper(uint32_t kinds) : m_kinds(kinds)
{
    std::lock_guard<std::mutex> lock(tally_mutex);
    for (int i = 0; i < n_message_counters; i++) {
        m_saved[i] = this_session().message_counts[i].load(std::memory_order_relaxed);
        m_every[i] = every_tally[i];
        m_own[i] = own_tally[i];
    }
}

message_count_keeper::~message_count_keeper()
{
    std::lock_guard<std::mutex> lock(tally_mutex);
    for (int i = 0; i < n_message_counters; i++) {
        // Kinds outside the mask keep their current counts.
        if (!(m_kinds & message_kind_bit(i))) continue;
        // Messages other threads counted meanwhile survive the restore. With 5 saved, then 3
        // counted here and 2 elsewhere, others is 5 - 3 = 2 and the count becomes 7.
        int64_t others = (every_tally[i] - m_every[i]) - (own_tally[i] - m_own[i]);
        this_session().message_counts[i].store(static_cast<int32_t>(m_saved[i] + others), std::memory_order_relaxed);
    }
}
