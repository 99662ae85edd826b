#include "engine/runtime/engine_start.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The engine's locks and events, with this test thread as the main thread.
class Sync : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine_test::start_engine_basics(); }
};

struct tag_probe {
    pthread_t thread;
    tag_event_object *release = nullptr;  // the job waits for it when set
    tag_event_object *done = nullptr;
};

int probe_job(void *argument)
{
    auto *probe = static_cast<tag_probe *>(argument);
    probe->thread = pthread_self();
    if (probe->release) wait_event(probe->release, 0);
    if (probe->done) signal_event(probe->done);
    return 42;
}

// The counts are lowered just after the job returns; wait for the worker to get there.
bool counts_settle(int jobs, int holds, int workers)
{
    for (int i = 0; i < 2000; i++) {
        lock_with_timeout(&GV.counters_mutex, -1);
        bool settled = GV.worker_job_count == jobs && GV.hold_count == holds &&
                       GV.worker_thread_count == workers;
        pthread_mutex_unlock(&GV.counters_mutex);
        if (settled) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// A worker holds a lock and waits for the main thread's service, as a start-up open waits
// for an answer: the main thread waiting for that lock serves it, and both go on.
std::atomic<bool> service_given{false};

TEST_F(Sync, TheMainThreadWaitingForALockServesTheWorkerThatHoldsIt)
{
    pthread_mutex_t lock;
    ASSERT_EQ(init_recursive_mutex(&lock), 1);
    service_given = false;
    tag_gui_services gui = gui_services;
    gui.serve_waiting_workers = [] { service_given = true; };
    services_scope<tag_gui_services> scope(gui);
    std::atomic<bool> holding{false};
    std::thread worker([&] {
        pthread_mutex_lock(&lock);
        holding = true;
        while (!service_given) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pthread_mutex_unlock(&lock);
    });
    while (!holding) std::this_thread::yield();
    lock_serving_workers(&lock);  // without the service this would wait for ever
    EXPECT_TRUE(service_given);
    pthread_mutex_unlock(&lock);
    worker.join();
    pthread_mutex_destroy(&lock);
}

TEST_F(Sync, RunInThreadOnAWorkerRunsTheJobInline)
{
    int jobs = GV.worker_job_count, holds = GV.hold_count;
    tag_probe probe;
    int result = 0;
    pthread_t caller{};
    std::thread worker([&] {
        caller = pthread_self();
        result = run_in_thread(probe_job, &probe, 0);
    });
    worker.join();
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(pthread_equal(probe.thread, caller));
    EXPECT_EQ(GV.worker_job_count, jobs);
    EXPECT_EQ(GV.hold_count, holds);
}

// Runs one probe job from the main thread and waits for it to finish.
pthread_t run_probe_and_wait()
{
    tag_probe probe;
    probe.done = create_event();
    EXPECT_EQ(run_in_thread(probe_job, &probe, 0), 1);
    EXPECT_EQ(wait_event(probe.done, 5000), 1);
    delete_event(probe.done);
    return probe.thread;
}

TEST_F(Sync, MainThreadJobsUseTheParkedWorkerAndANewThreadWhileItIsBusy)
{
    int jobs = GV.worker_job_count, holds = GV.hold_count;
    int workers = GV.worker_thread_count;

    // 1: a job from the main thread runs on a worker, which then parks.
    pthread_t parked = run_probe_and_wait();
    EXPECT_FALSE(pthread_equal(parked, pthread_self()));
    ASSERT_TRUE(counts_settle(jobs, holds, workers));
    EXPECT_EQ(GV.worker_state, 1);

    // 2: the parked worker takes the next job and is kept busy with it.
    tag_probe busy;
    busy.release = create_event();
    busy.done = create_event();
    ASSERT_EQ(run_in_thread(probe_job, &busy, 0), 1);

    // 3: meanwhile another job gets a thread of its own, which ends after it.
    pthread_t extra = run_probe_and_wait();
    EXPECT_FALSE(pthread_equal(extra, parked));

    signal_event(busy.release);
    ASSERT_EQ(wait_event(busy.done, 5000), 1);
    EXPECT_TRUE(pthread_equal(busy.thread, parked));
    ASSERT_TRUE(counts_settle(jobs, holds, workers));

    // 4: the parked worker stays the one that takes jobs.
    EXPECT_TRUE(pthread_equal(run_probe_and_wait(), parked));
    ASSERT_TRUE(counts_settle(jobs, holds, workers));

    // 5: a null job ends it.
    EXPECT_EQ(stop_parked_worker(5000), 1);
    EXPECT_EQ(GV.worker_state, 0);
    delete_event(busy.release);
    delete_event(busy.done);
}

TEST_F(Sync, LockWithTimeoutGivesUpOrWaitsForTheHolder)
{
    pthread_mutex_t mutex;
    ASSERT_EQ(init_recursive_mutex(&mutex), 1);
    std::atomic<bool> held{false}, release{false};
    std::thread holder([&] {
        pthread_mutex_lock(&mutex);
        held = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        pthread_mutex_unlock(&mutex);
    });
    while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(lock_with_timeout(&mutex, 1), 0);
    EXPECT_EQ(lock_with_timeout(&mutex, 30), 0);
    release = true;
    EXPECT_EQ(lock_with_timeout(&mutex, -1), 1);
    // Recursive: the holder may take it again and must release it as often.
    EXPECT_EQ(lock_with_timeout(&mutex, 1), 1);
    pthread_mutex_unlock(&mutex);
    pthread_mutex_unlock(&mutex);
    holder.join();
    pthread_mutex_destroy(&mutex);
}

TEST_F(Sync, EventsRememberASignalUntilReset)
{
    tag_event_object *event = create_event();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(wait_event(event, 20), 0);  // 1: not set at first
    signal_event(event);
    EXPECT_EQ(wait_event(event, 0), 1);   // 2: a signal before the wait counts
    EXPECT_EQ(wait_event(event, 20), 1);  // 3: and stays until reset
    reset_event(event);
    EXPECT_EQ(wait_event(event, 20), 0);  // 4: reset blocks again

    std::thread signaller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        signal_event(event);
    });
    EXPECT_EQ(wait_event(event, 0), 1);  // 5: woken by the next signal
    signaller.join();
    delete_event(event);
}

TEST_F(Sync, TimedWaitOnAnEventNeverSetRunsOutAfterItsTime)
{
    tag_event_object *event = create_event();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(wait_event(event, 500), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(450));
    delete_event(event);
}

}  // namespace
