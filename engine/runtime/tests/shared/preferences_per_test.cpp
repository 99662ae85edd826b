// Linked into every test program: what a test changes of the session's preferences is put
// back when it ends, and what a suite changes (its set-up included) when the suite ends, so
// that every test starts from the preferences its suite's set-up left, in any order,
// whatever it set by hand, through a settings window or a settings file. The two heap texts
// and the texts kept in the engine's string heap stay as the test left them: the test may
// have freed the ones before, and whoever set them frees them. The working folder is put
// back the same way: opening a model makes its folder the working one, and a test's model
// folder goes when the test ends. A model folder a test left that is gone with it is
// forgotten (its text stays in the string heap for whoever set it to free), so that no
// later test resolves run names against it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/session_record.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

// Forgets the model folder when it changed since `before` and the folder is gone (a test's
// own, removed at its end), so that a later test's run names resolve as at its start.
void forget_gone_model_folder(uint32_t before)
{
    if (session_preferences().model_folder == before) return;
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

class preferences_keeper : public ::testing::EmptyTestEventListener {
public:
    void OnEnvironmentsSetUpEnd(const ::testing::UnitTest &) override
    {
        program_start_ = session_preferences();
        program_folder_ = working_folder();
    }
    void OnTestStart(const ::testing::TestInfo &) override
    {
        test_start_ = session_preferences();
        test_every_message_ = show_every_message();
        test_folder_ = working_folder();
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        put_back_preferences(test_start_);
        // a thread's own flag, which a copy of the preferences does not hold
        set_show_every_message(test_every_message_);
        forget_gone_model_folder(test_start_.model_folder);
        if (!work_in(test_folder_)) work_in(program_folder_);
    }
    void OnTestSuiteEnd(const ::testing::TestSuite &) override
    {
        put_back_preferences(program_start_);
        forget_gone_model_folder(program_start_.model_folder);
        work_in(program_folder_);
    }

private:
    tag_engine_preferences program_start_{}, test_start_{};
    uint8_t test_every_message_ = 0;
    std::string program_folder_, test_folder_;
};

[[maybe_unused]] const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new preferences_keeper);
    return true;
}();

}  // namespace
