// How engine workers wait for a service of the main thread: each request gets its own
// completion (mutex, condition, flag), so any number of workers may wait at once. The
// main thread runs the posted work and completes the request; shut-down completes every
// waiting request with 0. The main thread itself never waits: its requests run at once.
// A main thread that must wait for a worker (for a lock the worker holds) serves the
// waiting requests meanwhile (serve_waiting), as that worker may be one of them.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

class sync_slot {
public:
    using work_fn = std::function<int()>;
    // Queues a call to run later on the main thread (wxTheApp->CallAfter in the program).
    using post_fn = std::function<void(std::function<void()>)>;

    explicit sync_slot(std::thread::id main_thread) : m_main(main_thread) {}

    // Runs work on the main thread and returns its result. On the main thread work runs at
    // once; a worker posts it and waits until it has run, or until shutdown (then 0).
    int request(const work_fn &work, const post_fn &post);

    // On the main thread: runs the work of every request waiting now and completes it
    // (its posted call then finds it done). Requests already being run are left alone.
    void serve_waiting();

    // Completes every waiting request with 0; requests made afterwards return 0 at once
    // and their work never runs.
    void shutdown();
    bool is_shut_down();

private:
    struct completion {
        std::mutex lock;
        std::condition_variable done_signal;
        bool done = false;
        int result = 0;
        work_fn work;
        bool taken = false;  // its work has been started (guarded by m_lock)
    };
    void complete(const std::shared_ptr<completion> &c, int result);
    // True once for each request: the caller then runs its work.
    bool take(const std::shared_ptr<completion> &c);

    std::thread::id m_main;
    std::mutex m_lock;  // guards m_waiting, m_shut_down and every completion's taken flag
    std::set<std::shared_ptr<completion>> m_waiting;
    bool m_shut_down = false;
};
