// Linked into every test program: the program starts from a user's first session (the
// default preferences), and every test starts from the session the program started with
// (those and what its fixtures start before the first test), in any order, whatever the test before it set by hand, through a settings window or
// a settings file, and even when it failed before its own scopes put things back. What is
// put back after each test: the session's preferences and its modes (where messages go, the
// report batch, the quiet level and flag, the output limits, the message counts, the compact
// form of a missing value, the thread's show-every-message flag). A suite's set-up may start
// what its tests share, but a preference or mode it set would hold for its first test only:
// the keeper fails the test that starts with them changed, so they go in the test's SetUp.
// The two heap texts and the texts kept in the engine's string heap stay as the test left
// them: the test may have freed the ones before, and whoever set them frees them. The
// working folder is put back the same way: opening a model makes its folder the working
// one, and a test's model folder goes when the test ends. A model folder a test left that is
// gone with it is forgotten (its text stays in the string heap for whoever set it to free),
// so that no later test resolves run names against it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/runtime/default_preferences.h"
#include "engine/runtime/message_tally.h"
#include "engine/runtime/number_format.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/session_record.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

// Forgets the model folder when the folder is gone (a test's own, removed at its end), so
// that a later test's run names resolve as at its start. Its place in the string heap
// tells nothing: a folder set in place of another takes the same place when it fits.
void forget_gone_model_folder()
{
    const char *folder = model_directory();
    // its text stays in the string heap for whoever set it to free
    if (folder && access(folder, F_OK) != 0) set_preference(&tag_engine_preferences::model_folder, 0u);
}

// The working folder, or empty when it is gone.
std::string working_folder()
{
    char *path = getcwd(nullptr, 0);
    std::string folder = path ? path : "";
    free(path);
    return folder;
}

// Back to `folder`; false when it is not known or gone.
bool work_in(const std::string &folder)
{
    if (folder.empty()) return false;
    return folder == working_folder() || chdir(folder.c_str()) == 0;
}

// The session's modes outside the preferences, each read and set through its owner.
struct session_modes {
    int32_t target = message_target();
    intptr_t batch = report_batch();
    int8_t quiet_level = message_quiet_level();
    int quiet = get_quiet_messages();
    tag_message_limits limits = message_limits();
    uint8_t blank = blank_missing();
    uint8_t every_message = show_every_message();  // the thread's own
    int32_t counts[n_message_counters];

    session_modes()
    {
        for (int kind = 0; kind < n_message_counters; kind++) counts[kind] = message_count(kind);
    }
    // The first mode that differs from `other`'s, or null.
    const char *first_difference(const session_modes &other) const
    {
        if (target != other.target) return "the message target";
        if (batch != other.batch) return "the report batch";
        if (quiet_level != other.quiet_level) return "the quiet level";
        if (quiet != other.quiet) return "quiet messages";
        if (limits.errors != other.limits.errors || limits.warnings != other.limits.warnings) return "the message limits";
        if (blank != other.blank) return "the missing value's form";
        if (every_message != other.every_message) return "show every message";
        for (int kind = 0; kind < n_message_counters; kind++)
            if (counts[kind] != other.counts[kind]) return "the message counts";
        return nullptr;
    }
    void put_back() const
    {
        set_message_target(target);
        set_report_batch(batch);
        set_message_quiet_level(quiet_level);
        set_quiet_messages(quiet);
        set_message_limits(limits);
        set_blank_missing(blank);
        set_show_every_message(every_message);
        for (int kind = 0; kind < n_message_counters; kind++) set_message_count(kind, counts[kind]);
    }
};

class session_keeper : public ::testing::EmptyTestEventListener {
public:
    // Every program starts from a user's first session, before the starts its fixtures
    // register (the environments, which come after this) add to it.
    void OnTestProgramStart(const ::testing::UnitTest &) override { set_default_preferences(); }
    void OnEnvironmentsSetUpEnd(const ::testing::UnitTest &) override
    {
        program_start_ = session_preferences();
        program_modes_ = session_modes{};
        program_folder_ = working_folder();
    }
    void OnTestStart(const ::testing::TestInfo &) override
    {
        // only the suite's set-up ran since the program's session was put back
        if (preferences_changed_since(program_start_))
            ADD_FAILURE() << "the suite's set-up changed the session's preferences: set them in the test's SetUp";
        if (const char *mode = session_modes{}.first_difference(program_modes_))
            ADD_FAILURE() << "the suite's set-up changed " << mode << ": set it in the test's SetUp";
        test_folder_ = working_folder();
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        put_back_program_start();
        if (!work_in(test_folder_)) work_in(program_folder_);
    }
    // what a suite's tear-down changed
    void OnTestSuiteEnd(const ::testing::TestSuite &) override
    {
        put_back_program_start();
        work_in(program_folder_);
    }

private:
    void put_back_program_start()
    {
        put_back_preferences(program_start_);
        program_modes_.put_back();
        forget_gone_model_folder();
    }

    tag_engine_preferences program_start_{};
    session_modes program_modes_;
    std::string program_folder_, test_folder_;
};

[[maybe_unused]] const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new session_keeper);
    return true;
}();

}  // namespace
