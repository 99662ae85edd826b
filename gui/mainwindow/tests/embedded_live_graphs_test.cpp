// Graphs on the sketch following a live run (under a private X server): after a
// re-simulation with another production rate, the embedded Graph tool output and the
// stock's flash graph hold the live run's values, compared with the model worked out by
// hand. A program of its own: it leaves the live mode behind it.
#include <gtest/gtest.h>

#include "engine/runtime/gv.h"
#include "gui/mainwindow/tests/embedded_graphs_support.h"
#include "gui/output/live_registry.h"

namespace {

using namespace embedded_graphs;

TEST_F(EmbeddedGraphs, LiveRunsRewriteEmbeddedAndFlashGraphs)
{
    frame()->GetRunNameControl()->ChangeValue(wxS("live"));
    command(id_start_live);
    ASSERT_EQ(GV.live_sim_state, 2);
    wxPelgorGraphWidget *graph = embedded_graph(graph_object);
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->series.size(), 1u);
    // the live run's series of the embedded graph and of the stock's flash graph follow it
    SimData live = LiveDataOf(panel());
    ASSERT_EQ(live.vars.count(wxS("Inventory")), 1u);
    EXPECT_EQ(live.vars.at(wxS("Inventory")).widgets, std::vector<wxPelgorOutputWidget *>{graph});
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

    // the stock's graph is scaled to the new run: it rises from 100 to about 160
    EXPECT_LE(flash.at(inventory_word).yMin, 100);
    EXPECT_GE(flash.at(inventory_word).yMax, expected.back());
    save_shot("livegraph-live.png");

    // leaving live mode stops the following
    command(id_stop_live);
    live = LiveDataOf(panel());
    EXPECT_TRUE(live.vars.count(wxS("Inventory")) == 0 || live.vars.at(wxS("Inventory")).widgets.size() <= 1u);
    EXPECT_TRUE(panel()->GetFlashGraphs().empty());
}

}  // namespace

int main(int argc, char **argv) { return program_test::run_program_tests(argc, argv, false); }
