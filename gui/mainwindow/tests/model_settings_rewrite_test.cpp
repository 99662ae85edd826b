// Writing a model file's settings section again on close: only the section changes, the
// permissions stay, nothing is left beside the file; files that are no model text, or have
// no section, are never touched.
#include "gui/mainwindow/model_settings_rewrite.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/files/settings_record.h"
#include "engine/model/model_layer.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/model/tests/model_test_support.h"

namespace {

// Exercises rewrite_model_settings_section on small files built from two pieces, a model text
// (head) and the line that starts its settings section (marker). The fixture gives each test a
// fresh folder and a new model; a test writes a file with make, passes its path with that model,
// then compares bytes, file status and folder contents. A result of 1 means the file has a section
// that now matches the model, whether or not a write was needed; 0 means the file was left alone.
const std::string head = "{UTF-8}\nx = 1\n\t~\t\n\t~\t\t|\n\n///---\\\\\\\n";
const std::string marker = ":L\x7f<%^E!@\n";

class ModelSettingsRewrite : public ::testing::Test {
protected:
    // Built anew for each test, so the counts of exactly one regular file hold and m.mdl can be
    // reused.
    test_support::temp_folder folder{"rewrite"};
    model_hnd model = nullptr;

    static void SetUpTestSuite()
    {
        model_test::start_model_layer();
        set_quiet_messages(1);
    }
    void SetUp() override { model = new_model(nullptr, 1, 0); }
    void TearDown() override { free_model(model, 0); }

    std::string make(const std::string &name, const std::string &bytes)
    {
        std::string path = folder.file(name);
        test_support::write_file(path, bytes);
        // chmod ignores the umask, so the mode is exactly 0640 before the rewrite.
        chmod(path.c_str(), 0640);
        return path;
    }
};

TEST_F(ModelSettingsRewrite, OnlyTheSectionIsWrittenAgain)
{
    std::string old_section = marker + "9:Old run name\n";
    std::string path = make("m.mdl", head + old_section);
    ASSERT_EQ(rewrite_model_settings_section(model, path.c_str()), 1);
    std::string now = test_support::read_file(path);
    EXPECT_EQ(now.compare(0, head.size(), head), 0);
    EXPECT_EQ(now.compare(head.size(), marker.size(), marker), 0);
    // Without this, a call that returned 1 and wrote nothing would pass.
    EXPECT_NE(now, head + old_section);
    struct stat state {};
    ASSERT_EQ(stat(path.c_str(), &state), 0);
    EXPECT_EQ(state.st_mode & 07777, 0640u);
    int entries = 0;
    // Each regular file adds 1, so a leftover temporary file would make the count 2.
    for (const auto &entry : std::filesystem::directory_iterator(folder.path())) entries += entry.is_regular_file();
    EXPECT_EQ(entries, 1);
}

TEST_F(ModelSettingsRewrite, AnUnchangedSectionLeavesTheFileAlone)
{
    std::string path = make("m.mdl", head + marker + "9:Old run name\n");
    // The first call brings the section into line with this model; only then can the second find
    // nothing to change.
    ASSERT_EQ(rewrite_model_settings_section(model, path.c_str()), 1);
    std::string once = test_support::read_file(path);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    // the same model's section again: nothing is written, the file is the same file
    ASSERT_EQ(rewrite_model_settings_section(model, path.c_str()), 1);
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // A new file renamed over the old one would show as another inode, a write in place as a
    // changed modification time.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(test_support::read_file(path), once);
    int entries = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder.path())) entries += entry.is_regular_file();
    EXPECT_EQ(entries, 1);
}

TEST_F(ModelSettingsRewrite, FilesWithoutASectionOrOfOtherKindsStayAsTheyAre)
{
    struct row {
        int n;
        const char *name;
        std::string bytes;
    } rows[] = {
        {1, "none.mdl", head},                                   // no settings section
        {2, "binary.ymf", "\x01\x02" + marker + "\x03binary"},   // the marker's bytes in a binary model
        {3, "packed.ypm", head + marker},
    };
    for (const row &r : rows) {
        std::string path = make(r.name, r.bytes);
        EXPECT_EQ(rewrite_model_settings_section(model, path.c_str()), 0) << "row " << r.n;
        EXPECT_EQ(test_support::read_file(path), r.bytes) << "row " << r.n;
    }
    // A path with no file behind it also gives 0.
    EXPECT_EQ(rewrite_model_settings_section(model, folder.file("absent.mdl").c_str()), 0);
}

}  // namespace
