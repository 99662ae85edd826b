// The posted-message queue: refusals, the order of delivery, timer purges, delivery
// without a main frame, and posts from many threads at once.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "fake_windows.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/handles.h"
#include "gui/winemu/messages.h"

using namespace winemu;
using namespace winemu_test;

namespace {

class PostedQueue : public testing::Test {
protected:
    void SetUp() override
    {
        recorded().clear();
        frame = make_fake_window();
        window = make_fake_window();
        PelgorSetMainFrame(frame);
    }
    void TearDown() override
    {
        PelgorSetMainFrame(nullptr);
        EXPECT_EQ(PelgorPostedMessageCount(), 0);
        PelgorFreeHandle(window);
        PelgorFreeHandle(frame);
        EXPECT_EQ(PelgorLiveHandleCount(), 0);
        PelgorReleaseHandleTable();
        recorded().clear();
    }
    std::vector<uint32_t> delivered_numbers()
    {
        std::vector<uint32_t> numbers;
        for (const auto &m : recorded()) numbers.push_back(m.message);
        return numbers;
    }
    PelgorHandle frame = nullptr;
    PelgorHandle window = nullptr;
};

TEST_F(PostedQueue, NothingIsQueuedWithoutAMainFrame)
{
    PelgorSetMainFrame(nullptr);
    EXPECT_EQ(PostMessageEmulation(window, wm_paint, 0, 0), 0);
    EXPECT_EQ(PelgorPostedMessageCount(), 0);
}

TEST_F(PostedQueue, ADialogRequestWithAWordWaitsForAnEmptyQueue)
{
    ASSERT_EQ(PostMessageEmulation(window, wm_paint, 0, 0), 1);
    EXPECT_EQ(PostMessageEmulation(window, wm_dialog_request, 5, 0), 0);
    EXPECT_EQ(PostMessageEmulation(window, wm_dialog_request, 0, 0), 1);
    PelgorDrainPostedMessages();
    EXPECT_EQ(delivered_numbers(), (std::vector<uint32_t>{wm_paint, wm_dialog_request}));
}

TEST_F(PostedQueue, RequestsOvertakeEverythingElse)
{
    PostMessageEmulation(window, wm_timer, 1, 0);
    PostMessageEmulation(window, wm_request, 0, 0);
    PostMessageEmulation(window, wm_paint, 0, 0);
    PelgorIdle(nullptr);
    EXPECT_EQ(delivered_numbers(), (std::vector<uint32_t>{wm_request, wm_timer, wm_paint}));
    EXPECT_EQ(recorded()[0].window, window);
}

TEST_F(PostedQueue, PurgedTimerExpiriesAreNeverDelivered)
{
    PostMessageEmulation(window, wm_timer, 3, 0);
    PostMessageEmulation(window, wm_timer, 4, 0);
    PelgorPurgeTimerMessages(window, 3);
    PelgorDrainPostedMessages();
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].wparam, 4u);
}

TEST_F(PostedQueue, ClearingTheMainFrameDeliversOnlyInvalidationsAndOnlyToFreeThem)
{
    PostMessageEmulation(window, wm_paint, 0, 0);
    PostMessageEmulation(window, wm_invalidate, 1, 42);
    PelgorSetMainFrame(nullptr);
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].message, wm_invalidate);
    EXPECT_EQ(recorded()[0].wparam, 0u) << "without a main frame the record is only freed";
    EXPECT_EQ(recorded()[0].lparam, 42);
}

TEST_F(PostedQueue, NoPostIsLostWhenManyThreadsPostAtOnce)
{
    constexpr int threads = 8, posts = 2000;
    std::vector<std::thread> posters;
    std::atomic<int> accepted{0};
    for (int t = 0; t < threads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < posts; ++i) accepted += PostMessageEmulation(window, wm_paint, static_cast<uint64_t>(t), i);
        });
    }
    // The main thread drains while the others post, as the idle handler would.
    while (accepted.load() < threads * posts) PelgorDrainPostedMessages();
    for (auto &p : posters) p.join();
    PelgorDrainPostedMessages();
    EXPECT_EQ(accepted.load(), threads * posts);
    ASSERT_EQ(recorded().size(), static_cast<size_t>(threads * posts));
    // Each thread's posts arrive in the order they were made.
    std::vector<int64_t> next(threads, 0);
    for (const auto &m : recorded()) EXPECT_EQ(m.lparam, next[m.wparam]++);
}

TEST_F(PostedQueue, SendingToAFreedWindowAnswersZero)
{
    PelgorHandle gone = make_fake_window();
    PelgorFreeHandle(gone);
    EXPECT_EQ(SendMessageEmulation(gone, wm_paint, 0, 0), 0);
    EXPECT_TRUE(recorded().empty());
}

TEST_F(PostedQueue, DeferredShowPostedToNoWindowShowsTheWindow)
{
    ASSERT_EQ(PelgorIsWindowVisible(window), 0);
    PostMessageEmulation(nullptr, wm_deferred_show, reinterpret_cast<uint64_t>(window), 5);
    PelgorDrainPostedMessages();
    EXPECT_EQ(PelgorIsWindowVisible(window), 1);
}

int timer_calls = 0;
void count_timer(PelgorHandle, uint32_t message, uint32_t id, int64_t)
{
    if (message == wm_timer && id == 9) ++timer_calls;
}

TEST_F(PostedQueue, AnExpiryOfATimerWithoutWindowCallsItsCallback)
{
    timer_calls = 0;
    PostMessageEmulation(nullptr, wm_timer, 9, reinterpret_cast<int64_t>(&count_timer));
    PelgorDrainPostedMessages();
    EXPECT_EQ(timer_calls, 1);
}

}  // namespace
