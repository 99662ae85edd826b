// A debug check of a one-thread-at-a-time rule: the thread inside a guarded part of the
// engine is recorded while it is there, and another thread entering meanwhile stops the
// program. Entering again on the same thread (a nested call) is allowed. Release builds
// check nothing and pay nothing.
#pragma once

#include <atomic>
#include <cassert>
#include <thread>

class owner_check {
public:
    // what: the rule's name, for the assertion's message
    explicit constexpr owner_check(const char *what) : m_what(what) {}

#ifndef NDEBUG
    void enter()
    {
        std::thread::id self = std::this_thread::get_id();
        std::thread::id free_id;
        if (m_owner.load(std::memory_order_acquire) != self) {
            bool taken = m_owner.compare_exchange_strong(free_id, self, std::memory_order_acq_rel);
            assert(taken && "two threads at once in a part of the engine that is one thread's at a time");
            (void)taken;
        }
        ++m_depth;  // only the owner counts
    }
    void leave()
    {
        if (--m_depth == 0) m_owner.store(std::thread::id(), std::memory_order_release);
    }
#else
    void enter() {}
    void leave() {}
#endif
    const char *what() const { return m_what; }

private:
    const char *m_what;
#ifndef NDEBUG
    std::atomic<std::thread::id> m_owner{};
    int m_depth = 0;
#endif
};

// Enters check for the scope's life.
class owner_scope {
public:
    explicit owner_scope(owner_check &check) : m_check(check) { m_check.enter(); }
    ~owner_scope() { m_check.leave(); }
    owner_scope(const owner_scope &) = delete;
    owner_scope &operator=(const owner_scope &) = delete;

private:
    owner_check &m_check;
};
