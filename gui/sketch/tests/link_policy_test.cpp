// What a comment's link may open, by link kind, address scheme and file mode.
#include "gui/sketch/link_policy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/runtime/tests/test_support.h"

namespace {

// Checks three separate parts of the link policy: the verdict and target for a link, the
// remembering of answers, and the choice of the opening command. The first test builds real files
// in a temporary folder with make_file, then runs a table of links through decide_link with that
// folder as the base for relative names. The other two need no files. One asks a
// tag_link_approvals object in a fixed order, because a question about another model changes its
// state. The last works through an environment variable.
void make_file(const std::string &path, mode_t mode)
{
    std::ofstream(path) << "x\n";
    // ofstream creates the file under the process umask, so the exact mode has to come from chmod,
    // which ignores the umask.
    chmod(path.c_str(), mode);
}

TEST(LinkPolicy, DecidesByKindSchemeAndFileMode)
{
    test_support::temp_folder folder("links");
    const std::string dir = folder.path().string();
    make_file(folder.file("note.txt"), 0644);
    make_file(folder.file("tool.sh"), 0755);
    // 0654 gives the owner rw-, the group r-x and others r--, so row 8 fails if only the owner's
    // execute bit counts.
    make_file(folder.file("only-group-exec.txt"), 0654);
    make_file(folder.file("start.desktop"), 0644);
    // Needs a case-sensitive file system to be a second file; neither desktop file is executable,
    // so rows 10 and 11 are decided by name.
    make_file(folder.file("START.DESKTOP"), 0644);
    make_file(folder.file("other.mdl"), 0644);
    make_file(folder.file("old run.ydf"), 0644);
    mkdir(folder.file("sub").c_str(), 0755);
    // Without the symlink row 9 would test a missing file, so the test stops here if it can't be
    // made.
    ASSERT_EQ(symlink(folder.file("tool.sh").c_str(), folder.file("innocent.txt").c_str()), 0);
    struct row {
        int n;
        std::string argument;
        bool web;
        int verdict;
        std::string target;
    } rows[] = {
        {1, "note.txt", false, link_ask_open_file, dir + "/note.txt"},
        {2, "  " + dir + "/note.txt ", false, link_ask_open_file, dir + "/note.txt"},
        {3, "sub/../note.txt", false, link_ask_open_file, dir + "/note.txt"},
        {4, "missing.txt", false, link_refuse_missing, dir + "/missing.txt"},
        {5, "", false, link_refuse_missing, ""},
        {6, "sub", false, link_refuse_missing, dir + "/sub"},
        {7, "tool.sh", false, link_refuse_program, dir + "/tool.sh"},
        {8, "only-group-exec.txt", false, link_refuse_program, dir + "/only-group-exec.txt"},
        // a link to a program under an innocent name is still the program
        {9, "innocent.txt", false, link_refuse_program, dir + "/tool.sh"},
        {10, "start.desktop", false, link_refuse_program, dir + "/start.desktop"},
        {11, "START.DESKTOP", false, link_refuse_program, dir + "/START.DESKTOP"},
        {12, "other.mdl", false, link_open_model, dir + "/other.mdl"},
        {13, "old run.ydf", false, link_ask_simulate, dir + "/old run.ydf"},
        // a run data link names the file a simulation writes
        {14, "new run.ydf", false, link_ask_simulate, dir + "/new run.ydf"},
        {15, "https://example.org/a?b=1", true, link_ask_open_web, "https://example.org/a?b=1"},
        {16, "HTTP://example.org", true, link_ask_open_web, "HTTP://example.org"},
        {17, "mailto:me@example.org", true, link_ask_open_web, "mailto:me@example.org"},
        // an address typed as a file link is still an address
        {18, "http://example.org", false, link_ask_open_web, "http://example.org"},
        {19, "file:///etc/passwd", true, link_refuse_scheme, "file:///etc/passwd"},
        {20, "javascript:alert(1)", true, link_refuse_scheme, "javascript:alert(1)"},
        {21, "ftp://example.org", false, link_refuse_scheme, "ftp://example.org"},
        {22, "example.org", true, link_refuse_scheme, "example.org"},
        {23, "http://a b", true, link_refuse_scheme, "http://a b"},
        {24, "https:", true, link_refuse_scheme, "https:"},
    };
    for (const row &r : rows) {
        // Adds the row number to a failure's message, as the expectations below are the same lines
        // for every row.
        SCOPED_TRACE(r.n);
        tag_link_decision d = decide_link(r.argument, r.web, dir);
        EXPECT_EQ(d.verdict, r.verdict);
        EXPECT_EQ(d.target, r.target);
    }
}

TEST(LinkPolicy, AnswersAreKeptWhileTheModelIsOpen)
{
    tag_link_approvals approvals;
    // The two addresses serve as the identities of two models.
    int first = 0, second = 0;
    EXPECT_FALSE(approvals.approved(&first, "https://example.org"));
    approvals.approve(&first, "https://example.org");
    EXPECT_TRUE(approvals.approved(&first, "https://example.org"));
    EXPECT_FALSE(approvals.approved(&first, "https://example.org/other"));
    // another model forgets every answer, also when the first comes back
    EXPECT_FALSE(approvals.approved(&second, "https://example.org"));
    EXPECT_FALSE(approvals.approved(&first, "https://example.org"));
}

TEST(LinkPolicy, OpenerCanBeReplaced)
{
    // An opener inherited from the environment would hide the default.
    unsetenv("PELGOR_LINK_OPENER");
    EXPECT_EQ(link_opener_command(), "xdg-open");
    setenv("PELGOR_LINK_OPENER", "/tmp/record.sh", 1);
    EXPECT_EQ(link_opener_command(), "/tmp/record.sh");
    // The environment belongs to the whole process, so the override must not reach later tests.
    unsetenv("PELGOR_LINK_OPENER");
}

}  // namespace
