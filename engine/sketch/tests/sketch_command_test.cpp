// The model window's command dispatcher: ignored and unknown numbers, refusal while the
// engine is busy, and the commands that run on a worker thread.
#include "engine/sketch/sketch_command.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <thread>

#include "engine/runtime/gv.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

namespace {

// The test thread is the engine's main thread, which the engine's locks and events make so.
class SketchCommands : public testing::Test {
protected:
    static void SetUpTestSuite() { engine_test::start_engine_sync(); }
    void TearDown() override
    {
        // no job is left running and no worker parked
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (job_count() != 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(job_count(), 0);
        EXPECT_EQ(stop_parked_worker(5000), 1);
    }
    static int job_count()
    {
        lock_with_timeout(&GV.counters_mutex, -1);
        int n = GV.worker_job_count;
        pthread_mutex_unlock(&GV.counters_mutex);
        return n;
    }
    static void set_busy(int by) { change_job_count(by); }
};

TEST_F(SketchCommands, IgnoredAndUnknownNumbersAreAcceptedOthersRefusedUntilBuilt)
{
    struct {
        int row;
        int32_t command;
        int result;
    } cases[] = {
        {1, 403, 1},  // a layer choice: no action
        {2, 316, 1}, {3, 541 - 1, 1}, {4, 314, 1}, {5, 600, 1},  // outside the window's range
        {6, 329, 0},  // has an action, but no window to act on
        {7, 315, 0}, {8, 492, 0},
    };
    for (const auto &c : cases) EXPECT_EQ(dispatch_sketch_command(nullptr, nullptr, c.command, 0), c.result) << "row " << c.row;
}

TEST_F(SketchCommands, WhileTheEngineIsBusyOnlyItsOwnCommandsPass)
{
    set_busy(1);
    EXPECT_EQ(dispatch_sketch_command(nullptr, nullptr, 403, 0), 0) << "a menu command is refused";
    EXPECT_EQ(dispatch_sketch_command(nullptr, nullptr, 403, sketch_command_from_engine), 1);
    set_busy(-1);
    EXPECT_EQ(dispatch_sketch_command(nullptr, nullptr, 403, 0), 1);
}

TEST_F(SketchCommands, WorkerCommandsFromTheMainThreadRunElsewhere)
{
    // 343 has no action: on a worker it ends at once, and the dispatcher answers 1 anyway
    EXPECT_EQ(dispatch_sketch_command(nullptr, nullptr, 343, 0), 1);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (job_count() != 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(job_count(), 0) << "the worker ran it and ended";
    int elsewhere = -1, refused = -1;
    std::thread other([&] {
        elsewhere = dispatch_sketch_command(nullptr, nullptr, 535, 0);
        refused = dispatch_sketch_command(nullptr, nullptr, 531, 0);
    });
    other.join();
    EXPECT_EQ(elsewhere, 1) << "off the main thread it runs in place";
    EXPECT_EQ(refused, 0) << "and gives the switch's own result";
}

}  // namespace
