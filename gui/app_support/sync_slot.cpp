// Worker requests served on the main thread, one completion each.
#include "gui/app_support/sync_slot.h"

#include <vector>

// Hands a worker's job to the main thread through a completion held in m_waiting, and blocks the
// worker until that completion is done. The posted call, serve_waiting and shutdown can each
// finish it: the taken flag lets just one of the first two run the work, and the done flag makes
// the first result stand. No lock is held while work runs, so work may call back into the slot.
int sync_slot::request(const work_fn &work, const post_fn &post)
{
    if (std::this_thread::get_id() == m_main) return is_shut_down() ? 0 : work();
    auto c = std::make_shared<completion>();
    c->work = work;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_shut_down) return 0;
        m_waiting.insert(c);
    }
    post([this, c]() {
        // work posted before a shut-down is not run once the program is ending; work that
        // serve_waiting ran already is not run twice
        if (is_shut_down() || !take(c)) return;
        complete(c, c->work());
    });
    std::unique_lock<std::mutex> wait(c->lock);
    c->done_signal.wait(wait, [&] { return c->done; });
    int result = c->result;
    wait.unlock();
    std::lock_guard<std::mutex> guard(m_lock);
    m_waiting.erase(c);
    return result;
}

// Setting done under the completion's lock means the waiter cannot miss the signal between its
// check and its sleep.
void sync_slot::complete(const std::shared_ptr<completion> &c, int result)
{
    std::lock_guard<std::mutex> guard(c->lock);
    if (c->done) return;
    c->result = result;
    c->done = true;
    c->done_signal.notify_all();
}

bool sync_slot::take(const std::shared_ptr<completion> &c)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (c->taken) return false;
    c->taken = true;
    return true;
}

void sync_slot::serve_waiting()
{
    if (std::this_thread::get_id() != m_main) return;
    std::vector<std::shared_ptr<completion>> ready;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_shut_down) return;
        for (const auto &c : m_waiting)
            if (!c->taken) {
                c->taken = true;
                ready.push_back(c);
            }
    }
    for (const auto &c : ready) complete(c, c->work());
}

void sync_slot::shutdown()
{
    std::set<std::shared_ptr<completion>> waiting;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_shut_down = true;
        // Copied so that complete runs without m_lock, which woken workers need to erase their
        // entries.
        waiting = m_waiting;
    }
    for (const auto &c : waiting) complete(c, 0);
}

bool sync_slot::is_shut_down()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_shut_down;
}
