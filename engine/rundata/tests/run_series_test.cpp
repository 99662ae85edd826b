// Reading loaded runs: element series with their times, one-value slots, lookups, values at
// a time, two runs paired, changed levels, the series cache, the run table, the values of
// all slots at one time and value blocks in the file's width. Expected values are the ones
// the fixture wrote.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/rundata/run_buffers.h"
#include "engine/rundata/run_series.h"
#include "engine/rundata/run_table.h"
#include "engine/rundata/run_value_helpers.h"
#include "engine/rundata/series_cache.h"
#include "engine/rundata/tests/run_files_fixture.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/live_state.h"

namespace {

// The marker narrowed to float, since the f32 reads return it in that width and the tests compare
// it with plain equality.
constexpr float miss = static_cast<float>(missing_value);

// Holds the index of one loaded run. The base TearDown releases the run table, so a test calls
// unload_run itself just where the run has to be gone earlier.
class RunSeries : public RunFiles {
protected:
    int run = -1;
    // find_run takes the path of the file just written and gives the run's index, negative on
    // failure. A failed ASSERT leaves this function but not the calling test.
    void load_standard(bool compress = false)
    {
        run = find_run(write_standard_run("base.ydfx", compress).c_str());
        ASSERT_GE(run, 0);
    }
    struct series {
        int64_t n;
        std::vector<float> values, times;
    };
    // Reads a whole series by variable name; a negative which means the run loaded by the test.
    // The buffers hold 16 points, so use it for series no longer than that. The result is cut to
    // the count returned.
    series read(const char *name, int which = -1)
    {
        // -7 occurs in no expected series, so an element counted but not written shows up in the
        // comparison.
        series s{0, std::vector<float>(16, -7.0f), std::vector<float>(16, -7.0f)};
        s.n = get_run_data(name, "Time", which < 0 ? run : which, s.values.data(), s.times.data(), 0, 0, nullptr);
        // A negative count must become 0 first: converted to size_t it would ask for a huge
        // vector.
        s.values.resize(static_cast<size_t>(s.n > 0 ? s.n : 0));
        s.times.resize(s.values.size());
        return s;
    }
};

TEST_F(RunSeries, ElementSeriesOneValuesAndLookups)
{
    // Both file forms must give the same results. The two passes write the same file name, hence
    // the unload at the end of each.
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        load_standard(compress);
        // repeated values come back from the change mask; a missing first value is dropped
        // together with its time
        series stock = read("stock");
        // The fixture stores a value just where it differs from the one before: 10, 16 and 22 at
        // indexes 0, 2 and 4, with change bits 1 + 4 + 16 = 21. The reader has to fill in the
        // repeats at times 1 and 3.
        EXPECT_EQ(stock.values, (std::vector<float>{10, 10, 16, 16, 22}));
        EXPECT_EQ(stock.times, (std::vector<float>{0, 1, 2, 3, 4}));
        series inflow = read("inflow");
        // The missing value at time 0 stores nothing, so the change bits start at index 1: 2 + 8 +
        // 16 = 26 for 6, 7 and 8. Four points are left of five.
        EXPECT_EQ(inflow.values, (std::vector<float>{6, 6, 7, 8}));
        EXPECT_EQ(inflow.times, (std::vector<float>{1, 2, 3, 4}));
        // one value, with the whole TIME axis in the times
        std::vector<float> v(8), t(8);
        // The axis is asked for as "time" here and as "Time" in read(); both spellings find it.
        // The return value counts the values, not the times, so it is 1 although five times are
        // filled in.
        EXPECT_EQ(get_run_series("rate", "time", run, v.data(), t.data(), nullptr, nullptr, nullptr), 1);
        EXPECT_EQ(v[0], 3);
        EXPECT_EQ(std::vector<float>(t.begin(), t.begin() + 5), (std::vector<float>{0, 1, 2, 3, 4}));
        // The model is not simulated here; the 5 is what write_run puts into the slot before
        // writing.
        EXPECT_EQ(read("start").values, std::vector<float>{5});
        // a lookup's points: x into the times, y into the values
        series effect = read("effect");
        EXPECT_EQ(effect.times, (std::vector<float>{0, 1, 2}));
        EXPECT_EQ(effect.values, (std::vector<float>{0, 2, 3}));
        // An unknown name and an index with no run loaded both give a count of 0.
        EXPECT_EQ(read("nothing").n, 0);
        EXPECT_EQ(read("stock", run + 7).n, 0);
        float c = -1;
        EXPECT_EQ(get_run_constant("rate", run, &c), 1);
        EXPECT_EQ(c, 3);
        // stock is saved over time, so it is refused as a constant, even though the run is loaded
        // and the name is known.
        EXPECT_EQ(get_run_constant("stock", run, &c), 0);
        EXPECT_EQ(c, 3);  // untouched
        unload_run(run);
    }
}

// Unlike the reads by name, this one keeps every saved time in place: element i belongs to saved
// time i, with the missing marker where nothing was stored. That lets callers index by time
// position.
TEST_F(RunSeries, SlotSeriesKeepMissingValuesAndFillOneValues)
{
    load_standard();
    std::vector<float> v(8, -7.0f);
    // rate has one value in the file; it is repeated up to the count asked for.
    EXPECT_EQ(read_slot_series(run, slot("rate"), v.data(), 5), 5);
    EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 5), (std::vector<float>(5, 3.0f)));
    // The last argument is a limit: 8 are asked for, but the run has 5 saved times. Below, a limit
    // of 3 cuts the series short.
    EXPECT_EQ(read_slot_series(run, slot("inflow"), v.data(), 8), 5);
    EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 5), (std::vector<float>{miss, 6, 6, 7, 8}));
    EXPECT_EQ(read_slot_series(run, slot("stock"), v.data(), 3), 3);
    EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 3), (std::vector<float>{10, 10, 16}));
}

TEST_F(RunSeries, ValuesOutsideTheFloatRangeReadAsMissing)
{
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38. The file keeps it;
    // the narrowing read replaces it with the missing marker.
    run = find_run(write_run("big.ydfx", {0, 1, 2}, {{"stock", {1, 1e39, 2}}}).c_str());
    ASSERT_GE(run, 0);
    // Messages delivered while the run was written and loaded are dropped, so the warning found
    // below comes from the read itself.
    delivered.clear();
    take_delivered_messages();
    std::vector<float> v(4);
    EXPECT_EQ(read_slot_series(run, slot("stock"), v.data(), 3), 3);
    EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 3), (std::vector<float>{1, miss, 2}));
    EXPECT_TRUE(delivered_message(2619, msg_warning));
}

TEST_F(RunSeries, WideSeriesKeepTheStoredValues)
{
    // 80.19185004104402 narrowed to f32 is 80.1918488...: the wide read gives the stored
    // value itself; missing and f32-range values are dropped with their times as in the
    // f32 read, and a one-value slot gives its value once.
    const double stored = 80.19185004104402;
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        // The missing value at 1.1 follows 0.1, so the fixture sees a change and stores the marker
        // itself, unlike a missing value at time 0. The reader drops that point and the one with
        // 1e39, which leaves times 0 and 2.
        run = find_run(write_run("wide.ydfx", {0, 1.1, 2, 3},
                                 {{"stock", {0.1, missing_value, stored, 1e39}}, {"inflow", {1, 2, 3, 4}}}, compress)
                           .c_str());
        ASSERT_GE(run, 0);
        std::vector<double> v(8, -7), t(8, -7);
        ASSERT_EQ(get_run_series_stored("stock", "Time", run, v.data(), t.data()), 2);
        EXPECT_EQ(std::vector<double>(v.begin(), v.begin() + 2), (std::vector<double>{0.1, stored}));
        EXPECT_EQ(std::vector<double>(t.begin(), t.begin() + 2), (std::vector<double>{0, 2}));
        // Time can be read as a series too. 1.1 has no exact float form, so equality with the
        // double shows that the times are not narrowed either.
        ASSERT_EQ(get_run_series_stored("Time", "Time", run, v.data(), t.data()), 4);
        EXPECT_EQ(v[1], 1.1);
        EXPECT_EQ(get_run_series_stored("rate", "Time", run, v.data(), t.data()), 1);
        EXPECT_EQ(v[0], 3);
        EXPECT_EQ(get_run_series_stored("nothing", "Time", run, v.data(), t.data()), 0);
        unload_run(run);
    }
}

// Outside the series a point is still used if it is no farther than half the mean spacing, counted
// as span / (2 * points). For stock that is 4 / (2 * 5) = 0.4: 4.3 lies 0.3 past the end and gets
// 22, 4.5 lies 0.5 past it and gets nothing.
TEST_F(RunSeries, ValueAtTime)
{
    load_standard();
    const struct {
        int row;
        const char *name;
        double time;  // missing_value: no time given
        // 1 interpolates between the neighbouring points, 0 takes the nearest one. At 1.5 stock
        // gives 10 + 0.5 * 6 = 13 with 1, and 16 with 0.
        int mode;
        double expected;
    } rows[] = {
        {1, "stock", 1.5, 1, 13},              // halfway between (1, 10) and (2, 16)
        {2, "stock", 1.5, 0, 16},              // a tie takes the later point
        {3, "stock", 1.2, 0, 10},              // nearer point
        {4, "stock", 4.3, 0, 22},              // past the end by less than 4/(2*5)
        {5, "stock", 4.5, 0, missing_value},   // farther: no value, still read
        {6, "stock", -0.3, 0, 10},             // before the start, within the gap
        {7, "stock", -0.5, 0, missing_value},
        {8, "stock", missing_value, 0, 22},    // no time: the last point
        {9, "rate", 2.2, 1, 3},                // one value at any time
        {10, "inflow", 0.2, 0, missing_value}, // the gap counts from the first point kept (1)
    };
    for (const auto &r : rows) {
        double out = -7;
        double t = r.time;
        // The return value says whether the variable was found, not whether it has a value at that
        // time: rows 5, 7 and 10 return 1 with a missing value. A null time pointer stands for no
        // time given.
        EXPECT_EQ(run_value_at_time(r.name, "Time", run, &out, r.time == missing_value ? nullptr : &t, r.mode), 1)
            << r.row;
        EXPECT_EQ(out, r.expected) << r.row;
    }
    double out = -7, t = 1;
    EXPECT_EQ(run_value_at_time("nothing", "Time", run, &out, &t, 0), 0);
    // On failure the output is still overwritten, with the missing marker, so a caller does not
    // see its old content.
    EXPECT_EQ(out, missing_value);
}

// Run b is saved twice as often as run a. Its points at 0.5 and 1.5 have no partner in a, so 15
// and 25 fall out and three pairs remain.
TEST_F(RunSeries, TwoRunsArePairedAtCommonTimes)
{
    int a = find_run(write_run("a.ydfx", {0, 1, 2}, {{"stock", {1, 2, 3}}}).c_str());
    int b = find_run(write_run("b.ydfx", {0, 0.5, 1, 1.5, 2}, {{"stock", {10, 15, 20, 25, 30}}}).c_str());
    std::vector<float> va(8), vb(8);
    float low = 0, high = 0;
    ASSERT_EQ(align_two_runs(model, "stock", a, va.data(), "stock", b, vb.data(), &low, &high), 3);
    EXPECT_EQ(std::vector<float>(va.begin(), va.begin() + 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(std::vector<float>(vb.begin(), vb.begin() + 3), (std::vector<float>{10, 20, 30}));
    // The range is that of the second series alone: with both series in it, the low end would be
    // 1.
    EXPECT_EQ(low, 10);
    EXPECT_EQ(high, 30);
    // Without a buffer for the first series nothing is paired, and all 5 points of the second come
    // back. The range pointers may be null as well.
    EXPECT_EQ(align_two_runs(model, "stock", a, nullptr, "stock", b, vb.data(), nullptr, nullptr), 5);
}

TEST_F(RunSeries, ChangedLevelsAtTheStart)
{
    load_standard();  // stock 10, 10: at rest
    tag_level_list_node head{};
    EXPECT_EQ(find_changed_levels(run, &head, 0, 0), 0);
    EXPECT_TRUE(delivered_message(1881, msg_box_info));

    // stock moves from 10 to 12 between the first two saves: 2 in absolute terms, a fifth in
    // relative terms. A level is listed if its change exceeds both limits. Row 3 drops it because
    // a change equal to the absolute limit is not enough, row 5 through the relative limit alone,
    // as 2 is still above 1.
    int moving = find_run(write_run("moving.ydfx", {0, 1, 2}, {{"stock", {10, 12, 14}}}).c_str());
    const struct {
        int row;
        float relative, absolute;
        int listed;
    } rows[] = {{1, 0, 0, 1}, {2, 0, 1, 1}, {3, 0, 2, 0}, {4, 0.1f, 1, 1}, {5, 0.2f, 1, 0}};
    for (const auto &r : rows) {
        tag_level_list_node list{};
        EXPECT_EQ(find_changed_levels(moving, &list, r.relative, r.absolute), r.listed) << r.row;
        if (r.listed) {
            ASSERT_EQ(list.n_names, 1) << r.row;
            EXPECT_STREQ(list.names[0], "stock") << r.row;
            EXPECT_EQ(list.next, nullptr) << r.row;
        }
    }
}

TEST_F(RunSeries, TableHoldsEverySavedVariable)
{
    load_standard();
    std::string out = path("table.tab");
    // One header line and one line for each of the five saved times make the 6 lines expected
    // below.
    ASSERT_EQ(write_run_table_file(run, out.c_str()), 1);
    std::ifstream in(out);
    std::vector<std::vector<std::string>> lines;
    for (std::string line; std::getline(in, line);) {
        ASSERT_EQ(line.back(), '\t');  // every field is followed by a tab
        std::vector<std::string> fields;
        std::stringstream ss(line);
        // getline yields no empty field after a final tab, so the number of fields equals the
        // number of tabs.
        for (std::string f; std::getline(ss, f, '\t');) fields.push_back(f);
        lines.push_back(fields);
    }
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0][0], "Time");
    // Gathers the cells below every header with this name. An absent variable gives an empty list,
    // and one written twice gives ten cells, so a duplicate column fails the comparisons too.
    auto column = [&](const std::string &name) {
        std::vector<std::string> cells;
        for (size_t c = 0; c < lines[0].size(); c++)
            if (lines[0][c] == name)
                for (size_t i = 1; i < lines.size(); i++) cells.push_back(lines[i][c]);
        return cells;
    };
    using cells = std::vector<std::string>;
    EXPECT_EQ(column("Time"), (cells{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(column("stock"), (cells{"10", "10", "16", "16", "22"}));
    // A missing value is written as two dashes, which keeps the later cells in their columns.
    EXPECT_EQ(column("inflow"), (cells{"--", "6", "6", "7", "8"}));
    // Variables with one value in the file are repeated on every line.
    EXPECT_EQ(column("rate"), (cells{"3", "3", "3", "3", "3"}));
    EXPECT_EQ(column("start"), (cells{"5", "5", "5", "5", "5"}));
    EXPECT_EQ(column("TIME STEP"), (cells{"1", "1", "1", "1", "1"}));
    EXPECT_TRUE(column("effect").empty());  // lookups are not saved values
    EXPECT_EQ(lines[0].size(), lines[1].size());
}

// The table goes out line by line as it is made: a stream with a small buffer sees no
// write larger than that buffer, and the bytes are those of the table written to a file.
TEST_F(RunSeries, TableIsWrittenAsItIsMade)
{
    // Enough rows to make the table more than ten times the size of the stream buffer used below.
    std::vector<double> times(3000);
    for (size_t i = 0; i < times.size(); i++) times[i] = static_cast<double>(i);
    run = find_run(write_run("long.ydfx", times, {}).c_str());
    ASSERT_GE(run, 0);

    // Stands in for the output file: collects the bytes and remembers the size of the largest
    // single write.
    struct sink {
        std::string text;
        size_t largest = 0;
    } seen;
    cookie_io_functions_t io{};
    // A lambda without captures converts to the C function pointer needed here, so its state comes
    // in through the cookie. Returning n tells stdio that everything was taken; a smaller number
    // would count as a short write.
    io.write = [](void *cookie, const char *data, size_t n) -> ssize_t {
        auto *s = static_cast<sink *>(cookie);
        s->text.append(data, n);
        s->largest = std::max(s->largest, n);
        return static_cast<ssize_t>(n);
    };
    FILE *out = fopencookie(&seen, "w", io);
    ASSERT_NE(out, nullptr);
    constexpr size_t buffer = 4096;
    std::vector<char> room(buffer);
    // The buffer has to be set before the first output, and room must outlive the stream, which is
    // closed in this scope.
    ASSERT_EQ(setvbuf(out, room.data(), _IOFBF, buffer), 0);
    ASSERT_EQ(write_run_table(run, out), 1);
    // Closing flushes the last partly filled buffer; before that, seen.text lacks the end of the
    // table.
    fclose(out);
    // glibc passes a large fwrite on without splitting it to the buffer size, so a table put
    // together in memory first would show up as one big write.
    EXPECT_LE(seen.largest, buffer);
    EXPECT_GT(seen.text.size(), 10 * buffer);

    std::string file = path("long.tab");
    ASSERT_EQ(write_run_table_file(run, file.c_str()), 1);
    EXPECT_EQ(seen.text, test_support::read_file(file));
    EXPECT_EQ(std::count(seen.text.begin(), seen.text.end(), '\n'), 3001);
}

TEST_F(RunSeries, AllValuesAtOneTime)
{
    load_standard();
    engine_test::use_model(model);
    tag_model_block *m = head();
    std::vector<double> values(m->level_slot_count + m->aux_slot_count, -7);
    // 2.4 is nearest to the saved time 2, the third one, which is why the session's index reads 3.
    // With 1 as the fourth argument all slots are filled; with 0, further down, the levels alone.
    ASSERT_EQ(run_values_at_time(model, run, values.data(), 1, 2.4), static_cast<int64_t>(values.size()));
    EXPECT_EQ(this_session().last_time_index, 3);
    EXPECT_EQ(values[slot("stock")], 16);
    EXPECT_EQ(values[slot("inflow")], 6);
    EXPECT_EQ(values[slot("rate")], 3);
    // Slot 0 is the time slot: it gets the saved time that was found, not the 2.4 asked for.
    EXPECT_EQ(values[0], 2);
    EXPECT_EQ(run_values_at_time(model, run, values.data(), 0, 1.6), static_cast<int64_t>(m->level_slot_count));
    EXPECT_EQ(values[slot("stock")], 16);
    // The limit outside the run is the same 0.4 as for a single value: 4.3 still reads the last
    // save, while 4.5 and -0.5 return 0.
    EXPECT_EQ(run_values_at_time(model, run, values.data(), 1, 4.3), static_cast<int64_t>(values.size()));
    EXPECT_EQ(values[slot("stock")], 22);
    EXPECT_EQ(run_values_at_time(model, run, values.data(), 1, 4.5), 0);
    EXPECT_EQ(run_values_at_time(model, run, values.data(), 0, -0.5), 0);
}

// The file version decides the width: 300 and 400 store floats, 3 * 4 = 12 bytes, 364 and 464
// store doubles, 3 * 8 = 24 bytes. Another version such as 301 writes nothing and returns 0.
TEST_F(RunSeries, ValueBlocksTakeTheVersionsWidth)
{
    tag_run_rec rec{};
    std::string file = path("block.bin");
    const double values[] = {1e39, -1e39, 0.5};
    for (uint32_t version : {300u, 400u, 364u, 464u, 301u}) {
        rec.header.version = version;
        int f = file_create(file.c_str(), 0, 0);
        ASSERT_GE(f, 0);
        int64_t written = write_value_block(f, &rec, 3, 0, values);
        file_close_handle(f);
        std::ifstream in(file, std::ios::binary);
        if (version == 301) {
            EXPECT_EQ(written, 0);
        } else if (version == 300 || version == 400) {
            float back[3];
            in.read(reinterpret_cast<char *>(back), sizeof back);
            EXPECT_EQ(written, 12) << version;
            // Values beyond the float range are clamped to the largest float of their sign,
            // whereas the f32 read of a wide file turns them into missing values.
            EXPECT_EQ(back[0], 3.4028235e38f) << version;
            EXPECT_EQ(back[1], -3.4028235e38f) << version;
            EXPECT_EQ(back[2], 0.5f) << version;
        } else {
            double back[3];
            in.read(reinterpret_cast<char *>(back), sizeof back);
            EXPECT_EQ(written, 24) << version;
            EXPECT_EQ(back[0], 1e39) << version;
        }
    }
    EXPECT_EQ(is_nan(std::nan("")), 1);
    // Infinity must not count as NaN.
    EXPECT_EQ(value_is_nan(INFINITY), 0);
    EXPECT_EQ(is_nan(1.0), 0);
}

// Sets up a cache over one dataset, the loaded standard run, with no run in progress. The settings
// must name the dataset before series_cache_reset is called, since the reset builds the cache from
// them.
class SeriesCache : public RunSeries {
protected:
    void SetUp() override
    {
        RunSeries::SetUp();
        load_standard();
        // one dataset, the loaded run
        auto *bytes = reinterpret_cast<uint8_t *>(head()->settings);
        head()->settings->display_run_count = 1;
        int16_t index = static_cast<int16_t>(run);
        // The dataset's run index is a 16-bit field inside the settings bytes; memcpy writes it
        // without needing an aligned, typed pointer.
        memcpy(bytes + 360 + 44, &index, 2);
        engine_test::use_model(model);
        init_recursive_mutex(&GV.run_values_mutex);  // engine start makes it
        run_ctx->live_index = -1;
        run_ctx->save_count = 0;
        ASSERT_EQ(series_cache_reset(model, -1, 0), 1);
        // One dataset is now served. get_var_series gives nothing while this count is 0.
        ASSERT_EQ(run_ctx->live_save_count, 1);
    }
    void TearDown() override
    {
        // The cache goes first, while the model and the run table it was built on still exist.
        series_cache_reset(nullptr, -1, 2);
        // One test frees the model and clears the pointer, so there may be no block left to
        // restore.
        if (head()) head()->settings->display_run_count = 0;
        RunSeries::TearDown();
    }
};

TEST_F(SeriesCache, SeriesAreAlignedToTheDatasetsTimeRow)
{
    // With a negative maximum, get_var_series points t and v at the cache's own arrays. The caller
    // must not free them and should ask again after a reset.
    float *t = nullptr, *v = nullptr;
    // a constant is served as one value per time of the row
    ASSERT_EQ(get_var_series(slot("rate"), &t, &v, -1, 0, nullptr), 5);
    EXPECT_EQ(std::vector<float>(v, v + 5), (std::vector<float>(5, 3.0f)));
    EXPECT_EQ(std::vector<float>(t, t + 5), (std::vector<float>{0, 1, 2, 3, 4}));
    // the missing first point stands at its place again
    ASSERT_EQ(get_var_series(slot("inflow"), &t, &v, -1, 0, "TIME"), 5);
    EXPECT_EQ(std::vector<float>(v, v + 5), (std::vector<float>{miss, 6, 6, 7, 8}));
    // the same entry again, copied: at most max points
    float times[3] = {}, values[3] = {};
    float *tp = times, *vp = values;
    // The result is the full length, 5, even though the maximum lets just 3 points be copied. A
    // maximum of 0 copies nothing and so asks for the length alone.
    ASSERT_EQ(get_var_series(slot("stock"), &tp, &vp, 3, 0, nullptr), 5);
    EXPECT_EQ(std::vector<float>(values, values + 3), (std::vector<float>{10, 10, 16}));
    EXPECT_EQ(std::vector<float>(times, times + 3), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(get_var_series(slot("stock"), &tp, &vp, 0, 0, nullptr), 5);
    // another variable as the axis
    ASSERT_EQ(get_var_series(slot("inflow"), &t, &v, -1, 0, "stock"), 5);
    EXPECT_EQ(std::vector<float>(t, t + 5), (std::vector<float>{10, 10, 16, 16, 22}));
}

TEST_F(SeriesCache, NothingIsServedWithoutACacheOrADataset)
{
    float *t = nullptr, *v = nullptr;
    EXPECT_EQ(get_var_series(slot("stock"), &t, &v, -1, -1, nullptr), 0);
    EXPECT_EQ(get_var_series(slot("stock"), &t, &v, -1, 1, nullptr), 0);  // no run for the place
    run_ctx->live_save_count = 0;
    EXPECT_EQ(get_var_series(slot("stock"), &t, &v, -1, 0, nullptr), 0);
    run_ctx->live_save_count = 1;
    // No earlier call in this test succeeded, so stock has no cached entry to fall back on once
    // the run is gone.
    unload_run(run);  // a variable without values in the dataset
    EXPECT_EQ(get_var_series(slot("stock"), &t, &v, -1, 0, nullptr), 0);
}

TEST_F(SeriesCache, CachedSeriesOutliveTheRun)
{
    float *t = nullptr, *v = nullptr;
    // This first call reads the run and fills the entry; the second is answered from the entry
    // after the run is unloaded. The reset then drops the entry, and there is no run left to fill
    // it again.
    ASSERT_EQ(get_var_series(slot("stock"), &t, &v, -1, 0, nullptr), 5);
    unload_run(run);
    ASSERT_EQ(get_var_series(slot("stock"), &t, &v, -1, 0, nullptr), 5);
    EXPECT_EQ(v[4], 22);
    series_cache_reset(model, -1, 0);
    EXPECT_EQ(get_var_series(slot("stock"), &t, &v, -1, 0, nullptr), 0);
}

TEST_F(SeriesCache, ACacheServesTheModelItWasMadeForUntilThatModelIsFreed)
{
    float *t = nullptr, *v = nullptr;
    // which model is current plays no part: the names and datasets are the cache's model's
    engine_test::use_model(nullptr);
    ASSERT_EQ(get_var_series(slot("stock"), &t, &v, -1, 0, nullptr), 5);
    EXPECT_EQ(v[4], 22);
    // The slot is looked up now because slot() goes through the model, which is freed next.
    int64_t stock = slot("stock");
    // a cache left on a freed model would read it: it serves nothing, though nobody reset it
    free_model(model, 0);
    // Keeps TearDown from reaching into the freed block.
    model = nullptr;
    EXPECT_EQ(get_var_series(stock, &t, &v, -1, 0, nullptr), 0);
    EXPECT_EQ(get_var_series(stock, &t, &v, -1, 0, "stock"), 0);
}

TEST_F(SeriesCache, LiveDatasetEntriesAreTheLiveBuffers)
{
    run_ctx->live_index = 0;
    ASSERT_EQ(series_cache_reset(model, 0, 0), 1);
    // The count follows the run in progress: 3 points are served although the buffers come from a
    // file with 5.
    run_ctx->save_count = 3;  // the run in progress made three saves
    float *t = nullptr, *v = nullptr;
    ASSERT_EQ(get_var_series(slot("stock"), &t, &v, -1, 0, nullptr), 3);
    tag_series_entry *live = series_cache()->live_table[slot("stock")];
    ASSERT_NE(live, nullptr);
    // The entry's own count stays 0. Its length is taken from save_count at each call, so raising
    // that to 5 below exposes two more points without a new reset.
    EXPECT_EQ(live->count, 0);  // follows the save count
    EXPECT_EQ(series_entry_values(live), v);
    EXPECT_GE(series_cache()->live_capacity, 5);
    run_ctx->save_count = 5;
    EXPECT_EQ(get_var_series(slot("stock"), &t, &v, -1, 0, nullptr), 5);
    EXPECT_EQ(std::vector<float>(v, v + 5), (std::vector<float>{10, 10, 16, 16, 22}));
    run_ctx->live_index = -1;
    run_ctx->save_count = 0;
}

// Drops the session buffers before the base class takes the model down.
class RunBuffers : public RunSeries {
protected:
    void TearDown() override
    {
        reset_run_buffers();
        RunSeries::TearDown();
    }
};

TEST_F(RunBuffers, KeepAndReuse)
{
    engine_test::use_model(model);
    // An arbitrary nonzero state, to show which calls leave it alone: allocation does, even when
    // it fails, while reset_run_buffers clears it.
    run_ctx->simulation_state = 4;
    ASSERT_EQ(alloc_run_buffers(model, 0, 0), 1);
    EXPECT_EQ(run_ctx->simulation_state, 4);  // new buffers never change the state bytes
    ASSERT_NE(run_ctx->sess_vals, nullptr);
    EXPECT_EQ(run_ctx->sess_vals[slot("rate")], 3);
    EXPECT_EQ(run_ctx->lookup_records, run_ctx->sess_lookup_recs);

    run_ctx->sess_vals[slot("rate")] = 9;  // a slider change
    auto *settings = reinterpret_cast<uint8_t *>(head()->settings);
    settings[settings_reuse_byte] = 1;
    // Old values survive if the reuse setting and the last argument are both on. The next call
    // leaves the setting on but passes 0, and rate goes back from 9 to the model's 3.
    ASSERT_EQ(alloc_run_buffers(model, 0, 1), 1);
    EXPECT_EQ(run_ctx->sess_vals[slot("rate")], 9);
    ASSERT_EQ(alloc_run_buffers(model, 0, 0), 1);  // keep 0 always makes fresh values
    EXPECT_EQ(run_ctx->sess_vals[slot("rate")], 3);
    settings[settings_reuse_byte] = 0;

    // An unchecked model is refused, and the flag must be set again afterwards for later use of
    // the model.
    head()->check_passed = 0;
    EXPECT_EQ(alloc_run_buffers(model, 0, 0), 0);
    EXPECT_EQ(run_ctx->sess_vals, nullptr);  // the old buffers went all the same
    EXPECT_EQ(run_ctx->simulation_state, 4);
    head()->check_passed = 1;
    reset_run_buffers();
    EXPECT_EQ(run_ctx->simulation_state, 0);
}

TEST_F(RunBuffers, LiveResimulationStartsFromTheArraysTheRunDriverKept)
{
    engine_test::use_model(model);
    tag_model_block *m = head();
    std::vector<double> kept_values(m->value_vector, m->value_vector + m->level_slot_count + m->aux_slot_count);
    // 7 differs from the model's own 3, so the result shows which array was used.
    kept_values[slot("rate")] = 7;
    tag_model_arrays_keep kept{kept_values.data(), m->lookup_records, m->run_structure, m->run_heap};
    set_live_state(live_on);
    // The pointers to these local arrays are handed over, so they must stay alive until they are
    // replaced with null below.
    set_kept_model_arrays(&kept);
    ASSERT_EQ(alloc_run_buffers(model, 1, 0), 1);
    EXPECT_EQ(run_ctx->sess_vals[slot("rate")], 7);

    set_kept_model_arrays(nullptr);  // nothing kept aside: the values start from zero
    ASSERT_EQ(alloc_run_buffers(model, 1, 0), 1);
    // 0 and not 3: a live start does not fall back on the model's own values.
    EXPECT_EQ(run_ctx->sess_vals[slot("rate")], 0);
    set_live_state(live_off);
}

TEST_F(RunBuffers, RunConstantsSpareTheControlVariables)
{
    // a run whose constants differ from the model's
    tag_model_block *m = head();
    // write_run copies the model's value vector into the file, so the constants are changed just
    // for the write and put back before the session starts.
    m->value_vector[slot("rate")] = 4;
    m->value_vector[slot("TIME STEP")] = 0.5;
    std::string file = write_standard_run("other.ydfx");
    m->value_vector[slot("rate")] = 3;
    m->value_vector[slot("TIME STEP")] = 1;

    engine_test::use_model(model);
    ASSERT_EQ(begin_run_session(model, 1), 1);
    ASSERT_EQ(load_run_constants(model, file.c_str()), 1);
    EXPECT_EQ(run_ctx->sess_vals[slot("rate")], 4);
    // rate is taken from the file, but TIME STEP keeps the model's 1 instead of the file's 0.5.
    EXPECT_EQ(run_ctx->sess_vals[slot("TIME STEP")], 1);
    EXPECT_EQ(load_run_constants(model, path("missing.ydfx").c_str()), 0);
    // With the session from above in place, a request with 0 succeeds and one with 1 is refused.
    EXPECT_EQ(ensure_run_session(model, 0), 1);
    EXPECT_EQ(ensure_run_session(model, 1), 0);

    EXPECT_STREQ(current_run_name(m->settings), GetResourceString(msg_default_run_name));
    EXPECT_STREQ(current_run_list_text(m->settings), "");
}

}  // namespace
