// Progress texts from workers: which line each code sets, the 100 ms thinning of the
// frequent codes, the closed store, and a busy main thread that makes a worker drop its
// text instead of waiting.
#include "gui/app_support/progress_store.h"

#include <future>
#include <string>

#include <gtest/gtest.h>

namespace {

struct step {
    int code;
    const char *text;
    uint64_t at_ms;
    bool taken;
    const char *first;   // the lines afterwards
    const char *second;
};

TEST(ProgressStore, CodesLinesAndThrottles)
{
    struct {
        int row;
        std::vector<step> steps;
    } cases[] = {
        {1, {{1, "a", 0, true, "a", ""}, {0, "b", 1, true, "b", ""}, {-1, "c", 2, true, "c", ""}}},
        {2, {{2, "x", 0, true, "", "x"}, {-25, "y", 1, true, "", "y"}, {5, "z", 2, true, "", "z"}}},
        // two -1 updates within 100 ms change the line once; the third is late enough
        {3, {{-1, "a", 1000, true, "a", ""}, {-1, "b", 1050, false, "a", ""}, {-1, "c", 1100, true, "c", ""}}},
        // -2 shares the time with -1
        {4, {{-1, "a", 1000, true, "a", ""}, {-2, "b", 1099, false, "a", ""}, {-2, "b", 1100, true, "a", "b"}}},
        // -3 is dropped under the rule but does not restart the 100 ms, and is then -1
        {5, {{-1, "a", 1000, true, "a", ""}, {-3, "b", 1060, false, "a", ""}, {-3, "c", 1100, true, "c", ""},
             {-1, "d", 1101, true, "d", ""}}},
        // an empty text clears both lines
        {6, {{1, "a", 0, true, "a", ""}, {2, "b", 0, true, "a", "b"}, {2, "", 0, true, "", ""}}},
        // -100 only asks for processing
        {7, {{1, "a", 0, true, "a", ""}, {-100, "z", 0, false, "a", ""}}},
    };
    for (auto &c : cases) {
        progress_store store;
        store.open();
        for (size_t i = 0; i < c.steps.size(); i++) {
            const step &s = c.steps[i];
            EXPECT_EQ(store.record(s.code, s.text, s.at_ms), s.taken) << "row " << c.row << " step " << i;
            std::string first = "?", second = "?";
            bool changed = store.take(&first, &second);
            EXPECT_EQ(changed, s.taken) << "row " << c.row << " step " << i;
            if (changed) {
                EXPECT_EQ(first, s.first) << "row " << c.row << " step " << i;
                EXPECT_EQ(second, s.second) << "row " << c.row << " step " << i;
            }
        }
    }
}

TEST(ProgressStore, ClosedStoreDropsAndReopensEmpty)
{
    progress_store store;
    EXPECT_FALSE(store.record(1, "before", 0));
    store.open();
    EXPECT_TRUE(store.record(1, "during", 0));
    store.close();
    EXPECT_FALSE(store.record(2, "late", 0));
    std::string first, second;
    EXPECT_FALSE(store.take(&first, &second));
    store.open();
    EXPECT_FALSE(store.take(&first, &second));  // nothing of the last job is left
    EXPECT_TRUE(store.record(2, "next", 0));
    ASSERT_TRUE(store.take(&first, &second));
    EXPECT_EQ(first, "");
    EXPECT_EQ(second, "next");
}

// The main thread holding the lock makes a worker's text go, and the worker goes on: it
// neither waits for the main thread nor leaves the text for later.
TEST(ProgressStore, BusyLockDropsWithoutBlocking)
{
    progress_store store;
    store.open();
    std::unique_lock<std::timed_mutex> busy(store.lock_for_tests());
    auto worker = std::async(std::launch::async, [&]() { return store.record(1, "dropped", 0); });
    ASSERT_EQ(worker.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_FALSE(worker.get());
    std::string first, second;
    auto main_side = std::async(std::launch::async, [&]() { return store.take(&first, &second); });
    ASSERT_EQ(main_side.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_FALSE(main_side.get());  // the main thread's own take does not wait either
    busy.unlock();
    EXPECT_FALSE(store.take(&first, &second));
    EXPECT_TRUE(store.record(1, "kept", 0));
    ASSERT_TRUE(store.take(&first, &second));
    EXPECT_EQ(first, "kept");
}

}  // namespace
