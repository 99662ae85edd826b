// Whole-file writes through a temporary beside the target: new files get 0666 under the
// umask, a replaced file keeps its mode, a link keeps pointing at the replaced file, and a
// write that fails at any step leaves the target as it was and no temporary behind.
#include "engine/runtime/temp_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/runtime/tests/test_support.h"

namespace {

size_t entries(const test_support::temp_folder &folder)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder.path()), {}));
}

mode_t mode_of(const std::string &path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(TempFile, NewFileGetsTheUsualPermissionsAndNothingElseIsLeft)
{
    test_support::temp_folder folder("temp_file");
    std::string path = folder.file("model.mdl");
    char *temp_path = nullptr;
    mode_t mask = umask(022);
    FILE *file = temp_file_open(path.c_str(), &temp_path);
    umask(mask);
    ASSERT_NE(file, nullptr);
    ASSERT_GE(std::fputs("text\n", file), 0);
    ASSERT_EQ(std::fclose(file), 0);
    // the writer may open the temporary again by its name to append
    FILE *again = std::fopen(temp_path, "a");
    ASSERT_NE(again, nullptr);
    std::fputs("more\n", again);
    std::fclose(again);
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing replaced before the end";
    ASSERT_EQ(temp_file_replace(temp_path, path.c_str()), 1);
    EXPECT_EQ(test_support::read_file(path), "text\nmore\n");
    EXPECT_EQ(mode_of(path), 0644u) << "never executable";
    EXPECT_EQ(entries(folder), 1u);
}

TEST(TempFile, ReplacedFileKeepsItsModeAndLinksKeepTheirTarget)
{
    test_support::temp_folder folder("temp_file");
    std::string target = folder.file("real.mdl"), link = folder.file("link.mdl");
    test_support::write_file(target, "old");
    chmod(target.c_str(), 0640);
    ASSERT_EQ(symlink("real.mdl", link.c_str()), 0);
    tag_replacement r;
    ASSERT_EQ(replacement_open(&r, link.c_str(), false), 1);
    ASSERT_EQ(write(r.fd, "new", 3), 3);
    ASSERT_EQ(replacement_commit(&r), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(test_support::read_file(target), "new");
    EXPECT_EQ(mode_of(target), 0640u);
    EXPECT_EQ(entries(folder), 2u);
}

// A pipe is written where it is and stays a pipe: the rename would put a plain file in
// place of a named pipe (or a device: /dev/null), and a pipe's /proc name leads nowhere a
// file could be put. Both ways in: the descriptor's and the stream's.
TEST(TempFile, APipeOrItsProcNameIsWrittenInPlace)
{
    test_support::temp_folder folder("temp_file");
    std::string fifo = folder.file("fifo"), link = folder.file("link");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink("fifo", link.c_str()), 0);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::string proc_name = "/proc/self/fd/" + std::to_string(ends[1]);
    for (const std::string &path : {link, proc_name}) {
        SCOPED_TRACE(path);
        // the named pipe's reader, opened first so that the writer's open does not wait
        int reader = path == link ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : ends[0];
        ASSERT_GE(reader, 0);
        tag_replacement r;
        ASSERT_EQ(replacement_open(&r, path.c_str(), false), 1);
        ASSERT_EQ(write(r.fd, "by fd\n", 6), 6);
        ASSERT_EQ(replacement_commit(&r), 1);
        char *temp_path = nullptr;
        FILE *file = temp_file_open(path.c_str(), &temp_path);
        ASSERT_NE(file, nullptr);
        ASSERT_GE(std::fputs("by stream\n", file), 0);
        ASSERT_EQ(std::fclose(file), 0);
        ASSERT_EQ(temp_file_replace(temp_path, path.c_str()), 1);
        char got[64] = {};
        EXPECT_EQ(read(reader, got, sizeof got - 1), 16);
        EXPECT_STREQ(got, "by fd\nby stream\n");
        if (reader != ends[0]) close(reader);
    }
    close(ends[0]);
    close(ends[1]);
    struct stat st {};
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(entries(folder), 2u) << "no temporary left beside them";
}

// Each system call of a replacement fails in turn until one runs through: each failure
// keeps the old file and leaves no temporary; an unnamed temporary that cannot be made
// falls back to a named one.
TEST(TempFile, FailureAtEachStepKeepsTheTarget)
{
    test_support::temp_folder folder("temp_file");
    std::string path = folder.file("data.bin");
    for (bool named : {false, true}) {
        for (int call = 1;; call++) {
            test_support::write_file(path, "old");
            tag_replacement r;
            temp_file_fail_call(call, ENOSPC);
            bool ok = replacement_open(&r, path.c_str(), named) && write(r.fd, "new", 3) == 3 && replacement_commit(&r);
            int error = errno;
            bool reached = temp_file_fail_call(0, 0) == 0;
            std::string label = std::string(named ? "named" : "unnamed") + " call " + std::to_string(call);
            EXPECT_EQ(entries(folder), 1u) << label;
            if (!reached) {
                ASSERT_TRUE(ok) << label;
                EXPECT_EQ(test_support::read_file(path), "new") << label;
                EXPECT_GE(call, named ? 4 : 5) << "open, sync, mode, (link,) rename";
                break;
            }
            if (ok) {
                EXPECT_FALSE(named) << label;
                EXPECT_EQ(test_support::read_file(path), "new") << label << ": the named fallback";
                continue;
            }
            EXPECT_EQ(error, ENOSPC) << label;
            EXPECT_EQ(test_support::read_file(path), "old") << label;
        }
    }
}

// A whole text written through the replacement: each system call failing in turn keeps
// the old file, leaves nothing beside it and names its step, in the order a write takes
// them; a device is written where it is and its refusal is the write's, and a missing
// folder refuses the new file.
TEST(TempFile, ReplacedContentsKeepTheTargetAndNameTheStepThatFailed)
{
    test_support::temp_folder folder("temp_file");
    std::string path = folder.file("report.txt");
    std::vector<write_step> steps;
    for (int call = 1;; call++) {
        test_support::write_file(path, "old");
        temp_file_fail_call(call, ENOSPC);
        write_step failed = write_step::read;
        int ok = replace_file_contents(path.c_str(), "new", 3, &failed);
        int error = errno;
        bool reached = temp_file_fail_call(0, 0) == 0;
        EXPECT_EQ(entries(folder), 1u) << "call " << call;
        if (!reached) {
            ASSERT_EQ(ok, 1) << "call " << call;
            EXPECT_EQ(test_support::read_file(path), "new");
            break;
        }
        if (ok) continue;  // no unnamed file: a named one took its place
        EXPECT_EQ(error, ENOSPC) << "call " << call;
        EXPECT_EQ(test_support::read_file(path), "old") << "call " << call;
        if (steps.empty() || steps.back() != failed) steps.push_back(failed);
    }
    // (a new file that cannot be made unnamed is made named: one failure never stops it)
    EXPECT_EQ(steps, (std::vector<write_step>{write_step::write, write_step::commit}));

    struct {
        const char *path;
        int error;
        write_step step;
    } rows[] = {
        {"/dev/full", ENOSPC, write_step::write},
        {"no such folder/report.txt", ENOENT, write_step::create},
    };
    for (const auto &row : rows) {
        std::string target = row.path[0] == '/' ? row.path : folder.file(row.path);
        write_step failed = write_step::read;
        errno = 0;
        EXPECT_EQ(replace_file_contents(target.c_str(), "new", 3, &failed), 0) << row.path;
        EXPECT_EQ(errno, row.error) << row.path;
        EXPECT_EQ(failed, row.step) << row.path;
    }
}

// A large file replaced is held open across the rename and let go afterwards: the
// replacement holds the new data, and a failed rename keeps the old file whole.
TEST(TempFile, LargeReplacedFileIsReplacedOrKept)
{
    test_support::temp_folder folder("temp_file");
    std::string path = folder.file("large.ydfx");
    const off_t large = off_t{64} << 20;  // sparse: it takes no room on the disk
    for (bool rename_fails : {false, true}) {
        SCOPED_TRACE(rename_fails ? "rename fails" : "rename goes through");
        test_support::write_file(path, "old");
        ASSERT_EQ(truncate(path.c_str(), large), 0);
        chmod(path.c_str(), 0640);
        tag_replacement r;
        ASSERT_EQ(replacement_open(&r, path.c_str(), true), 1);
        ASSERT_EQ(write(r.fd, "new", 3), 3);
        temp_file_fail_call(rename_fails ? 3 : 0, EIO);  // after sync and mode: the rename
        EXPECT_EQ(replacement_commit(&r), rename_fails ? 0 : 1);
        temp_file_fail_call(0, 0);
        EXPECT_EQ(entries(folder), 1u);
        EXPECT_EQ(std::filesystem::file_size(path), rename_fails ? static_cast<uintmax_t>(large) : 3u);
        char head[4] = {};
        std::ifstream(path, std::ios::binary).read(head, 3);
        EXPECT_STREQ(head, rename_fails ? "old" : "new");
        EXPECT_EQ(mode_of(path), 0640u);
    }
}

TEST(TempFile, MissingFolderFailsWithErrnoAndLeavesNothing)
{
    test_support::temp_folder folder("temp_file");
    std::string path = folder.file("no such folder/model.mdl");
    char *temp_path = nullptr;
    errno = 0;
    EXPECT_EQ(temp_file_open(path.c_str(), &temp_path), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}


TEST(TempFile, LeftoversOfAKilledWriteGoWhenTheTargetIsNextWritten)
{
    test_support::temp_folder folder("temp_file");
    std::string path = folder.file("model.mdl");
    // A writer killed between naming its temporary and the rename leaves a full copy.
    struct {
        int row;
        const char *name;
        bool old, held, stays;
    } const cases[] = {
        {1, ".model.mdl.tmp-Ab3dEf7h", true, false, false},  // left by a killed writer
        {2, ".model.mdl.tmp-Zz9yXx8w", true, true, true},    // its writer still holds it
        {3, ".model.mdl.tmp-Qq1rRs2t", false, false, true},  // just written: may be reopened
        {4, ".other.mdl.tmp-Ab3dEf7h", true, false, true},   // another file's
        {5, ".model.mdl.tmp-short", true, false, true},      // not a name the writer gives
    };
    std::vector<int> holds;
    for (const auto &c : cases) {
        std::string name = folder.file(c.name);
        test_support::write_file(name, "a whole old model");
        if (c.old) {
            struct timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
        }
        if (c.held) {
            int fd = open(name.c_str(), O_RDONLY);
            ASSERT_EQ(flock(fd, LOCK_EX), 0);
            holds.push_back(fd);
        }
    }
    char *temp_path = nullptr;
    FILE *file = temp_file_open(path.c_str(), &temp_path);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fclose(file), 0);
    ASSERT_EQ(temp_file_replace(temp_path, path.c_str()), 1);
    for (const auto &c : cases)
        EXPECT_EQ(std::filesystem::exists(folder.file(c.name)), c.stays) << "row " << c.row;
    for (int fd : holds) close(fd);
}

}  // namespace
