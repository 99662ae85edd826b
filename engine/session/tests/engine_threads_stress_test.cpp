// Workers open, check and run models while the main thread reads settings, texts through
// the line input, messages, message counts and handles, and reports messages of its own. Each thread's text path is its own,
// so no read of one thread may see another's lines: every value read must be the one
// written. The message counts are shared: workers count into them while the main thread
// reads and clears them, as a window does between a worker's jobs. Under
// ThreadSanitizer (scripts/test.sh) every unguarded shared write this reaches is a
// report, which fails the run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/model_file_open.h"
#include "engine/session/model_state.h"
#include "engine/session/run_model_file.h"
#include "engine/session/session.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/report.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/text_path.h"
#include "engine/files/tests/files_test_support.h"

namespace {

using test_support::temp_folder;
using test_support::write_file;

// stock grows by rate 2 from 5: 25 at time 10
const char *model_text =
    "{UTF-8}\n"
    "stock= INTEG(rate, 5)\n\t~\t\n\t~\t\t|\n\n"
    "rate= 2\n\t~\t\n\t~\t\t|\n\n"
    "********************************************************\n\t.Control\n"
    "********************************************************~\n\t\t\n\t|\n\n"
    "INITIAL TIME = 0\n\t~\t\n\t~\t\t|\n\nFINAL TIME = 10\n\t~\t\n\t~\t\t|\n\n"
    "SAVEPER = 1\n\t~\t\n\t~\t\t|\n\nTIME STEP = 0.25\n\t~\t\n\t~\t\t|\n\n";

// A text the main thread reads through its line input, name by name.
const char *settings_text = "alpha = 12.5\nbeta = 3\ngamma = -7e2\n";
const char *expected_tokens[] = {"alpha", "=", "12.5", "beta", "=", "3", "gamma", "=", "-7e2"};

// The names, operators and numbers of the current input, in order.
std::vector<std::string> read_tokens()
{
    std::vector<std::string> tokens;
    while (read_nonblank_line(1, 0)) {
        for (;;) {
            if (scan_name_or_number(0)) tokens.emplace_back(line_input_token());
            else if (scan_operator(0, 0)) tokens.emplace_back(line_input_token());
            else break;
        }
    }
    return tokens;
}

class EngineThreadsStress : public ::testing::Test {
protected:
    temp_folder folder{"threads"};
    files_test::keep_directory directory;

    void SetUp() override
    {
        model_path = folder.file("stock.mdl");
        write_file(model_path, model_text);
        text_file = folder.file("values.txt");
        write_file(text_file, settings_text);
        ini_file = folder.file("stress.ini");
        write_file(ini_file, "StressKey=stress value\n");
        ASSERT_EQ(read_ini_file(ini_file.c_str(), nullptr, 0), 1);
        // the rounds take any error count as a torn one, and any error message as one of
        // theirs: errors an earlier test counted or left undelivered (a model refused for
        // its errors, a run that stopped on one) are not this test's
        session_clear_message_count(msg_error);
        take_delivered_messages();
    }
    void TearDown() override
    {
        write_ini_file(0);
        free_ini_path();
        take_delivered_messages();
    }

    // One worker's share: opens, checks and runs the model rounds times, each into a run
    // file of its own name. The number of runs that ended as they should.
    int work(int rounds)
    {
        int done = 0;
        for (int i = 0; i < rounds; i++) {
            std::string run = "stress" + std::to_string(i % 3);
            char *run_file = nullptr;
            int result;
            {
                // what a start-up open holds: the main thread would wait here serving
                lock_serving_workers(&GV.model_open_mutex);
                result = run_model_file(model_path.c_str(), run.c_str(), &run_file);
                // counted into the shared counts while the main thread reads and clears
                // them; under the lock, as the model's settings it reads are the opener's
                report(0, msg_warning, "stress round %d", i);
                files_test::free_run_state();
                pthread_mutex_unlock(&GV.model_open_mutex);
            }
            if (result == run_model_done && run_file && strstr(run_file, run.c_str())) done++;
        }
        return done;
    }

    // One round of the main thread's reads; false when something read was not what the
    // text holds.
    bool read_round(std::string *wrong)
    {
        if (!get_profile_string("StressKey", "") || strcmp(text_path.line_buffer, "stress value") != 0) {
            *wrong = std::string("setting read as \"") + text_path.line_buffer + "\"";
            return false;
        }
        const std::vector<std::string> expected(std::begin(expected_tokens), std::end(expected_tokens));
        char line1[] = "alpha = 12.5", line2[] = "beta = 3", line3[] = "gamma = -7e2";
        char *lines[] = {line1, line2, line3, nullptr};
        if (!push_line_input_lines(lines, 3, 0)) return *wrong = "no room for the lines", false;
        std::vector<std::string> from_lines = read_tokens();
        while (pop_line_input()) {
        }
        if (from_lines != expected) return *wrong = "lines read as " + testing::PrintToString(from_lines), false;
        if (!push_line_input_file(text_file.c_str(), 0, 0, -1)) return *wrong = "the text file did not open", false;
        std::vector<std::string> from_file = read_tokens();
        while (pop_line_input()) {
        }
        if (from_file != expected) return *wrong = "file read as " + testing::PrintToString(from_file), false;
        // a message of this thread's own, outside the model-open lock, while a worker opens
        // or runs: the filters it passes read the settings that work changes around itself
        report(0, msg_warning, "main thread round");
        tag_hblk_head **block = hblk_create(256, 256, 0);
        if (!block) return *wrong = "no handle", false;
        hblk_free(block);
        // the workers' model is clean and they count warnings only: an error count would
        // be a torn or lost count, or one thread's clear landing in another's
        if (int32_t errors = session_message_count(msg_error); errors != 0)
            return *wrong = "error count " + std::to_string(errors), false;
        if (session_message_count(msg_warning) < 0) return *wrong = "a negative warning count", false;
        session_clear_message_count(msg_warning);
        for (const tag_delivered_message &m : take_delivered_messages())
            if (m.kind == msg_error || m.kind == msg_box_internal) return *wrong = "message: " + m.text, false;
        return true;
    }

    std::string model_path, text_file, ini_file;
};

// Two workers take turns at the model store (the model-open lock) while the main thread
// reads without a pause; the main thread's text path is its own whatever they do.
TEST_F(EngineThreadsStress, WorkersOpenCheckAndRunWhileTheMainThreadReads)
{
    constexpr int rounds = 100;
    std::atomic<int> working{2};
    std::atomic<bool> reading{false};  // the workers start once the main thread reads
    int done[2] = {0, 0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 2; w++)
        workers.emplace_back([&, w] {
            while (!reading) std::this_thread::yield();
            done[w] = work(rounds);
            --working;
        });
    int main_rounds = 0;
    std::string wrong;
    bool all_right = true;
    do {
        all_right = read_round(&wrong);
        main_rounds++;
        reading = true;
    } while (working.load() > 0 && all_right);
    for (std::thread &t : workers) t.join();
    EXPECT_TRUE(all_right) << "main thread round " << main_rounds << ": " << wrong;
    EXPECT_EQ(done[0], rounds);
    EXPECT_EQ(done[1], rounds);
}

}  // namespace
