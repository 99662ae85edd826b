// Table columns picked from saved times, series matched to them by nearest time, and the
// Table tool on a run of a real model: the time row, series rows and constant rows.
#include "engine/session/session.h"
#include "engine/analysis/table_tool.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/files/tests/files_test_support.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_output.h"
#include "engine/session/display_runs.h"
#include "engine/session/model_state.h"
#include "engine/session/run_model_file.h"
#include "engine/session/workbench.h"
#include "engine/analysis/tool_registry.h"

namespace {

std::vector<float> column_times(const tag_table_columns &c)
{
    std::vector<float> out;
    for (int32_t i : c.columns) out.push_back(i < 0 ? -1 : c.times[i]);
    return out;
}

TEST(TableColumns, IntervalStepsAndTheMarkedTime)
{
    tag_table_columns c;
    for (int i = 0; i <= 10; i++) c.times.push_back(static_cast<float>(i));
    struct row {
        int n;
        double interval;
        bool marked;
        double at;
        std::vector<float> expected;
    };
    const row rows[] = {
        // The marked time at 10 is the last column already: not made twice.
        {1, 2, true, 10, {0, 2, 4, 6, 8, 10}},
        // Marked at 5: its column goes in time order.
        {2, 2, true, 5, {0, 2, 4, 5, 6, 8, 10}},
        {3, 1, false, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        // An interval of 0 counts as 1.
        {4, 0, false, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        // A marked time between saved times takes the last saved time.
        {5, 4, true, 2.5, {0, 4, 8, 10}},
    };
    for (const row &r : rows) {
        pick_table_columns(&c, 0, 10, r.interval, r.marked, r.at);
        EXPECT_EQ(column_times(c), r.expected) << r.n;
    }
}

TEST(TableColumns, MatchingTakesTheNearestPointOnce)
{
    tag_table_columns c;
    c.times = {0, 2, 4, 6};
    c.columns = {0, 1, 2, 3};
    c.tolerance = 1;
    // Points at 0, 1.9, 2.2 and 6.5: column 2 takes 1.9 (nearer than 2.2); column 4 has
    // no point within 1; column 6 takes 6.5.
    const float times[] = {0, 1.9f, 2.2f, 6.5f}, values[] = {10, 11, 12, 13};
    float out[4];
    match_to_table_times(values, times, 4, &c, out);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[1], 11);
    EXPECT_EQ(out[2], static_cast<float>(missing_value));
    EXPECT_EQ(out[3], 13);
}

class TableTool : public ::testing::Test {
protected:
    // The other suites of the program expect message boxes delivered.
    static void TearDownTestSuite() { set_quiet_messages(0); }
    void TearDown() override
    {
        tool_free(tool);
        // The model that ran is ours to free; its run buffers go with it.
        model_hnd model = session_model();
        session_use_model(nullptr);
        free_model(model, 0);
        reset_run_buffers();
        loaded_runs_unload_all(1);
        take_delivered_messages();
    }
    test_support::temp_folder folder{"table_tool"};
    files_test::keep_directory directory;
    tool_hnd tool = nullptr;
};

TEST_F(TableTool, RowsOfARun)
{
    // stock starts at 10 and grows by 10% a month less what drains.
    std::string path = folder.file("model.mdl");
    test_support::write_file(path, test_support::read_file(files_test::fixture("tools_stocks.mdl")));
    char *run_file = nullptr;
    ASSERT_EQ(run_model_file(path.c_str(), "base", &run_file), run_model_done);
    model_hnd model = session_model();
    ASSERT_EQ(add_display_run(model, 1, run_file, 1, 0), 1);
    set_workbench(model, model_test::find_name(model, "growth rate"));
    tool = tool_new(find_analysis_tool_type("Table"), nullptr);
    auto *s = static_cast<tag_table_settings *>(tool_settings(tool));
    s->column_interval = 5;
    s->variable_choice = 3;  // every listed variable
    set_output_destination(512, 512, 0, output_to_nowhere, nullptr, nullptr);
    tag_tool_output out{};
    ASSERT_EQ(run_analysis_tool(session_model(), tool, &out, {session_preferences(), session_live_state()}), 1);
    std::string text = join_lines(1);
    // The time row first, with columns at 0, 5 and 10.
    EXPECT_EQ(text.substr(0, text.find('\n')), "Time\t0\t5\t10\t");
    EXPECT_NE(text.find("\nAll variables Runs: base\t\n"), std::string::npos) << text;
    // A constant: one row of its value. stock by hand (Euler, step 1): s' = s/10 - s*s/500
    // from 10 gives 10.8, 11.6467, 12.5401, 13.4796 and 14.4642 at time 5.
    EXPECT_NE(text.find("\ncapacity\t100\t\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nstock\t10\t14.46\t"), std::string::npos) << text;
}

}  // namespace
