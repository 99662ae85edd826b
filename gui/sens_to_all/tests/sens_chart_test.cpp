// The sensitivity-to-all chart area and output widget in real windows with a recording
// main window: loading entries, measures from series, the scale, painting (hidden rows,
// error bars, the centred bar, unusable measures, regions front first), hover texts and
// menus by region, batches of runs, sorting with the selection, graph pages and tabs.
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>

#include "engine/files/sensitivity_option_set.h"
#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/session.h"
#include "gui/sens_to_all/sens_to_all_host.h"
#include "gui/sens_to_all/wxPelgorSensToAllChartArea.h"
#include "gui/sens_to_all/wxPelgorSensToAllMiniChart.h"
#include "gui/sens_to_all/wxPelgorSensToAllOutputConfig.h"
#include "gui/sens_to_all/wxPelgorSensToAllOutputWidget.h"
#include "gui/sens_to_all/wxPelgorSensToAllOutputWindow.h"
#include "gui/app/tests/screen_shot.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/sketch/sketch_records.h"
#include "gui/output/wxPelgorChartGraph.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

// Drives the chart, the output widget and the results window through their public methods and
// through events, with FakeHost noting what they ask of the main window. The SensChart fixture
// builds a frame with a widget for each test, and Load fills it from the parallel lists in
// entries. Measures come from the formula in series instead of run files, so expected values can
// be worked out by hand. Regions exist only after Paint, so tests that look up or click a row or
// bar paint first.
void pump()
{
    // Several rounds, because handling one event may queue others, such as the layout and size
    // events after a window is shown.
    for (int i = 0; i < 5; i++) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

// What one request to simulate or go live contained, along with the session's message settings at
// that moment. The settings are noted during the call because a batch puts them back before the
// test can look.
struct run_call {
    wxString name;
    int64_t slot;
    double value;
    wxString basedOn;
    bool quiet, asks;
};

// Records each request and reports success at once without running anything. A test sets model and
// busy to choose what the windows are told, and reads the other members to see what they asked
// for.
class FakeHost : public wxPelgorSensToAllHost {
public:
    model_hnd GetCurrentModel() override { return model; }
    wxWindow *GetTopWindow() override { return nullptr; }
    wxString GetModelDirectory() override { return wxString(); }
    bool IsRunBusy() override { return busy; }
    void SetWorkBenchVar(const wxString &name) override { workbench = name; }
    void FindWorkBenchVarOnSketch() override { finds++; }
    bool SimulateWithConstant(const wxString &runName, int64_t slot, double value, const wxString &basedOn) override
    {
        runs.push_back({runName, slot, value, basedOn, get_quiet_messages() != 0,
                        session_asks_before_replacing_run()});
        return true;
    }
    bool LiveWithConstant(const wxString &runName, int64_t slot, double value, const wxString &basedOn) override
    {
        lives.push_back({runName, slot, value, basedOn, get_quiet_messages() != 0,
                         session_asks_before_replacing_run()});
        return true;
    }
    void SuspendUpdates(bool suspend) override { suspends.push_back(suspend); }
    void RefreshAll() override { refreshes++; }
    // Closing through the host is not recorded.
    void CloseToolWindow(wxPelgorOutputToolWindow *) override {}
    void PrepareSensToAllRun(const wxString &runName, const std::vector<wxString> &constants) override
    {
        furtherRun = runName;
        furtherConstants = constants;
    }

    model_hnd model = nullptr;
    bool busy = false;
    wxString workbench;
    int finds = 0, refreshes = 0;
    std::vector<run_call> runs;
    std::vector<run_call> lives;
    // Holds the calls in order, so a test can tell that updates were suspended once and then
    // resumed.
    std::vector<bool> suspends;
    wxString furtherRun;
    std::vector<wxString> furtherConstants;
};

tag_sens_to_all_options default_options()
{
    // Zeroed before registration, which fills in the options, so nothing depends on stack
    // contents.
    tag_sens_to_all_tool tool{};
    register_sens_to_all_tool(0, &tool, nullptr, 0);
    return tool.options;
}

// Entries of a run of three constants, the base first; Death rate's +10 % entry comes
// before its -10 % one, and Growth's +10 % run ended on an error.
struct entries {
    // All lists but payoff are parallel: position i describes one run. The base run comes first
    // with an empty name and direction 0.
    std::vector<wxString> names{wxS(""), wxS("Birth rate"), wxS("Birth rate"), wxS("Death rate"), wxS("Death rate"),
                                wxS("Growth"), wxS("Growth")};
    std::vector<int> numbers{0, 1, 2, 3, 4, 5, 6};
    // The fourth and fifth entries are swapped against the other constants, so loading has to go
    // by direction and not by position.
    std::vector<int> directions{0, -1, 1, 1, -1, -1, 1};
    std::vector<bool> errors{false, false, false, false, false, false, true};
    std::vector<double> defaults{0, 0.04, 0.04, 0.02, 0.02, 0, 0};
    std::vector<double> values{0, 0.036, 0.044, 0.022, 0.018, -0.1, 0.1};
    // The empty line and the order are deliberate: loading drops the one and reverses the other.
    std::vector<wxString> payoff{wxS("Cost/2"), wxS(""), wxS("Population/1")};
};

// Series by run number: the base 1, 2, 3, and run k the base times (1 - k / 20).
bool series(int number, const wxString &variable, std::vector<double> *values)
{
    // Any other variable fails like a series the run did not keep. Cost is a payoff line but has
    // no series here, so tests that need measures or graphs choose Population.
    if (variable != wxS("Population") && variable != wxS("Time")) return false;
    values->clear();
    // Run 5 gives 0.75, 1.5, 2.25 against the base's 1, 2, 3. Time is the same in every run.
    for (int t = 0; t < 3; t++) values->push_back(variable == wxS("Time") ? t : (t + 1) * (1.0 - number / 20.0));
    return true;
}

// Each test gets its own frame, widget and host. A test may replace the frame and widget, as
// TearDown destroys whichever frame is current.
class SensChart : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("sens"));
        frame->SetClientSize(700, 500);
        widget = new wxPelgorSensToAllOutputWidget(wxS("base.ydfx"), &host, frame, default_options(), wxSize(700, 500));
        chart = widget->GetChartArea();
        // Set before anything is loaded, so no measure is looked up in a run file or needs a
        // model.
        chart->SetSeriesReaderForTest(series);
        frame->Show();
        pump();
    }
    void TearDown() override
    {
        // A frame's deletion is put off until events are processed, so the pump lets it go while
        // the host it points to still exists.
        frame->Destroy();
        pump();
    }
    void Load(const entries &e = entries())
    {
        // The chart must hold the results before the strip can take its payoff names from it, and
        // the strip must have a chosen name before the measures are applied.
        chart->LoadResults(e.names, e.numbers, e.directions, e.errors, e.defaults, e.values, e.payoff);
        widget->GetOutputConfig()->UpdateFromChartArea();
        widget->GetOutputConfig()->ApplyWhatToShow();
    }
    // Looks the row up by name, since sorting moves the constants; a number kept from before a
    // sort may point at another one.
    int Row(const char *name) { return chart->FindResult(wxString::FromUTF8(name)); }
    // Paints into a bitmap of the chart's size and returns it.
    wxBitmap Paint()
    {
        // PaintOn also rebuilds the chart's regions, so tests call this even when they don't need
        // the picture.
        wxBitmap bitmap(chart->GetClientSize());
        wxMemoryDC memory(bitmap);
        wxGCDC dc(memory);
        chart->PaintOn(dc);
        return bitmap;
    }
    // Gives the first region of that type for that row, the front one where several overlap, or
    // null. The pointer leads into the chart's own list, so it should not be used after another
    // Paint.
    const wxPelgorSensToAllRegion *Find(int type, int result)
    {
        for (const auto &r : chart->GetRegions())
            if (r.type == type && r.result == result) return &r;
        return nullptr;
    }

    FakeHost host;
    wxFrame *frame = nullptr;
    wxPelgorSensToAllOutputWidget *widget = nullptr;
    wxPelgorSensToAllChartArea *chart = nullptr;
};

TEST_F(SensChart, LoadsOneResultPerConstantAndTheLastPayoffName)
{
    Load();
    // Seven entries make three results: the base has none, and the two runs of each constant share
    // one.
    ASSERT_EQ(chart->GetResultCount(), 3u);
    wxPelgorSensToAllResult &death = chart->GetResult(Row("Death rate"));
    // The +10 % entry came first in the list, yet run 4 has to land on the minus side and run 3 on
    // the plus side.
    EXPECT_EQ(death.GetRunNumberMinus(), 4);
    EXPECT_EQ(death.GetRunNumberPlus(), 3);
    EXPECT_EQ(death.GetParamValueUsedMinus().utf8_string(), "0.018");
    EXPECT_EQ(death.GetLabel().utf8_string(), "Death rate = 0.02");
    EXPECT_TRUE(chart->GetResult(Row("Growth")).GetRunHadFPErrorPlus());
    // empty lines dropped, the rest in reverse; the strip offers both names, the last chosen
    ASSERT_EQ(chart->GetPayoffArray().size(), 2u);
    EXPECT_EQ(chart->GetPayoffArray()[0].utf8_string(), "Population/1");
    EXPECT_EQ(widget->GetOutputConfig()->GetPayoffName().utf8_string(), "Cost");
    EXPECT_EQ(widget->GetOutputConfig()->GetPayoffChoice()->GetCount(), 2u);
    EXPECT_EQ(widget->GetOutputConfig()->GetWhatToShowChoice()->GetCount(), 9u);
    // the names' hover text gives the lines with their weights
    EXPECT_EQ(widget->GetOutputConfig()->GetPayoffChoice()->GetToolTipText().utf8_string(),
              "The bars measure how far each run moves the payoff from the base run.\n\n"
              "Payoff lines (variable/weight):\n\nPopulation/1\nCost/2");
    // A slash in first place has no name before it, so the text is kept whole, as is a text
    // without a slash.
    EXPECT_EQ(sens_payoff_element_name(wxS("/x")).utf8_string(), "/x");
    EXPECT_EQ(sens_payoff_element_name(wxS("profit")).utf8_string(), "profit");
}

TEST_F(SensChart, MeasuresFromTheSeriesAndTheScale)
{
    Load();
    // run 1 is the base times 0.95: 1, 2, 3 against 0.95, 1.9, 2.85
    chart->SetWhatToShow(sens_mean_absolute_change, wxS("Population"));
    const wxPelgorSensToAllResult &birth = chart->GetResult(Row("Birth rate"));
    // The differences 0.05, 0.1 and 0.15 have the mean 0.1; run 2 doubles each of them, giving
    // 0.2.
    EXPECT_NEAR(birth.GetValueToUseMinus(sens_mean_absolute_change), 0.1, 1e-12);
    EXPECT_NEAR(birth.GetValueToUsePlus(sens_mean_absolute_change), 0.2, 1e-12);
    chart->SetWhatToShow(sens_percent_change_of_total, wxS("Population"));
    // The base totals 6 and run 1 totals 5.7, which is 5 % less. The sign is kept for this
    // measure.
    EXPECT_NEAR(birth.GetValueToUseMinus(sens_percent_change_of_total), -5, 1e-9);
    // the largest finite magnitude: Growth's -10 % run is number 5, -25 %
    EXPECT_NEAR(chart->GetScaleMaximum(), 25, 1e-9);
    // an output no payoff line names leaves the measures as they were
    chart->CalculateStats(sens_sum_of_changes, wxS("Profit"));
    // Nothing has calculated this measure before, so it still has the value that marks it as
    // missing.
    EXPECT_EQ(birth.GetValueToUseMinus(sens_sum_of_changes), missing_value);
}

TEST_F(SensChart, PaintsBarsErrorBarsAndRegionsFrontFirst)
{
    Load();
    // A percentage can have either sign, so its bars start from a centre line. The scale here is
    // 25.
    chart->SetWhatToShow(sens_percent_change_of_total, wxS("Population"));
    wxBitmap picture = Paint();
    picture.SaveFile(wxString::FromUTF8(PELGOR_SHOT_DIR "/sens_chart.png"), wxBITMAP_TYPE_PNG);
    const int growth = Row("Growth"), birth = Row("Birth rate");
    // the error half has its outline and text; the other half its bar
    const wxPelgorSensToAllRegion *error = Find(REGION_SENS_TO_ALL_BAR_FLOATING_POINT_ERROR_PLUS, growth);
    // Asserted, as the lines below would otherwise work with a null pointer.
    ASSERT_NE(error, nullptr);
    ASSERT_NE(Find(REGION_SENS_TO_ALL_BAR_MINUS, growth), nullptr);
    // a centred measure: Growth's -25 % is the scale, drawn left of the centre over P / 2;
    // Birth rate's -5 % over P / 10
    const wxPelgorSensToAllRegion *full = Find(REGION_SENS_TO_ALL_BAR_MINUS, growth);
    const wxPelgorSensToAllRegion *fifth = Find(REGION_SENS_TO_ALL_BAR_MINUS, birth);
    ASSERT_TRUE(full && fifth);
    // the bars' region comes after any label region of the same kind: find the widest
    int P2 = 0, P10 = 0, end = 0;
    for (const auto &r : chart->GetRegions()) {
        if (r.type == REGION_SENS_TO_ALL_BAR_MINUS && r.result == growth) P2 = std::max(P2, r.rect.width), end = r.rect.GetRight();
        if (r.type == REGION_SENS_TO_ALL_BAR_MINUS && r.result == birth) P10 = std::max(P10, r.rect.width);
    }
    // -5 against -25 is a fifth of the length. Multiplying by five also multiplies the rounding to
    // whole pixels, hence the tolerance of 6.
    EXPECT_NEAR(P10 * 5.0, P2, 6);
    // the row is under its bars: the lookup finds the bar first
    wxPoint inside = full->rect.GetPosition() + wxPoint(2, 2);
    EXPECT_EQ(chart->GetMouseRegion(inside).type, REGION_SENS_TO_ALL_BAR_MINUS);
    // The same height but near the left edge, beside the bar, so only the row itself is there.
    EXPECT_EQ(chart->GetMouseRegion(wxPoint(2, inside.y)).type, REGION_SENS_TO_ALL_ROW);
    // Far below the last row there is no region, which the lookup reports as type 0.
    EXPECT_EQ(chart->GetMouseRegion(wxPoint(2, 4000)).type, 0);
    (void)end;
}

TEST_F(SensChart, HiddenRowsAndUnusableMeasures)
{
    entries e;
    Load(e);
    wxPelgorSensToAllResult &death = chart->GetResult(Row("Death rate"));
    // changes below the tolerance hide a row when hide unchanged is on
    death.SetValueToUseMinus(sens_sum_of_changes, 3e-05);
    death.SetValueToUsePlus(sens_sum_of_changes, -4e-05);
    wxPelgorSensToAllResult &birth = chart->GetResult(Row("Birth rate"));
    // One side is no number and the other infinite, so both kinds of value that cannot be drawn to
    // scale are covered in a single row.
    birth.SetValueToUseMinus(sens_sum_of_changes, NAN);
    birth.SetValueToUsePlus(sens_sum_of_changes, HUGE_VAL);
    chart->GetResult(Row("Growth")).SetValueToUseMinus(sens_sum_of_changes, 6e-05);
    // Chooses the measure without replacing the values set by hand above, while the scale is still
    // taken from them.
    chart->SetWhatToShow(sens_sum_of_changes, wxS("Profit"));  // no such line: the measures stay
    chart->hideUnchanged = true;
    // Painting decides which rows are shown, so the flag is read only after it.
    Paint();
    EXPECT_FALSE(death.shown);
    // A hidden row leaves no region, so the pointer can't reach it either.
    EXPECT_EQ(Find(REGION_SENS_TO_ALL_ROW, Row("Death rate")), nullptr);
    EXPECT_NE(Find(REGION_SENS_TO_ALL_ROW, Row("Growth")), nullptr);
    // NaN and infinity draw outlines with their texts, and leave the scale alone
    EXPECT_NE(Find(REGION_SENS_TO_ALL_BAR_MINUS, Row("Birth rate")), nullptr);
    EXPECT_NE(Find(REGION_SENS_TO_ALL_BAR_PLUS, Row("Birth rate")), nullptr);
    EXPECT_TRUE(std::isfinite(chart->GetScaleMaximum()));
    chart->hideUnchanged = false;
    Paint();
    EXPECT_NE(Find(REGION_SENS_TO_ALL_ROW, Row("Death rate")), nullptr);
}

TEST_F(SensChart, HoverTextsAndMenusByRegion)
{
    Load();
    chart->SetWhatToShow(sens_mean_absolute_change, wxS("Population"));
    Paint();
    const int birth = Row("Birth rate"), growth = Row("Growth");
    // Copied, as it is used again after the menus and the click below.
    wxPelgorSensToAllRegion row = *Find(REGION_SENS_TO_ALL_ROW, birth);
    wxString text = chart->HoverText(row);
    EXPECT_TRUE(text.StartsWith(wxS("Birth rate"))) << text;
    // The row's text first describes the change, then names the constant again after a blank line.
    EXPECT_TRUE(text.Contains(wxS(" 10%.\n\nBirth rate"))) << text;
    wxPelgorSensToAllRegion plus = *Find(REGION_SENS_TO_ALL_BAR_PLUS, birth);
    // Run 2's mean absolute change, 0.2 as worked out for the measures test.
    EXPECT_TRUE(chart->HoverText(plus).Contains(wxS("0.2"))) << chart->HoverText(plus);
    chart->toolTipsOn = false;
    EXPECT_TRUE(chart->HoverText(plus).empty());

    // Puts the pointer one pixel inside the region and builds the menu there. The caller owns the
    // menu, so it is wrapped at once; it is null where the chart offers none.
    auto menuAt = [&](const wxPelgorSensToAllRegion &region) {
        chart->SetMousePositionForTest(region.rect.GetPosition() + wxPoint(1, 1));
        return std::unique_ptr<wxMenu>(chart->BuildContextMenu());
    };
    auto count = [](wxMenu *menu, int id) { return menu->FindItem(id) ? 1 : 0; };
    // a row: both runs and both directions; a bar: its own direction; an error bar too
    auto rowMenu = menuAt(*Find(REGION_SENS_TO_ALL_ROW, growth));
    ASSERT_TRUE(rowMenu);
    // Building the menu also makes the row under the pointer the context row, which the menu's
    // commands then act on.
    EXPECT_EQ(chart->GetContextRow(), growth);
    EXPECT_EQ(count(rowMenu.get(), id_sa_simulate_both) + count(rowMenu.get(), id_sa_simulate_minus) +
                  count(rowMenu.get(), id_sa_simulate_plus),
              3);
    auto errorMenu = menuAt(*Find(REGION_SENS_TO_ALL_BAR_FLOATING_POINT_ERROR_PLUS, growth));
    EXPECT_EQ(count(errorMenu.get(), id_sa_simulate_plus), 1);
    // A bar stands for one direction, so its menu offers neither the other one nor both, even when
    // its run ended on an error.
    EXPECT_EQ(count(errorMenu.get(), id_sa_simulate_minus) + count(errorMenu.get(), id_sa_simulate_both), 0);
    // graph items: two without a selection, three with one
    EXPECT_EQ(count(errorMenu.get(), id_sa_graph_selected), 0);
    EXPECT_EQ(count(errorMenu.get(), id_sa_graph_all) + count(errorMenu.get(), id_sa_graph_this), 2);
    // The chart takes the position set here for the click; the point passed to MouseLeftClick
    // plays no part.
    chart->SetMousePositionForTest(row.rect.GetPosition() + wxPoint(1, 1));
    chart->MouseLeftClick(wxPoint());
    EXPECT_TRUE(chart->IsSelected(birth));
    auto selectedMenu = menuAt(*Find(REGION_SENS_TO_ALL_BAR_FLOATING_POINT_ERROR_PLUS, growth));
    // The extra item depends on there being a selection, not on the row under the pointer: Birth
    // rate is selected while the menu is Growth's.
    EXPECT_EQ(count(selectedMenu.get(), id_sa_graph_selected), 1);
    // A made-up region far below the rows, where no menu is offered.
    EXPECT_FALSE(menuAt(wxPelgorSensToAllRegion{wxRect(0, 9000, 1, 1)}));
    // a double click makes the constant the workbench variable and toggles it
    chart->SetMousePositionForTest(row.rect.GetPosition() + wxPoint(1, 1));
    chart->MouseLeftDClick(wxPoint());
    EXPECT_EQ(host.workbench.utf8_string(), "Birth rate");
    // The click before had selected the constant, so toggling clears it again.
    EXPECT_FALSE(chart->IsSelected(birth));
}

TEST_F(SensChart, BatchRunsSelectedConstantsInOrderAndRestores)
{
    model_test::start_model_layer();
    // A real model is needed here, because a constant's run first looks its name up and checks its
    // type.
    host.model = new_model(nullptr, 1, 0);
    for (const char *name : {"Birth rate", "Death rate", "Growth"}) {
        // A copy that can be written to, since add_symbol is given a pointer to plain characters.
        std::string text = name;
        uint32_t sym = add_symbol(host.model, text.data(), 0, 0);
        // Without this type the chart would refuse the name as not being a constant.
        sym_entry(host.model, sym)->type = CONSTANT;
    }
    Load();
    chart->SetWhatToShow(sens_mean_absolute_change, wxS("Population"));
    // Puts the rows in the order Birth rate, Death rate, Growth, which the run order below relies
    // on.
    chart->SortResults(3);  // A to Z
    // Asking before an overwrite is switched on and quiet messages off, the opposite of what a
    // batch uses, so the test can see them change and come back.
    set_preference(&tag_engine_preferences::confirm_run_overwrite, 1);
    const uint8_t confirm = 1;
    set_quiet_messages(0);
    wxCommandEvent select;
    chart->SelectAllConstants(select);
    wxCommandEvent one(wxEVT_MENU, id_sa_simulate_both);
    // Growth's row, which is neither the first nor the value left unset, so a context row that was
    // not restored would be noticed.
    chart->SetContextRow(2);
    // Birth rate and Growth selected (Death rate unselected)
    chart->MouseLeftClick(wxPoint());  // nothing under the pointer: no change
    // Gives the regions of the sorted rows; those painted before the sort would lead to the wrong
    // constant.
    Paint();
    chart->SetMousePositionForTest(Find(REGION_SENS_TO_ALL_ROW, Row("Death rate"))->rect.GetPosition() + wxPoint(1, 1));
    chart->MouseLeftClick(wxPoint());
    // The click cleared Death rate from a full selection of three.
    ASSERT_EQ(chart->GetSelectedCount(), 2);
    chart->OnSimulateSelectedConstants(one);
    // Two selected constants with two runs each. The constant with the context row adds none of
    // its own, as there is a selection.
    ASSERT_EQ(host.runs.size(), 4u);
    // Row order first, then -10 % before +10 % within each constant. The extension of "base.ydfx"
    // is gone from the names but kept in the run they are based on.
    const char *names[] = {"base_Birth rate-10%", "base_Birth rate+10%", "base_Growth-10%", "base_Growth+10%"};
    const double values[] = {0.036, 0.044, -0.1, 0.1};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(host.runs[i].name.utf8_string(), names[i]) << i;
        EXPECT_DOUBLE_EQ(host.runs[i].value, values[i]) << i;
        EXPECT_EQ(host.runs[i].basedOn.utf8_string(), "base.ydfx");
        // Noted by the host during each call: messages were quiet and no question about replacing
        // a run could stop the batch.
        EXPECT_TRUE(host.runs[i].quiet && !host.runs[i].asks) << i;
    }
    EXPECT_EQ(session_preferences().confirm_run_overwrite, confirm);
    EXPECT_EQ(get_quiet_messages(), 0);
    // One pair for the whole batch of four runs, not one pair per run, followed by a single
    // refresh.
    EXPECT_EQ(host.suspends, (std::vector<bool>{true, false}));
    EXPECT_EQ(host.refreshes, 1);
    // The batch moved the context row to each constant in turn and has to put it back.
    EXPECT_EQ(chart->GetContextRow(), 2);
    EXPECT_EQ(host.finds, 0) << "a batch does not find its constants on the sketch";

    // nothing selected: 6551 runs the context constant, 6552 runs nothing
    host.runs.clear();
    wxCommandEvent none;
    chart->DeselectAllConstants(none);
    // Sets a context constant without selecting it, which is what tells the two commands below
    // apart.
    chart->SetContextRow(Row("Death rate"));
    wxCommandEvent minusOnly(wxEVT_MENU, id_sa_simulate_minus_selected);
    chart->OnSimulateSelectedConstants(minusOnly);
    EXPECT_TRUE(host.runs.empty());
    // With nothing selected, the command for both directions takes the context constant, giving
    // its two runs.
    chart->OnSimulateSelectedConstants(one);
    ASSERT_EQ(host.runs.size(), 2u);
    EXPECT_EQ(host.runs[0].name.utf8_string(), "base_Death rate-10%");

    free_model(host.model, 0);
    host.model = nullptr;
}

// A bar's menu offers live mode with the constant at that bar's value; the live run is
// named like a single run and starts from the sensitivity run, and the constant is found
// on the sketch.
TEST_F(SensChart, LiveModeStartsWithTheConstantOfABar)
{
    // As in the batch test, the constants must exist in a model and have the right type before
    // live mode is requested.
    model_test::start_model_layer();
    host.model = new_model(nullptr, 1, 0);
    for (const char *name : {"Birth rate", "Death rate", "Growth"}) {
        std::string text = name;
        uint32_t sym = add_symbol(host.model, text.data(), 0, 0);
        sym_entry(host.model, sym)->type = CONSTANT;
    }
    Load();
    chart->SetWhatToShow(sens_mean_absolute_change, wxS("Population"));
    // No sorting or hiding follows, so these regions serve both cases.
    Paint();
    const int birth = Row("Birth rate");
    const struct {
        int row;
        int region;
        int id;
        const char *name;
        double value;
    } cases[] = {
        {1, REGION_SENS_TO_ALL_BAR_MINUS, id_sa_live_minus, "base_Birth rate-10%", 0.036},
        {2, REGION_SENS_TO_ALL_BAR_PLUS, id_sa_live_plus, "base_Birth rate+10%", 0.044},
    };
    for (const auto &c : cases) {
        const wxPelgorSensToAllRegion *bar = Find(c.region, birth);
        ASSERT_TRUE(bar) << "row " << c.row;
        chart->SetMousePositionForTest(bar->rect.GetPosition() + wxPoint(1, 1));
        std::unique_ptr<wxMenu> menu(chart->BuildContextMenu());
        ASSERT_TRUE(menu) << "row " << c.row;
        wxMenuItem *item = menu->FindItem(c.id);
        ASSERT_TRUE(item) << "row " << c.row;
        // Only the start is compared, because the value that follows is formatted text.
        EXPECT_TRUE(item->GetItemLabelText().StartsWith(wxS("Live simulation with Birth rate at "))) << "row " << c.row;
        // Taken before the command, so each case checks its own single step.
        const int finds = host.finds;
        wxCommandEvent live(wxEVT_MENU, c.id);
        // Sent as a window event rather than by calling the handler, so the command's connection
        // to the handler is tested as well.
        chart->ProcessWindowEvent(live);
        ASSERT_EQ(host.lives.size(), static_cast<size_t>(c.row)) << "row " << c.row;
        const run_call &call = host.lives.back();
        EXPECT_EQ(call.name.utf8_string(), c.name) << "row " << c.row;
        EXPECT_DOUBLE_EQ(call.value, c.value) << "row " << c.row;
        EXPECT_EQ(call.basedOn.utf8_string(), "base.ydfx") << "row " << c.row;
        // The event's integer is 0, which marks a single run, so the constant is shown on the
        // sketch.
        EXPECT_EQ(host.finds, finds + 1) << "row " << c.row;
    }
    EXPECT_TRUE(host.runs.empty()) << "live mode is no plain run";
}

TEST_F(SensChart, SortsByWholeNamesAndTheSelectionFollows)
{
    entries e;
    // The new names keep the old positions, so run numbers, directions and values still match. The
    // quotes belong to the second name.
    e.names = {wxS(""), wxS("beta"), wxS("beta"), wxS("\"Bar\""), wxS("\"Bar\""), wxS("Alpha"), wxS("Alpha")};
    Load(e);
    wxCommandEvent none;
    // Starts from an empty selection, so the click below selects beta and nothing else.
    chart->DeselectAllConstants(none);
    // Cost has no series, so with hiding on there might be no row to click.
    chart->hideUnchanged = false;  // no measure on the chosen output: all are about 0
    Paint();
    ASSERT_NE(Find(REGION_SENS_TO_ALL_ROW, Row("beta")), nullptr);
    chart->SetMousePositionForTest(Find(REGION_SENS_TO_ALL_ROW, Row("beta"))->rect.GetPosition() + wxPoint(1, 1));
    chart->MouseLeftClick(wxPoint());
    chart->SortResults(3);
    EXPECT_EQ(chart->GetResult(0).GetParameter().utf8_string(), "Alpha");
    // Compared with its quotes the name would come before Alpha, since a quote sorts ahead of
    // letters. Standing between Alpha and beta shows that the quotes are ignored.
    EXPECT_EQ(chart->GetResult(1).GetParameter().utf8_string(), "\"Bar\"");
    EXPECT_EQ(chart->GetResult(2).GetParameter().utf8_string(), "beta");
    // The selection belongs to the constant, not to the row number: beta is in row 2 now and in
    // row 0 after the reverse sort.
    EXPECT_TRUE(chart->IsSelected(2));
    chart->SortResults(4);
    EXPECT_EQ(chart->GetResult(0).GetParameter().utf8_string(), "beta");
    EXPECT_TRUE(chart->IsSelected(0));
    // Moving the selection must not leave the old row selected too.
    EXPECT_EQ(chart->GetSelectedCount(), 1);
}

TEST_F(SensChart, GraphPagesAreBuiltReusedAndClosed)
{
    Load();
    // The strip starts on Cost, for which the test series has nothing to draw.
    widget->GetOutputConfig()->GetPayoffChoice()->SetStringSelection(wxS("Population"));
    widget->GetOutputConfig()->ApplyWhatToShow();
    wxAuiNotebook *book = widget->GetOutputNotebook();
    wxCommandEvent all(wxEVT_MENU, id_sa_graph_all);
    chart->OnGraphAllConstants(all);
    // The main tab with the chart, and the new page of graphs.
    ASSERT_EQ(book->GetPageCount(), 2u);
    // One output and three constants make three graphs, so no more than three columns are used.
    EXPECT_EQ(widget->GetGraphColumns(), 3);
    wxWindow *page = book->GetPage(1);
    std::vector<wxPelgorSensToAllMiniChart *> charts;
    for (wxWindow *child : page->GetChildren())
        if (auto *c = dynamic_cast<wxPelgorSensToAllMiniChart *>(child)) charts.push_back(c);
    // The graphs are direct children of the page, one for each constant.
    ASSERT_EQ(charts.size(), 3u);
    // Growth's +10 % run ended on an error: base and -10 % only
    for (auto *c : charts) {
        size_t sets = c->GetChartGraph()->GetChart().sets.size();
        // A set is one line of a graph. GraphConstants passes -1 for the errored run, so Growth's
        // graph gets no third line.
        EXPECT_EQ(sets, c->GetConstantName() == wxS("Growth") ? 2u : 3u) << c->GetConstantName();
    }
    book->SetSelection(1);
    pump();
    wxBitmap shot(page->GetClientSize());
    // the same request selects the page made before
    chart->OnGraphAllConstants(all);
    EXPECT_EQ(book->GetPageCount(), 2u);
    // the main tab stays; a graph tab closes
    wxAuiNotebookEvent closeMain(wxEVT_AUINOTEBOOK_PAGE_CLOSE, book->GetId());
    // The event is built by hand, as no close button is clicked. Page 0 is the chart, and closing
    // it has to be refused.
    closeMain.SetSelection(0);
    closeMain.SetEventObject(book);
    book->ProcessWindowEvent(closeMain);
    EXPECT_EQ(book->GetPageCount(), 2u);
    wxAuiNotebookEvent closeGraph(wxEVT_AUINOTEBOOK_PAGE_CLOSE, book->GetId());
    // The same event for the graph page is carried out, leaving the chart alone.
    closeGraph.SetSelection(1);
    closeGraph.SetEventObject(book);
    book->ProcessWindowEvent(closeGraph);
    EXPECT_EQ(book->GetPageCount(), 1u);
}

// n constants, each with a -10 % and a +10 % run: c1 has runs 1 and 2, c2 3 and 4, ...
entries constants(int n)
{
    entries e;
    // Replaces the default entries with the base run only; the loop then adds to each list in
    // step.
    e.names = {wxS("")};
    e.numbers = {0};
    e.directions = {0};
    e.errors = {false};
    e.defaults = {0};
    e.values = {0};
    for (int i = 1; i <= n; i++) {
        for (int direction : {-1, 1}) {
            e.names.push_back(wxString::Format(wxS("c%d"), i));
            // The list's length before adding is the next run number, as the base took 0: c1 gets
            // 1 and 2, c2 gets 3 and 4.
            e.numbers.push_back(static_cast<int>(e.numbers.size()));
            e.directions.push_back(direction);
            e.errors.push_back(false);
            e.defaults.push_back(1);
            e.values.push_back(direction < 0 ? 0.9 : 1.1);
        }
    }
    e.payoff = {wxS("Population/1")};
    return e;
}

// The results window opens at the options' size, taller when its rows need it, and never
// beyond the screen's work area, where the chart scrolls instead.
TEST(SensWindow, OpensTallEnoughForItsRowsWithinTheScreen)
{
    // The work area without panels or task bars; the window's height is compared with it.
    const wxRect screen = wxDisplay(0u).GetClientArea();
    const struct {
        int constants;
        bool allRowsInView;
    } cases[] = {{1, true}, {12, true}, {200, false}};
    for (const auto &c : cases) {
        // A host for each window, declared before it, so it is still there when the window goes.
        FakeHost host;
        auto *window = new wxPelgorSensToAllOutputWindow(wxS("base.ydfx"), &host, nullptr, default_options());
        wxPelgorSensToAllChartArea *chart = window->GetWidget()->GetChartArea();
        chart->SetSeriesReaderForTest(series);
        // Every row counts towards the height; a hidden one would make the window smaller than the
        // case expects.
        chart->hideUnchanged = false;
        const entries e = constants(c.constants);
        chart->LoadResults(e.names, e.numbers, e.directions, e.errors, e.defaults, e.values, e.payoff);
        // Fitted after loading, because the height depends on the number of rows, and before
        // showing.
        window->FitToContent();
        window->Show();
        pump();
        const wxSize size = window->GetSize();
        // Even a single row keeps the window at no less than 600 by 400.
        EXPECT_GE(size.x, 600) << c.constants;
        EXPECT_GE(size.y, 400) << c.constants;
        EXPECT_LE(size.y, screen.height) << c.constants;
        // With 1 or 12 constants all the rows fit; with 200 the screen's limit applies and the
        // chart is left shorter than its rows.
        EXPECT_EQ(chart->GetClientSize().y >= chart->GetRowsHeight(), c.allRowsInView)
            << c.constants << ": " << chart->GetClientSize().y << " for " << chart->GetRowsHeight();
        if (c.constants == 12) {
            EXPECT_GT(size.y, 400);
            // grown to fit, not beyond: less than a row to spare
            EXPECT_LT(chart->GetClientSize().y, chart->GetRowsHeight() + chart->GetRowsHeight() / 12);
        }
        window->Destroy();
        // The window has to be gone before the host at the end of the loop body.
        pump();
    }
}

// A graph page's cells make room for the options' fonts: the default fonts keep the
// 250 x 250 cell, large ones widen and heighten it, and the small graphs draw with them.
TEST_F(SensChart, GraphPageCellsFollowTheOptionsFonts)
{
    tag_sens_to_all_options big = default_options();
    for (yfont *font : {&big.graph_title_font, &big.graph_label_font}) {
        font->size = 40;
        // A font with no face gets a common one, so the size set above applies to a named font.
        // The size limit keeps the text inside the fixed array.
        if (!font->face[0]) std::snprintf(font->face, sizeof font->face, "%s", "Sans");
    }
    big.graph_title_font.colour = 0x0000ff;  // red in the low byte
    // No titles are passed here, so only the fonts can make the two sizes differ.
    const wxSize normal = wxPelgorSensToAllMiniChart::CellSize(default_options(), frame);
    const wxSize large = wxPelgorSensToAllMiniChart::CellSize(big, frame);
    EXPECT_EQ(normal, wxPelgorSensToAllMiniChart::GetDefaultSize());
    EXPECT_GT(large.x, normal.x);
    EXPECT_GT(large.y, normal.y);

    // The options are given when the widget is made, so the fixture's widget cannot take the new
    // fonts; a second one replaces it.
    frame->Destroy();
    pump();
    frame = new wxFrame(nullptr, wxID_ANY, wxS("sens"));
    frame->SetClientSize(900, 700);
    widget = new wxPelgorSensToAllOutputWidget(wxS("base.ydfx"), &host, frame, big, wxSize(900, 700));
    chart = widget->GetChartArea();
    // The new chart knows nothing of the old one's reader, so it has to be set again before
    // loading.
    chart->SetSeriesReaderForTest(series);
    frame->Show();
    pump();
    Load();
    widget->GetOutputConfig()->GetPayoffChoice()->SetStringSelection(wxS("Population"));
    widget->GetOutputConfig()->ApplyWhatToShow();
    wxCommandEvent all(wxEVT_MENU, id_sa_graph_all);
    chart->OnGraphAllConstants(all);
    auto *page = dynamic_cast<wxScrolledWindow *>(widget->GetOutputNotebook()->GetPage(1));
    ASSERT_TRUE(page);
    pump();
    // three graphs in one row of three: the page scrolls to show them whole
    EXPECT_GE(page->GetVirtualSize().x, 3 * large.x);
    EXPECT_GE(page->GetVirtualSize().y, large.y);
    const wxFont titleFont = wxPelgorSensToAllMiniChart::TitleFont(big, frame);
    const wxFont labelFont = wxPelgorSensToAllMiniChart::LabelFont(big, frame);
    int titleWidth = 0, yTitleLength = 0, height = 0;
    // The font is passed along, as the frame would otherwise measure with its own smaller one.
    // Only the first line of the title is measured.
    frame->GetTextExtent(wxS("Effect of 'Birth rate'"), &titleWidth, &height, nullptr, nullptr, &titleFont);
    // The value axis' title runs upwards, so its length is compared with the cell's height below,
    // not its width.
    frame->GetTextExtent(wxS("Population"), &yTitleLength, &height, nullptr, nullptr, &labelFont);
    int graphs = 0;
    wxSize cell;
    for (wxWindow *child : page->GetChildren()) {
        auto *mini = dynamic_cast<wxPelgorSensToAllMiniChart *>(child);
        // The page may have other children, which are passed over.
        if (!mini) continue;
        graphs++;
        // every cell alike, with room for the widest title line and the value axis' title
        if (graphs == 1) cell = mini->GetMinSize();
        EXPECT_EQ(mini->GetMinSize(), cell);
        EXPECT_GT(mini->GetMinSize().x, titleWidth);
        EXPECT_GT(mini->GetMinSize().y, yTitleLength);
        const wxPelgorChart &description = mini->GetChartGraph()->GetChart();
        // Compared by pixel size, which is what the graph draws with, and not by the options' own
        // unit.
        EXPECT_EQ(description.titleFont.GetPixelSize(), wxFont(yfont_to_wxFont(big.graph_title_font)).GetPixelSize());
        EXPECT_GT(description.labelFont.GetPixelSize().y, frame->GetFont().GetPixelSize().y);
        // The option 0x0000ff has red in its low byte, so the title has to come out red and not
        // blue.
        EXPECT_EQ(description.titleColour, get_display_colour(*wxRED));
    }
    EXPECT_EQ(graphs, 3);
    widget->GetOutputNotebook()->SetSelection(1);
    pump();
    std::string command = "import -window root " PELGOR_SHOT_DIR "/sens_graph_fonts.png 2>/dev/null";
    // Needs ImageMagick's import command and an X display; without them this expectation fails.
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// The tool bar over the chart, found by one of its tools.
wxAuiToolBar *sens_tool_bar(wxWindow *window)
{
    // The tool tells this bar from other tool bars in the window. Children are searched depth
    // first, and null means that none has it.
    if (auto *bar = dynamic_cast<wxAuiToolBar *>(window); bar && bar->FindTool(id_sa_select_all)) return bar;
    for (wxWindow *child : window->GetChildren())
        if (wxAuiToolBar *bar = sens_tool_bar(child)) return bar;
    return nullptr;
}

TEST_F(SensChart, ToolBarShowsLabelsWhenThePreferenceAsks)
{
    wxAuiToolBar *bar = sens_tool_bar(widget);
    ASSERT_NE(bar, nullptr);
    // Checked on the default widget first, so the flag seen later is known to come from the
    // preference.
    EXPECT_FALSE(bar->HasFlag(wxAUI_TB_TEXT));

    frame->Destroy();
    pump();
    // Set before the widget is made, because the tool bar decides on its labels while it is built.
    set_preference(&tag_engine_preferences::icon_labels_ng, 1);
    frame = new wxFrame(nullptr, wxID_ANY, wxS("sens"));
    frame->SetClientSize(700, 500);
    widget = new wxPelgorSensToAllOutputWidget(wxS("base.ydfx"), &host, frame, default_options(), wxSize(700, 500));
    // Cleared at once so later tests are not affected; the finished tool bar keeps its labels.
    set_preference(&tag_engine_preferences::icon_labels_ng, 0);
    chart = widget->GetChartArea();
    widget->SetSize(frame->GetClientSize());
    frame->Show();
    pump();
    // The earlier pointer belonged to the destroyed frame, so the bar is looked up again.
    bar = sens_tool_bar(widget);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->HasFlag(wxAUI_TB_TEXT));
    // every tool says what it does under its picture
    for (int id : {int(id_sa_select_all), int(id_sa_deselect_all), int(id_sa_sort_largest), int(id_sa_report)})
        EXPECT_FALSE(bar->FindTool(id)->GetLabel().empty()) << id;
    bar->Refresh();
    screen_shot::save(frame, "sens_tool_bar_labels.png");
}

TEST(SensMiniChart, TitleAndTabText)
{
    EXPECT_EQ(MakeChartTitle(wxS("Birth rate"), wxS("Population")).utf8_string(),
              "Effect of 'Birth rate'\n on 'Population'");
    // A name that already has double quotes is not put in single ones as well.
    EXPECT_EQ(MakeChartTitle(wxS("\"a b\""), wxS("x")).utf8_string(), "Effect of \"a b\"\n on 'x'");
    // Each line ends its values with a tab, and an empty series keeps its label. Numbers have six
    // significant digits, so 123456789 becomes 1.23457e+08, and the +10 % series may be shorter
    // than the times.
    EXPECT_EQ(sens_mini_chart_tab_text(wxS("Profit"), {0, 1}, {0.5, 0.0000001}, {}, {123456789}),
              "Time\t0\t1\t\nBase run : Profit\t0.5\t1e-07\t\n-10% run : Profit\t\n+10% run : Profit\t1.23457e+08\t\n");
}

}  // namespace
