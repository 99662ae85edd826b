// The Graph tool's record on two runs of a real model: series per element and display run,
// the scale group by units, the x range and divisions, the plot points, and a constant as
// a flat line (cumulative: its integral).
#include "engine/tools/graph_tool.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "engine/files/display_runs.h"
#include "engine/files/model_state.h"
#include "engine/files/run_model_file.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/files/workbench.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gv.h"

namespace {

class GraphTool : public ::testing::Test {
protected:
    static void SetUpTestSuite() { files_test::start_engine_parts(); }
    static void TearDownTestSuite() { set_quiet_messages(0); }
    void SetUp() override
    {
        std::string text = test_support::read_file(files_test::fixture("tools_stocks.mdl"));
        std::string path = folder.file("model.mdl");
        test_support::write_file(path, text);
        char *run_file = nullptr;
        ASSERT_EQ(run_model_file(path.c_str(), "first", &run_file), run_model_done);
        std::string first = run_file;
        model_hnd ran = GV.current_model;
        ASSERT_EQ(run_model_file(path.c_str(), "second", &run_file), run_model_done);
        free_model(ran, 0);
        model = GV.current_model;
        ASSERT_EQ(add_display_run(model, display_run_last, first.c_str(), 1, 0), 1);
        ASSERT_EQ(add_display_run(model, display_run_last, run_file, 1, 0), 1);
        tool = tool_new(find_analysis_tool_type("Graph"), nullptr);
        settings = *static_cast<const tag_graph_tool_settings *>(tool_settings(tool));
        take_delivered_messages();
    }
    void TearDown() override
    {
        delete g;
        tool_free(tool);
        files_test::free_run_state();
        take_delivered_messages();
    }
    test_support::temp_folder folder{"graph_tool"};
    files_test::keep_directory directory;
    model_hnd model = nullptr;
    tool_hnd tool = nullptr;
    tag_graph_tool_settings settings{};
    tag_graph_record *g = nullptr;
};

TEST_F(GraphTool, SeriesPerRunInOneGroup)
{
    set_workbench(model, model_test::find_name(model, "stock"));
    g = build_graph_tool_record(&settings, "Graph", nullptr, nullptr, nullptr);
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
    g = build_graph_tool_record(&settings, "Graph", "Capacity", nullptr, nullptr);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->title, "Capacity");
    ASSERT_EQ(g->points[0].x.size(), 2u);
    EXPECT_EQ(g->points[0].y[0], g->points[0].y[1]);
    delete g;
    // Cumulative: 0 at the start, 100 x 10 at the end; the group's units take time's.
    settings.graph_type = 1;
    g = build_graph_tool_record(&settings, "Graph", nullptr, nullptr, nullptr);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->groups[0].label, "widgets*Month");
    EXPECT_EQ(g->groups[0].y_min, 0);
    EXPECT_GE(g->groups[0].y_max, 1000);
    EXPECT_EQ(g->points[0].y[0], 10000);  // 0 at the bottom
}

}  // namespace
