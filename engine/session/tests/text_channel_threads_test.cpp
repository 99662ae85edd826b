// The text output channel and the error place seen from several threads: each thread writes
// through its own, and a job handed to a worker writes through its hander's and gives back
// what it changed, which the main thread collects itself.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/sync.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/var_list.h"
#include "engine/session/simulation_setup.h"
#include "engine/session/tests/session_fixture.h"

namespace {

std::vector<std::string> kept_lines()
{
    std::vector<std::string> all;
    for (tag_var_node *record = output_lines(); record; record = record->next) all.push_back(record->text);
    return all;
}

class TextChannelThreads : public session_test::session_fixture {
protected:
    void SetUp() override
    {
        session_fixture::SetUp();
        saved = text_path;
    }
    void TearDown() override
    {
        static_cast<tag_handed_text &>(text_path) = saved;
        session_fixture::TearDown();
    }
    tag_handed_text saved{};
};

// What one writer got back: its lines and the error place it left.
struct written {
    std::vector<std::string> lines;
    int64_t err_line = 0;
    int32_t width = 0;
};

written write_lines(char letter, int width, int count, std::atomic<int> &ready)
{
    // both writers set up their channels before either writes, so every line is written
    // while the other channel is in use
    set_output_destination(64, width, 0, output_to_memory, nullptr, nullptr);
    ready.fetch_add(1);
    while (ready.load() < 2) std::this_thread::yield();
    for (int i = 0; i < count; ++i) {
        text_path.err_line = letter;
        docprintf("%c%d", letter, i);
        if (i % 7 == 0) std::this_thread::yield();
        docprintf("\n");
    }
    return {kept_lines(), text_path.err_line, text_path.output_width};
}

TEST_F(TextChannelThreads, TwoThreadsWritingAtOnceEachGetOnlyTheirOwnText)
{
    set_output_destination(64, 80, 0, output_to_memory, nullptr, nullptr);
    docprintf("main thread\n");
    text_path.err_line = 5;

    constexpr int count = 400;
    std::atomic<int> ready{0};
    written a, b;
    std::thread first([&] { a = write_lines('A', 70, count, ready); });
    std::thread second([&] { b = write_lines('B', 60, count, ready); });
    first.join();
    second.join();

    for (auto [letter, got, width] : {std::tuple('A', &a, 70), std::tuple('B', &b, 60)}) {
        SCOPED_TRACE(letter);
        ASSERT_EQ(got->lines.size(), static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) ASSERT_EQ(got->lines[i], letter + std::to_string(i));
        EXPECT_EQ(got->err_line, letter);
        EXPECT_EQ(got->width, width);
    }
    // the thread that started them kept its own channel and error place
    EXPECT_EQ(kept_lines(), std::vector<std::string>{"main thread"});
    EXPECT_EQ(text_path.output_width, 80);
    EXPECT_EQ(text_path.err_line, 5);
}

struct handed_job {
    std::atomic<bool> done{false};
    std::thread::id ran_on;
    int64_t err_line_seen = 0;
    bool restore_channel = false;  // the job writes its own output and puts the channel back
};

int write_into_handed_channel(void *argument)
{
    auto *job = static_cast<handed_job *>(argument);
    job->ran_on = std::this_thread::get_id();
    job->err_line_seen = text_path.err_line;
    if (job->restore_channel) {
        output_channel_keeper keep;
        set_output_destination(64, 30, 0, output_to_memory, nullptr, nullptr);
        docprintf("the job's own\n");
    } else {
        text_path.output_indent = 3;  // the next line starts indented: the line in progress is handed back too
        docprintf("in the job\n");
        text_path.err_line = 9;
        text_path.err_symbol = 4;
    }
    job->done = true;
    return 1;
}

void run_handed(handed_job &job)
{
    ASSERT_EQ(run_in_thread(write_into_handed_channel, &job, 0), 1);
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!job.done && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
    ASSERT_TRUE(job.done);
    // the worker is done with its job's ending, the hand-back included
    ASSERT_EQ(stop_parked_worker(20000), 1);
    EXPECT_NE(job.ran_on, std::this_thread::get_id());
}

TEST_F(TextChannelThreads, AHandedJobWritesThroughItsHandersChannelAndGivesItsChangesBack)
{
    set_output_destination(64, 80, 0, output_to_memory, nullptr, nullptr);
    docprintf("before\n");
    text_path.err_line = 7;
    text_path.err_symbol = 2;

    handed_job job;
    run_handed(job);
    EXPECT_EQ(job.err_line_seen, 7);
    docprintf("after\n");
    EXPECT_EQ(kept_lines(), (std::vector<std::string>{"before", "in the job", "   after"}));
    EXPECT_EQ(text_path.err_line, 9);
    EXPECT_EQ(text_path.err_symbol, 4);

    // a job that puts the channel back leaves the hander's as it was
    handed_job restoring;
    restoring.restore_channel = true;
    run_handed(restoring);
    EXPECT_EQ(text_path.output_width, 80);
    EXPECT_EQ(kept_lines(), (std::vector<std::string>{"before", "in the job", "   after"}));
}

// A job that sets up its own channel and leaves it so, and moves the error place.
int leave_own_channel(void *argument)
{
    auto *job = static_cast<handed_job *>(argument);
    job->ran_on = std::this_thread::get_id();
    set_output_destination(64, 30, 0, output_to_memory, nullptr, nullptr);
    docprintf("the job's line\n");
    text_path.err_line = 11;
    text_path.err_symbol = 6;
    job->done = true;
    return 1;
}

// The main thread writes through its channel and moves its error place all the while the
// job runs and ends: the worker never writes the main thread's record (the thread checker
// sees no race), and the job's channel and error place reach the main thread where it
// learns that the job is done.
TEST_F(TextChannelThreads, TheMainThreadCollectsTheGiveBackOfAJobThatEndsWhileItWrites)
{
    set_output_destination(64, 80, 0, output_to_memory, nullptr, nullptr);
    handed_job job;
    ASSERT_EQ(run_in_thread(leave_own_channel, &job, 0), 1);
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int written = 0;
    for (;;) {
        text_path.err_line = written;
        docprintf("main %d\n", written++);
        if (!engine_job_running()) break;
        ASSERT_LT(std::chrono::steady_clock::now(), give_up);
    }
    ASSERT_TRUE(job.done);
    EXPECT_NE(job.ran_on, std::this_thread::get_id());
    EXPECT_EQ(kept_lines(), std::vector<std::string>{"the job's line"}) << written << " lines written meanwhile";
    EXPECT_EQ(text_path.output_width, 30);
    EXPECT_EQ(text_path.err_line, 11);
    EXPECT_EQ(text_path.err_symbol, 6);

    // collected once: the main thread's next changes are its own
    text_path.err_line = 1;
    EXPECT_FALSE(engine_job_running());
    EXPECT_EQ(text_path.err_line, 1);
    ASSERT_EQ(stop_parked_worker(20000), 1);
    EXPECT_EQ(text_path.err_line, 1);
}

}  // namespace
