// Progress texts between engine workers and the main thread.
#include "gui/app_support/progress_store.h"

namespace {
constexpr int code_first_line_low = -1;
constexpr int code_first_line_high = 1;
constexpr int code_throttled_a = -1;
constexpr int code_throttled_b = -2;
constexpr int code_throttled_probe = -3;
constexpr int code_process_pending = -100;
}  // namespace

uint64_t progress_clock_ms()
{
    using namespace std::chrono;
    // The steady clock never runs backwards, so the unsigned subtraction in record does not wrap
    // for readings taken in order.
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

progress_store &program_progress_texts()
{
    static progress_store store;
    return store;
}

bool progress_store::record(int code, const char *text, uint64_t now_ms)
{
    // Has to come before the branches below, where a code outside -1 to 1 writes the second line.
    if (code == code_process_pending) return false;
    // Both codes share one time: after a -1 at 1000 ms, a -2 at 1099 is dropped and one at 1100
    // passes. m_throttleSet keeps the initial zero from counting as an earlier update.
    bool recent = m_throttleSet && now_ms - m_lastThrottled < static_cast<uint64_t>(throttle_ms);
    if (code == code_throttled_probe) {
        if (recent) return false;
        code = code_throttled_a;
    } else if (code == code_throttled_a || code == code_throttled_b) {
        if (recent) return false;
        m_lastThrottled = now_ms;
        m_throttleSet = true;
    }
    std::unique_lock<std::timed_mutex> guard(m_lock, std::defer_lock);
    if (!guard.try_lock_for(std::chrono::milliseconds(record_lock_ms))) return false;
    // Tested under the lock, so a record that waited while close ran finds the store closed and
    // leaves no text behind.
    if (!m_open) return false;
    if (!text || !*text) {
        m_first.clear();
        m_second.clear();
    } else if (code >= code_first_line_low && code <= code_first_line_high) {
        m_first = text;
    } else {
        m_second = text;
    }
    m_changed = true;
    return true;
}

bool progress_store::take(std::string *first, std::string *second)
{
    std::unique_lock<std::timed_mutex> guard(m_lock, std::try_to_lock);
    if (!guard.owns_lock() || !m_changed) return false;
    *first = m_first;
    *second = m_second;
    m_changed = false;
    return true;
}

void progress_store::open()
{
    std::lock_guard<std::timed_mutex> guard(m_lock);
    m_first.clear();
    m_second.clear();
    m_open = true;
    // With no change pending, take returns false and leaves the caller's strings alone until the
    // first text is recorded.
    m_changed = false;
}

void progress_store::close()
{
    std::lock_guard<std::timed_mutex> guard(m_lock);
    m_first.clear();
    m_second.clear();
    m_open = false;
    m_changed = false;
}

bool progress_store::is_open()
{
    std::lock_guard<std::timed_mutex> guard(m_lock);
    return m_open;
}
