// Custom graph definitions read from a model file and evaluated on runs the engine made of
// that model: series per entry and display run, scale groups with their bounds and units,
// custom ticks, the messages for missing runs and series, and series handed in directly.
#include "engine/session/session.h"
#include "engine/analysis/custom_graph.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "engine/files/graph_definitions.h"
#include "engine/files/model_file_open.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/tools_services.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/session/display_runs.h"
#include "engine/session/model_state.h"
#include "engine/session/run_model_file.h"
#include "engine/analysis/tools_layer.h"
#include "engine/runtime/live_state.h"

namespace {

// stock starts at 10 and grows by stock/10 - stock^2/500 a month: 10.8 after the first.
const char *graph_section = R"(\\\---/// Sketch information - do not modify anything except names
V300  Do not put anything below this section - it will be ignored
*View 1
$192-192-192,0,Times New Roman|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0
10,1,stock,420,220,40,20,3,3,0,0,0,0,0,0
///---\\\
:GRAPH Two
:TITLE Stock and flow
:VAR stock
:Y-MIN 0
:Y-MAX 50
:DATASET *2
:SCALE
:VAR flow|inflow
:VAR drain
:UNITS per month

:GRAPH Missing
:VAR no such variable

:GRAPH Third_run
:VAR stock
:DATASET *3

:GRAPH Ticks
:X-DIV 5|?0=start?50=middle?100=end
:Y-LABEL plain text
:VAR stock

:GRAPH Stacked
:STACK 2
:VAR stock
:VAR capacity
:VAR flow

:GRAPH Styled
:DOTS
:VAR stock
:LINE-WIDTH 3
:SHAPE circle,2
:VAR flow
:LINE-COLOR 255-0-0

:GRAPH Phase
:X-AXIS stock
:VAR flow

:GRAPH Live
:WIP
:VAR stock
:VAR growth rate
)";

class CustomGraph : public ::testing::Test {
protected:
    static void TearDownTestSuite() { set_quiet_messages(0); }
    void SetUp() override
    {
        std::string text = test_support::read_file(files_test::fixture("tools_stocks.mdl"));
        text += graph_section;
        std::string path = folder.file("model.mdl");
        test_support::write_file(path, text);
        char *run_file = nullptr;
        ASSERT_EQ(run_model_file(path.c_str(), "first", &run_file), run_model_done);
        first = run_file;
        model_hnd ran = session_model();
        ASSERT_EQ(run_model_file(path.c_str(), "second", &run_file), run_model_done);
        second = run_file;
        free_model_and_set(ran);
        model = session_model();
        take_delivered_messages();
    }
    void TearDown() override
    {
        graph_close_output(g);
        model_hnd m = session_model();
        session_use_model(nullptr);
        free_model_and_set(m);
        reset_run_buffers();
        loaded_runs_unload_all(1);
        take_delivered_messages();
    }
    static void free_model_and_set(model_hnd m)
    {
        free_model(m, 0);
    }
    void show_both_runs()
    {
        ASSERT_EQ(add_display_run(model, display_run_last, first.c_str(), 1, 0), 1);
        ASSERT_EQ(add_display_run(model, display_run_last, second.c_str(), 1, 0), 1);
    }
    const tag_graph_def *definition(const char *name)
    {
        tag_graph_set *set = graph_set_at(model_head(model)->tool_entry);
        if (!set || !set->heap) return nullptr;
        heap = set->heap;
        return graph_at<tag_graph_def>(heap, find_graph_definition(set, name, 0));
    }
    // The graph under the test program's preferences and live_state.
    tag_graph_record *build(const char *name, const tag_graph_series *supplied = nullptr, int live_state = live_off,
                            int embedded = 0)
    {
        const tag_graph_def *def = definition(name);
        EXPECT_NE(def, nullptr) << name;
        return def ? build_custom_graph(model, def, supplied, heap,
                                        tag_tool_session{session_preferences(), live_state, embedded})
                   : nullptr;
    }
    static std::string messages()
    {
        std::string all;
        for (const tag_delivered_message &m : take_delivered_messages()) all += m.text + "\n";
        return all;
    }
    test_support::temp_folder folder{"custom_graph"};
    files_test::keep_directory directory;
    model_hnd model = nullptr;
    tag_hblk_head **heap = nullptr;
    std::string first, second;
    tag_graph_record *g = nullptr;
};

TEST_F(CustomGraph, EntriesBecomeSeriesInTheirScaleGroups)
{
    show_both_runs();
    g = build("Two");
    ASSERT_NE(g, nullptr) << messages();
    EXPECT_EQ(g->title, "Stock and flow");
    EXPECT_EQ(g->window_title, "Stock and flow");
    EXPECT_EQ(g->x_variable, "Time");
    // Display run 2 for stock; entries without DATASET take display run 1.
    EXPECT_EQ(g->labels, (std::vector<std::string>{"stock : first", "inflow", "drain : second"}));
    ASSERT_EQ(g->groups.size(), 2u);
    EXPECT_EQ(g->groups[0].count, 1);
    EXPECT_EQ(g->groups[0].label, "widgets");
    EXPECT_EQ(g->groups[0].y_min, 0);
    EXPECT_EQ(g->groups[0].y_max, 50);
    // The later UNITS replaces the units of flow found first.
    EXPECT_EQ(g->groups[1].count, 2);
    EXPECT_EQ(g->groups[1].label, "per month");
    EXPECT_TRUE(g->widths.empty());
    EXPECT_TRUE(g->colours.empty());
    EXPECT_EQ(g->orientation, "LF");
    EXPECT_EQ(g->x_min, 0);
    EXPECT_EQ(g->x_max, 10);
    // On the fixed 0 to 50 scale, from the top: 10 at 8000, 10.8 at 7840.
    ASSERT_GE(g->points[0].y.size(), 2u);
    EXPECT_EQ(g->points[0].x[0], 0);
    EXPECT_EQ(g->points[0].y[0], 8000);
    EXPECT_EQ(g->points[0].x[1], 1000);
    EXPECT_NEAR(g->points[0].y[1], 7840, 1);
    EXPECT_EQ(g->ready, 1);
    // The runs loaded for the graph are unloaded again; the display runs stay.
    EXPECT_GE(find_loaded_run(first.c_str()), 0);
}

TEST_F(CustomGraph, FailuresReportAndBuildNothing)
{
    struct {
        const char *graph;
        bool with_runs;
        int embedded;         // for a sketch's output object
        const char *message;  // null: nothing is said
    } cases[] = {
        {"Two", false, 0, "There are no runs to graph"},         // 0
        {"Two", false, 1, nullptr},                              // 1: on a sketch it stays empty
        {"Third_run", true, 0, "None of the graph's series"},    // 2: only two display runs
        {"Third_run", true, 1, "None of the graph's series"},    // 3: a fault of the graph's own
        {"Missing", true, 0, "no such variable has no values"},  // 4: an empty series
    };
    files_test::loud loud;
    bool shown = false;
    // The run just made is shown until it is taken off the list.
    const char *names[16] = {};
    char kinds[16] = {};
    int n = collect_display_run_names(session_model(), 1, names, kinds);
    std::vector<std::string> held(names, names + n);
    std::vector<const char *> shown_names;
    for (const std::string &h : held) shown_names.push_back(h.c_str());
    if (n > 0) set_display_runs(model, -5, shown_names.data(), n);
    for (size_t i = 0; i < std::size(cases); i++) {
        if (cases[i].with_runs && !shown) {
            show_both_runs();
            shown = true;
        }
        tag_graph_record *r = build(cases[i].graph, nullptr, live_off, cases[i].embedded);
        std::string said = messages();
        // The missing variable keeps its graph, with the series left empty.
        EXPECT_EQ(r == nullptr, i != 4) << i;
        graph_close_output(r);
        if (cases[i].message) EXPECT_NE(said.find(cases[i].message), std::string::npos) << i << ": " << said;
        else EXPECT_EQ(said, "") << i;
    }
}

TEST_F(CustomGraph, CustomTicksAndStyles)
{
    show_both_runs();
    g = build("Ticks");
    ASSERT_NE(g, nullptr) << messages();
    // Without DATASET: the first display run.
    EXPECT_EQ(g->labels, (std::vector<std::string>{"stock : second"}));
    EXPECT_EQ(g->x_divisions, 3);
    EXPECT_EQ(g->x_min, 0);
    EXPECT_EQ(g->x_max, 100);
    EXPECT_EQ(g->x_tick_texts, (std::vector<std::string>{"start", "middle", "end"}));
    EXPECT_EQ(g->x_tick_positions, (std::vector<int32_t>{0, 5000, 10000}));
    // A Y-LABEL without "?" is no tick text.
    EXPECT_TRUE(g->y_tick_texts.empty());
    EXPECT_EQ(g->y_divisions, 4);
    graph_close_output(g);

    g = build("Styled");
    ASSERT_NE(g, nullptr) << messages();
    EXPECT_EQ(g->widths, (std::vector<int8_t>{3, 0}));
    ASSERT_EQ(g->shapes.size(), 2u);
    EXPECT_EQ(g->shapes[0].second, 2);
    EXPECT_NE(g->shapes[0].first, 0);
    ASSERT_EQ(g->colours.size(), 2u);
    EXPECT_EQ(g->colours[0], 0xff0000u);  // the palette's first, blue
    EXPECT_EQ(g->colours[1], 0x0000ffu);  // 255-0-0
}

TEST_F(CustomGraph, StackLimitAndLiveRuns)
{
    show_both_runs();
    g = build("Stacked");
    ASSERT_NE(g, nullptr) << messages();
    EXPECT_EQ(g->graph_type, 2);
    EXPECT_EQ(g->stack_limit, 2);
    graph_close_output(g);
    g = nullptr;
    // While a simulation runs live, a graph without WIP is left alone, silently.
    files_test::loud loud;
    g = build("Two", nullptr, live_starting);
    EXPECT_EQ(g, nullptr);
    EXPECT_EQ(messages(), "");
}

TEST_F(CustomGraph, YTicksGiveOneRangeFromTheTop)
{
    tag_graph_record r{};
    parse_axis_tick_labels(&r, "??0=none?5=half?10", 0);
    EXPECT_EQ(r.y_divisions, 3);
    EXPECT_EQ(r.y_tick_texts, (std::vector<std::string>{"none", "half", ""}));
    EXPECT_EQ(r.y_tick_positions, (std::vector<int32_t>{10000, 5000, 0}));
    ASSERT_EQ(r.groups.size(), 1u);
    EXPECT_EQ(r.groups[0].y_min, 0);
    EXPECT_EQ(r.groups[0].y_max, 10);
    tag_graph_record same{};
    parse_axis_tick_labels(&same, "?3=a?3=b", 1);  // no spread: nothing changes
    EXPECT_TRUE(same.x_tick_texts.empty());
}

TEST_F(CustomGraph, SuppliedSeriesNeedNoRuns)
{
    // A name no run holds: the supplied values stand in; the run gives only the label.
    float times[] = {0, 5, 10}, values[] = {0, 25, 50};
    tag_graph_series supplied[] = {{times, values, 3}};
    g = build("Missing", supplied);
    ASSERT_NE(g, nullptr) << messages();
    EXPECT_EQ(g->labels, (std::vector<std::string>{"no such variable : second"}));
    ASSERT_EQ(g->points.size(), 1u);
    ASSERT_EQ(g->points[0].x.size(), 3u);
    // Time 5 of 0 to 10 lies half-way; 0 sits at the bottom of the chosen range.
    EXPECT_EQ(g->points[0].x[1], 5000);
    EXPECT_EQ(g->points[0].y[0], 10000);
}

TEST_F(CustomGraph, ShownByNameTheGraphIsOpenUntilClosed)
{
    show_both_runs();
    tag_tools_services tools = tools_services_headless();
    tools.open_custom_graph_window = open_custom_graph_output;
    services_scope<tag_tools_services> scope(tools);
    size_t open_before = graph_open_outputs().size();
    ASSERT_EQ(find_custom_graph(model, "Two", 0, 0, session_preferences(), live_off), 1) << messages();
    std::vector<tag_graph_record *> open = graph_open_outputs();
    ASSERT_EQ(open.size(), open_before + 1);
    g = open.back();
    EXPECT_EQ(g->title, "Stock and flow");
    EXPECT_EQ(g->ready, 1);
    // The definition shows it until it is closed.
    const tag_graph_def *def = definition("Two");
    EXPECT_EQ(graph_head_window(&def->head), g);
    // Shown again, the new graph replaces the old one.
    ASSERT_EQ(find_custom_graph(model, "Two", 0, 0, session_preferences(), live_off), 1) << messages();
    open = graph_open_outputs();
    ASSERT_EQ(open.size(), open_before + 1);
    g = open.back();
    EXPECT_EQ(graph_head_window(&definition("Two")->head), g);
    // Shown again without runs, it cannot be made: the one shown stays.
    const char *names[2] = {};
    char kinds[2] = {};
    const int n = collect_display_run_names(session_model(), 1, names, kinds);
    ASSERT_EQ(n, 2);
    ASSERT_EQ(set_display_runs(model, display_runs_remove_silent, names, n), 1);
    EXPECT_EQ(find_custom_graph(model, "Two", 0, 0, session_preferences(), live_off), 1);
    EXPECT_EQ(graph_open_outputs().size(), open_before + 1);
    EXPECT_EQ(graph_head_window(&definition("Two")->head), g);
    graph_close_output(g);
    g = nullptr;
    EXPECT_EQ(graph_head_window(&definition("Two")->head), nullptr);
    EXPECT_EQ(graph_open_outputs().size(), open_before);
}

TEST_F(CustomGraph, AModelsGraphIsShownAndForgottenWhicheverModelIsCurrent)
{
    show_both_runs();
    tag_tools_services tools = tools_services_headless();
    tools.open_custom_graph_window = open_custom_graph_output;
    services_scope<tag_tools_services> scope(tools);
    // Another model, without graphs or any of these names, becomes current while this
    // one's graph is asked for.
    std::string other_path = folder.file("other.mdl");
    test_support::write_file(other_path, "x = 1\n~ widgets ~|\nINITIAL TIME = 0\n~~|\nFINAL TIME = 1\n~~|\n"
                                         "TIME STEP = 1\n~~|\nSAVEPER = 1\n~~|\n");
    model_hnd other = load_model_text(other_path.c_str(), 0, nullptr, 0, nullptr, session_preferences());
    ASSERT_NE(other, nullptr) << messages();
    session_use_model(other);
    ASSERT_EQ(find_custom_graph(model, "Two", 0, 0, session_preferences(), live_off), 1) << messages();
    g = static_cast<tag_graph_record *>(graph_head_window(&definition("Two")->head));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->title, "Stock and flow");
    EXPECT_EQ(g->labels, (std::vector<std::string>{"stock : first", "inflow", "drain : second"}));
    EXPECT_EQ(g->groups[0].label, "widgets");
    ASSERT_GE(g->points[0].y.size(), 2u);
    EXPECT_NEAR(g->points[0].y[1], 7840, 1);
    // Closed while the other model is current, the window is forgotten by the definition
    // that showed it, so the next showing does not close it again.
    graph_close_output(g);
    g = nullptr;
    EXPECT_EQ(graph_head_window(&definition("Two")->head), nullptr);
    ASSERT_EQ(find_custom_graph(model, "Two", 0, 0, session_preferences(), live_off), 1) << messages();
    g = static_cast<tag_graph_record *>(graph_head_window(&definition("Two")->head));
    EXPECT_NE(g, nullptr);
    session_use_model(model);
    free_model(other, 0);
}

TEST_F(CustomGraph, AnotherXVariablePairsTheValues)
{
    show_both_runs();
    g = build("Phase");
    ASSERT_NE(g, nullptr) << messages();
    EXPECT_EQ(g->x_not_time, 1);
    EXPECT_EQ(g->x_title, "stock");
    // stock starts at 10 and stays below capacity 100: the x range spans what it reached.
    EXPECT_LE(g->x_min, 10);
    EXPECT_GT(g->x_max, 19);
    ASSERT_EQ(g->points[0].x.size(), 11u);
    // flow = stock / 10 at every point: read back from the plot positions.
    const tag_graph_group &group = g->groups[0];
    for (size_t p = 0; p < g->points[0].x.size(); p++) {
        double x = g->x_min + g->points[0].x[p] / 10000.0 * (g->x_max - g->x_min);
        double y = group.y_max - g->points[0].y[p] / 10000.0 * (group.y_max - group.y_min);
        EXPECT_NEAR(y, x / 10, 0.01) << p;
    }
}

TEST_F(CustomGraph, LiveSeriesWaitForTheSimulation)
{
    show_both_runs();
    g = build("Live", nullptr, live_starting);
    ASSERT_NE(g, nullptr) << messages();
    // stock and the constant follow the running simulation, and so does Time on x.
    ASSERT_EQ(g->live_slots.size(), 3u);
    EXPECT_GT(g->live_slots[0], 0);
    EXPECT_GT(g->live_slots[1], 0);
    EXPECT_NE(g->live_slots[0], g->live_slots[1]);
    EXPECT_GT(g->live_slots[2], 0);
    EXPECT_EQ(g->max_points, 200);
    // Labelled with the run being written, the last one made.
    EXPECT_EQ(g->labels[0], "stock : second");
    for (const tag_graph_points &p : g->points) {
        EXPECT_TRUE(p.x.empty());
        EXPECT_GE(p.x.capacity(), 200u);
    }
}

}  // namespace

// x and y swing between -10 and 13 (x climbs 5.75 a month for four months, then falls as
// fast; y runs two months ahead): on an x-y graph of y against x both axes span that
// swing, and every point sits where its pair of values puts it.
TEST(CustomGraphXY, BothAxesSpanTheLevelsSwing)
{
    test_support::temp_folder folder{"custom_graph_xy"};
    files_test::keep_directory directory;
    std::string path = folder.file("xy_levels.mdl");
    test_support::write_file(path, test_support::read_file(files_test::fixture("xy_levels.mdl")));
    char *run_file = nullptr;
    ASSERT_EQ(run_model_file(path.c_str(), "swing", &run_file), run_model_done);
    model_hnd model = session_model();
    tag_graph_set *set = graph_set_at(model_head(model)->tool_entry);
    ASSERT_NE(set, nullptr);
    const auto *def = graph_at<tag_graph_def>(set->heap, find_graph_definition(set, "levels", 0));
    ASSERT_NE(def, nullptr);
    tag_graph_record *g =
        build_custom_graph(model, def, nullptr, set->heap, tag_tool_session{session_preferences(), live_off});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->x_title, "x");
    ASSERT_EQ(g->groups.size(), 1u);
    const tag_graph_group &group = g->groups[0];
    EXPECT_LE(g->x_min, -10);
    EXPECT_GE(g->x_max, 13);
    EXPECT_LE(group.y_min, -10);
    EXPECT_GE(group.y_max, 13);
    // rounded outward, never to a range many times the swing
    EXPECT_LE(g->x_max - g->x_min, 40);
    EXPECT_LE(group.y_max - group.y_min, 40);
    // the saved months 0 to 16, each a pair (x, y) of the table worked out by hand
    const double xs[] = {-10, -4.25, 1.5, 7.25, 13, 7.25, 1.5, -4.25, -10};
    const double ys[] = {1.5, 7.25, 13, 7.25, 1.5, -4.25, -10, -4.25, 1.5};
    ASSERT_EQ(g->points.size(), 1u);
    ASSERT_EQ(g->points[0].x.size(), 17u);
    for (size_t p = 0; p < 17; p++) {
        double x = g->x_min + g->points[0].x[p] / 10000.0 * (g->x_max - g->x_min);
        double y = group.y_max - g->points[0].y[p] / 10000.0 * (group.y_max - group.y_min);
        EXPECT_NEAR(x, xs[p % 8], 0.01) << p;
        EXPECT_NEAR(y, ys[p % 8], 0.01) << p;
    }
    graph_close_output(g);
    session_use_model(nullptr);
    free_model(model, 0);
    reset_run_buffers();
    loaded_runs_unload_all(1);
    take_delivered_messages();
}
