#include "engine/runtime/file_table.h"
#include "engine/runtime/language_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include "engine/runtime/engine_services.h"
#include "engine/runtime/tests/test_support.h"
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

namespace fs = std::filesystem;

namespace {

class FileTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine_test::start_engine_sync(); }
    // A language file loaded by an earlier test keeps a file-table entry open: it is
    // released first, so it is not left holding an entry of a table that has gone.
    void TearDown() override
    {
        LoadResourceStrings(1, nullptr);
        close_file_table();
    }
    std::string path(const char *name) const { return (dir / name).string(); }
    test_support::temp_folder folder{"ft"};
    fs::path dir = folder.path();
};

using test_support::read_file;
using test_support::write_file;

std::vector<uint8_t> pattern(size_t n)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = (uint8_t)(i * 7 + 3);
    return v;
}

TEST_F(FileTable, MemoryFileWritesSeeksAndReadsBack)
{
    std::string name = path("mem.ydf");
    int index = file_create(name.c_str(), 0, 1);
    ASSERT_GE(index, 0);
    std::vector<uint8_t> data = pattern(10000);
    EXPECT_EQ(file_write(index, data.data(), 10000), 10000);
    EXPECT_EQ(file_seek(index, 0, 0), 0);
    std::vector<uint8_t> back(10000);
    EXPECT_EQ(file_read(index, back.data(), 20000), 10000);
    EXPECT_EQ(back, data);
    EXPECT_EQ(file_read(index, back.data(), 10), 0);

    // Writable: may be positioned beyond the end; the gap reads as zeros.
    EXPECT_EQ(file_seek(index, 20000, 0), 20000);
    EXPECT_EQ(file_write(index, "Z", 1), 1);
    EXPECT_EQ(file_truncate(index, 5), -1);
    EXPECT_EQ(file_close_handle(index), 1);
    EXPECT_EQ(file_close_handle(index), 0);

    EXPECT_EQ(file_exists(name.c_str(), 0), 2);
    EXPECT_EQ(file_exists(name.c_str(), 1), 0);
    EXPECT_FALSE(fs::exists(name));

    index = file_open(name.c_str(), O_RDONLY);
    ASSERT_GE(index, 0);
    EXPECT_EQ(file_seek(index, 0, 2), 20001);
    EXPECT_EQ(file_seek(index, 50000, 0), 20001);  // read-only stops at the size
    EXPECT_EQ(file_write(index, "x", 1), 0);
    uint8_t gap[4] = {1, 1, 1, 1};
    file_seek(index, 10000, 0);
    EXPECT_EQ(file_read(index, gap, 4), 4);
    EXPECT_EQ(gap[0] | gap[1] | gap[2] | gap[3], 0);
    EXPECT_EQ(file_close_handle(index), 1);
}

TEST_F(FileTable, RecreatingAMemoryFileEmptiesIt)
{
    std::string name = path("again.txt");
    int index = file_create(name.c_str(), 0, 1);
    file_write(index, "old data", 8);
    file_close_handle(index);
    index = file_create(name.c_str(), 0, 1);
    ASSERT_GE(index, 0);
    file_write(index, "new", 3);
    file_close_handle(index);
    index = file_open(name.c_str(), O_RDONLY);
    char buffer[16] = {};
    EXPECT_EQ(file_read(index, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "new");
    file_close_handle(index);
}

TEST_F(FileTable, FlushWritesMemoryFilesToDiskAndUnregisters)
{
    std::string a = path("a.txt"), b = path("b.txt");
    for (const std::string *name : {&a, &b}) {
        int index = file_create(name->c_str(), 0, 1);
        file_write(index, name->c_str(), (int64_t)name->size());
        file_close_handle(index);
    }
    EXPECT_EQ(find_registered_file(a.c_str(), nullptr), 0);
    EXPECT_EQ(find_registered_file(b.c_str(), nullptr), 1);
    EXPECT_EQ(flush_memory_files(5), -1);
    EXPECT_EQ(flush_memory_files(1), 1);
    EXPECT_EQ(read_file(b), b);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(flush_memory_files(-1), 1);
    EXPECT_EQ(read_file(a), a);
    EXPECT_EQ(file_exists(a.c_str(), 0), 1);
    EXPECT_EQ(find_registered_file(a.c_str(), nullptr), -1);

    int index = file_create(path("gone.txt").c_str(), 0, 1);
    file_close_handle(index);
    EXPECT_EQ(flush_memory_files(-2), 0);
    EXPECT_FALSE(fs::exists(path("gone.txt")));
    EXPECT_EQ(file_exists(path("gone.txt").c_str(), 0), 0);
}

// A memory file that cannot be written out keeps the system's reason in its message: here
// its folder is a regular file.
TEST_F(FileTable, FlushNamesWhyAFileCannotBeWritten)
{
    ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);  // the message texts; TearDown lets go
    std::ofstream(path("plain")) << "a file, not a folder";
    std::string name = path("plain") + "/a.txt";
    int index = file_create(name.c_str(), 0, 1);
    ASSERT_GE(index, 0);
    file_write(index, "data", 4);
    file_close_handle(index);
    const int quiet_before = get_quiet_messages();
    set_quiet_messages(0);
    take_delivered_messages();
    EXPECT_EQ(flush_memory_files(-1), 0);
    auto messages = take_delivered_messages();
    set_quiet_messages(quiet_before);
    char expected[400];
    snprintf(expected, sizeof expected, GetResourceString(msg_cannot_write_file), name.c_str(), strerror(ENOTDIR));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.rfind(expected, 0), 0u) << messages[0].text;
    EXPECT_NE(messages[0].text.find(strerror(ENOTDIR)), std::string::npos) << messages[0].text;
}

TEST_F(FileTable, DeleteModes)
{
    std::string name = path("d.txt");
    write_file(name, "disk");
    EXPECT_EQ(file_delete(name.c_str(), -2), 0);  // not registered: disk left alone
    EXPECT_TRUE(fs::exists(name));

    register_file(name.c_str(), 0);
    EXPECT_EQ(file_delete(name.c_str(), -2), 1);
    EXPECT_TRUE(fs::exists(name));
    EXPECT_EQ(find_registered_file(name.c_str(), nullptr), -1);

    EXPECT_EQ(file_delete(name.c_str(), 1), 1);
    EXPECT_FALSE(fs::exists(name));
    EXPECT_EQ(file_delete(name.c_str(), 1), 0);
}

TEST_F(FileTable, DeletingAnOpenMemoryFileLeavesTheIndexEmpty)
{
    std::string name = path("open.txt");
    int writer = file_create(name.c_str(), 0, 1);
    file_write(writer, "abc", 3);
    file_close_handle(writer);
    int reader = file_open(name.c_str(), O_RDONLY);
    writer = file_open(name.c_str(), O_RDWR);
    ASSERT_GE(reader, 0);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(file_delete(name.c_str(), -2), 1);
    char buffer[4];
    EXPECT_EQ(file_read(reader, buffer, 3), 0);
    EXPECT_EQ(file_write(writer, "x", 1), 0);
    EXPECT_EQ(file_close_handle(reader), 1);
    EXPECT_EQ(file_close_handle(writer), 1);
}

TEST_F(FileTable, GrowingWriterKeepsOtherReadersValid)
{
    std::string name = path("grow.txt");
    int index = file_create(name.c_str(), 0, 1);
    file_write(index, "start", 5);
    file_close_handle(index);
    int reader = file_open(name.c_str(), O_RDONLY);
    int writer = file_open(name.c_str(), O_RDWR);
    std::vector<uint8_t> big = pattern(100000);
    file_seek(writer, 0, 2);
    EXPECT_EQ(file_write(writer, big.data(), (int64_t)big.size()), (int64_t)big.size());
    char head[5];
    EXPECT_EQ(file_read(reader, head, 5), 5);
    EXPECT_EQ(std::string(head, 5), "start");
    file_close_handle(writer);
    file_close_handle(reader);
    EXPECT_EQ(file_close_handle(-1), 0);
    EXPECT_EQ(file_close_handle(1000), 0);
}

TEST_F(FileTable, RealFilesAndTableGrowth)
{
    std::vector<int> indexes;
    for (int i = 0; i < 25; ++i) {
        std::string name = path(("f" + std::to_string(i) + ".txt").c_str());
        int index = file_create(name.c_str(), 0, 0);
        ASSERT_GE(index, 0) << i;
        EXPECT_EQ(file_kind_of_entry(index), file_entry_real);
        file_write(index, name.c_str(), (int64_t)name.size());
        indexes.push_back(index);
    }
    EXPECT_EQ(file_truncate(indexes[3], 4), 0);
    for (int index : indexes) EXPECT_EQ(file_close_handle(index), 1);
    EXPECT_EQ(read_file(path("f3.txt")), path("f3.txt").substr(0, 4));
    EXPECT_EQ(read_file(path("f24.txt")), path("f24.txt"));
    EXPECT_EQ(file_open(path("missing.txt").c_str(), O_RDONLY), -1);
}

// Descriptors the process holds now on files in folder (an unnamed temporary's too). Only
// those: a large replaced file of an earlier test is let go on a thread of its own, which
// may close it while this test counts.
int open_descriptors(const fs::path &folder)
{
    const std::string prefix = fs::canonical(folder).string() + "/";
    int n = 0;
    for (const auto &entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = fs::read_symlink(entry.path(), error).string();
        if (!error && target.compare(0, prefix.size(), prefix) == 0) ++n;
    }
    return n;
}

TEST_F(FileTable, ClosingTheTableClosesFilesLeftOpen)
{
    LoadResourceStrings(1, nullptr);
    close_file_table();
    write_file(path("old.txt"), "old");
    const int before = open_descriptors(dir);
    for (int i = 0; i < 12; ++i)  // more than the first ten entries: the table grows
        ASSERT_GE(file_create(path(("open" + std::to_string(i) + ".txt").c_str()).c_str(), 0, 0), 0) << i;
    ASSERT_GE(file_open(path("old.txt").c_str(), O_RDONLY), 0);
    int replacing = file_create_replacing(path("old.txt").c_str(), 0);
    ASSERT_GE(replacing, 0);
    EXPECT_EQ(file_write(replacing, "new", 3), 3);
    ASSERT_GE(file_create(path("mem.ydf").c_str(), 0, 1), 0);
    EXPECT_GT(open_descriptors(dir), before);

    close_file_table();
    EXPECT_EQ(open_descriptors(dir), before);
    EXPECT_EQ(read_file(path("old.txt")), "old") << "an unfinished replacement leaves the file";
    size_t files = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 13u) << "the twelve files and the old one, no temporary";
}

TEST_F(FileTable, CopyBackupAndCanWrite)
{
    std::string src = path("src.mdl"), dst = path("dst.mdl");
    write_file(src, "model text");
    EXPECT_EQ(file_copy_data(src.c_str(), dst.c_str(), -1), 1);
    EXPECT_EQ(read_file(dst), "model text");
    EXPECT_EQ(file_copy_data(src.c_str(), src.c_str(), -1), -1);
    EXPECT_EQ(file_copy_data(path("none").c_str(), dst.c_str(), -1), 0);

    write_file(dst + ".bak", "older");
    EXPECT_EQ(file_backup(dst.c_str()), 1);
    EXPECT_EQ(read_file(dst), "model text") << "the file keeps its name until its writer replaces it";
    EXPECT_EQ(read_file(dst + ".bak"), "model text");

    // An existing file is writable and stays; a trial file is removed again.
    EXPECT_EQ(file_can_write(src.c_str()), 1);
    EXPECT_EQ(read_file(src), "model text");
    EXPECT_EQ(file_can_write(path("trial.txt").c_str()), 1);
    EXPECT_FALSE(fs::exists(path("trial.txt")));
    EXPECT_EQ(file_can_write(path("no/such/dir/x.txt").c_str()), 0);
}

TEST_F(FileTable, MaterializeWritesOrKeepsTheDiskFile)
{
    std::string name = path("m.txt");
    EXPECT_EQ(file_materialize(name.c_str(), -1), nullptr);  // not registered
    EXPECT_STREQ(file_materialize(name.c_str(), 0), name.c_str());

    int index = file_create(name.c_str(), 0, 1);
    file_write(index, "memory", 6);
    file_close_handle(index);
    EXPECT_STREQ(file_materialize(name.c_str(), 0), name.c_str());
    EXPECT_EQ(read_file(name), "memory");

    // Mode 0: an existing disk file wins and the registration goes.
    index = file_create(name.c_str(), 0, 1);  // also removes the disk file
    file_write(index, "second", 6);
    file_close_handle(index);
    write_file(name, "disk");
    EXPECT_STREQ(file_materialize(name.c_str(), 0), name.c_str());
    EXPECT_EQ(read_file(name), "disk");
    EXPECT_EQ(file_exists(name.c_str(), 0), 1);

    // Mode -1: an identical disk file is kept; a different one is backed up first.
    index = file_create(name.c_str(), 0, 1);
    file_write(index, "third", 5);
    file_close_handle(index);
    write_file(name, "third");
    EXPECT_EQ(file_same_content(name.c_str()), 1);
    EXPECT_STREQ(file_materialize(name.c_str(), -1), name.c_str());
    write_file(name, "other");
    EXPECT_EQ(file_same_content(name.c_str()), 0);
    EXPECT_STREQ(file_materialize(name.c_str(), -1), name.c_str());
    EXPECT_EQ(read_file(name), "third");
    EXPECT_EQ(read_file(name + ".bak"), "other");
}

TEST_F(FileTable, ListsRegisteredFilesOfAKindInTheWorkingDirectory)
{
    std::string old = fs::current_path().string();
    ASSERT_EQ(change_directory(dir.c_str()), 0);
    for (const char *name : {"one.mdl", "two.mdl", "three.txt", "sub/four.mdl"}) register_file(name, 0);
    char **names = nullptr;
    ASSERT_EQ(list_registered_files(2, &names), 2);
    EXPECT_STREQ(names[0], "one");
    EXPECT_STREQ(names[1], "two");
    EXPECT_EQ(list_registered_files(12, nullptr), 1);
    ASSERT_EQ(change_directory(old.c_str()), 0);
}

// A package file holding two masked members behind a header.
TEST_F(FileTable, PackageMembersReadThroughTheSharedDescriptor)
{
    const std::string first = "first member data", second = "the second one";
    const uint8_t mask1[4] = {0x11, 0x22, 0x33, 0x44}, mask2[4] = {0xA0, 0x0B, 0xC0, 0x0D};
    auto masked = [](const std::string &s, const uint8_t m[4]) {
        std::string out = s;
        for (size_t i = 0; i < out.size(); ++i) out[i] = (char)(out[i] ^ m[i % 4]);
        return out;
    };
    std::string package = path("pack.ypm");
    write_file(package, "HEADER" + masked(first, mask1) + masked(second, mask2));
    int fd = open(package.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    file_table_set_package_descriptor(fd);

    struct Member {
        const char *name;
        int64_t offset;
        const std::string &data;
        const uint8_t *mask;
    } members[] = {{"a.mdl", 6, first, mask1}, {"b.mdl", 6 + (int64_t)first.size(), second, mask2}};
    for (const Member &m : members) {
        uint32_t off = register_file(path(m.name).c_str(), 0);
        tag_file_head head{};
        head.kind = file_entry_member;
        head.member_offset = m.offset;
        head.size = (int64_t)m.data.size();
        memcpy(head.mask, m.mask, 4);
        ASSERT_EQ(file_record_set_head(off, &head), 1);
    }
    EXPECT_EQ(file_open(path("a.mdl").c_str(), O_RDWR), -1);
    EXPECT_EQ(file_exists(path("a.mdl").c_str(), 0), 3);
    EXPECT_EQ(file_exists(path("a.mdl").c_str(), 1), 0);

    int a = file_open(path("a.mdl").c_str(), O_RDONLY);
    int b = file_open(path("b.mdl").c_str(), O_RDONLY);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    char buffer[64] = {}, other[8] = {};
    // Interleaved reads: each entry keeps its own position in the one descriptor.
    EXPECT_EQ(file_read(a, buffer, 5), 5);
    EXPECT_EQ(file_read(b, other, 3), 3);
    EXPECT_EQ(file_read(a, buffer + 5, 100), (int64_t)first.size() - 5);
    EXPECT_EQ(std::string(buffer, first.size()), first);
    EXPECT_EQ(std::string(other, 3), "the");
    EXPECT_EQ(file_seek(b, -2, 2), (int64_t)second.size() - 2);
    EXPECT_EQ(file_read(b, buffer, 64), 2);
    EXPECT_EQ(std::string(buffer, 2), "ne");
    EXPECT_EQ(file_seek(b, 1000, 0), (int64_t)second.size());
    EXPECT_EQ(file_truncate(a, 0), -1);
    EXPECT_EQ(file_close_handle(a), 1);
    EXPECT_EQ(file_close_handle(b), 1);
}

// A stand-in for the run data layer: one loaded run whose file is the in-memory run.ydf.
struct FakeRuns {
    static inline std::string loaded;
    static inline std::vector<std::string> calls;
    static inline int reopen_result = 1;
    static int find(const char *name) { return loaded.size() && loaded == name ? 0 : -1; }
    static void unload(int) { calls.push_back("unload"), loaded.clear(); }
    static void close_file(int) { calls.push_back("close"); }
    static int reopen(int) { calls.push_back("reopen"); return reopen_result; }
};

TEST_F(FileTable, LoadedRunsLetGoOfFilesBeingRewritten)
{
    tag_engine_services runs{};
    runs.find_loaded_run = FakeRuns::find;
    runs.unload_run = FakeRuns::unload;
    runs.close_run_file = FakeRuns::close_file;
    runs.reopen_run_file = FakeRuns::reopen;
    services_scope<tag_engine_services> scope(runs);
    FakeRuns::calls.clear();
    FakeRuns::reopen_result = 1;  // a repeated run starts where the first began
    std::string run = path("run.ydf");
    file_close_handle(file_create(run.c_str(), 0, 1));
    FakeRuns::loaded = run;

    EXPECT_EQ(file_delete(run.c_str(), -2), 0);  // a loaded run keeps its file
    EXPECT_EQ(flush_memory_files(-1), 1);
    EXPECT_EQ(FakeRuns::calls, (std::vector<std::string>{"close", "reopen"}));

    // Creating the file anew replaces it: the run lets go of it for good.
    FakeRuns::calls.clear();
    file_close_handle(file_create(run.c_str(), 0, 1));
    EXPECT_EQ(FakeRuns::calls, (std::vector<std::string>{"unload"}));

    // A run whose file cannot be reopened is unloaded.
    FakeRuns::loaded = run;
    FakeRuns::calls.clear();
    FakeRuns::reopen_result = 0;
    EXPECT_EQ(flush_memory_files(-1), 1);
    EXPECT_EQ(FakeRuns::calls, (std::vector<std::string>{"close", "reopen", "unload"}));

    FakeRuns::loaded = run;
    FakeRuns::calls.clear();
    EXPECT_EQ(file_delete(run.c_str(), 1), 1);
    EXPECT_EQ(FakeRuns::calls, (std::vector<std::string>{"unload"}));
}

TEST_F(FileTable, StreamsAndNoPackage)
{
    std::string name = path("s.txt");
    int index = file_create(name.c_str(), 0, 1);
    file_close_handle(index);
    FILE *out = file_fopen(name.c_str(), "w");  // drops the in-memory file of that name
    ASSERT_NE(out, nullptr);
    fputs("stream", out);
    file_fclose(out);
    EXPECT_EQ(read_file(name), "stream");
    EXPECT_EQ(file_exists(name.c_str(), 0), 1);

    set_quiet_messages(1);
    EXPECT_EQ(open_model_package(path("x.ypm").c_str()), 0);
    set_quiet_messages(0);
    EXPECT_EQ(close_model_package(1), 0);
    EXPECT_EQ(close_model_package(0), 1);
}

}  // namespace
