#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/tests/test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/temp_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using test_support::read_file;
using test_support::write_file;

// Every test gets its own PELGORHOME, so the real settings file is never touched.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = folder.path();
        setenv("PELGORHOME", home.c_str(), 1);
        ini = home / ".pelnil.ini";
    }
    void TearDown() override
    {
        if (ini_table_loaded()) write_ini_file(0);
        free_ini_path();
    }
    test_support::temp_folder folder{"settings"};
    fs::path home, ini;
};

TEST_F(SettingsFile, RoundTripKeepsCommentsAndKeylessLinesAndOneSectionHeader)
{
    const std::string original = "[other]\r\n; note\r\nKey=1,2,3,4\nplain text\n\n!bang\nEmpty=\nA=b=c \n[more]\n";
    write_file(ini, original);
    // unchanged, the file is not written at all
    ASSERT_EQ(read_ini_file(nullptr, nullptr, 0), 1);
    EXPECT_EQ(write_profile_string("Key", "1,2,3,4"), 1) << "the same value is no change";
    ASSERT_EQ(write_ini_file(1), 1);
    EXPECT_EQ(read_file(ini), original);
    // a change writes it in the one form
    ASSERT_EQ(read_ini_file(nullptr, nullptr, 0), 1);
    EXPECT_EQ(write_profile_string("New", "x"), 1);
    ASSERT_EQ(write_ini_file(1), 1);
    EXPECT_EQ(read_file(ini), "[pelgor]\n; note\nKey=1,2,3,4\nplain text\n!bang\nEmpty=\nA=b=c \nNew=x\n");
    EXPECT_FALSE(ini_table_loaded());
}

TEST_F(SettingsFile, GetProfileStringComparesKeysWithoutCaseAndFallsBackToDefault)
{
    write_file(ini, "[pelgor]\nKey=\nLangFile=fr.yrf\n; key=comment\n");
    ASSERT_EQ(read_ini_file(nullptr, nullptr, 0), 1);
    struct {
        const char *key, *dflt;
        int result;
        const char *text;
    } rows[] = {
        {"key", "d", 1, "d"},           // 1: empty value gives the default
        {"LANGFILE", "x", 1, "fr.yrf"},  // 2: case does not matter
        {"missing", "", 0, ""},          // 3: missing key, empty default
        {"; key", "z", 1, "z"},          // 4: a comment line is no key
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(get_profile_string(rows[i].key, rows[i].dflt), rows[i].result);
        EXPECT_STREQ(text_path.line_buffer, rows[i].text);
    }
}

// Read from disk without the table, a value is the one the table would give, and the
// shared line buffer and the table are left alone.
TEST_F(SettingsFile, FileValueReadsAsTheTableWithoutTouchingIt)
{
    EXPECT_EQ(ini_file_value("Key"), "") << "no file";
    write_file(ini, "[pelgor]\r\nKey=first\r\n; Note=comment\nA=b=c \n[more]\nkey=second\nEmpty=\n");
    std::strcpy(text_path.line_buffer, "kept");
    struct {
        const char *key, *value;
    } rows[] = {
        {"KEY", "first"},  // 1: any case; the first of two; the line end cut
        {"a", "b=c "},     // 2: up to the first equals sign, the rest kept as it is
        {"; Note", ""},    // 3: a comment line is no key
        {"Empty", ""},     // 4
        {"missing", ""},   // 5
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(ini_file_value(rows[i].key), rows[i].value);
    }
    EXPECT_STREQ(text_path.line_buffer, "kept");
    EXPECT_FALSE(ini_table_loaded());
    ASSERT_EQ(read_ini_file(nullptr, nullptr, 0), 1);
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(i + 1);
        get_profile_string(rows[i].key, "");
        EXPECT_STREQ(text_path.line_buffer, rows[i].value) << "the table agrees";
    }
}

TEST_F(SettingsFile, WriteProfileStringSetsRemovesAndAppends)
{
    write_file(ini, "[pelgor]\nKey=old\nOther=1\n");
    ASSERT_EQ(read_ini_file(nullptr, nullptr, 0), 1);
    EXPECT_EQ(write_profile_string("other", "2"), 1);
    EXPECT_EQ(write_profile_string("Key", nullptr), 0);
    EXPECT_EQ(write_profile_string("New", "x"), 1);
    EXPECT_EQ(write_profile_string("Blank", ""), 0);
    EXPECT_EQ(get_profile_string("Key", ""), 0);
    ASSERT_EQ(write_ini_file(3), 1);
    EXPECT_TRUE(ini_table_loaded());
    EXPECT_EQ(read_file(ini), "[pelgor]\nOther=2\nNew=x\nBlank=\n");
}

TEST_F(SettingsFile, WithoutTableNothingIsFoundOrChanged)
{
    EXPECT_EQ(get_profile_string("Key", "d"), 0);
    EXPECT_EQ(write_profile_string("Key", "v"), 0);
}

TEST_F(SettingsFile, SecondReadKeepsTheLoadedTable)
{
    write_file(ini, "[pelgor]\nKey=1\n");
    ASSERT_EQ(read_ini_file(nullptr, nullptr, 0), 1);
    write_file(ini, "[pelgor]\nKey=2\n");
    EXPECT_EQ(read_ini_file(nullptr, nullptr, -1), -1);
    EXPECT_EQ(get_profile_string("Key", ""), 1);
    EXPECT_STREQ(text_path.line_buffer, "1");
}

TEST_F(SettingsFile, MissingFileFailsAndLeavesNoTable)
{
    EXPECT_EQ(read_ini_file(nullptr, nullptr, 1), -1);
    EXPECT_FALSE(ini_table_loaded());
}

TEST_F(SettingsFile, CommandLineNamesTheSettingsFile)
{
    std::string cwd = fs::current_path().string();
    if (cwd.back() != '/') cwd += '/';
    struct {
        const char *command, *file, *rest;
    } rows[] = {
        {"my.ini model.mdl", "my.ini", "model.mdl"},                    // 1
        {"\"my s.INI\"  model.mdl", "my s.INI", "model.mdl"},         // 2: quotes dropped
        {"model.mdl x.ini", "model.mdl x.ini", ""},                     // 3: from the start
        {"  a.ini\t\n-N", "a.ini", "-N"},                                // 4
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(i + 1);
        const char *command = rows[i].command;
        EXPECT_EQ(read_ini_file(nullptr, &command, 1), -1);  // no such file
        EXPECT_STREQ(command, rows[i].rest);
        char path[1025];
        EXPECT_EQ(std::string(engine_ini_path(path, 0)), cwd + rows[i].file);
        free_ini_path();
    }
    const char *plain = "model.mdl";
    read_ini_file(nullptr, &plain, 1);
    EXPECT_STREQ(plain, "model.mdl");  // 5: no ".ini" word, nothing taken
    char path[1025];
    EXPECT_EQ(fs::path(engine_ini_path(path, 0)), ini);
}

TEST_F(SettingsFile, DefaultLocationFallsBackToHomeAndCopiesTheTemplate)
{
    fs::path data = home / "data";
    fs::create_directories(data);
    write_file(data / "pelgor.ini", "[pelgor]\nFromTemplate=1\n");
    const char *old_data = getenv("PELGOR_DATA_DIR");
    std::string saved_data = old_data ? old_data : "";
    setenv("PELGOR_DATA_DIR", data.c_str(), 1);
    unsetenv("PELGORHOME");
    setenv("HOME", home.c_str(), 1);

    char path[1025];
    engine_ini_path(path, 0);
    EXPECT_EQ(fs::path(path), ini);
    EXPECT_EQ(read_file(ini), "[pelgor]\nFromTemplate=1\n");

    test_support::restore_private_folders();
    if (old_data) setenv("PELGOR_DATA_DIR", saved_data.c_str(), 1);
    else unsetenv("PELGOR_DATA_DIR");
}

TEST_F(SettingsFile, UnwritableFileFailsAndStillFreesTheTable)
{
    write_file(ini, "[pelgor]\nKey=1\n");
    ASSERT_EQ(read_ini_file(ini.c_str(), nullptr, 0), 1);
    fs::remove_all(home);  // the folder is gone, so the file cannot be made again
    EXPECT_EQ(write_ini_file(2), 0);
    EXPECT_FALSE(ini_table_loaded());
}

// Another program changes the file between this one's reading and writing: both
// programs' changes are in the file, and the kept table sees the other's too.
TEST_F(SettingsFile, WriteMergesWithWhatIsOnDisk)
{
    write_file(ini, "[pelgor]\nMine=1\nShared=a\nGone=x\n");
    ASSERT_EQ(read_ini_file(nullptr, nullptr, 0), 1);
    write_file(ini, "[pelgor]\nMine=1\nShared=b\nGone=x\nTheirs=2\n");
    write_profile_string("Mine", "9");
    write_profile_string("Gone", nullptr);
    ASSERT_EQ(write_ini_file(3), 1);
    EXPECT_EQ(read_file(ini), "[pelgor]\nMine=9\nShared=b\nTheirs=2\n");
    EXPECT_EQ(get_profile_string("Theirs", ""), 1);
}

// A kept table written without a change of this program's (a value set to what it was)
// still holds every entry: the file itself is left as it was, and the table sees what
// another program put there meanwhile.
TEST_F(SettingsFile, KeptTableWrittenWithoutChangesStillHoldsTheFile)
{
    const std::string original = "[pelgor]\nHost=example.org\nDate=2026,11,31\n";
    write_file(ini, original);
    ASSERT_EQ(read_ini_file(nullptr, nullptr, 0), 1);
    EXPECT_EQ(write_profile_string("Date", "2026,11,31"), 1) << "the same value is no change";
    ASSERT_EQ(write_ini_file(3), 1);
    EXPECT_EQ(read_file(ini), original) << "nothing to write";
    ASSERT_TRUE(ini_table_loaded());
    EXPECT_EQ(get_profile_string("Host", ""), 1);
    EXPECT_STREQ(text_path.line_buffer, "example.org");

    write_file(ini, original + "Theirs=2\n");
    ASSERT_EQ(write_ini_file(3), 1);
    EXPECT_EQ(get_profile_string("Theirs", ""), 1);
    EXPECT_EQ(get_profile_string("Date", ""), 1);
    EXPECT_STREQ(text_path.line_buffer, "2026,11,31");
}

// Sixteen programs that share one home each write their own key at once: no key and no
// entry of the user's is lost.
TEST_F(SettingsFile, ParallelProgramsKeepEachOthersEntries)
{
    write_file(ini, "[pelgor]\nUser=kept\n");
    std::vector<pid_t> children;
    for (int i = 0; i < 16; i++) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = read_ini_file(nullptr, nullptr, 0) == 1 &&
                      write_profile_string(("Program" + std::to_string(i)).c_str(), "1") == 1 && write_ini_file(1) == 1;
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::string text = read_file(ini);
    EXPECT_NE(text.find("User=kept\n"), std::string::npos) << text;
    for (int i = 0; i < 16; i++)
        EXPECT_NE(text.find("Program" + std::to_string(i) + "=1\n"), std::string::npos) << i << ": " << text;
}

// A failure at each step of the write keeps the old file and leaves nothing beside it, and
// the message names the file, the step and the system's reason.
TEST_F(SettingsFile, FailedWriteKeepsTheOldFile)
{
    const std::string original = "[pelgor]\nUser=kept\n";
    ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);  // the messages' texts
    take_delivered_messages();
    for (int call = 1;; call++) {
        write_file(ini, original);
        ASSERT_EQ(read_ini_file(nullptr, nullptr, 0), 1);
        write_profile_string("User", "changed");
        temp_file_fail_call(call, ENOSPC);
        int ok = write_ini_file(2);
        std::vector<tag_delivered_message> messages = take_delivered_messages();
        if (temp_file_fail_call(0, 0) > 0) {
            EXPECT_EQ(ok, 1);
            EXPECT_EQ(read_file(ini), "[pelgor]\nUser=changed\n");
            break;
        }
        if (!ok) {
            EXPECT_EQ(read_file(ini), original) << call;
            ASSERT_EQ(messages.size(), 1u) << call;
            const std::string &text = messages[0].text;
            EXPECT_NE(text.find("The settings file " + ini.string() + " could not be written: "), std::string::npos) << text;
            EXPECT_NE(text.find(" failed: No space left on device"), std::string::npos) << text;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(home), {}), 1) << call;
    }
    LoadResourceStrings(1, nullptr);
}

}  // namespace
