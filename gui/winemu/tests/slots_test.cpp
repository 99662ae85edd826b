// Request slots without a display: workers hand requests to the main thread, a fifth
// caller finds no slot, a request waiting behind a long-running (modal) request is
// served by the nested pass, and shut-down releases every waiter with 0.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "fake_windows.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"

using namespace winemu;
using namespace winemu_test;
using namespace std::chrono_literals;

namespace {

constexpr uint32_t test_kind = 200;

// Echoes the argument, so a caller that passes a nonzero value can tell an answer from the 0 of a
// request that was not served.
int64_t answer_first_argument(PelgorGuiRequest *r) { return static_cast<int64_t>(r->args[0]); }

int64_t ask(uint64_t value, PelgorRequestFn call = answer_first_argument)
{
    // The request lives on the caller's stack and is gone once MarshalGuiCall has returned.
    PelgorGuiRequest request;
    request.kind = test_kind;
    request.args[0] = value;
    request.call = call;
    return MarshalGuiCall(&request);
}

// Runs the main thread's side until done() holds: the idle passes of the program.
template <class F>
bool serve_until(F done, std::chrono::milliseconds limit = 5000ms)
{
    auto end = std::chrono::steady_clock::now() + limit;
    // done() is tested before the limit, so a condition that already holds succeeds without an
    // idle pass.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        PelgorIdle(nullptr);
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Only waits and makes no idle pass, so requests stay in their slots while a test counts them.
template <class F>
bool wait_until(F done, std::chrono::milliseconds limit = 5000ms)
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class RequestSlots : public testing::Test {
protected:
    void SetUp() override
    {
        PelgorOpenRequestSlots();
        frame = make_fake_window();
        PelgorSetMainFrame(frame);
    }
    void TearDown() override
    {
        // The frame is unset before its handle is freed, so nothing can be announced to a freed
        // window; the counts are checked once both are gone.
        PelgorSetMainFrame(nullptr);
        PelgorFreeHandle(frame);
        EXPECT_EQ(PelgorWaitingRequestCount(), 0);
        EXPECT_EQ(PelgorLiveHandleCount(), 0);
        PelgorReleaseHandleTable();
        PelgorOpenRequestSlots();
        recorded().clear();
    }
    PelgorHandle frame = nullptr;
};

TEST_F(RequestSlots, OfFiveCallersFourAreServedAndOneGetsZeroAtOnce)
{
    std::vector<std::thread> workers;
    std::atomic<int64_t> results[5] = {};
    std::atomic<int> finished{0};
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&, i] {
            // Each worker writes to its own index, so the results compare in order whichever
            // request is served first.
            results[i] = ask(static_cast<uint64_t>(10 + i));
            ++finished;
        });
    }
    ASSERT_TRUE(wait_until([] { return PelgorWaitingRequestCount() == 4; }));
    // The fifth finds every slot busy and fails without waiting for the main thread.
    std::thread fifth([&] {
        results[4] = ask(99);
        ++finished;
    });
    // No idle pass has run yet, so this join can return only if the fifth call did not wait for
    // the main thread.
    fifth.join();
    EXPECT_EQ(results[4].load(), 0);
    ASSERT_TRUE(serve_until([&] { return finished.load() == 5; }));
    for (auto &w : workers) w.join();
    std::vector<int64_t> got;
    for (int i = 0; i < 4; ++i) got.push_back(results[i]);
    EXPECT_EQ(got, (std::vector<int64_t>{10, 11, 12, 13}));
}

// The request that runs a "modal loop": it serves the slots (as the idle handler of a
// modal dialog does) until a later request has been answered.
std::atomic<int> later_answered{0};
// Runs on the main thread inside an outer PelgorIdle pass, so its own passes are nested. It is a
// plain function without captures, hence the global flag.
int64_t modal_loop(PelgorGuiRequest *)
{
    serve_until([] { return later_answered.load() != 0; });
    return 5;
}

TEST_F(RequestSlots, ARequestArrivingBehindAModalRequestIsServedInsideIt)
{
    // The flag outlives a test run; left at 1 by an earlier repetition, it would end the modal
    // loop at once.
    later_answered = 0;
    std::atomic<int64_t> modal_result{0}, later_result{0};
    std::thread modal([&] { modal_result = ask(0, modal_loop); });
    ASSERT_TRUE(wait_until([] { return PelgorWaitingRequestCount() == 1; }));
    std::thread later([&] {
        // Wait until the modal request has been taken, then ask.
        wait_until([] { return PelgorWaitingRequestCount() == 0; });
        // The count fell to 0 because the modal request left its slot, so this one arrives while
        // the main thread is busy in modal_loop.
        later_result = ask(7);
        // Set only after the answer 7 has come back; this is what lets modal_loop return its 5.
        later_answered = 1;
    });
    ASSERT_TRUE(serve_until([&] { return modal_result.load() != 0; }));
    modal.join();
    later.join();
    EXPECT_EQ(modal_result.load(), 5);
    EXPECT_EQ(later_result.load(), 7);
}

TEST_F(RequestSlots, ShutDownReleasesEveryWaiterWithZeroAndRefusesNewRequests)
{
    std::vector<std::thread> workers;
    std::atomic<int> zeros{0};
    for (int i = 0; i < 3; ++i) workers.emplace_back([&] { zeros += ask(1) == 0 ? 1 : 0; });
    ASSERT_TRUE(wait_until([] { return PelgorWaitingRequestCount() == 3; }));
    // The main thread has made no idle pass, so the zeros counted below come from closing the
    // slots.
    PelgorCloseRequestSlots();
    for (auto &w : workers) w.join();
    EXPECT_EQ(zeros.load(), 3);
    std::thread after([&] { zeros += ask(1) == 0 ? 1 : 0; });
    after.join();
    EXPECT_EQ(zeros.load(), 4);
    PelgorDrainPostedMessages();
}

TEST_F(RequestSlots, ClearingTheMainFrameReleasesWaitersAndSettingItReopens)
{
    // Starts at -1, so that the 0 expected below must come from the released request.
    std::atomic<int64_t> result{-1};
    std::thread worker([&] { result = ask(5); });
    ASSERT_TRUE(wait_until([] { return PelgorWaitingRequestCount() == 1; }));
    PelgorSetMainFrame(nullptr);
    worker.join();
    EXPECT_EQ(result.load(), 0);
    PelgorSetMainFrame(frame);
    std::thread again([&] { result = ask(6); });
    ASSERT_TRUE(serve_until([&] { return result.load() == 6; }));
    again.join();
}

TEST_F(RequestSlots, ARefusedAnnouncementFreesTheSlotAndAnswersZero)
{
    PelgorSetMainFrame(nullptr);
    std::atomic<int64_t> result{-1};
    std::thread worker([&] { result = ask(3); });
    worker.join();
    EXPECT_EQ(result.load(), 0);
    // The refused request must not keep its slot, or repeated refusals would use up all four.
    EXPECT_EQ(PelgorWaitingRequestCount(), 0);
    PelgorSetMainFrame(frame);
    std::thread again([&] { result = ask(4); });
    ASSERT_TRUE(serve_until([&] { return result.load() == 4; }));
    again.join();
}

TEST_F(RequestSlots, TheMainThreadNeverWaitsAndServesWithANullClassName)
{
    // Waiting here would never end, since the main thread is the one that serves the requests.
    EXPECT_EQ(ask(3), 0) << "MarshalGuiCall on the main thread";
    EXPECT_EQ(PelgorSafeCreateWindow(0, nullptr, nullptr, 0, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr), nullptr);
    std::atomic<int64_t> result{0};
    std::thread worker([&] { result = ask(8); });
    ASSERT_TRUE(wait_until([] { return PelgorWaitingRequestCount() == 1; }));
    // No idle pass is made in this test: the worker gets its 8 because this call serves the
    // waiting request, though it creates no window.
    PelgorSafeCreateWindow(0, nullptr, nullptr, 0, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr);
    worker.join();
    EXPECT_EQ(result.load(), 8);
    PelgorDrainPostedMessages();
}

}  // namespace
