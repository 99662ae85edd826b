// The Graph tool's record on two runs of a real model: series per element and display run,
// the scale group by units, the x range and divisions, the plot points, and a constant as
// a flat line (cumulative: its integral).
#include "engine/session/session.h"
#include "engine/analysis/graph_tool.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "engine/session/display_runs.h"
#include "engine/session/model_state.h"
#include "engine/session/run_model_file.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/session/workbench.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/model/model_var_lists.h"
#include "engine/files/settings_record.h"
#include "engine/session/value_caches.h"
#include "engine/runtime/tests/shared/set_preference.h"
#include "engine/runtime/live_state.h"

namespace {

class GraphTool : public ::testing::Test {
protected:
    static void TearDownTestSuite() { set_quiet_messages(0); }
    void SetUp() override
    {
        std::string text = test_support::read_file(files_test::fixture("tools_stocks.mdl"));
        std::string path = folder.file("model.mdl");
        test_support::write_file(path, text);
        ASSERT_FALSE(files_test::run_twice_and_show_both(path).empty());
        model = session_model();
        tool = tool_new(find_analysis_tool_type("Graph"), nullptr);
        settings = *static_cast<const tag_graph_tool_settings *>(tool_settings(tool));
        saved_preferences = session_preferences();
        take_delivered_messages();
    }
    void TearDown() override
    {
        graph_close_output(g);
        put_back_preferences(saved_preferences);
        set_live_state(live_off);
        tool_free(tool);
        files_test::free_run_state();
        take_delivered_messages();
    }
    // As the tool builds it: with the options of the preferences now, whose zoom the
    // preferences let go once the graph took it, in a session of the live state given.
    tag_graph_record *build(const char *title = nullptr, int live_state = live_off)
    {
        tag_graph_options options = graph_options_of(session_preferences(), live_state);
        tag_graph_record *made = build_graph_tool_record(model, &settings, &options, "Graph", title, nullptr, nullptr);
        graph_options_settle_zoom(options, &session_preferences());
        return made;
    }
    test_support::temp_folder folder{"graph_tool"};
    files_test::keep_directory directory;
    model_hnd model = nullptr;
    tool_hnd tool = nullptr;
    tag_graph_tool_settings settings{};
    tag_graph_record *g = nullptr;
    tag_engine_preferences saved_preferences{};
};

TEST_F(GraphTool, SeriesPerRunInOneGroup)
{
    set_workbench(model, model_test::find_name(model, "stock"));
    g = build();
    ASSERT_NE(g, nullptr);
    // In display-run order: the run just made stands first.
    EXPECT_EQ(g->labels, (std::vector<std::string>{"stock : second", "stock : first"}));
    ASSERT_EQ(g->groups.size(), 1u);
    EXPECT_EQ(g->groups[0].label, "widgets");
    EXPECT_EQ(g->groups[0].count, 2);
    EXPECT_EQ(g->title, "stock");
    EXPECT_EQ(g->window_title, "Graph - stock");
    // Time 0 to 10: ten divisions; stock rises from 10 to about 20 within its range.
    EXPECT_EQ(g->x_min, 0);
    EXPECT_EQ(g->x_max, 10);
    EXPECT_EQ(g->x_divisions, 10);
    EXPECT_LE(g->groups[0].y_min, 10);
    EXPECT_GE(g->groups[0].y_max, 19.98);
    ASSERT_EQ(g->points.size(), 2u);
    EXPECT_EQ(g->points[0].x.size(), 11u);
    EXPECT_EQ(g->points[0].x.front(), 0);
    EXPECT_EQ(g->points[0].x.back(), 10000);
}

TEST_F(GraphTool, AConstantIsAFlatLineAndCumulates)
{
    set_workbench(model, model_test::find_name(model, "capacity"));
    g = build("Capacity");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->title, "Capacity");
    ASSERT_EQ(g->points[0].x.size(), 2u);
    EXPECT_EQ(g->points[0].y[0], g->points[0].y[1]);
    graph_close_output(g);
    // Cumulative: 0 at the start, 100 x 10 at the end; the group's units take time's.
    settings.graph_type = 1;
    g = build();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->groups[0].label, "widgets*Month");
    EXPECT_EQ(g->groups[0].y_min, 0);
    EXPECT_GE(g->groups[0].y_max, 1000);
    EXPECT_EQ(g->points[0].y[0], 10000);  // 0 at the bottom
}

TEST_F(GraphTool, SelectedVariablesGroupByUnits)
{
    // capacity and stock are in widgets, flow in widgets/Month; they are listed by name.
    tag_engine_services engine = engine_services;
    engine.mark_view_symbols = [](model_hnd m, int) {
        for (const char *name : {"stock", "flow", "capacity"})
            sym_entry(m, model_test::find_name(m, name))->flags |= sym_flag_tool_mark;
        return 3;
    };
    services_scope<tag_engine_services> scope(engine);
    set_workbench(model, model_test::find_name(model, "stock"));
    struct {
        int row;
        uint8_t options;
        std::vector<std::string> order;  // one per variable (two runs each)
        std::vector<int32_t> group_counts;
    } cases[] = {
        // By units: the second widgets variable moves up behind the first.
        {1, 0x02, {"capacity", "stock", "flow"}, {4, 2}},
        {2, 0x02 | 0x04, {"capacity", "flow", "stock"}, {2, 2, 2}},
        {3, 0x02 | 0x08, {"capacity", "flow", "stock"}, {6}},
    };
    for (const auto &c : cases) {
        settings.options = c.options;
        g = build();
        ASSERT_NE(g, nullptr) << c.row;
        std::vector<std::string> order;
        for (size_t i = 0; i < g->elements.size(); i += 2) order.push_back(g->elements[i]);
        EXPECT_EQ(order, c.order) << c.row;
        std::vector<int32_t> counts;
        for (const tag_graph_group &group : g->groups) counts.push_back(group.count);
        EXPECT_EQ(counts, c.group_counts) << c.row;
        EXPECT_EQ(g->title, "Selected variables") << c.row;
        graph_close_output(g);
        g = nullptr;
    }
}

TEST_F(GraphTool, MarkedTimeBarsZoomAndLines)
{
    set_workbench(model, model_test::find_name(model, "stock"));
    set_preference(&tag_engine_preferences::graph_marks, 0x7);
    set_preference(&tag_engine_preferences::graph_bar_interval, 2);
    // A range dragged out in a window: the next graph takes it once.
    set_preference(&tag_engine_preferences::graph_zoom_pending, 1);
    set_preference(&tag_engine_preferences::graph_zoom_min, -5);
    set_preference(&tag_engine_preferences::graph_zoom_max, 15);
    set_settings_value<double>(settings_of(model), settings_current_time_byte, 2.5);
    g = build();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(session_preferences().graph_zoom_pending, 0);
    EXPECT_EQ(g->groups[0].y_min, -5);
    EXPECT_EQ(g->groups[0].y_max, 15);
    // -5 to 15: 0 a quarter up from the bottom, 1 a twentieth above it.
    EXPECT_EQ(g->zero_line, 7500);
    EXPECT_EQ(g->one_line, 7000);
    // Time 2.5 of 0 to 10; two months of ten wide.
    EXPECT_EQ(g->time_line, 2500);
    EXPECT_EQ(g->bar_width, 2000);
    graph_close_output(g);

    // Without the preferences: no lines, no bars, and the data choose the range again.
    set_preference(&tag_engine_preferences::graph_marks, 0);
    set_preference(&tag_engine_preferences::graph_bar_interval, 0);
    g = build();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->zero_line, 0);
    EXPECT_EQ(g->time_line, 0);
    EXPECT_EQ(g->bar_width, 0);
    EXPECT_GE(g->groups[0].y_min, 0);
}

TEST_F(GraphTool, ADraggedRangeScalesTheFirstGroupOnly)
{
    tag_engine_services engine = engine_services;
    engine.mark_view_symbols = [](model_hnd m, int) {
        for (const char *name : {"stock", "flow"}) sym_entry(m, model_test::find_name(m, name))->flags |= sym_flag_tool_mark;
        return 2;
    };
    services_scope<tag_engine_services> scope(engine);
    set_workbench(model, model_test::find_name(model, "stock"));
    settings.options = 0x02 | 0x04;  // a group for each variable: flow, then stock
    set_preference(&tag_engine_preferences::graph_zoom_pending, 1);
    set_preference(&tag_engine_preferences::graph_zoom_min, -5);
    set_preference(&tag_engine_preferences::graph_zoom_max, 15);
    g = build();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->groups.size(), 2u);
    EXPECT_EQ(session_preferences().graph_zoom_pending, 0);
    EXPECT_EQ(g->groups[0].y_min, -5);
    EXPECT_EQ(g->groups[0].y_max, 15);
    // stock, 10 to about 20, chooses its own range
    EXPECT_GE(g->groups[1].y_min, 0);
    EXPECT_LE(g->groups[1].y_min, 10);
    EXPECT_GE(g->groups[1].y_max, 19.98);
}

TEST_F(GraphTool, CalendarAxisLabelsEveryGridLine)
{
    set_workbench(model, model_test::find_name(model, "stock"));
    tag_model_settings *ms = settings_of(model);
    *settings_field<int32_t>(ms, settings_dates_shown_byte) = 1;
    tag_settings_lines *lines = settings_lines(ms);
    set_settings_text(ms, &lines->date_format, "YYYY-MM", 0);
    lines->date_time_unit = 2;  // months
    lines->base_year = 2021;
    lines->base_month = 11;
    lines->base_day = 1;
    g = build();
    ASSERT_NE(g, nullptr);
    // Months 0 to 10 from November 2021, one per division.
    ASSERT_EQ(g->x_divisions, 10);
    EXPECT_EQ(g->x_tick_texts,
              (std::vector<std::string>{"2021-11", "2021-12", "2022-01", "2022-02", "2022-03", "2022-04", "2022-05",
                                        "2022-06", "2022-07", "2022-08", "2022-09"}));
    EXPECT_TRUE(g->x_tick_positions.empty());
}

TEST_F(GraphTool, LiveModeTiesTheLiveRunsSeriesToTheirSlots)
{
    set_workbench(model, model_test::find_name(model, "stock"));
    tag_model_settings *ms = settings_of(model);
    int run_second = display_run_entry(ms, 0)->run_index;
    int saved_run = sketch_values.current_loaded_run;
    sketch_values.current_loaded_run = run_second;
    g = build(nullptr, live_starting);
    sketch_values.current_loaded_run = saved_run;
    ASSERT_NE(g, nullptr);
    // Series 0 belongs to the live run, series 1 does not; the last entry is Time's.
    ASSERT_EQ(g->live_slots.size(), 3u);
    EXPECT_GT(g->live_slots[0], 0);
    EXPECT_EQ(g->live_slots[1], 0);
    EXPECT_GT(g->live_slots[2], 0);
    EXPECT_EQ(g->points[0].capacity, 2 * static_cast<int32_t>(g->points[0].x.size()));
    EXPECT_EQ(g->points[1].capacity, 0);
    graph_close_output(g);

    // A constant is repeated at every saved time, so that live values can replace it one
    // by one; outside live mode it is a line of two points.
    set_workbench(model, model_test::find_name(model, "capacity"));
    sketch_values.current_loaded_run = run_second;
    g = build(nullptr, live_starting);
    sketch_values.current_loaded_run = saved_run;
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->points[0].x.size(), 11u);
    EXPECT_EQ(g->points[0].y, std::vector<uint16_t>(11, g->points[0].y[0]));
}

}  // namespace
