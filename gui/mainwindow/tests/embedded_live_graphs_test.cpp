// Graphs on the sketch following a live run (under a private X server): after a
// re-simulation with another production rate, the embedded Graph tool output and the
// stock's flash graph hold the live run's values, compared with the model worked out by
// hand; with a slow run they show its first part while it computes, the earlier run's
// values after it, and the whole run at its end; the flash graphs' value axes follow
// the run's range by the red and blue rule. A program of its own: it leaves the live
// mode behind it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/runtime/gv.h"
#include "engine/session/session.h"
#include "gui/mainwindow/tests/embedded_graphs_support.h"
#include "gui/output/live_registry.h"
#include "gui/output/live_steps.h"
#include "gui/sketch/flash_graph.h"

namespace {

using namespace embedded_graphs;

TEST_F(EmbeddedGraphs, LiveRunsRewriteEmbeddedAndFlashGraphs)
{
    frame()->GetRunNameControl()->ChangeValue(wxS("live"));
    command(id_start_live);
    ASSERT_EQ(session_live_state(), 2);
    wxPelgorGraphWidget *graph = embedded_graph(graph_object);
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->series.size(), 1u);
    // the live run's series of the embedded graph and of the stock's flash graph follow it
    SimData live = LiveDataOf(panel());
    ASSERT_EQ(live.vars.count(wxS("Inventory")), 1u);
    // the table on the sketch follows it too, built before the graph (objects go from the last)
    wxPelgorTableWidget *table = embedded_table(table_object);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(live.vars.at(wxS("Inventory")).widgets, (std::vector<wxPelgorOutputWidget *>{table, graph}));
    EXPECT_EQ(live.vars.at(wxS("Inventory")).flashIndices, std::vector<int>{inventory_word});
    std::map<int, FlashGraph> &flash = panel()->GetFlashGraphs();
    for (int word : {inventory_word, production_word, shipments_word}) EXPECT_EQ(flash.count(word), 1u) << word;
    for (int word : {shipping_time_word, production_rate_word}) EXPECT_EQ(flash.count(word), 0u) << word;

    ASSERT_TRUE(panel()->GetLiveSketch().SetValue(production_rate_word, 40));
    frame()->RequestLiveRun(0, true);
    settle_live_runs();
    const std::vector<double> expected = inventory_by_hand(40);
    ASSERT_EQ(graph->series[0].y.size(), expected.size());
    ASSERT_EQ(flash.at(inventory_word).series[0].y.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i += 13) {
        EXPECT_NEAR(graph->series[0].y[i], expected[i], 1e-3 * expected[i]) << i;
        EXPECT_NEAR(graph->series[0].x[i], double(i), 1e-9) << i;
        EXPECT_NEAR(flash.at(inventory_word).series[0].y[i], expected[i], 1e-3 * expected[i]) << i;
    }

    // the table's column of week 13 shows the live run's value there
    EXPECT_NEAR(std::stod(std::string(table->CellText(0, 13).utf8_str())), expected[13], 1e-3 * expected[13]);

    // the stock's graph is scaled to the new run: it rises from 100 to about 160
    EXPECT_LE(flash.at(inventory_word).yMin, 100);
    EXPECT_GE(flash.at(inventory_word).yMax, expected.back());
    save_shot("livegraph-live.png");

    // leaving live mode stops the following
    stop_live_keeping_the_model([] { command(id_stop_live); });
    live = LiveDataOf(panel());
    EXPECT_TRUE(live.vars.count(wxS("Inventory")) == 0 || live.vars.at(wxS("Inventory")).widgets.size() <= 1u);
    EXPECT_TRUE(panel()->GetFlashGraphs().empty());
}

// The fixture with steps fine enough that a live run takes a good while.
constexpr int slow_steps_a_week = 16384;  // under the live limit of a million steps
constexpr int busy_equations = 200;

class SlowLiveRun : public EmbeddedGraphs {
protected:
    void SetUp() override
    {
        std::ifstream in(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_embedded_graph.mdl");
        std::stringstream text;
        text << in.rdbuf();
        std::string model = text.str();
        const std::string step = "TIME STEP = 0.25";
        const size_t at = model.find(step);
        ASSERT_NE(at, std::string::npos);
        // 2^-14: the saves fall on whole weeks
        model.replace(at, step.size(), "TIME STEP = 0.00006103515625");
        // and work for every step that touches nothing the graphs show
        const size_t initial = model.find("INITIAL TIME");
        ASSERT_NE(initial, std::string::npos);
        std::string busy;
        for (int k = 1; k <= busy_equations; k++)
            busy += "busy " + std::to_string(k) + " = SQRT(Inventory + Time + " + std::to_string(k) + ")\n\t~\t\t|\n\n";
        model.insert(initial, busy);
        std::ofstream(folder.file("slow_source.mdl")) << model;
        ASSERT_TRUE(open_model_copy(folder.file("slow_source.mdl"), folder.file("slow.mdl")));
    }
};

// Inventory by Euler steps of 1/n week, saved each week.
std::vector<double> inventory_in_steps(double p, int n)
{
    std::vector<double> saved;
    double inventory = 100;
    const double dt = 1.0 / n;
    for (int64_t step = 0; step <= int64_t(52) * n; step++) {
        if (step % n == 0) saved.push_back(inventory);
        inventory += dt * (p - inventory / 4);
    }
    return saved;
}

bool near(double a, double b) { return std::fabs(a - b) <= 1e-3 * std::fabs(b); }

TEST_F(SlowLiveRun, GraphsShowTheRunWhileItComputesAndWholeAfter)
{
    frame()->GetRunNameControl()->ChangeValue(wxS("live"));
    command(id_start_live);
    ASSERT_EQ(session_live_state(), 2);
    wxPelgorGraphWidget *graph = embedded_graph(graph_object);
    ASSERT_NE(graph, nullptr);
    std::map<int, FlashGraph> &flash = panel()->GetFlashGraphs();
    ASSERT_EQ(flash.count(inventory_word), 1u);
    const std::vector<double> before = inventory_in_steps(20, slow_steps_a_week);
    const std::vector<double> after = inventory_in_steps(40, slow_steps_a_week);
    ASSERT_EQ(graph->series[0].y.size(), before.size());

    ASSERT_TRUE(panel()->GetLiveSketch().SetValue(production_rate_word, 40));
    frame()->RequestLiveRun(0, true);
    // while the run computes: the first weeks are the new run's, the last still the old's
    bool partial = false, partialFlash = false;
    for (int i = 0; i < 3000 && (live_run_in_progress() || i < 5); i++) {
        run_pending_events();
        const std::vector<double> &y = graph->series[0].y;
        if (y.size() == before.size() && near(y[2], after[2]) && near(y.back(), before.back())) {
            if (!partial) save_shot("livegraph-computing.png", false);
            partial = true;
        }
        const std::vector<double> &f = flash.at(inventory_word).series[0].y;
        if (f.size() == before.size() && near(f[2], after[2]) && near(f.back(), before.back())) partialFlash = true;
        wxMilliSleep(1);
    }
    // then the run's end, however slow the machine (a sanitizer build takes several times as long)
    for (auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
         live_run_in_progress() && std::chrono::steady_clock::now() < end;) {
        run_pending_events();
        wxMilliSleep(10);
    }
    settle_live_runs();
    EXPECT_TRUE(partial) << "the embedded graph showed no run half done: is the run too fast?";
    EXPECT_TRUE(partialFlash);
    // at the end the whole run, nothing of the earlier one
    for (const std::vector<double> *y : {&graph->series[0].y, &flash.at(inventory_word).series[0].y}) {
        ASSERT_EQ(y->size(), after.size());
        for (size_t k = 0; k < after.size(); k++) EXPECT_TRUE(near((*y)[k], after[k])) << k << ": " << (*y)[k];
    }
    // the stock's graph rose beyond its axis: the axis took the new range and turned red
    EXPECT_EQ(flash.at(inventory_word).axisColour, *wxRED);
    EXPECT_GE(flash.at(inventory_word).yMax, after.back());
    EXPECT_FALSE(LiveStepsPending());
    save_shot("livegraph-computed.png");
}

TEST(FlashGraphAxes, FollowTheRunsRangeByTheRedAndBlueRule)
{
    // an axis of 0 to 100 (black) over new values; a taken range holds them
    struct Row {
        int row;
        std::vector<double> values;
        double yMin, yMax;
        wxColour colour;
    } rows[] = {
        {1, {10, 60}, 0, 100, *wxBLACK},    // inside and over a third: kept
        {2, {10, 130}, 10, 130, *wxRED},    // beyond the top: taken, red
        {3, {-5, 50}, -5, 50, *wxRED},      // below the bottom
        {4, {5, 20}, 5, 20, *wxBLUE},       // under a third of the span: taken, blue
    };
    for (const Row &r : rows) {
        FlashGraph graph;
        graph.xMin = 0;
        graph.xMax = 10;
        graph.yMin = 0;
        graph.yMax = 100;
        GraphSeries s;
        for (size_t k = 0; k < r.values.size(); k++) s.x.push_back(double(k));
        s.y = r.values;
        s.y.push_back(missing_value);  // a gap counts for nothing
        s.x.push_back(2);
        graph.series.push_back(s);
        FollowFlashGraphRange(graph);
        EXPECT_EQ(graph.axisColour, r.colour) << "row " << r.row;
        if (r.colour != *wxBLACK) {
            EXPECT_LE(graph.yMin, r.yMin) << "row " << r.row;
            EXPECT_GE(graph.yMax, r.yMax) << "row " << r.row;
            EXPECT_LT(graph.yMax - graph.yMin, r.row == 4 ? 33.0 : 1e9) << "row " << r.row;
        } else {
            EXPECT_EQ(graph.yMin, 0) << "row " << r.row;
            EXPECT_EQ(graph.yMax, 100) << "row " << r.row;
        }
    }
}

}  // namespace
