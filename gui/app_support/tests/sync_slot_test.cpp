// Worker requests through the synchronisation slot: several workers waiting at once each
// get their own result; the main thread never waits; shut-down releases every waiter.
#include "gui/app_support/sync_slot.h"

#include <atomic>
#include <deque>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A stand-in main thread: posted calls queue up and run when the test says so.
struct main_queue {
    std::mutex lock;
    std::deque<std::function<void()>> calls;
    void post(std::function<void()> call)
    {
        std::lock_guard<std::mutex> guard(lock);
        calls.push_back(std::move(call));
    }
    size_t size()
    {
        std::lock_guard<std::mutex> guard(lock);
        return calls.size();
    }
    void run_all()
    {
        for (;;) {
            std::function<void()> call;
            {
                std::lock_guard<std::mutex> guard(lock);
                if (calls.empty()) return;
                call = std::move(calls.front());
                calls.pop_front();
            }
            call();
        }
    }
};

void wait_for_posts(main_queue &queue, size_t n)
{
    while (queue.size() < n) std::this_thread::yield();
}

TEST(SyncSlot, EveryWaitingWorkerGetsItsOwnResult)
{
    main_queue queue;
    sync_slot slot(std::this_thread::get_id());
    std::vector<int> results(5, -1);
    std::vector<std::thread> workers;
    for (int i = 0; i < 5; i++)
        workers.emplace_back([&, i] {
            results[static_cast<size_t>(i)] =
                slot.request([i] { return 10 + i; }, [&](std::function<void()> call) { queue.post(std::move(call)); });
        });
    wait_for_posts(queue, 5);  // all five wait at the same time
    queue.run_all();
    for (auto &w : workers) w.join();
    for (int i = 0; i < 5; i++) EXPECT_EQ(results[static_cast<size_t>(i)], 10 + i) << "worker " << i;
}

TEST(SyncSlot, MainThreadRunsItsOwnRequestAtOnce)
{
    sync_slot slot(std::this_thread::get_id());
    bool posted = false;
    EXPECT_EQ(slot.request([] { return 7; }, [&](std::function<void()>) { posted = true; }), 7);
    EXPECT_FALSE(posted);
}

// A main thread waiting for a lock that a waiting worker holds serves it without the
// event loop; the call posted for it later finds it done and runs nothing twice.
TEST(SyncSlot, ServeWaitingRunsEachWaitingRequestOnce)
{
    main_queue queue;
    sync_slot slot(std::this_thread::get_id());
    std::atomic<int> ran{0};
    std::vector<int> results(3, -1);
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; i++)
        workers.emplace_back([&, i] {
            results[static_cast<size_t>(i)] = slot.request([&, i] { ++ran; return 20 + i; },
                                                           [&](std::function<void()> call) { queue.post(std::move(call)); });
        });
    wait_for_posts(queue, 3);
    slot.serve_waiting();
    for (auto &w : workers) w.join();
    EXPECT_EQ(ran.load(), 3);
    queue.run_all();
    EXPECT_EQ(ran.load(), 3) << "a served request runs again from its posted call";
    for (int i = 0; i < 3; i++) EXPECT_EQ(results[static_cast<size_t>(i)], 20 + i) << "worker " << i;
    std::thread([&] { slot.serve_waiting(); }).join();  // a worker serves nothing
}

TEST(SyncSlot, ShutdownReleasesEveryWaiterWithZeroAndRunsNoLateWork)
{
    main_queue queue;
    sync_slot slot(std::this_thread::get_id());
    std::atomic<int> ran{0};
    std::vector<int> results(3, -1);
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; i++)
        workers.emplace_back([&, i] {
            results[static_cast<size_t>(i)] = slot.request([&] { return ++ran; },
                                                           [&](std::function<void()> call) { queue.post(std::move(call)); });
        });
    wait_for_posts(queue, 3);
    slot.shutdown();
    for (auto &w : workers) w.join();
    queue.run_all();  // what was posted before the shut-down no longer runs
    EXPECT_EQ(ran.load(), 0);
    for (int r : results) EXPECT_EQ(r, 0);
    std::thread late([&] { results[0] = slot.request([] { return 5; }, [&](std::function<void()>) { FAIL(); }); });
    late.join();
    EXPECT_EQ(results[0], 0);
}

}  // namespace
