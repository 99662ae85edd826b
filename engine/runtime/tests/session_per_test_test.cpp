// The session each test starts from: a test that changes the session's modes and does not
// put them back (as one that fails half-way) leaves no later test in them,
// and a model folder a test made and removed is no later test's. Each pair of tests passes
// in either order; run in the one where the leaving test goes first, the second fails
// unless the test program's keeper put things back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "engine/runtime/message_tally.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/number_format.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tests/test_support.h"

namespace {

struct modes {
    int32_t target;
    intptr_t batch;
    int8_t quiet_level;
    int quiet;
    int32_t error_limit;
    uint8_t blank, every;
    int32_t errors;
};

modes now()
{
    return {message_target(), report_batch(), message_quiet_level(), get_quiet_messages(),
            message_limits().errors, blank_missing(), show_every_message(), error_count()};
}

class SessionPerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { start() = now(); }
    static modes &start()
    {
        static modes m{};
        return m;
    }
};

TEST_F(SessionPerTest, ATestLeavesModesChanged)
{
    set_message_target(message_target() + 3);
    set_report_batch(report_batch() + 1);
    set_message_quiet_level(static_cast<int8_t>(message_quiet_level() + 11));
    set_quiet_messages(!get_quiet_messages());
    set_message_limits({message_limits().errors + 7, 0});
    set_blank_missing(!blank_missing());
    set_show_every_message(!show_every_message());
    set_message_count(msg_error, error_count() + 2);
}

TEST_F(SessionPerTest, TheNextStartsFromTheProgramsModes)
{
    const modes m = now(), s = start();
    EXPECT_EQ(m.target, s.target);
    EXPECT_EQ(m.batch, s.batch);
    EXPECT_EQ(m.quiet_level, s.quiet_level);
    EXPECT_EQ(m.quiet, s.quiet);
    EXPECT_EQ(m.error_limit, s.error_limit);
    EXPECT_EQ(m.blank, s.blank);
    EXPECT_EQ(m.every, s.every);
    EXPECT_EQ(m.errors, s.errors);
}

// The suite's model folder has a long name, so that a test's shorter one takes its place
// in the string heap.
class SessionPerTestFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        engine_string_heap();
        suite_folder().emplace(std::string(60, 'f'));
        remember_model_directory((suite_folder()->path().string() + "/").c_str());
    }
    static void TearDownTestSuite() { suite_folder().reset(); }
    static std::optional<test_support::temp_folder> &suite_folder()
    {
        static std::optional<test_support::temp_folder> folder;
        return folder;
    }
};

// The test's folder goes when the test ends, before the keeper looks.
TEST_F(SessionPerTestFolder, ATestRemovesTheModelFolderItSet)
{
    test_support::temp_folder own{"own"};
    ASSERT_TRUE(remember_model_directory((own.path().string() + "/").c_str()));
}

TEST_F(SessionPerTestFolder, TheNextResolvesNoNameInAGoneFolder)
{
    const char *folder = model_directory();
    EXPECT_TRUE(folder == nullptr || access(folder, F_OK) == 0) << folder;
}

}  // namespace
