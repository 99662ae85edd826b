// The run table: loading by name, sharing a record per path, unloading and reuse of
// records, the keep flags, a lost file, refused and damaged files and the file-table services.
#include <cstdio>
#include <fstream>

#include "engine/model/model_services.h"
#include "engine/rundata/tests/run_files_fixture.h"
#include "engine/rundata/run_file_format.h"
#include "engine/rundata/run_table.h"

namespace {

using LoadedRuns = RunFiles;

TEST_F(LoadedRuns, SamePathGivesSameRecordWhateverTheSpelling)
{
    std::string file = write_standard_run();
    int index = find_run(file.c_str());
    ASSERT_GE(index, 0);
    std::string bare = path("base");
    const struct {
        int row;
        std::string name;
    } rows[] = {{1, file}, {2, bare}, {3, "@" + bare}, {4, "@" + file}};
    for (const auto &r : rows) {
        EXPECT_EQ(find_run(r.name.c_str()), index) << r.row;
        // the at sign is a convention of loading only
        EXPECT_EQ(find_loaded_run(r.name.c_str()), r.name[0] == '@' ? -1 : index) << r.row;
    }
    EXPECT_EQ(run_table_count(), 1);
    EXPECT_EQ(run_kind(index), 'R');
    // the counts the header carries: 5 saved times, no data times; 3 lookup points
    EXPECT_EQ(run_time_count(index), 5);
    EXPECT_EQ(run_max_lookup_points(index), 3);
    tag_run_rec *r = get_run(index);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::string(run_path_of(r)), file);
    EXPECT_NE(run_model_of(r), model);  // the run's own copy
    release_run(r);
}

TEST_F(LoadedRuns, UnloadFreesTheRecordForTheNextLoad)
{
    std::string a = write_standard_run("a.ydfx");
    std::string b = write_standard_run("b.ydfx");
    int ia = find_run(a.c_str());
    ASSERT_EQ(unload_run(ia), 1);
    EXPECT_EQ(get_run(ia), nullptr);
    EXPECT_EQ(run_kind(ia), 0);
    EXPECT_EQ(find_loaded_run(a.c_str()), -1);
    EXPECT_EQ(unload_run(ia), 0);
    EXPECT_EQ(find_run(b.c_str()), ia);  // the free record is taken again
    EXPECT_EQ(run_table_count(), 1);
}

TEST_F(LoadedRuns, KeepFlagsSpareRunsLoadedBefore)
{
    int ia = find_run(write_standard_run("a.ydfx").c_str());
    int ib = find_run(write_standard_run("b.ydfx").c_str());
    keep_loaded_runs();
    int ic = find_run(write_standard_run("c.ydfx").c_str());
    ASSERT_TRUE(ia >= 0 && ib >= 0 && ic >= 0);
    unload_all_runs(0);  // the model store's entry reaches the run table
    EXPECT_EQ(run_kind(ia), 'R');
    EXPECT_EQ(run_kind(ib), 'R');
    EXPECT_EQ(run_kind(ic), 0);
    unload_all_runs(1);
    EXPECT_EQ(run_kind(ia), 0);
    EXPECT_EQ(run_kind(ib), 0);
}

TEST_F(LoadedRuns, LostFileIsReportedOnceThenTheRecordIsHandedOut)
{
    std::string file = write_standard_run();
    int index = find_run(file.c_str());
    tag_run_rec *r = get_run(index);
    ASSERT_NE(r, nullptr);
    file_close_handle(r->header.file_index);
    r->header.file_index = -1;
    release_run(r);

    EXPECT_EQ(get_run(index), nullptr);
    EXPECT_TRUE(delivered_message(1839, msg_box_error));
    delivered.clear();
    r = get_run(index);
    EXPECT_NE(r, nullptr);
    release_run(r);
    EXPECT_FALSE(delivered_message(1839, msg_box_error));
    // loading the same path again finds the record without opening the file
    EXPECT_EQ(find_run(file.c_str()), index);
}

TEST_F(LoadedRuns, RefusedFilesLeaveNoLoadedRecord)
{
    // a stored TIME count above the header's saved times
    std::string file = write_standard_run();
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        uint32_t saved = 3;
        f.seekp(offsetof(tag_run_header, n_saved));
        f.write(reinterpret_cast<const char *>(&saved), 4);
    }
    EXPECT_EQ(find_run(file.c_str()), -1);
    EXPECT_TRUE(delivered_message(1842, msg_error));
    EXPECT_EQ(find_loaded_run(file.c_str()), -1);
    EXPECT_EQ(run_kind(0), 0);

    // a header without its kind: a record of it could be neither read nor unloaded; the
    // bytes a loaded run keeps its name, heap and tables in are set too, and are not freed
    file = write_standard_run();
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(offsetof(tag_run_header, kind));
        f.put('\0');
        const std::string stray(8, '\x5A');
        for (int at : {80, 172, 180, 196}) {
            f.seekp(at);
            f.write(stray.data(), at == 80 ? 4 : 8);
        }
    }
    EXPECT_EQ(find_run(file.c_str()), -1);
    EXPECT_TRUE(delivered_message(1841, msg_error));
    EXPECT_EQ(find_loaded_run(file.c_str()), -1);
    EXPECT_EQ(run_kind(0), 0);

    // text under the run data extension
    std::string text = path("notes.ydfx");
    std::ofstream(text) << "not a run\n";
    EXPECT_EQ(find_run(text.c_str()), -1);
    EXPECT_TRUE(delivered_message(1841, msg_error));

    // another known extension is never opened
    std::string model_text = path("model.mdl");
    std::ofstream(model_text) << "x = 1 ~~|\n";
    EXPECT_EQ(find_run(model_text.c_str()), -1);
    EXPECT_EQ(run_kind(0), 0);
}

// Every 32-bit word of a good file changed to a few telling values, and the file cut at
// every length: each either loads and gives its table, or fails with a message, in bounded
// time (a count taken from the file on trust once sent the table round billions of times).
TEST_F(LoadedRuns, DamagedFilesLoadAndGiveTheirTableOrAreReported)
{
    const std::string good = test_support::read_file(write_standard_run());
    const std::string file = path("damaged.ydfx");
    FILE *sink = fopen("/dev/null", "w");
    ASSERT_NE(sink, nullptr);
    auto attempt = [&](const std::string &bytes, const std::string &what) {
        test_support::write_file(file, bytes);
        take_delivered_messages();
        int run = find_run(file.c_str());
        bool tabled = run >= 0 && write_run_table(run, sink) == 1;
        if (run >= 0) unload_run(run);
        if (tabled) return;
        bool named = false;
        for (const tag_delivered_message &m : take_delivered_messages())
            named = named || m.text.find(file) != std::string::npos;
        EXPECT_TRUE(named) << what << ": no message names the file";
    };
    for (size_t at = 0; at + 4 <= good.size(); at += 4) {
        for (uint32_t value : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x00FFFFFFu, 0x80000000u}) {
            std::string bytes = good;
            std::memcpy(bytes.data() + at, &value, 4);
            attempt(bytes, "word at " + std::to_string(at) + " = " + std::to_string(value));
        }
    }
    for (size_t n = 0; n < good.size(); n++) attempt(good.substr(0, n), "cut at " + std::to_string(n));
    // Header bytes that the loaded record takes over for its own pointers hold whatever the
    // file put there; a load refused early must not free them.
    std::string bytes = good;
    std::memset(bytes.data() + 172, 0x5A, 32);
    const uint64_t past_the_end = good.size() + 1000;
    std::memcpy(bytes.data() + offsetof(tag_run_header, value_area_off), &past_the_end, 8);
    attempt(bytes, "own bytes set, value area past the end");
    fclose(sink);
    EXPECT_EQ(find_loaded_run(file.c_str()), -1);
}

TEST_F(LoadedRuns, FallbackTriesTheRunExtensionsAndReportsAllNames)
{
    std::string file = write_standard_run("fall.ydfx");
    EXPECT_GE(load_run_with_fallback(path("fall").c_str()), 0);

    take_delivered_messages();
    delivered.clear();
    EXPECT_EQ(load_run_with_fallback(path("none.txt").c_str()), -1);
    std::string bare = path("none");
    std::string expected = "Could not find/open " + path("none.txt") + ", " + bare + ".ydfx or " + bare + ".ydf";
    collect_messages();
    bool found = false;
    for (const tag_delivered_message &m : delivered) found = found || m.text.find(expected) != std::string::npos;
    EXPECT_TRUE(found) << expected;
}

TEST_F(LoadedRuns, DeletingTheFileUnloadsTheRun)
{
    std::string file = write_standard_run();
    int index = find_run(file.c_str());
    ASSERT_GE(index, 0);
    ASSERT_EQ(file_delete(file.c_str(), 0), 1);
    EXPECT_EQ(run_kind(index), 0);
}

TEST_F(LoadedRuns, ColumnPairsAreFoundByBisection)
{
    const uint64_t pairs[] = {4, 1, 2, 3, 1, 7, 3, 12};  // (column, slot) sorted by slot
    const struct {
        int row;
        int64_t slot;
        int64_t index;
    } rows[] = {{1, 1, 0}, {2, 3, 1}, {3, 7, 2}, {4, 12, 3}, {5, 0, -1}, {6, 5, -1}, {7, 13, -1}};
    for (const auto &r : rows) EXPECT_EQ(find_column_pair(pairs, 4, r.slot), r.index) << r.row;
    EXPECT_EQ(find_column_pair(pairs, 0, 1), -1);
}

}  // namespace
