// The request slots without a window layer of their own: the layer that opens them decides
// whether an announcement goes out and runs the requests without their own call.
#include "engine/runtime/request_slots.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "engine/runtime/tests/shared/engine_fixture.h"

namespace {

using namespace std::chrono_literals;

std::atomic<int> announced{0};

bool accept(const PelgorGuiRequest *) { return ++announced, true; }
bool refuse(const PelgorGuiRequest *) { return ++announced, false; }
int64_t run_kind_plus_one(PelgorGuiRequest *request) { return request->kind + 1; }
int64_t first_argument(PelgorGuiRequest *request) { return static_cast<int64_t>(request->args[0]); }

// This test thread is the main thread, as the engine's locks and events make it; each test
// asks from a worker.
class RequestSlots : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine_test::start_engine_sync(); }
    void SetUp() override { announced = 0; }
    void TearDown() override
    {
        EXPECT_EQ(PelgorWaitingRequestCount(), 0);
        PelgorOpenRequestSlotsWith({});
    }

    // Serves the slots until the worker's answer is there.
    static int64_t serve_until_answered(std::future<int64_t> &answer)
    {
        auto end = std::chrono::steady_clock::now() + 5s;
        while (answer.wait_for(1ms) != std::future_status::ready) {
            if (std::chrono::steady_clock::now() > end) {
                PelgorCloseRequestSlots();  // releases the worker, so the test ends
                ADD_FAILURE() << "the request was never served";
            }
            PelgorServeRequestSlots();
        }
        return answer.get();
    }
};

std::future<int64_t> ask_from_worker(uint32_t kind, PelgorRequestFn call = nullptr, uint64_t argument = 0)
{
    return std::async(std::launch::async, [=] {
        PelgorGuiRequest request;
        request.kind = kind;
        request.call = call;
        request.args[0] = argument;
        return MarshalGuiCall(&request);
    });
}

TEST_F(RequestSlots, TheOpeningLayerRunsRequestsWithoutTheirOwnCallAndACallRunsItself)
{
    PelgorOpenRequestSlotsWith({accept, run_kind_plus_one});
    auto by_layer = ask_from_worker(41);
    EXPECT_EQ(serve_until_answered(by_layer), 42);
    auto by_call = ask_from_worker(41, first_argument, 7);
    EXPECT_EQ(serve_until_answered(by_call), 7);
    EXPECT_EQ(announced, 2);
}

TEST_F(RequestSlots, WithoutALayerOrWhenItRefusesTheWorkerGetsZeroAtOnce)
{
    struct Case {
        const char *what;
        PelgorRequestLayer layer;
        int announcements;
    };
    const Case cases[] = {
        {"no layer has opened the slots", {}, 0},
        {"the layer refuses the announcement", {refuse, run_kind_plus_one}, 1},
    };
    for (const Case &c : cases) {
        announced = 0;
        PelgorOpenRequestSlotsWith(c.layer);
        auto answer = ask_from_worker(41, first_argument, 7);
        ASSERT_EQ(answer.wait_for(5s), std::future_status::ready) << c.what;
        EXPECT_EQ(answer.get(), 0) << c.what;
        EXPECT_EQ(announced, c.announcements) << c.what;
        EXPECT_EQ(PelgorWaitingRequestCount(), 0) << c.what;
    }
}

TEST_F(RequestSlots, ClosingAnswersAWaitingWorkerWithZeroAndRefusesTheNextUntilReopened)
{
    PelgorOpenRequestSlotsWith({accept, run_kind_plus_one});
    auto waiting = ask_from_worker(41);
    // announced once it sits in its slot
    auto end = std::chrono::steady_clock::now() + 5s;
    while (announced == 0 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(PelgorWaitingRequestCount(), 1);
    PelgorCloseRequestSlots();
    ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(waiting.get(), 0);

    auto refused = ask_from_worker(41);
    ASSERT_EQ(refused.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(refused.get(), 0);
    EXPECT_EQ(announced, 1) << "a closed slot announces nothing";

    PelgorOpenRequestSlotsWith({accept, run_kind_plus_one});
    auto reopened = ask_from_worker(41);
    EXPECT_EQ(serve_until_answered(reopened), 42);
}

TEST_F(RequestSlots, TheMainThreadNeverHandsOverARequest)
{
    PelgorOpenRequestSlotsWith({accept, run_kind_plus_one});
    PelgorGuiRequest request;
    request.kind = 41;
    EXPECT_TRUE(on_gui_thread());
    EXPECT_EQ(MarshalGuiCall(&request), 0);
    EXPECT_EQ(announced, 0);
}

}  // namespace
