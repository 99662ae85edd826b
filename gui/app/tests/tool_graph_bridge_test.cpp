// The analysis tools' graph requests in the running program (under a private X server),
// made from a worker as the engine makes them: the worker waits while the main thread
// builds and lists the windows; a model without runs gets the notice; the strip windows
// hold at most the strips asked for, and the question about too many windows decides how
// many are made; the bar graph at a time holds one bar per variable and run at that time.
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/timer.h>

#include "engine/files/settings_record.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/tool_graph_requests.h"
#include "engine/session/display_runs.h"
#include "engine/session/workbench.h"
#include "gui/app/tests/inventory_tool_fixture.h"
#include "gui/test_support/program_test_support.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/tool_graphs.h"
#include "gui/output/wxPelgorGraphWidget.h"
#include "gui/output/wxPelgorGraphWindow.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {

using namespace program_test;

// Sends graph requests from a worker thread and checks the windows that appear in the output
// windows list. A test usually adds runs, names a workbench variable or selects sketch variables,
// fills a request, and passes it to the service inside on_worker while scripted answers stand
// ready for a question. The answers object must exist before the request goes out, and windows
// must be closed between requests because the checks count what is listed. BarGraphBridge builds
// on the same steps for graphs at one time and adds a helper that returns the single window made.
class ToolGraphBridge : public InventoryToolFixture {
protected:
    // GoogleTest makes a new fixture object and calls this before each test, so runs and variables
    // are set up again in the test body.
    void SetUp() override { Open(InventoryText()); }
    // Keeps the order of the list and leaves out windows of other kinds. Tests that look at
    // windows 0 and 1 rely on this order.
    std::vector<wxPelgorGraphWindow *> Listed()
    {
        std::vector<wxPelgorGraphWindow *> out;
        for (wxPelgorOutputWindow *w : get_output_windows_list())
            if (auto *g = dynamic_cast<wxPelgorGraphWindow *>(w)) out.push_back(g);
        return out;
    }
    tag_strip_graph_request Strips(int mode, int perWindow, int maxWindows)
    {
        // The braces set the fields not named below to zero, so a request never carries leftover
        // values.
        tag_strip_graph_request r{};
        r.model = frame()->GetModel();
        r.list_mode = mode;
        r.per_window = perWindow;
        r.max_windows = maxWindows;
        r.list_initial = r.list_dynamic = true;
        // With the filter left at zero no kind would be marked as wanted, so the loop marks them
        // all, and the strip count then depends on the list mode and the variable.
        for (uint8_t &k : r.kind_filter) k = 1;
        r.strip_width = 6;
        r.strip_height = 2.5f;
        return r;
    }
};

TEST_F(ToolGraphBridge, WithoutRunsTheNoticeAndNoWindow)
{
    Workbench("Inventory");
    tag_tool_graph_request request{};
    request.model = frame()->GetModel();
    request.show_legend = true;
    request.size_option = 2;
    // Must be alive while the request runs, because the notice is answered through it and the
    // worker waits for that answer.
    repeated_dialog_answers answers(response_ok);
    // Starts at 0 so that the 1 checked below can only come from the service: it reports the
    // request as taken although no window is made. The lambda uses locals by reference, which
    // needs on_worker to finish before it returns.
    int taken = 0;
    on_worker([&]() { taken = newgui_show_tool_graph(&request); });
    EXPECT_EQ(taken, 1) << "the toolkit took the request";
    EXPECT_EQ(answers.answered(), 1);
    EXPECT_TRUE(Listed().empty());
}

TEST_F(ToolGraphBridge, AGraphOfTheWorkbenchVariableOverEveryRun)
{
    // The order of these two calls is the order of the series checked below, with base as series
    // 0.
    AddRun("base");
    AddRun("other");
    Workbench("Inventory");
    tag_tool_graph_request request{};
    request.model = frame()->GetModel();
    request.show_legend = true;
    request.size_option = 2;
    on_worker([&]() { newgui_show_tool_graph(&request); });
    ASSERT_EQ(Listed().size(), 1u);
    wxPelgorGraphWindow *window = Listed()[0];
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(window->GetTitle().utf8_string(), "Graph: Inventory");
    // Refers to data owned by the window's widget, so it is good only while the window stays open.
    const std::vector<GraphSeries> &series = window->graphWidget->series;
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].varName.utf8_string(), "base") << "one variable: the run names alone";
    EXPECT_EQ(series[1].varName.utf8_string(), "other");
    EXPECT_EQ(series[0].differenceFrom, -1);
    // The value is the index of the series to compare with: other points to series 0, and base,
    // being first, has -1.
    EXPECT_EQ(series[1].differenceFrom, 0);
    EXPECT_NE(series[0].paletteIndex, series[1].paletteIndex);
    EXPECT_EQ(series[0].xName.utf8_string(), "Time");
    EXPECT_EQ(series[0].units.utf8_string(), "widgets");
    // Both ends count: 52 - 0 + 1 = 53 points.
    EXPECT_EQ(series[0].x.size(), 53u) << "weeks 0 to 52";
    EXPECT_DOUBLE_EQ(series[0].y[0], 100.0);
}

TEST_F(ToolGraphBridge, SeventeenSeriesOrMoreAskFirst)
{
    // three selected variables over six runs: 18 series
    for (const char *run : {"r1", "r2", "r3", "r4", "r5", "r6"}) AddRun(run);
    Workbench("Inventory");
    wxPelgorSketchPanel *panel = frame()->GetSketchPanel();
    panel->SelectionClear();
    // The sketch indexes are added in an order that differs from the name order checked below, so
    // the graph cannot pass by keeping the order of selection.
    for (int index : {9, 4, 1}) panel->SelectionAdd(index, false);  // shipments, production, Inventory
    panel->Refresh();
    // Refresh only marks the panel as needing paint, while Update paints at once. Without it the
    // request could go out before the records know the selection.
    panel->Update();  // painting gives the view's records the selection
    run_pending_events();
    struct row {
        int response;
        size_t series;
    };
    // Three variables times six runs is 18. Yes keeps all 18, no cuts the graph to the first 16,
    // and cancel makes no window.
    const row cases[] = {{response_yes, 18u}, {response_no, 16u}, {response_cancel, 0u}};
    for (const row &c : cases) {
        tag_tool_graph_request request{};
        request.model = frame()->GetModel();
        request.use_selection = true;
        request.show_legend = true;
        request.keep_empty_series = true;
        request.size_option = 2;
        // A new object for each row, so the count of answered questions starts again at zero.
        repeated_dialog_answers answers(c.response);
        on_worker([&]() { newgui_show_tool_graph(&request); });
        EXPECT_EQ(answers.answered(), 1) << c.response;
        std::vector<wxPelgorGraphWindow *> windows = Listed();
        ASSERT_EQ(windows.size(), c.series ? 1u : 0u) << c.response;
        if (c.series) {
            const std::vector<GraphSeries> &series = windows[0]->graphWidget->series;
            ASSERT_EQ(series.size(), c.series) << c.response;
            // by name: Inventory and production with every run, then shipments
            EXPECT_EQ(series[0].varName.utf8_string(), "Inventory : r1");
            EXPECT_EQ(series[6].varName.utf8_string(), "production : r1");
            // Inventory fills series 0 to 5, production 6 to 11 and shipments 12 to 17, so index
            // 15 is 12 + 3, the fourth run. It is also the last series left when the answer is no.
            EXPECT_EQ(series[15].varName.utf8_string(), "shipments : r4");
            EXPECT_EQ(windows[0]->GetTitle().utf8_string(), "Graph: Selected variables");
        }
        // Listed counts windows from earlier rows too, so this row's window has to be gone before
        // the next request.
        close_output_windows(true);
        run_pending_events();
    }
    panel->SelectionClear();
}

TEST_F(ToolGraphBridge, CausesStripsInWindowsOfAtMostTheStripsAsked)
{
    AddRun("base");
    Workbench("shipments");  // shipments and its causes Inventory and shipping time
    // Three strips at two a window need two windows, which is exactly the number allowed. No
    // question is expected, so no answers are prepared.
    tag_strip_graph_request request = Strips(0, 2, 2);
    on_worker([&]() { newgui_create_tool_graphs(&request); });
    std::vector<wxPelgorGraphWindow *> windows = Listed();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0]->GetTitle().utf8_string(), "Strip graph: Causes for shipments");
    EXPECT_TRUE(windows[0]->IsStripWindow());
    EXPECT_EQ(windows[0]->graphWidget->graphs.size(), 2u);
    EXPECT_EQ(windows[1]->graphWidget->graphs.size(), 1u);
    EXPECT_EQ(windows[0]->graphWidget->series[0].graphName.utf8_string(), "shipments");
    // side by side, or back at the first one's x when the second would pass the display's edge
    int x0 = windows[0]->GetScreenPosition().x, w0 = windows[0]->GetSize().x, w1 = windows[1]->GetSize().x;
    // For example, with x0 = 0 and both windows 600 wide, a display of 1024 gives 1200 > 1024 and
    // the second window starts at 0; on a display of 1920 it starts at 600.
    int expected = x0 + w0 + w1 > wxGetDisplaySize().x ? x0 : x0 + w0;
    EXPECT_EQ(windows[1]->GetScreenPosition().x, expected);
    EXPECT_EQ(windows[1]->GetScreenPosition().y, windows[0]->GetScreenPosition().y) << "one row";
}

TEST_F(ToolGraphBridge, LookupsGoLastInWindowsOfTheirOwn)
{
    std::string path = folder.file("lookups.mdl");
    // A small model written for this test, because the lookup has to be among the causes of y. It
    // replaces the inventory model opened in SetUp.
    test_support::write_file(path, "{UTF-8}\n"
                                   "curve((0,0),(10,5))\n\t~\twidgets\n\t~\t\t|\n"
                                   "y = curve(Time) + base\n\t~\twidgets\n\t~\t\t|\n"
                                   "base = 1\n\t~\twidgets\n\t~\t\t|\n"
                                   "INITIAL TIME = 0\n\t~\tWeek\n\t~\t\t|\n"
                                   "FINAL TIME = 10\n\t~\tWeek\n\t~\t\t|\n"
                                   "TIME STEP = 1\n\t~\tWeek\n\t~\t\t|\n"
                                   "SAVEPER = 1\n\t~\tWeek\n\t~\t\t|\n");
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(path)));
    std::string command = std::string(PELGOR_CLI) + " run '" + path + "' --run base >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Running the model in another process does not put the run on the open model's display list,
    // so it is added here.
    ASSERT_EQ(add_display_run(frame()->GetModel(), display_run_last, "base", 1, 0), 1);
    Workbench("y");
    // The four strips would fit in one window of six, so the second window can come only from
    // setting the lookup apart.
    tag_strip_graph_request request = Strips(0, 6, 2);  // y, curve, Time, base: the lookup last
    on_worker([&]() { newgui_create_tool_graphs(&request); });
    std::vector<wxPelgorGraphWindow *> windows = Listed();
    ASSERT_EQ(windows.size(), 2u);
    std::vector<std::string> first;
    // The names are gathered in strip order, so the comparison also shows that Time and base close
    // up once curve is taken from between them.
    for (const GraphSeries &s : windows[0]->graphWidget->series) first.push_back(s.graphName.utf8_string());
    EXPECT_EQ(first, (std::vector<std::string>{"y", "Time", "base"}));
    EXPECT_TRUE(windows[0]->graphWidget->sharedXAxis);
    ASSERT_EQ(windows[1]->graphWidget->series.size(), 1u);
    EXPECT_EQ(windows[1]->graphWidget->series[0].graphName.utf8_string(), "curve");
    EXPECT_TRUE(windows[1]->graphWidget->series[0].isLookup);
    EXPECT_FALSE(windows[1]->graphWidget->sharedXAxis) << "a lookup keeps its own x axis";
}

TEST_F(ToolGraphBridge, TooManyStripWindowsAsksFirst)
{
    AddRun("base");
    Workbench("shipments");
    struct row {
        int response;
        size_t windows;
    };
    // One strip a window makes three windows against one allowed: yes makes all three, no stops at
    // the one allowed, and cancel makes none.
    const row cases[] = {{response_yes, 3u}, {response_no, 1u}, {response_cancel, 0u}};
    for (const row &c : cases) {
        tag_strip_graph_request request = Strips(0, 1, 1);  // three strips, one a window, one window allowed
        repeated_dialog_answers answers(c.response);
        on_worker([&]() { newgui_create_tool_graphs(&request); });
        EXPECT_EQ(answers.answered(), 1) << c.response;
        EXPECT_EQ(Listed().size(), c.windows) << c.response;
        // Closes this row's windows, since the next row again counts everything listed.
        close_output_windows(true);
        run_pending_events();
    }
}

// The bar graph at one time, asked for from a worker as the strip requests are.
class BarGraphBridge : public ToolGraphBridge {
protected:
    // The time matters for bar_time_explicit. The end choice below passes 0 and still expects 52.
    tag_bar_graph_request Bars(int8_t choice, double time = 0)
    {
        tag_bar_graph_request r{};
        r.model = frame()->GetModel();
        r.time_choice = choice;
        r.explicit_time = time;
        return r;
    }
    // Gives null when no graph window is listed and also when there is more than one. A caller
    // must therefore close the last graph before asking again, or a good result would look like a
    // failure.
    wxPelgorGraphWindow *Show(const tag_bar_graph_request &request)
    {
        on_worker([&]() { newgui_show_bar_graph_at_time(&request); });
        std::vector<wxPelgorGraphWindow *> windows = Listed();
        return windows.size() == 1 ? windows[0] : nullptr;
    }
    void Shot(wxWindow *window, const char *name)
    {
        // the main window stays above its output windows
        frame()->Hide();
        window->Raise();
        window->Refresh();
        // Twenty rounds with a 30 ms sleep give the X server at least 600 ms to map, raise and
        // paint the window before the screen is captured.
        for (int i = 0; i < 20; i++) {
            run_pending_events();
            wxYield();
            window->Update();
            wxMilliSleep(30);
        }
        // Captures the root window, not the graph alone, which is why the main window had to be
        // hidden. The command's result is ignored, so a machine without the import program still
        // passes the test.
        std::string command = "import -window root '" + std::string(PELGOR_SHOT_DIR) + "/" + name + "' 2>/dev/null";
        (void)std::system(command.c_str());
        frame()->Show();
    }
    // Leaves three variables selected and painted into the view's records. The selection stays
    // after the call, so the tests clear it at their end.
    void SelectThree()
    {
        wxPelgorSketchPanel *panel = frame()->GetSketchPanel();
        panel->SelectionClear();
        for (int index : {9, 4, 1}) panel->SelectionAdd(index, false);  // shipments, production, Inventory
        panel->Refresh();
        panel->Update();
        run_pending_events();
    }
};

TEST_F(BarGraphBridge, OneBarPerRunAtTheTimeAsked)
{
    AddRun("base");
    Workbench("Inventory");
    // This graph over the whole time supplies the values that the single-time graphs are checked
    // against.
    wxPelgorGraphWindow *whole = Show(Bars(bar_time_whole));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetTitle().utf8_string(), "Bar graph: Inventory") << "no time in the title";
    EXPECT_EQ(GetRecordedTitle(whole).utf8_string(), "Bar graph");
    EXPECT_EQ(whole->graphWidget->outputKind, static_cast<uint32_t>(output_bar_graph));
    EXPECT_TRUE(whole->graphWidget->fillAreas);
    EXPECT_TRUE(whole->IsShown());
    ASSERT_EQ(whole->graphWidget->series.size(), 1u);
    // A copy and not a reference: the window and its series are gone after the close below, while
    // the cases still read all.y.
    const GraphSeries all = whole->graphWidget->series[0];
    ASSERT_EQ(all.x.size(), 53u) << "every saved week";
    close_output_windows(true);
    run_pending_events();

    // saved every week: a time takes the value saved within half a week of it
    const struct {
        // Row 2 shows that value and position are treated apart: 2.4 is within half a week of 2,
        // so y comes from week 2 while x and the title keep 2.4. In row 3, week 60 lies past the
        // last saved week, 52, so the bar is there but its value is missing.
        int row;
        int8_t choice;
        double time;
        const char *title;
        double x;
        double y;
    } cases[] = {
        {1, bar_time_explicit, 2, "Bar graph: Inventory at time 2", 2, all.y[2]},
        {2, bar_time_explicit, 2.4, "Bar graph: Inventory at time 2.4", 2.4, all.y[2]},
        {3, bar_time_explicit, 60, "Bar graph: Inventory at time 60", 60, missing_value},
        {4, bar_time_start, 0, "Bar graph: Inventory at time 0", 0, all.y[0]},
        {5, bar_time_end, 0, "Bar graph: Inventory at time 52", 52, all.y[52]},
    };
    for (const auto &c : cases) {
        wxPelgorGraphWindow *window = Show(Bars(c.choice, c.time));
        ASSERT_NE(window, nullptr) << "row " << c.row;
        EXPECT_EQ(window->GetTitle().utf8_string(), c.title) << "row " << c.row;
        ASSERT_EQ(window->graphWidget->series.size(), 1u) << "row " << c.row;
        const GraphSeries &s = window->graphWidget->series[0];
        EXPECT_EQ(s.varName.utf8_string(), "base") << "row " << c.row;
        // Stops the test before x[0] and y[0] are read from a series without points.
        ASSERT_EQ(s.x.size(), 1u) << "row " << c.row;
        EXPECT_DOUBLE_EQ(s.x[0], c.x) << "row " << c.row;
        // Row 3 compares missing_value with itself, which works only for an ordinary number; a NaN
        // would never compare equal.
        EXPECT_DOUBLE_EQ(s.y[0], c.y) << "row " << c.row;
        // One picture is enough, so just the first row pays for the wait in Shot.
        if (c.row == 1) Shot(window, "bar_graph_at_time.png");
        close_output_windows(true);
        run_pending_events();
    }
}

TEST_F(BarGraphBridge, WithDatesTheTitleNamesTheDate)
{
    AddRun("base");
    Workbench("Inventory");
    // These settings belong to the open model and are changed directly, so they have to be
    // complete before the request is sent.
    tag_model_settings *ms = settings_of(frame()->GetModel());
    *settings_field<int32_t>(ms, settings_dates_shown_byte) = 1;
    tag_settings_lines *lines = settings_lines(ms);
    set_settings_text(ms, &lines->date_format, "YYYY-MM", 0);
    lines->date_time_unit = 2;  // months from November 2021
    lines->base_year = 2021;
    lines->base_month = 11;
    lines->base_day = 1;
    wxPelgorGraphWindow *window = Show(Bars(bar_time_explicit, 2));
    ASSERT_NE(window, nullptr);
    // Time 2 is two months after November 2021: December, then January, so the year moves on as
    // well.
    EXPECT_EQ(window->GetTitle().utf8_string(), "Bar graph: Inventory at time 2022-01");
    EXPECT_TRUE(window->graphWidget->showDates);
    *settings_field<int32_t>(ms, settings_dates_shown_byte) = 0;
}

TEST_F(BarGraphBridge, ColoursByVariableForOneRunAndByRunForMore)
{
    AddRun("base");
    Workbench("Inventory");
    SelectThree();
    wxPelgorGraphWindow *window = Show(Bars(bar_time_explicit, 10));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTitle().utf8_string(), "Bar graph: Selected variables at time 10");
    std::vector<int> palette, difference;
    for (const GraphSeries &s : window->graphWidget->series) palette.push_back(s.paletteIndex);
    // With one run there are as many bars as variables, and each variable gets its own palette
    // index.
    EXPECT_EQ(palette, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(window->graphWidget->series[0].varName.utf8_string(), "Inventory : base");
    // Show needs the first graph gone, or it would find two windows and return null.
    close_output_windows(true);
    run_pending_events();

    AddRun("other");
    window = Show(Bars(bar_time_explicit, 10));
    ASSERT_NE(window, nullptr);
    // The vector still holds the three indexes of the one-run graph. The difference list was not
    // filled before, so it needs no clearing.
    palette.clear();
    for (const GraphSeries &s : window->graphWidget->series) {
        palette.push_back(s.paletteIndex);
        difference.push_back(s.differenceFrom);
    }
    // The bars go variable by variable with both runs side by side, and the colour now follows the
    // run: 0 for base and 1 for other, three times over.
    EXPECT_EQ(palette, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    // The numbers are indexes in the whole series list. Series 3 is the second variable's other
    // run and points to series 2, the same variable's base run.
    EXPECT_EQ(difference, (std::vector<int>{-1, 0, -1, 2, -1, 4})) << "each run after the first against the first";
    frame()->GetSketchPanel()->SelectionClear();
}

TEST_F(BarGraphBridge, ManyBarsAskFirstAndNoRunGivesTheNotice)
{
    Workbench("Inventory");
    {
        // The inner block ends the life of these answers before the loop below makes its own, so
        // the two never overlap.
        repeated_dialog_answers answers(response_ok);
        tag_bar_graph_request request = Bars(bar_time_explicit, 1);
        EXPECT_EQ(Show(request), nullptr);
        EXPECT_EQ(answers.answered(), 1) << "no run: the notice";
    }
    // Six runs with the three selected variables give 18 bars, two more than the 16 kept when the
    // answer is no.
    for (const char *run : {"r1", "r2", "r3", "r4", "r5", "r6"}) AddRun(run);
    SelectThree();
    const struct {
        int response;
        size_t bars;
    } cases[] = {{response_no, 16u}, {response_yes, 18u}, {response_cancel, 0u}};
    for (const auto &c : cases) {
        repeated_dialog_answers answers(c.response);
        wxPelgorGraphWindow *window = Show(Bars(bar_time_explicit, 1));
        EXPECT_EQ(answers.answered(), 1) << c.response;
        // After cancel there is no window, so the null pointer counts as zero bars instead of
        // being followed.
        EXPECT_EQ(window ? window->graphWidget->series.size() : 0u, c.bars) << c.response;
        close_output_windows(true);
        run_pending_events();
    }
    // Clears what SelectThree left behind in the panel.
    frame()->GetSketchPanel()->SelectionClear();
}

}  // namespace
