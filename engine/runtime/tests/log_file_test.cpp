// Tests of the log file: folder choice, nesting of holds, creation with its header line,
// misuse texts and failed opens.
#include "engine/runtime/abort.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/log_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"

#include <gtest/gtest.h>

#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "engine/runtime/tests/shared/set_preference.h"
#include "engine/runtime/message_tally.h"

namespace {

class LogFile : public ::testing::Test {
protected:
    test_support::temp_folder log_folder{"log"};
    std::string folder = log_folder.path().string();

    void SetUp() override
    {
        ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);
        setenv("PELGORERROR", folder.c_str(), 1);
        ASSERT_EQ(GV.log_file, nullptr);
        log_file_reset_folder();
        reset_message_counts();
        set_quiet_messages(0);
        set_preference(&tag_engine_preferences::toolkit_gui, 0);  // engine start-up may have turned the GUI prefixes on
        take_delivered_messages();
    }

    void TearDown() override
    {
        while (log_file_hold_count() > 0) log_file_control(log_release);
        test_support::restore_private_folders();
    }

    std::string log_text()
    {
        std::ifstream in(folder + "/pelnil.err");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
};

TEST_F(LogFile, FolderFromEnvironmentWithOrWithoutSlash)
{
    char path[log_path_size];
    setenv("PELGORERROR", "/var/log/pelgor", 1);
    log_file_path(path);
    EXPECT_STREQ(path, "/var/log/pelgor/pelnil.err");
    setenv("PELGORERROR", "/var/log/pelgor/", 1);
    log_file_path(path);
    EXPECT_STREQ(path, "/var/log/pelgor/pelnil.err");
    EXPECT_EQ(log_folder_index(), 0);
}

TEST_F(LogFile, WithoutEnvironmentTheLogIsInTheUsersOwnFolder)
{
    // not the shared temporary folder, which every session and every user would write
    unsetenv("PELGORERROR");
    setenv("PELGORHOME", "/home/someone/pelgor", 1);
    char path[log_path_size];
    log_file_path(path);
    EXPECT_STREQ(path, "/home/someone/pelgor/pelnil.err");
    EXPECT_EQ(log_folder_index(), 3);
    // the index never goes back, even when the first candidate reappears
    setenv("PELGORERROR", folder.c_str(), 1);
    log_file_path(path);
    EXPECT_STREQ(path, "/home/someone/pelgor/pelnil.err");
    log_file_reset_folder();
    unsetenv("PELGORERROR");
    unsetenv("PELGORHOME");
    setenv("HOME", "/home/someone", 1);
    log_file_path(path);
    EXPECT_STREQ(path, "/home/someone/pelnil.err");
}

TEST_F(LogFile, AFolderTooLongForThePathIsSkipped)
{
    setenv("PELGORERROR", ("/" + std::string(1100, 'x')).c_str(), 1);
    setenv("PELGORHOME", "/home/someone", 1);
    char path[log_path_size];
    log_file_path(path);
    EXPECT_STREQ(path, "/home/someone/pelnil.err");
}

TEST_F(LogFile, NestedHoldsOpenOnceAndCloseOnce)
{
    log_file_control(log_append);
    FILE *first = GV.log_file;
    ASSERT_NE(first, nullptr);
    log_file_control(log_append);
    EXPECT_EQ(GV.log_file, first);
    EXPECT_EQ(log_file_hold_count(), 2);
    report(0, 5, "held");  // a report inside the holds writes without reopening
    log_file_control(log_release);
    EXPECT_EQ(GV.log_file, first);
    log_file_control(log_release);
    EXPECT_EQ(GV.log_file, nullptr);
    EXPECT_EQ(log_file_hold_count(), 0);
    EXPECT_EQ(log_text(), "ERROR:       held.\n");
    take_delivered_messages();
}

TEST_F(LogFile, CreateWritesTheHeaderLineAndReplacesTheOldFile)
{
    std::ofstream(folder + "/pelnil.err") << "old content\n";
    log_file_control(log_create);
    ASSERT_NE(GV.log_file, nullptr);
    EXPECT_EQ(log_file_hold_count(), 1);
    log_file_control(log_release);
    report(0, 0, "after start");
    std::regex header("Pelgor\xC2\xAE Nilo version 9\\.4\\.0 x64 - log started "
                      "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 1-3][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n"
                      "after start\\.\n");
    EXPECT_TRUE(std::regex_match(log_text(), header)) << log_text();
    take_delivered_messages();
}

// The log is read as it stands, apart from the engine's stream: while a hold writes it,
// the reader sees what was written, and the writer goes on with its hold as it was.
TEST_F(LogFile, ReadingTheLinesLeavesAWriterUndisturbed)
{
    std::vector<std::string> lines;
    EXPECT_FALSE(log_file_read_lines(&lines)) << "no log yet";
    EXPECT_TRUE(lines.empty());

    std::ofstream(folder + "/pelnil.err") << "first\n\nthird, cut short";
    ASSERT_TRUE(log_file_read_lines(&lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "", "third, cut short"}));

    log_file_control(log_append);
    FILE *writer = GV.log_file;
    ASSERT_NE(writer, nullptr);
    fputs("\nfourth\n", writer);
    fflush(writer);
    lines.clear();
    ASSERT_TRUE(log_file_read_lines(&lines));
    EXPECT_EQ(lines.back(), "fourth");
    EXPECT_EQ(GV.log_file, writer);
    EXPECT_EQ(log_file_hold_count(), 1);
    log_file_control(log_release);
    EXPECT_TRUE(take_delivered_messages().empty()) << "reading is no misuse of the log";
}

TEST_F(LogFile, ALinkUnderTheLogNameIsNotRead)
{
    std::string target = folder + "/target";
    std::ofstream(target) << "not the log\n";
    ASSERT_EQ(symlink(target.c_str(), (folder + "/pelnil.err").c_str()), 0);
    std::vector<std::string> lines;
    EXPECT_FALSE(log_file_read_lines(&lines));
    EXPECT_TRUE(lines.empty());
    // nor opened for reading by the engine's own stream
    log_file_control(log_open_read);
    EXPECT_EQ(GV.log_file, nullptr);
    log_file_control(log_release);
    unlink((folder + "/pelnil.err").c_str());
    unlink(target.c_str());
}

// Misuse is shown as an internal error in a box, without the log, and changes nothing.
TEST_F(LogFile, MisuseShowsInternalTexts)
{
    struct row {
        int held;  // holds taken with operation 1 first
        int operation;
        const char *shown;
    } rows[] = {
        {0, log_release, "OE2132B"},
        {1, log_open_read, "OE2132R"},
        {1, log_create, "Error opening Pelgor log file."},
        {0, 3, nullptr},
        {0, -2, nullptr},
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        for (int h = 0; h < rows[i].held; h++) log_file_control(log_append);
        log_file_control(rows[i].operation);
        EXPECT_EQ(log_file_hold_count(), rows[i].held) << "row " << i;
        auto delivered = take_delivered_messages();
        if (rows[i].shown) {
            ASSERT_EQ(delivered.size(), 1u) << "row " << i;
            EXPECT_EQ(delivered[0].kind, 10);
            EXPECT_EQ(delivered[0].prefix, "Program");
            EXPECT_EQ(delivered[0].text, rows[i].shown);
        } else
            EXPECT_TRUE(delivered.empty()) << "row " << i;
        for (int h = 0; h < rows[i].held; h++) log_file_control(log_release);
    }
    EXPECT_EQ(message_count(10), 0);
    EXPECT_EQ(log_text(), "");
}

TEST_F(LogFile, OpenForReadingIsReleasedEvenWhenTheFileIsMissing)
{
    log_file_control(log_open_read);
    EXPECT_EQ(GV.log_file, nullptr);
    EXPECT_EQ(log_file_hold_count(), 1);
    log_file_control(log_release);
    EXPECT_EQ(log_file_hold_count(), 0);
    EXPECT_TRUE(take_delivered_messages().empty());
    report(0, 5, "log usable again");
    EXPECT_EQ(log_text(), "ERROR:       log usable again.\n");
    take_delivered_messages();
}

TEST_F(LogFile, FailedAppendIsReportedOnceAndLeavesNoHold)
{
    std::string path = folder + "/pelnil.err";
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);  // a folder where the file should be
    log_file_control(log_append);
    EXPECT_EQ(GV.log_file, nullptr);
    EXPECT_EQ(log_file_hold_count(), 0);
    auto delivered = take_delivered_messages();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].kind, 8);
    EXPECT_NE(delivered[0].text.find(path), std::string::npos);

    // inside a run the failure aborts it; the log is still usable afterwards
    {
        run_abort_scope armed;
        EXPECT_THROW(log_file_control(log_append), run_abort_error);
    }
    EXPECT_EQ(log_file_hold_count(), 0);
    take_delivered_messages();
    ASSERT_EQ(rmdir(path.c_str()), 0);
    report(0, 5, "recovered");
    EXPECT_EQ(log_text(), "ERROR:       recovered.\n");
    take_delivered_messages();
}

TEST_F(LogFile, ALinkPlantedUnderTheLogNameIsNotFollowed)
{
    std::string target = folder + "/target";
    std::ofstream(target) << "keep\n";
    ASSERT_EQ(symlink(target.c_str(), (folder + "/pelnil.err").c_str()), 0);
    log_file_control(log_append);
    EXPECT_EQ(GV.log_file, nullptr);
    take_delivered_messages();
    std::ifstream in(target);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "keep\n");
    unlink(target.c_str());
}

// In a folder where anyone may create files, only the user's own regular file with no
// other name is used, and a new log there is private; elsewhere a new log is 0666 under
// the umask.
TEST_F(LogFile, InASharedFolderOnlyTheUsersOwnLogIsUsed)
{
    std::string path = folder + "/pelnil.err";
    ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
    struct row {
        const char *what;
        void (*plant)(const std::string &path);
    } rows[] = {
        {"1 another user's file", [](const std::string &p) {
             std::ofstream(p) << "theirs\n";
             ASSERT_EQ(chown(p.c_str(), 65534, 65534), 0);
         }},
        {"2 a second name of another file", [](const std::string &p) {
             std::ofstream(p + ".other") << "theirs\n";
             ASSERT_EQ(link((p + ".other").c_str(), p.c_str()), 0);
         }},
    };
    for (const row &r : rows) {
        if (geteuid() != 0 && r.plant == rows[0].plant) continue;  // only root can give a file away
        r.plant(path);
        log_file_control(log_append);
        EXPECT_EQ(GV.log_file, nullptr) << r.what;
        EXPECT_EQ(log_file_hold_count(), 0) << r.what;
        EXPECT_EQ(log_text(), "theirs\n") << r.what;
        take_delivered_messages();
        unlink(path.c_str());
        unlink((path + ".other").c_str());
    }
    log_file_control(log_append);
    ASSERT_NE(GV.log_file, nullptr);
    log_file_control(log_release);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << "a new log in a shared folder is private";

    unlink(path.c_str());
    ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
    mode_t mask = umask(022);
    log_file_control(log_append);
    umask(mask);
    log_file_control(log_release);
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u) << "elsewhere 0666 under the umask";
}

// A program that starts while another one runs with the same log adds its header to that
// log instead of wiping what the other has written.
TEST_F(LogFile, StartingNeverWipesTheLogOfAProgramThatRuns)
{
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        log_file_control(log_create);
        fputs("the other program's line\n", GV.log_file);
        log_file_control(log_release);
        char c = 1;
        bool ok = write(ready[1], &c, 1) == 1 && read(done[0], &c, 1) == 1;
        _exit(ok ? 0 : 1);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    log_file_control(log_create);
    ASSERT_NE(GV.log_file, nullptr);
    log_file_control(log_release);
    EXPECT_NE(log_text().find("the other program's line\n"), std::string::npos) << log_text();
    ASSERT_EQ(write(done[1], &c, 1), 1);
    int status = 0;
    waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);

    // once it has ended, the next start begins the log afresh
    log_file_control(log_create);
    log_file_control(log_release);
    EXPECT_EQ(log_text().find("the other program's line"), std::string::npos) << log_text();
}

}  // namespace
