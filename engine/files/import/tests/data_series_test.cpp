// Data series for runs: the data time axis, points mapped onto it, and the values of the
// four modes with their gap warnings, checked against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/files/import/data_series.h"
#include "engine/files/import/data_snapshot_cache.h"
#include "engine/files/import/run_data_sources.h"
#include "engine/model/model_block.h"
#include "engine/model/model_check.h"
#include "engine/model/parse_driver.h"
#include "engine/model/symbol_table.h"
#include "engine/files/import/tests/import_test_support.h"
#include "engine/runtime/message_ids.h"
#include "engine/session/session.h"
#include "engine/runtime/message_tally.h"
#include "engine/runtime/tests/shared/set_preference.h"

using namespace import_test;

namespace {

// Tests the set directly, without a model or a run: make builds a set with one element, and run
// steps it through TIME. The null arguments stand where a run would pass its model.
class DataSeries : public ImportTest {
protected:
    // One element on an axis with the points given, TIME STEP 1.
    tag_data_series_set make(std::vector<double> times, std::vector<double> values, uint8_t mode)
    {
        tag_data_series_set set;
        // The step has to be noted before the times are merged, because the merge measures
        // closeness against it.
        note_data_time_step(&set, times.data(), static_cast<int64_t>(times.size()), 1);
        merge_data_times(&set, times.data(), static_cast<int64_t>(times.size()));
        tag_data_element d;
        d.slot = 1;
        d.mode = mode;
        // Points that share an axis position are reduced to one and the values moved to the front,
        // so only the first kept entries are valid afterwards. The vector is a copy, so the
        // caller's points stay as they were.
        int64_t kept = map_series_points(&set, times.data(), values.data(), static_cast<int64_t>(times.size()), d.map);
        d.values.assign(values.begin(), values.begin() + kept);
        set.elements.push_back(d);
        return set;
    }
    // Runs TIME from 0 to last by 1 as the engine does (reset, the two initial updates,
    // then one update per step); the element's value by TIME.
    std::map<int, double> run(tag_data_series_set &set, int last)
    {
        // Slot 0 is unused by the element, which make puts at slot 1.
        double values[2] = {0, 0};
        std::map<int, double> out;
        reset_data_series(&set, values, 0, nullptr);
        update_data_values(&set, values, 0, 0, 0, nullptr, nullptr);
        // The last two times are half a step after and half a step before TIME. The value at TIME
        // 0 is taken only after this second initial update, as a run would see it.
        update_data_values(&set, values, 0, 0.5, -0.5, nullptr, nullptr);
        out[0] = values[1];
        for (int t = 1; t <= last; t++) {
            update_data_values(&set, values, t, t + 0.5, t - 0.5, nullptr, nullptr);
            out[t] = values[1];
        }
        return out;
    }
};

TEST_F(DataSeries, FourModesOfTheSamePoints)
{
    // The points are (0, 0), (10, 10) and (20, 40). At TIME 15 interpolation gives 10 + 5 / 10 *
    // 30 = 25, holding backward gives 10 and looking forward 40, while raw has a value only at the
    // points themselves. Past 20 every mode but raw stays at 40.
    const double m = missing_value;
    struct row {
        int id;
        uint8_t mode;
        std::map<int, double> expected;
    } const rows[] = {
        {1, data_interpolate, {{0, 0}, {5, 5}, {10, 10}, {15, 25}, {20, 40}, {25, 40}}},
        {2, data_hold_backward, {{0, 0}, {9, 0}, {10, 10}, {19, 10}, {20, 40}, {22, 40}}},
        {3, data_look_forward, {{0, 0}, {1, 10}, {10, 10}, {11, 40}, {20, 40}, {23, 40}}},
        {4, data_raw, {{0, 0}, {1, m}, {9, m}, {10, 10}, {11, m}, {20, 40}, {21, m}}},
    };
    for (const row &r : rows) {
        // Each mode gets a new set, since a run changes the state kept in its elements, such as
        // gap, and that state decides whether a warning is still due.
        tag_data_series_set set = make({0, 10, 20}, {0, 10, 40}, r.mode);
        take_delivered_messages();
        std::map<int, double> got = run(set, 25);
        for (auto [t, v] : r.expected) EXPECT_EQ(got[t], v) << "row " << r.id << " TIME " << t;
        std::vector<tag_delivered_message> messages = take_delivered_messages();
        // the data end at 20: one warning, at 21, except in raw mode, which has no gaps
        int ended = 0;
        for (const auto &msg : messages)
            if (msg.text.find("end before time") != std::string::npos) {
                ended++;
                EXPECT_NE(msg.text.find("time 21"), std::string::npos) << "row " << r.id << ": " << msg.text;
            }
        EXPECT_EQ(ended, r.mode == data_raw ? 0 : 1) << "row " << r.id;
    }
}

TEST_F(DataSeries, LateDataStartWarnsOnceAndResumes)
{
    // The data cover only 5 and 6. From TIME 0 the first value, 3, stands in for the lacking
    // points, and the warning must come once although several steps lie before the data.
    tag_data_series_set set = make({5, 6}, {3, 4}, data_interpolate);
    std::map<int, double> got = run(set, 6);
    EXPECT_EQ(got[0], 3) << "the first value before the data";
    EXPECT_EQ(got[6], 4);
    std::vector<tag_delivered_message> messages = take_delivered_messages();
    int before = 0;
    for (const auto &msg : messages) before += msg.text.find("begin after the start") != std::string::npos;
    EXPECT_EQ(before, 1);
    EXPECT_TRUE(said(messages, "begin at time 5"));
}

TEST_F(DataSeries, AxisMergesCloseTimesAndKeepsTheLastPoint)
{
    tag_data_series_set set;
    std::vector<double> a = {0, 1, 2}, b = {0.1, 1.5, 2};
    // With missing_value as the step, it is derived from the smallest gap between the times: 1 for
    // the first series, then 0.5 for the gap from 1.5 to 2 of the second.
    note_data_time_step(&set, a.data(), 3, missing_value);
    EXPECT_EQ(set.time_step, 1);
    note_data_time_step(&set, b.data(), 3, missing_value);
    EXPECT_EQ(set.time_step, 0.5);
    std::vector<double> tiny = {0, 1e-7};
    // The gap of 1e-7 is 2e-7 of the present step 0.5, below the limit of a millionth, so the step
    // stays. Taken as a step, it would make the closeness limit so small that 0 and 0.1 would
    // become separate positions.
    note_data_time_step(&set, tiny.data(), 2, missing_value);
    EXPECT_EQ(set.time_step, 0.5) << "a gap of a millionth of the step is not a step";
    merge_data_times(&set, a.data(), 3);
    // A third of the step is about 0.167. So 0.1 falls onto 0, which came first and keeps its
    // place, 1.5 is a new position, and 2 is already there.
    merge_data_times(&set, b.data(), 3);
    EXPECT_EQ(set.times, (std::vector<double>{0, 1, 1.5, 2})) << "0.1 lies within a third of the step of 0";

    std::vector<double> times = {0, 0.1, 2}, values = {7, 8, 9};
    std::vector<uint8_t> map;
    // The map holds one bit per axis position, lowest bit first. The points 0 and 0.1 both land on
    // position 0 and 2 lands on position 3, giving 1 + 8 = 0x09. Two values remain, so the set
    // bits and the kept values agree in number.
    EXPECT_EQ(map_series_points(&set, times.data(), values.data(), 3, map), 2);
    EXPECT_EQ(map[0], 0x09) << "positions 0 and 3";
    EXPECT_EQ(values[0], 8) << "of two points on one position the later one stays";
    EXPECT_EQ(values[1], 9);
}

// Elements computed by data equations have no values of their own: their slots are left
// to the equations, never read as points.
TEST_F(DataSeries, DataEquationElementsAreLeftAlone)
{
    tag_data_series_set set = make({0, 10}, {1, 2}, data_interpolate);
    tag_data_element computed;
    computed.slot = 0;
    computed.flags = data_flag_equation;
    set.elements.push_back(computed);
    double values[2] = {42, 0};
    reset_data_series(&set, values, 0, nullptr);
    // Running on to 12 passes both points and the end of the data, so slot 0 would have been
    // overwritten on some path if the flag were ignored. Slot 1 shows that the other element is
    // still served: it ends at its last value, 2.
    for (int t = 0; t <= 12; t++) update_data_values(&set, values, t, t + 0.5, t - 0.5, nullptr, nullptr);
    EXPECT_EQ(values[0], 42);
    EXPECT_EQ(values[1], 2);
}

TEST_F(DataSeries, GapWarningsStopAtFifty)
{
    tag_data_series_set set;
    std::vector<double> axis = {5, 6};
    note_data_time_step(&set, axis.data(), 2, 1);
    merge_data_times(&set, axis.data(), 2);
    // All 60 elements share the axis of 5 and 6 but have their own slots, so a single update at
    // TIME 0 puts every one of them before its data and makes 60 warnings due.
    for (int k = 0; k < 60; k++) {
        tag_data_element d;
        d.slot = k;
        // Made anew for each element, because map_series_points may rewrite the values it is
        // given.
        std::vector<double> v = {1, 2};
        map_series_points(&set, axis.data(), v.data(), 2, d.map);
        d.values = v;
        set.elements.push_back(d);
    }
    std::vector<double> values(60);
    take_delivered_messages();
    reset_data_series(&set, values.data(), 0, nullptr);
    update_data_values(&set, values.data(), 0, 0.5, -0.5, nullptr, nullptr);
    std::vector<tag_delivered_message> messages = take_delivered_messages();
    int before = 0;
    for (const auto &msg : messages) before += msg.text.find("begin after the start") != std::string::npos;
    EXPECT_EQ(before, 50);
    // The ten warnings above the limit are replaced by one message saying so. Element 59 must
    // still record that it is before its data, otherwise its state would differ from that of the
    // elements that did warn.
    EXPECT_EQ(files_test::count_delivered(messages, msg_data_gap_limit), 1);
    EXPECT_EQ(set.elements[59].gap, -1) << "the state changes without a warning";
}

}  // namespace

namespace {

// A model whose d has no equation (a data variable), and datasets imported from block data.
class RunDataSeries : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        load("y = d * 2\n~~|\n");
    }
    // The model of these equations and the time bounds, checked, in place of the one before.
    void load(const std::string &equations)
    {
        // The session has to forget the model while it still exists, so this comes before
        // free_model; TearDown keeps the same order.
        if (model_) {
            session_forget_model(model_);
            free_model(model_, 0);
        }
        std::string path = file("m.mdl");
        // The equations come first and the four time settings are added here, so a test names only
        // what it is about. A variable used but not defined, like d, becomes a data variable.
        test_support::write_file(path, "{UTF-8}\n" + equations + "INITIAL TIME = 0\n~~|\nFINAL TIME = 25\n~~|\n"
                                       "TIME STEP = 1\n~~|\nSAVEPER = 1\n~~|\n");
        int result = 0;
        model_ = load_model_equations(path.c_str(), &result);
        ASSERT_NE(model_, nullptr);
        cache_builtin_symbols(model_);
        check_model(model_, 1, 0);
        // Messages from loading and checking are cleared, so that a test counts only those of its
        // own calls.
        reset_message_counts();
        take_delivered_messages();
    }
    void TearDown() override
    {
        // The run data go first, while the model they were set up for still exists. Some tests
        // have already ended them, so a call without a run has to be harmless.
        end_run_data_series();
        session_forget_model(model_);
        free_model(model_, 0);
        ImportTest::TearDown();
    }
    void dataset(const std::string &name, const std::string &blocks)
    {
        std::string path = file(name + ".dat");
        test_support::write_file(path, blocks);
        // The import reads from the current line input, so the file is pushed before the call. A
        // failed ASSERT here leaves only this helper, not the test, which then goes on without the
        // dataset.
        ASSERT_TRUE(push_line_input_file(path.c_str(), 0, 0, -1));
        ASSERT_EQ(import_data_file(nullptr, path.c_str(), file(name).c_str(), nullptr, 1, 0), 1);
    }
    int64_t slot_of(const char *name)
    {
        // A copy, because find_symbol is handed a writable pointer to the name.
        std::string n = name;
        return sym_entry(model_, find_symbol(model_, n.data(), 0))->first_slot;
    }
    model_hnd model_ = nullptr;
};

TEST_F(RunDataSeries, LastNamedDataFileWins)
{
    dataset("first", "d\n0 0\n10 10\n20 40\n");
    dataset("second", "d\n0 100\n20 300\n");
    // The blank entry between the commas is skipped. The axis still has the 10 that only the first
    // file contains, although that file's values lose: d keeps just the two points of the second,
    // mapped to positions 0 and 2.
    ASSERT_EQ(setup_run_data_series(model_, "first, , second", folder_.path().c_str()), 1);
    tag_data_series_set *set = run_data_series_set();
    ASSERT_EQ(set->elements.size(), 1u);
    EXPECT_EQ(set->elements[0].slot, slot_of("d"));
    EXPECT_EQ(set->times, (std::vector<double>{0, 10, 20})) << "one axis of all data times";
    EXPECT_EQ(set->elements[0].values, (std::vector<double>{100, 300})) << "the file named last";

    end_run_data_series();
    ASSERT_EQ(setup_run_data_series(model_, "second,first", folder_.path().c_str()), 1);
    // Slots index one array of levels and auxiliaries together, so it needs the sum of both
    // counts.
    std::vector<double> values(static_cast<size_t>(model_head(model_)->level_slot_count + model_head(model_)->aux_slot_count));
    reset_run_data_series(values.data(), 0);
    for (int t = 0; t <= 15; t++) update_run_data_series(values.data(), t, t + 0.5, t - 0.5, model_);
    // At 15 the first file gives 10 + 5 / 10 * 30 = 25; the second would give 250, so the value
    // tells which file won.
    EXPECT_EQ(values[static_cast<size_t>(slot_of("d"))], 25) << "interpolated in the first file's points";
    const tag_data_series_entry *entries = nullptr;
    int32_t n = 0;
    const double *times = nullptr;
    int64_t n_times = 0;
    run_data_series_output(&entries, &n, &times, &n_times);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(n_times, 3);
    // A data file has one id whether or not its extension is written.
    EXPECT_EQ(data_source_id(folder_.path().c_str(), "first"), data_source_id(folder_.path().c_str(), "first.ydfx"));
}

// Data variables that no data file of the run holds keep their values: the first ten are
// named, and a note says that more are not listed, unless the user asked to see every
// warning.
TEST_F(RunDataSeries, MissingDataVariablesAreNamedUpToTenUnlessEveryWarningIsWanted)
{
    std::string equations;
    // The twelve variables m1 to m12 have no equation and the dataset holds only d, so none of
    // them is found.
    for (int i = 1; i <= 12; i++) equations += "y" + std::to_string(i) + " = m" + std::to_string(i) + " * 2\n~~|\n";
    load(equations);
    dataset("other", "d\n0 0\n10 10\n");
    // With 0 the list stops at ten names and one note; any other number, not just 1, names all
    // twelve and leaves out the note.
    const struct {
        int32_t every_warning;
        int named, notes;
    } cases[] = {{0, 10, 1}, {1, 12, 0}, {2, 12, 0}};  // a settings file may hold any number
    for (const auto &c : cases) {
        SCOPED_TRACE(c.every_warning);
        set_preference(&tag_engine_preferences::ShowAllWarnings, c.every_warning);
        take_delivered_messages();
        setup_run_data_series(model_, "other", folder_.path().c_str());
        std::vector<tag_delivered_message> messages = take_delivered_messages();
        int named = 0;
        for (const auto &m : messages) named += m.text.find("is in none of the data files") != std::string::npos;
        EXPECT_EQ(named, c.named);
        EXPECT_EQ(files_test::count_delivered(messages, msg_data_more_not_found), c.notes);
        end_run_data_series();
    }
}

TEST_F(RunDataSeries, DataVariableWithoutDataFile)
{
    take_delivered_messages();
    // A run that names no data file fails at once when the model has a data variable, instead of
    // starting with no values for it.
    EXPECT_EQ(setup_run_data_series(model_, "", folder_.path().c_str()), 0);
    EXPECT_TRUE(said(take_delivered_messages(), "d has no equation and the run reads no data"));
    reset_message_counts();
    std::vector<int> runs;
    std::vector<uint8_t> ids;
    int64_t longest = 0;
    EXPECT_EQ(parse_data_run_list("nothing_here", folder_.path().c_str(), &runs, &ids, &longest), 0);
}

// The snapshot cache, switched on here only: a second initialisation replays the values
// recorded at each TIME; another TIME, a rewind or a run too large end it.
TEST_F(RunDataSeries, SnapshotCacheReplaysRecordedTimes)
{
    // Copies the engine settings when it is made and puts them back when the test body is left,
    // also when an ASSERT returns early. These settings and the cache switch are shared by the
    // whole program, so a change left behind would reach later tests.
    struct saved_engine {
        int32_t init_count = run_ctx->init_count;
        double initial = run_ctx->initial_time, final = run_ctx->final_time, step = run_ctx->time_step;
        uint8_t recompute = run_ctx->recompute_data;
        ~saved_engine()
        {
            set_data_cache_switch(false);
            run_ctx->init_count = init_count;
            run_ctx->initial_time = initial;
            run_ctx->final_time = final;
            run_ctx->time_step = step;
            run_ctx->recompute_data = recompute;
        }
    } saved;
    dataset("first", "d\n0 0\n10 10\n20 40\n");
    run_ctx->init_count = 2;
    run_ctx->initial_time = 0;
    run_ctx->final_time = 20;
    run_ctx->time_step = 1;
    run_ctx->recompute_data = 0;
    // The switch is on before the setup and the first reset, so recording covers the run from its
    // first TIME.
    set_data_cache_switch(true);
    ASSERT_EQ(setup_run_data_series(model_, "first", folder_.path().c_str()), 1);
    size_t d = static_cast<size_t>(slot_of("d"));
    std::vector<double> values(static_cast<size_t>(model_head(model_)->level_slot_count + model_head(model_)->aux_slot_count));
    reset_run_data_series(values.data(), 0);
    for (int t = 0; t <= 20; t++) update_run_data_series(values.data(), t, t + 0.5, t - 0.5, model_);
    auto *head = static_cast<tag_data_cache_head *>(run_ctx->data_cache);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->state, data_cache_recording);
    // TIME 0 to 20 by 1 makes 21 snapshots, one for each TIME with both ends counted.
    EXPECT_EQ(head->n_snapshots, 21);

    // the next initialisation: the values come from the cache, not from the points
    head->state = data_cache_recorded;
    // The points are overwritten so that a value shows its source: 5 can only come from the
    // snapshot of TIME 5, 999 only from the points. The state above is set by hand, since this
    // test does not carry the first run through to its end.
    run_data_series_set()->elements[0].values.assign(3, 999);
    reset_run_data_series(values.data(), 0);
    update_run_data_series(values.data(), 5, 5.5, 4.5, model_);
    EXPECT_EQ(values[d], 5);
    EXPECT_EQ(head->state, data_cache_replaying);
    take_delivered_messages();
    // 5.25 lies between two recorded times, so there is no snapshot for it. The cache gives up
    // with a message, turns its own switch off and has this same update computed from the points.
    update_run_data_series(values.data(), 5.25, 5.75, 4.75, model_);
    EXPECT_TRUE(said(take_delivered_messages(), "Time axis changing; unable to cache data for speed."));
    EXPECT_FALSE(data_cache_switch());
    EXPECT_EQ(values[d], 999) << "computed from the points again";

    // RECOMPUTE DATA forgets every snapshot
    run_ctx->recompute_data = 1;
    // The head still exists although the switch is off, which lets its state be read here. It is
    // gone after end_run_data_series, so head must not be used below that call.
    reset_run_data_series(values.data(), 0);
    EXPECT_EQ(head->state, data_cache_empty);
    end_run_data_series();
    EXPECT_EQ(run_ctx->data_cache, nullptr);

    // a run whose cache would pass 512 MB is not cached
    run_ctx->recompute_data = 0;
    // A billion steps would need 8 GB even at one 8-byte value each, far beyond the limit.
    run_ctx->final_time = 1e9;
    set_data_cache_switch(true);
    ASSERT_EQ(setup_run_data_series(model_, "first", folder_.path().c_str()), 1);
    take_delivered_messages();
    // The size is refused at the first update, not during setup: the messages were emptied in
    // between. The run itself goes on without a cache.
    update_run_data_series(values.data(), 0, 0.5, -0.5, model_);
    EXPECT_TRUE(said(take_delivered_messages(), "Too much data; unable to cache for speed."));
    EXPECT_FALSE(data_cache_switch());
    EXPECT_EQ(run_ctx->data_cache, nullptr);
}

}  // namespace
