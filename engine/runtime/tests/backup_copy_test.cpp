#include "engine/runtime/backup_copy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/shared/set_preference.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/message_tally.h"

namespace fs = std::filesystem;

TEST(BackupCopy, BackupFileNames)
{
    struct {
        int row;
        const char *folder, *name, *letter;
        int add_slash;
        const char *expected;
    } const cases[] = {
        {1, "/m/", "model.mdl", "2", 0, "/m/model.2mdl"},
        {2, "/m/", "README", "2", 0, "/m/README.2"},
        {3, "/m", "model.mdl", nullptr, 1, "/m/model.mdl"},
        {4, "/m", "model.mdl", "", 1, "/m/model.mdl"},
        {5, "/m/", "model.mdl", nullptr, 1, "/m/model.mdl"},  // no second slash
        {6, "", "model.mdl", nullptr, 1, "model.mdl"},        // none for an empty folder
        {7, nullptr, "x.c", "2", 0, "x.2c"},
        {8, "/m/", "archive.tar.gz", "2", 0, "/m/archive.tar.2gz"},
        {9, "/m/", "notes.markdown", "2", 0, "/m/notes.markdown.2"},  // dot too far back
        {10, "/a.b/", "c", "2", 0, "/a.b/c.2"},               // a dot of the folder is no extension
        {11, "/m/", "file.", "2", 0, "/m/file.2"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(backup_file_name(c.folder, c.name, c.letter, c.add_slash), c.expected)
            << "row " << c.row;
}

namespace {

class BackupFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine_test::start_engine_basics(); }
    void SetUp() override
    {
        dir = temp.path();
        take_delivered_messages();
    }
    void TearDown() override
    {
        set_backup_folder(nullptr);
    }

    // The folder as the settings keep it, a text of the engine's own strings (null: none).
    void set_backup_folder(const char *folder)
    {
        set_preference(&tag_engine_preferences::backup_folder, folder ? hblk_heap_add_string(GV.engine_strings, folder, 0) : 0);
    }

    std::string path(const std::string &name) const { return (dir / name).string(); }
    // The text of the last message delivered since the test began.
    static std::string last_message()
    {
        std::vector<tag_delivered_message> delivered = take_delivered_messages();
        return delivered.empty() ? std::string() : delivered.back().text;
    }
    void write(const std::string &name, const std::string &content) const
    {
        std::ofstream(dir / name) << content;
    }
    std::string read(const std::string &name) const
    {
        std::ifstream in(dir / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    test_support::temp_folder temp{"backup"};
    fs::path dir;
};

}  // namespace

TEST_F(BackupFiles, NoFileNeedsNoBackup)
{
    char *backup = nullptr;
    EXPECT_EQ(confirm_overwrite(path("none.mdl").c_str()), 1);
    EXPECT_EQ(make_backup_copy(path("none.mdl").c_str(), &backup), 1);
    ASSERT_NE(backup, nullptr);
    EXPECT_STREQ(backup, "");
}

TEST_F(BackupFiles, BesideTheFileReplacingTheOldBackup)
{
    write("model.mdl", "new old");
    write("model.2mdl", "older");
    char *backup = nullptr;
    EXPECT_EQ(make_backup_copy(path("model.mdl").c_str(), &backup), 1);
    EXPECT_EQ(std::string(backup), path("model.2mdl"));
    // the file stays under its name until its writer renames the new text over it
    EXPECT_EQ(read("model.mdl"), "new old");
    EXPECT_EQ(read("model.2mdl"), "new old");
}

TEST_F(BackupFiles, IntoTheBackupFolder)
{
    fs::create_directories(dir / "saved");
    set_backup_folder(path("saved").c_str());  // no slash at the end
    write("model.mdl", "text");
    char *backup = nullptr;
    EXPECT_EQ(make_backup_copy(path("model.mdl").c_str(), &backup), 1);
    EXPECT_EQ(std::string(backup), path("saved/model.mdl"));
    EXPECT_EQ(read("saved/model.mdl"), "text");
}

TEST_F(BackupFiles, MissingBackupFolderFallsBackBesideTheFile)
{
    set_backup_folder(path("no such folder/").c_str());
    write("model.mdl", "text");
    const int reported = message_count(8);
    char *backup = nullptr;
    EXPECT_EQ(make_backup_copy(path("model.mdl").c_str(), &backup), 1);
    EXPECT_EQ(message_count(8), reported + 1);  // message 2015
    // with the system's reason (before, none: a missing folder read as any other fault)
    EXPECT_NE(last_message().find("(No such file or directory); the backup copy is kept beside"), std::string::npos);
    EXPECT_EQ(std::string(backup), path("model.2mdl"));
    EXPECT_EQ(read("model.2mdl"), "text");
}

TEST_F(BackupFiles, BackupFolderThatIsTheFilesOwnKeepsTheFile)
{
    // The backup name would be the file itself: deleting the "old backup" would lose it.
    set_backup_folder((dir.string() + "/").c_str());
    write("model.mdl", "precious");
    char *backup = nullptr;
    EXPECT_EQ(make_backup_copy(path("model.mdl").c_str(), &backup), 1);
    EXPECT_EQ(std::string(backup), path("model.2mdl"));
    EXPECT_EQ(read("model.2mdl"), "precious");
}

TEST_F(BackupFiles, FileThatCannotBeMovedIsReported)
{
    // A backup name held by a directory with contents can be neither deleted nor replaced.
    fs::create_directories(dir / "model.2mdl");
    write("model.2mdl/inside", "x");
    write("model.mdl", "text");
    const int reported = message_count(8);
    char *backup = nullptr;
    EXPECT_EQ(make_backup_copy(path("model.mdl").c_str(), &backup), 0);
    EXPECT_EQ(message_count(8), reported + 1);  // message 2016
    const std::string said = last_message();
    EXPECT_NE(said.find("Could not make a backup copy of " + path("model.mdl") + " as " + path("model.2mdl") + ": "),
              std::string::npos) << said;
    EXPECT_EQ(said.find(GetResourceString(msg_no_system_reason)), std::string::npos) << said;
    EXPECT_EQ(std::string(backup), path("model.2mdl"));
    EXPECT_EQ(read("model.mdl"), "text");
}

TEST_F(BackupFiles, NameHeldByNoFileKeepsTheOldBackup)
{
    // A save to a folder's name (or to an empty name, which ends in the folder) fails on
    // its own; the backup of the file that once had the name must outlive it.
    fs::create_directories(dir / "out.mdl");
    write("out.2mdl", "older");
    struct {
        int row;
        std::string path;
    } const cases[] = {{1, path("out.mdl")}, {2, dir.string() + "/"}};
    for (const auto &c : cases) {
        char *backup = nullptr;
        EXPECT_EQ(make_backup_copy(c.path.c_str(), &backup), 1) << "row " << c.row;
        EXPECT_STREQ(backup, "") << "row " << c.row;
    }
    EXPECT_EQ(read("out.2mdl"), "older");
    EXPECT_FALSE(fs::exists(dir / ".2"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2) << "no temporary left";
}

TEST_F(BackupFiles, BackupOfABackupTwinLeavesNoTemporary)
{
    // After a save that failed past its backup, the file and its backup are one file:
    // backing it up again must neither fail nor leave the link it renamed.
    write("model.mdl", "text");
    ASSERT_EQ(make_backup_copy(path("model.mdl").c_str(), nullptr), 1);
    ASSERT_EQ(make_backup_copy(path("model.mdl").c_str(), nullptr), 1);
    EXPECT_EQ(read("model.2mdl"), "text");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2);
}
