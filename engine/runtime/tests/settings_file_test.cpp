#include "engine/runtime/gv.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/tests/test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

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
    write_file(ini, "[other]\r\n; note\r\nKey=1,2,3,4\nplain text\n\n!bang\nEmpty=\nA=b=c \n[more]\n");
    ASSERT_EQ(read_ini_file(nullptr, nullptr, 0), 1);
    ASSERT_EQ(write_ini_file(1), 1);
    EXPECT_EQ(read_file(ini), "[pelgor]\n; note\nKey=1,2,3,4\nplain text\n!bang\nEmpty=\nA=b=c \n");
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
        EXPECT_STREQ(GV.line_buffer, rows[i].text);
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
    EXPECT_STREQ(GV.line_buffer, "1");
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

}  // namespace
