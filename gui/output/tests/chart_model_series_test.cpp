// The chart of model variables over the display runs, from run files pelgor-cli wrote: the
// sets' values equal the stock worked out by hand in each run, their names, colours and
// titles; the workbench variable standing for the list unless it is fixed; and the chart
// graph's legend keys only the sets with values.
#include <cstdlib>
#include <fstream>
#include <string>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/frame.h>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/model/model_block.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include "gui/output/chart_model_series.h"
#include "gui/output/graph_data_access.h"
#include "gui/output/series_drawing.h"
#include "gui/output/tests/graph_test_host.h"
#include "gui/output/wxPelgorChartGraph.h"
#include "gui/output/wxPelgorChartGraphLegend.h"

namespace {

// stock grows by rate a month from 10; the second run's model has a rate of 3
std::string model_text(int rate)
{
    return "{UTF-8}\n"
           "stock = INTEG(rate, 10) ~ widgets ~|\n"
           "rate = " + std::to_string(rate) + " ~ widgets/Month ~|\n"
           "level two = INTEG(1, 0) ~ widgets ~|\n"
           "INITIAL TIME = 0 ~ Month ~|\nFINAL TIME = 4 ~ Month ~|\nTIME STEP = 1 ~ Month ~|\n"
           "SAVEPER = TIME STEP ~ Month ~|\n";
}

class ChartModelSeries : public testing::Test {
protected:
    void SetUp() override
    {
        home = wxGetCwd();
        for (auto [file, rate, run] : {std::tuple{"slow.mdl", 2, "slow"}, std::tuple{"fast.mdl", 3, "fast"}}) {
            std::ofstream(folder.file(file)) << model_text(rate);
            std::string command = std::string(PELGOR_CLI) + " run '" + folder.file(file) + "' --run " + run +
                                  " >/dev/null 2>&1";
            ASSERT_EQ(std::system(command.c_str()), 0) << run;
        }
        std::string path = folder.file("slow.mdl");
        model = open_model_file(1, 0, path.data(), session_preferences());
        ASSERT_NE(model, nullptr);
        session_use_model(model);
        // the list shows fast, then slow
        ASSERT_EQ(add_display_run(model, display_run_last, folder.file("fast.ydfx").c_str(), 1, 0), 1);
        ASSERT_EQ(add_display_run(model, display_run_last, folder.file("slow.ydfx").c_str(), 1, 0), 1);
        set_workbench(model, model_test::find_name(model, "stock"));
    }
    void TearDown() override
    {
        session_use_model(nullptr);
        if (model) free_model(model, 0);
        // opening the model made its folder the working one; the folder goes with the test
        wxSetWorkingDirectory(home);
    }
    wxString home;
    test_support::temp_folder folder{"chart_model"};
    model_hnd model = nullptr;
};

TEST_F(ChartModelSeries, OneSetPerElementAndDisplayRunWithTheRunsValues)
{
    const wxPelgorChart chart = BuildModelChart(model, {});
    ASSERT_EQ(chart.sets.size(), 2u);
    const struct {
        const char *name;
        double rate;
    } expected[] = {{"stock:fast", 3}, {"stock:slow", 2}};
    for (size_t i = 0; i < 2; i++) {
        const wxPelgorChartSet &set = chart.sets[i];
        EXPECT_EQ(set.name.utf8_string(), expected[i].name);
        EXPECT_EQ(set.colour, GetPaletteColour(static_cast<int>(i)));
        ASSERT_EQ(set.x.size(), 5u) << i;
        ASSERT_EQ(set.y.size(), 5u) << i;
        for (size_t t = 0; t < 5; t++) {
            EXPECT_EQ(set.x[t], static_cast<double>(t));
            EXPECT_EQ(set.y[t], 10 + expected[i].rate * static_cast<double>(t)) << set.name << " at " << t;
        }
    }
    EXPECT_EQ(chart.title.utf8_string(), "stock");
    EXPECT_EQ(chart.yTitle.utf8_string(), "widgets");
    EXPECT_EQ(chart.xTitle.utf8_string(), "Time (Month)");
}

TEST_F(ChartModelSeries, FixedListsTitlesUnitsAndColours)
{
    const struct {
        int row;
        std::vector<wxString> names;
        bool fixed;
        size_t sets;
        const char *title, *yTitle;
    } cases[] = {
        {1, {wxS("rate")}, false, 2, "stock", "widgets"},  // the workbench variable stands for the list
        {2, {}, true, 0, "Selected variables", ""},
        {3, {wxS("stock"), wxS("level two")}, true, 4, "Selected variables", "widgets\nwidgets"},
        {4, {wxS("rate"), wxS("no such")}, true, 2, "Selected variables", "widgets/Month"},
    };
    for (const auto &c : cases) {
        tag_chart_variables variables;
        variables.names = c.names;
        variables.fixedList = c.fixed;
        const wxPelgorChart chart = BuildModelChart(model, variables);
        EXPECT_EQ(chart.sets.size(), c.sets) << "row " << c.row;
        EXPECT_EQ(chart.title.utf8_string(), c.title) << "row " << c.row;
        EXPECT_EQ(chart.yTitle.utf8_string(), c.yTitle) << "row " << c.row;
    }
    // thirteen sets: the thirteenth takes the first colour again
    tag_chart_variables many;
    many.fixedList = true;
    for (int i = 0; i < 7; i++) many.names.push_back(i % 2 ? wxS("stock") : wxS("rate"));
    const wxPelgorChart chart = BuildModelChart(model, many);
    ASSERT_EQ(chart.sets.size(), 14u);
    EXPECT_EQ(chart.sets[12].colour, chart.sets[0].colour);
    EXPECT_NE(chart.sets[11].colour, chart.sets[0].colour);
}

// A run that does not hold a variable gives its set no values: it keeps its colour place,
// and the legend has no key for it.
TEST_F(ChartModelSeries, ASetWithoutValuesHasNoLegendKey)
{
    tag_chart_variables variables;
    variables.names = {wxS("level two"), wxS("stock")};
    variables.fixedList = true;
    wxPelgorChart chart = BuildModelChart(model, variables);
    ASSERT_EQ(chart.sets.size(), 4u);
    chart.sets[1].x.clear();
    chart.sets[1].y.clear();
    auto *frame = new wxFrame(nullptr, wxID_ANY, wxS("chart"));
    auto *graph = new wxPelgorChartGraph(frame, chart, wxDefaultPosition, wxSize(600, 400));
    frame->Show();
    graph_test::pump_events();
    int keys = 0;
    for (wxWindow *child : graph->GetLegend()->GetChildren())
        if (dynamic_cast<wxPelgorChartGraphLegendCheckBox *>(child)) keys++;
    EXPECT_EQ(keys, 3);
    EXPECT_EQ(graph->GetChart().sets[2].colour, GetPaletteColour(2));
    frame->Destroy();
    graph_test::pump_events();
}

// A live run refills the sets of its run from the value vector, step by step; the sets
// of other runs keep their points.
TEST_F(ChartModelSeries, LiveRunRefillsTheSetsOfItsRun)
{
    auto *frame = new wxFrame(nullptr, wxID_ANY, wxS("chart"));
    auto *graph = new wxPelgorChartGraph(frame, BuildModelChart(model, {}), wxDefaultPosition, wxSize(600, 400));
    frame->Show();
    graph_test::pump_events();
    int64_t slot = -1;
    ASSERT_NE(var_slot_from_name(model, "stock", nullptr, &slot, 0, 0), 0);
    ASSERT_GE(slot, 0);
    graph->StartTracking(model, wxS("slow"));
    EXPECT_TRUE(graph->GetChart().sets[1].y.empty());
    std::vector<double> values(static_cast<size_t>(slot) + 1, -1);
    for (int t = 0; t < 3; t++) {
        values[static_cast<size_t>(slot)] = 10 + 5 * t;
        graph->TrackStep(t, values.data());
    }
    EXPECT_EQ(graph->GetChart().sets[1].x, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(graph->GetChart().sets[1].y, (std::vector<double>{10, 15, 20}));
    EXPECT_EQ(graph->GetChart().sets[0].y.size(), 5u) << "the fast run keeps its points";
    graph->GetGraph()->Update();
    graph_test::pump_events();
    std::string command = "import -window root " PELGOR_SHOT_DIR "/chart_model_series.png 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    // a run no set reads from follows nothing
    graph->StartTracking(model, wxS("other"));
    graph->TrackStep(3, values.data());
    EXPECT_EQ(graph->GetChart().sets[1].y.size(), 3u);
    frame->Destroy();
    graph_test::pump_events();
}

}  // namespace
