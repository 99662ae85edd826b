// The message settings a piece of work changes around itself, seen from other threads: the
// flag that shows every message is the setting thread's own and the job it hands a worker's.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/gv.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/report.h"
#include "engine/runtime/sync.h"
#include "engine/session/tests/session_fixture.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

constexpr int8_t warnings_quiet = 20;  // drops warnings unless every message is shown

struct handed_job {
    std::atomic<bool> done{false};
    std::thread::id ran_on;
};

int warn_then_clear(void *argument)
{
    auto *job = static_cast<handed_job *>(argument);
    job->ran_on = std::this_thread::get_id();
    report(0, msg_warning, "handed job");
    set_preference(&tag_engine_preferences::show_every_message, 0);
    report(0, msg_warning, "handed job after its clear");
    job->done = true;
    return 1;
}

class MessageSettingsThreads : public session_test::session_fixture {
protected:
    void SetUp() override
    {
        session_fixture::SetUp();
        saved_quiet = session_preferences().message_quiet_level;
        saved_show = session_preferences().show_every_message;
        take_delivered_messages();
    }
    void TearDown() override
    {
        set_preference(&tag_engine_preferences::message_quiet_level, saved_quiet);
        set_preference(&tag_engine_preferences::show_every_message, saved_show);
        take_delivered_messages();
        session_fixture::TearDown();
    }
    int8_t saved_quiet = 0;
    uint8_t saved_show = 0;
};

TEST_F(MessageSettingsThreads, ShowingEveryMessageReachesTheSettersWorkAndItsHandedJobOnly)
{
    set_preference(&tag_engine_preferences::message_quiet_level, warnings_quiet);
    set_preference(&tag_engine_preferences::show_every_message, 1);

    // a thread that never set the flag keeps its warnings quiet
    std::thread([] { report(0, msg_warning, "another thread"); }).join();

    // the handed job starts with the flag, and its clear stays its own
    handed_job job;
    ASSERT_EQ(run_in_thread(warn_then_clear, &job, 0), 1);
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!job.done && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
    ASSERT_TRUE(job.done);
    EXPECT_NE(job.ran_on, std::this_thread::get_id());
    report(0, msg_warning, "setting thread");
    // the worker is done with its job's ending (the fixture then puts the services back)
    EXPECT_EQ(stop_parked_worker(20000), 1);

    std::vector<std::string> shown;
    for (const tag_delivered_message &m : take_delivered_messages()) shown.push_back(m.text.substr(0, m.text.find('.')));
    EXPECT_EQ(shown, (std::vector<std::string>{"handed job", "setting thread"}));
}

}  // namespace
