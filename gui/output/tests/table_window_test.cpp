// The Table tool's window over two runs pelgor-cli made: row labels and values, a second
// run of the tool adding rows to the same window, resizing every column of a selection
// together, a double click on a row label making that variable the workbench variable,
// and the saved text; the single-time form (its layout of two ranges, a plain variable
// over real runs) and the statistics at one time. Real windows under a private X server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/modalhook.h>
#include <wx/utils.h>

#include "engine/session/display_runs.h"
#include "engine/runtime/session_record.h"
#include "engine/files/model_file_open.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include "engine/model/symbol_table.h"
#include "engine/analysis/tool_registry.h"
#include "gui/output/SetWorkBenchVarCallbackClass.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/sensitivity_outputs.h"
#include "gui/output/statistics_table.h"
#include "gui/output/single_time_table.h"
#include "gui/output/tool_table_builder.h"
#include "gui/output/wxPelgorGrid.h"
#include "gui/output/wxPelgorTableWidget.h"
#include "gui/output/wxPelgorTableWindow.h"
#include "gui/output/wxPelgorGraphWidget.h"
#include "gui/output/wxPelgorGraphWindow.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/output/output_helpers.h"

namespace {

// The %d takes the rate, so stock at month t is 10 + rate x t, which is what the expected numbers
// below are worked out from: rate 2 ends at 210 and rate 3 at 310. SAVEPER 1 over months 0 to 100
// gives 101 saved times.
const char *model_text = R"({UTF-8}
stock = INTEG(inflow, 10)
	~	widgets
	~		|
inflow = rate
	~	widgets/Month
	~		|
rate = %d
	~	widgets/Month
	~		|
INITIAL TIME = 0
	~	Month
	~		|
FINAL TIME = 100
	~	Month
	~		|
TIME STEP = 0.5
	~	Month
	~		|
SAVEPER = 1
	~	Month
	~		|
)";

// Handling one event can queue another, and some updates wait for idle time, so pending events,
// idle work and the yield are repeated five times.
void pump_events()
{
    for (int i = 0; i < 5; i++) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxYield();
    }
}

std::string utf8(const wxString &s) { return std::string(s.utf8_str()); }

// Hands the picked text to the engine as the main window does.
class engine_workbench : public SetWorkBenchVarCallbackClass {
public:
    void SetWorkBenchVar(const wxString &variable) override
    {
        // The full label is kept for the tests to compare, while the engine gets only what stands
        // before the colon: "rate : fast" becomes "rate", the blank before the colon trimmed off.
        // A text without a colon goes through whole.
        picked = variable;
        std::string text(variable.BeforeFirst(':').Trim().utf8_str());
        set_workbench_variable_from_text(text.c_str(), 0, -1, -1, 1, 1, nullptr);
    }
    wxString picked;
};

// While it lives, answers every modal box (the notices) with OK and counts them.
struct notice_count : wxModalDialogHook {
    int shown = 0;
    // The hook works from construction to destruction, so the object's scope decides which boxes
    // are answered and counted.
    notice_count() { Register(); }
    ~notice_count() override { Unregister(); }
    // Returning anything but wxID_NONE keeps the dialog from being shown and makes the value its
    // result. Without this a notice would wait for a user and hang the test.
    int Enter(wxDialog *) override { return ++shown, wxID_OK; }
    void Exit(wxDialog *) override {}
};

uint32_t symbol(model_hnd model, const char *name)
{
    // The lookup takes a writable char pointer, so the name is copied first instead of casting
    // away const on a literal.
    std::string writable = name;
    return find_symbol(model, writable.data(), 0);
}

class TableWindow : public testing::Test {
protected:
    static void TearDownTestSuite() { set_quiet_messages(0); }
    void SetUp() override
    {
        // two runs by pelgor-cli: rate 2 ("base") and rate 3 ("fast")
        for (int rate : {2, 3}) {
            // Each rate has its own model file, but both runs land in the same folder, as
            // base.ydfx and fast.ydfx.
            std::string path = temp.file(rate == 2 ? "m.mdl" : "m3.mdl");
            std::ofstream(path) << wxString::Format(wxString::FromUTF8(model_text), rate).utf8_str().data();
            std::string command = std::string(PELGOR_CLI) + " run '" + path + "' --run " + (rate == 2 ? "base" : "fast") +
                                  " >/dev/null 2>&1";
            ASSERT_EQ(std::system(command.c_str()), 0);
        }
        std::string path = temp.file("m.mdl");
        // Only the rate 2 model is opened. The fast values therefore come from the run file, not
        // from the model in memory.
        model = open_model_file(1, -1, path.data(), session_preferences());
        ASSERT_NE(model, nullptr);
        session_use_model(model);
        // Both runs are added at the end, so base is shown first and fast second; the rows of the
        // tables follow this order.
        ASSERT_EQ(add_display_run(model, display_run_last, temp.file("base.ydfx").c_str(), 1, 0), 1);
        ASSERT_EQ(add_display_run(model, display_run_last, temp.file("fast.ydfx").c_str(), 1, 0), 1);
        set_workbench(model, symbol(model, "stock"));
        tool = tool_new(find_analysis_tool_type("Table"), nullptr);
        auto *s = static_cast<tag_table_settings *>(tool_settings(tool));
        // An interval of 10 over months 0 to 100 gives 11 table times. Number style 0 turns the
        // short number form off.
        s->column_interval = 10;
        s->variable_choice = 2;  // the workbench variable alone
        s->number_style = 0;
    }
    void TearDown() override
    {
        // The order matters: the windows hold the pointer to the setter and were made from the
        // tool and the model, so they are closed, and the events of their closing handled, before
        // the tool and the run state are freed.
        close_output_windows(true);
        pump_events();
        tool_free(tool);
        files_test::free_run_state();
        take_delivered_messages();
    }
    wxPelgorTableWindow *show()
    {
        // Null is a normal result here: when the tool already has a window, the new data goes into
        // that one. Only a new window is put in the list and waited for, up to 100 rounds with 20
        // ms of sleep in each.
        wxPelgorTableWindow *window = CreateToolTable(nullptr, tool, &setter, model);
        if (window) output_window_append(window);
        for (int i = 0; window && i < 100 && !window->IsShownOnScreen(); i++) {
            pump_events();
            wxMilliSleep(20);
        }
        pump_events();
        return window;
    }
    files_test::keep_directory directory;  // opening a model enters its folder
    test_support::temp_folder temp{"table_window"};
    model_hnd model = nullptr;
    tool_hnd tool = nullptr;
    // The windows are given this object's address, so it must outlive them; TearDown closes them
    // before the members are destroyed.
    engine_workbench setter;
};

TEST_F(TableWindow, RunsAsRowsWithTheirValuesAndASecondRunAddsNewRows)
{
    wxPelgorTableWindow *window = show();
    ASSERT_NE(window, nullptr);
    wxGrid *grid = window->tableWidget->grid;
    ASSERT_EQ(grid->GetNumberRows(), 2);
    ASSERT_EQ(grid->GetNumberCols(), 11);  // 0, 10, ... 100
    EXPECT_EQ(utf8(grid->GetRowLabelValue(0)), "stock : base");
    EXPECT_EQ(utf8(grid->GetRowLabelValue(1)), "stock : fast");
    EXPECT_EQ(utf8(grid->GetColLabelValue(3)), "30");
    EXPECT_EQ(utf8(grid->GetName()), "Time (Month)");
    // Column c stands for month 10 x c: at column 3 base holds 10 + 2 x 30 = 70 and fast 10 + 3 x
    // 30 = 100.
    for (int c = 0; c < 11; c++) {
        EXPECT_EQ(utf8(grid->GetCellValue(0, c)), std::to_string(10 + 2 * 10 * c)) << "base at column " << c;
        EXPECT_EQ(utf8(grid->GetCellValue(1, c)), std::to_string(10 + 3 * 10 * c)) << "fast at column " << c;
    }
    EXPECT_TRUE(window->GetTitle().StartsWith(wxS("Table of ")));

    std::string saved = temp.file("saved.tab");
    ASSERT_TRUE(window->SaveTo(wxString::FromUTF8(saved)));
    std::stringstream text;
    text << std::ifstream(saved).rdbuf();
    // The 26 characters are the 12 of the corner text, 2 for TAB and 0, and 3 for each of the four
    // TAB and two-digit times.
    EXPECT_EQ(text.str().substr(0, 26), "Time (Month)\t0\t10\t20\t30\t40");
    EXPECT_NE(text.str().find("\nstock : fast\t10\t40\t70\t"), std::string::npos);

    EXPECT_EQ(show(), nullptr) << "the same tool extends its window";
    EXPECT_EQ(get_output_windows_list().size(), 1u);
    EXPECT_EQ(grid->GetNumberRows(), 4);
    // The new rows are a half-open range: 2 and 3 are new and 4 is one past the end. Row 3 is fast
    // again, so its last column holds 310.
    EXPECT_EQ(window->tableWidget->newDataFirstRow, 2);
    EXPECT_EQ(window->tableWidget->newDataEndRow, 4);
    EXPECT_EQ(utf8(grid->GetCellValue(3, 10)), "310");
}

TEST_F(TableWindow, ResizingAColumnOfTheSelectionResizesTheOthers)
{
    wxPelgorTableWindow *window = show();
    ASSERT_NE(window, nullptr);
    wxGrid *grid = window->tableWidget->grid;
    // The columns start out equally wide, so the width of column 0 can later stand for the
    // untouched column 4.
    int plain = grid->GetColSize(0);
    // The arguments are top row, left column, bottom row and right column. The selection reaches
    // the widget through grid events, hence the pump before its corners are read.
    grid->SelectBlock(0, 1, 1, 3);  // columns B to D
    pump_events();
    EXPECT_EQ(window->tableWidget->selectionTopLeft, wxGridCellCoords(0, 1));
    EXPECT_EQ(window->tableWidget->selectionBottomRight, wxGridCellCoords(1, 3));

    // Setting a size from code sends no event, so the test makes the one a user's drag would
    // cause. The new width has to be in place first, because the event carries only the column's
    // number, not its size.
    grid->SetColSize(2, 120);
    wxGridSizeEvent resized(grid->GetId(), wxEVT_GRID_COL_SIZE, grid, 2);
    grid->ProcessWindowEvent(resized);
    EXPECT_EQ(grid->GetColSize(1), 120);
    EXPECT_EQ(grid->GetColSize(3), 120);
    EXPECT_EQ(grid->GetColSize(4), plain);

    grid->SetColSize(0, 77);
    wxGridSizeEvent outside(grid->GetId(), wxEVT_GRID_COL_SIZE, grid, 0);
    grid->ProcessWindowEvent(outside);
    EXPECT_EQ(grid->GetColSize(1), 120) << "a column outside the block changes alone";

    // a copy of the block: labels and cells, no trailing TABs
    EXPECT_EQ(utf8(window->CopyText()), "Time (Month)\t10\t20\t30\nstock : base\t30\t50\t70\nstock : fast\t40\t70\t100\n");
}

TEST_F(TableWindow, DoubleClickOnASeriesLabelPicksTheVariable)
{
    set_workbench(model, symbol(model, "rate"));
    wxPelgorTableWindow *window = show();
    ASSERT_NE(window, nullptr);
    wxGrid *grid = window->tableWidget->grid;
    set_workbench(model, symbol(model, "rate"));
    // The event's last two arguments are row and column, with -1 marking the label side: row -1 is
    // a column label, here a time, and column -1 further down is a row label, here a series.
    wxGridEvent onTime(grid->GetId(), wxEVT_GRID_LABEL_LEFT_DCLICK, grid, -1, 3);
    grid->ProcessWindowEvent(onTime);
    EXPECT_EQ(utf8(setter.picked), "") << "a time label names nothing";

    wxGridEvent onRow(grid->GetId(), wxEVT_GRID_LABEL_LEFT_DCLICK, grid, 1, -1);
    grid->ProcessWindowEvent(onRow);
    EXPECT_EQ(utf8(setter.picked), "rate : fast");
    EXPECT_STREQ(format_workbench_variable(-1), "rate");
}

TEST_F(TableWindow, TimeDownCtrlWheelZoomSelectAllAndPageBreaks)
{
    // The settings are changed before the window is made, which swaps the axes: 11 times become
    // rows and the two runs columns.
    static_cast<tag_table_settings *>(tool_settings(tool))->follow_rows = 1;  // time down the rows
    wxPelgorTableWindow *window = show();
    ASSERT_NE(window, nullptr);
    wxPelgorTableWidget *widget = window->tableWidget;
    wxGrid *grid = widget->grid;
    ASSERT_EQ(grid->GetNumberRows(), 11);
    ASSERT_EQ(grid->GetNumberCols(), 2);
    EXPECT_EQ(utf8(grid->GetColLabelValue(1)), "stock : fast");
    EXPECT_EQ(utf8(grid->GetRowLabelValue(10)), "100");
    EXPECT_EQ(utf8(grid->GetCellValue(10, 1)), "310");

    // one cell and no block: the copy is that cell alone
    widget->selectionTopLeft = wxGridCellCoords(3, 1);
    // A bottom right corner of -1 means there is no block, so the top left corner (3, 1) left over
    // must be ignored. The cursor at (2, 1) is month 20 of fast: 10 + 3 x 20 = 70.
    widget->selectionBottomRight = wxGridCellCoords(-1, -1);
    grid->SetGridCursor(2, 1);
    EXPECT_EQ(utf8(window->CopyText()), "70");

    // Ctrl and one notch up: about 1.2 times the fonts and the default column width
    int width = grid->GetDefaultColSize();
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetControlDown(true);
    // Rotation divided by delta is the number of notches, here 120 / 120 = 1. The bounds of 1.1
    // and 1.3 leave room for rounding to whole pixels.
    wheel.m_wheelRotation = 120;
    wheel.m_wheelDelta = 120;
    grid->ProcessWindowEvent(wheel);
    EXPECT_GT(grid->GetDefaultColSize(), width * 1.1);
    EXPECT_LT(grid->GetDefaultColSize(), width * 1.3);
    widget->SetScale(0.04);
    EXPECT_GT(grid->GetDefaultColSize(), width * 1.1) << "too small a scale changes nothing";

    // The command toggles: the first one selects all 11 rows and 2 columns, and the same event
    // sent again takes the selection away.
    wxCommandEvent all(wxEVT_MENU, 6413);
    window->ProcessWindowEvent(all);
    EXPECT_EQ(widget->selectionBottomRight, wxGridCellCoords(10, 1));
    EXPECT_TRUE(grid->IsInSelection(5, 0));
    window->ProcessWindowEvent(all);
    EXPECT_FALSE(grid->IsInSelection(5, 0)) << "a second select all clears the selection";

    // rows of 30 under a 20-pixel label row on pages 100 high: rows 2, 5 and 8 start new
    // pages, the first 21 pixels down (20 to the edge and one more), the others 11
    grid->SetColLabelSize(20);
    // Row 2 would run from 80 to 110 across the edge at 100, so it moves down 21, to 101. The two
    // 11s fit pages counted from the last break: row 5 would run from 191 to 221 across 201, so it
    // moves 10 to that edge and one more. The height of 350 thus grows to 394.
    for (int r = 0; r < 11; r++) grid->SetRowSize(r, 30);
    wxRect content(0, 0, 50, 20 + 11 * 30);
    wxRect measured = content;
    // The page is far wider than the content, so only the breaks between rows are tested.
    window->MeasureForPrinting(nullptr, measured, wxRect(0, 0, 100000, 100));
    EXPECT_EQ(measured.height, content.height + 21 + 11 + 11 + 1);
}

TEST_F(TableWindow, StatisticsOverTimeOfEveryRunAndTheSameRequestRefillsItsWindow)
{
    // Percentiles are given in tenths of a percent and zero slots are skipped. The columns come
    // out in ascending order whatever the order here: 250 and 500 become columns 7 and 8, after
    // the seven fixed statistics.
    const int32_t percentiles[8] = {500, 0, 250};
    std::vector<wxString> references = {wxS("stock")};
    wxPelgorTableWindow *window = create_statistics_table(nullptr, &setter, model, references, wxS("stock"), percentiles);
    ASSERT_NE(window, nullptr);
    output_window_append(window);
    wxGrid *grid = window->tableWidget->grid;
    ASSERT_EQ(grid->GetNumberRows(), 2);
    ASSERT_EQ(grid->GetNumberCols(), 9);
    EXPECT_EQ(utf8(grid->GetColLabelValue(7)), "25 %");
    EXPECT_EQ(utf8(grid->GetColLabelValue(8)), "50 %");
    EXPECT_EQ(utf8(grid->GetRowLabelValue(1)), "stock : fast");
    // base: 10, 12, ... 210 at the 101 saved months; fast: 10, 13, ... 310
    const char *base[] = {"101", "10", "210", "110", "110"};
    const char *fast[] = {"101", "10", "310", "160", "160"};
    // The first five columns are count, minimum, maximum, mean and median. Stock grows evenly, so
    // mean and median are both the midpoint: (10 + 210) / 2 = 110 and (10 + 310) / 2 = 160.
    for (int c = 0; c < 5; c++) {
        EXPECT_EQ(utf8(grid->GetCellValue(0, c)), base[c]) << "column " << c;
        EXPECT_EQ(utf8(grid->GetCellValue(1, c)), fast[c]) << "column " << c;
    }
    // Null again means that an existing window was used, but unlike the Table tool a repeated
    // request replaces the rows instead of adding a second set.
    EXPECT_EQ(create_statistics_table(nullptr, &setter, model, references, wxS("stock"), percentiles), nullptr);
    EXPECT_EQ(grid->GetNumberRows(), 2) << "refilled, not added to";
    EXPECT_EQ(get_output_windows_list().size(), 1u);
}

// A sensitivity run of the model over rate 1, 2 and 3 by pelgor-cli, shown first: its
// statistics at FINAL TIME over the three simulations (stock 110, 210, 310) and its graph
// of bounds and median; with only plain runs shown both give a notice and no window.
TEST_F(TableWindow, TheSpreadOfASensitivityRunAsStatisticsAndAGraph)
{
    // Must exist before the calls below, which open modal notices.
    notice_count boxes;
    const int32_t percentiles[8] = {50, 250, 500, 750, 950};
    const std::vector<wxString> references = {wxS("stock")};
    // The last two arguments choose the form: 1 takes the statistics over the simulations of a
    // sensitivity run, and 2 takes them at FINAL TIME.
    EXPECT_EQ(create_statistics_table(nullptr, &setter, model, references, wxS("stock"), percentiles, 1, 2), nullptr);
    EXPECT_EQ(CreateSensitivityGraph(nullptr, &setter, model, wxS("stock")), nullptr);
    EXPECT_EQ(boxes.shown, 2) << "two notices: no sensitivity run is shown";

    // The vector runs from 1 to 3 in steps of 1, so there are three simulations, with stock at
    // month 100 of 110, 210 and 310.
    std::ofstream(temp.file("grid.ysc")) << "3,G,1234,,0\nrate=VECTOR(1,3,1)\n";
    std::ofstream(temp.file("keep.lst")) << "stock\n";
    // The command changes into the folder first, because the model, grid and save list are named
    // without a path.
    std::string command = "cd '" + temp.file("") + "' && " + PELGOR_CLI +
                          " sensitivity m.mdl grid.ysc --save-list keep.lst --run sens >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Put in front of base and fast, the run becomes display 0, which the next checks rely on.
    ASSERT_EQ(add_display_run(model, display_run_first, temp.file("sens.ydfx").c_str(), 1, 0), 1);
    const tag_sensitivity_run run = first_sensitivity_run(model);
    EXPECT_EQ(run.display, 0);
    EXPECT_EQ(run.simulations, 3);

    wxPelgorTableWindow *window =
        create_statistics_table(nullptr, &setter, model, references, wxS("stock"), percentiles, 1, 2);
    ASSERT_NE(window, nullptr);
    output_window_append(window);
    wxGrid *grid = window->tableWidget->grid;
    ASSERT_EQ(grid->GetNumberRows(), 2);
    EXPECT_EQ(utf8(grid->GetRowLabelValue(0)), "Time 100");
    EXPECT_EQ(utf8(grid->GetRowLabelValue(1)), "stock : sens");
    // count, extremes, mean, median, spread, then 5, 25, 50, 75 and 95 %
    const char *row[] = {"3", "110", "310", "210", "210", "81.6497", "0.388808", "110", "110", "210", "310", "310"};
    // Seven statistics and five percentiles make 12 columns. The spread divides by the count:
    // deviations of -100, 0 and 100 give the root of 20000 / 3, or 81.6497, and dividing that by
    // the mean of 210 gives 0.388808. Percentiles are values of actual simulations, not
    // interpolated ones: 25 % is 110 and 75 % is 310.
    ASSERT_EQ(grid->GetNumberCols(), 12);
    for (int c = 0; c < 12; c++) EXPECT_EQ(utf8(grid->GetCellValue(1, c)), row[c]) << "column " << c;

    wxPelgorGraphWindow *graph = CreateSensitivityGraph(nullptr, &setter, model, wxS("stock"));
    ASSERT_NE(graph, nullptr);
    const std::vector<GraphSeries> &series = graph->graphWidget->series;
    ASSERT_EQ(series.size(), 4u);
    // at month 50 the simulations hold 60, 110 and 160; at 100 110, 210 and 310
    EXPECT_EQ(utf8(series[0].varName), "sens median");
    EXPECT_FALSE(series[0].filled) << "the median is a line";
    // The lookup gets its starting position by pointer, so the one variable is passed on from
    // month 50 to month 100, in ascending order.
    size_t hint = 0;
    EXPECT_NEAR(series[0].ValueAtTime(&hint, 50, 0.1), 110, 1e-9);
    EXPECT_NEAR(series[0].ValueAtTime(&hint, 100, 0.1), 210, 1e-9);
    // each band runs along its upper bound and back along its lower, through every save
    const struct {
        const char *label;
        // With three simulations the 50 and 95 % ranges both span the lower two values; only the
        // 100 % range reaches the highest, 160 at month 50 and 310 at month 100.
        double upper50, upper100, lower50, lower100;
    } bands[] = {{"sens 50 % range", 110, 210, 60, 110},   // the narrowest over the wider
                 {"sens 95 % range", 110, 210, 60, 110},
                 {"sens 100 % range", 160, 310, 60, 110}};
    const std::vector<double> &times = series[0].x;
    const size_t n = times.size();
    // Series 0 is the median, so band b is series b + 1.
    for (size_t b = 0; b < 3; b++) {
        const GraphSeries &band = series[b + 1];
        EXPECT_EQ(utf8(band.varName), bands[b].label) << b;
        EXPECT_TRUE(band.filled) << bands[b].label;
        ASSERT_EQ(band.x.size(), 2 * n) << bands[b].label;
        // The outline has two points for each time, mirrored about its middle. With 101 times,
        // month 50 is point 50 on the upper bound and point 201 - 50 = 151 on the lower.
        for (size_t t = 0; t < n; t++) {
            EXPECT_EQ(band.x[t], times[t]) << bands[b].label << " going at " << t;
            EXPECT_EQ(band.x[2 * n - 1 - t], times[t]) << bands[b].label << " coming back at " << t;
            const double at = times[t];
            if (at == 50 || at == 100) {
                EXPECT_NEAR(band.y[t], at == 50 ? bands[b].upper50 : bands[b].upper100, 1e-9) << bands[b].label;
                EXPECT_NEAR(band.y[2 * n - 1 - t], at == 50 ? bands[b].lower50 : bands[b].lower100, 1e-9)
                    << bands[b].label;
            }
        }
        size_t none = 0;
        EXPECT_TRUE(is_missing(band.ValueAtTimeInterp(&none, 50))) << "a band offers no value at a time";
    }
    EXPECT_EQ(utf8(series[0].xName), "Time") << "the time axis is the time base";
    EXPECT_EQ(utf8(series[0].xUnits), "Month") << "with its units";
    // The graph was not put in the list of output windows here as the table was, so the test
    // destroys it itself.
    graph->Destroy();
    EXPECT_EQ(boxes.shown, 2) << "no notice once the sensitivity run is shown";
}

TEST_F(TableWindow, Screenshot)
{
    wxPelgorTableWindow *window = show();
    ASSERT_NE(window, nullptr);
    window->tableWidget->grid->SetGridCursor(0, 2);
    window->tableWidget->grid->SelectBlock(0, 2, 1, 3);
    window->Refresh();
    window->Update();
    // The picture is copied from the screen, so painting must have reached it: events are pumped,
    // the display server gets 100 ms, and what came in meanwhile is handled too.
    pump_events();
    wxMilliSleep(100);
    pump_events();
    wxRect area(window->GetScreenPosition(), window->GetSize());
    wxBitmap shot(area.width, area.height);
    wxMemoryDC memory(shot);
    wxScreenDC screen;
    memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    // The bitmap must be released from the memory DC before it is saved.
    memory.SelectObject(wxNullBitmap);
    EXPECT_TRUE(shot.SaveFile(wxS(PELGOR_SHOT_DIR "/table_window.png"), wxBITMAP_TYPE_PNG));
}

TEST(SingleTimeLayout, RangesOfThreeAndTwoInTwoRunsGiveTwelveSeriesInBlocks)
{
    // The first entry of each list is the range's name and the rest are its elements, so these
    // lists hold three regions and two ages.
    const std::vector<std::vector<wxString>> lists = {{wxS("region"), wxS("north"), wxS("middle"), wxS("south")},
                                                      {wxS("age"), wxS("young"), wxS("old")}};
    auto read = single_time_references(wxS("x"), lists, 2);
    ASSERT_EQ(read.size(), 12u) << "6 combinations x 2 runs";
    // block by block (the region), run by run, then the ages
    const char *first[] = {"x[north,young]", "x[north,old]", "x[north,young]", "x[north,old]", "x[middle,young]"};
    // The region changes slowest, then the run, then the age, so an entry's index is 4 x region +
    // 2 x run + age. Index 2 is the first of run 1, index 4 starts the middle region, and index 11
    // is south, run 1, old.
    for (int i = 0; i < 5; i++) EXPECT_EQ(utf8(read[i].first), first[i]) << i;
    EXPECT_EQ(read[2].second, 1);
    EXPECT_EQ(utf8(read[11].first), "x[south,old]");
    EXPECT_EQ(single_time_references(wxS("y"), {}, 2).size(), 2u) << "a variable without subscripts: one per run";
    // a single-element middle range is no varying dimension: three blocks under one heading
    const std::vector<std::vector<wxString>> three = {
        {wxS("a"), wxS("a1"), wxS("a2"), wxS("a3")}, {wxS("b"), wxS("b1")}, {wxS("c"), wxS("c1"), wxS("c2")}};
    // The count is 3 x 1 x 2 = 6. The range with one element adds no combinations, but its element
    // still appears in each reference.
    auto middle = single_time_references(wxS("z"), three, 1);
    ASSERT_EQ(middle.size(), 6u);
    EXPECT_EQ(utf8(middle[5].first), "z[a3,b1,c2]");

    // the widget lays the series out: the ages across, a row per region and run
    wxPelgorTableWindow window(nullptr, nullptr, wxS("single"), false);
    wxPelgorTableWidget *widget = window.tableWidget;
    widget->singleTime = 10;
    // The table starts empty, so each row and column counted below was appended. The grid takes
    // ownership through the true passed to SetTable, so the test must not delete it.
    auto *table = new wxGridStringTable(0, 0);
    widget->grid->SetTable(table, true, wxGrid::wxGridSelectCells);
    const wxString runs[] = {wxS("base"), wxS("fast")};
    for (size_t i = 0; i < read.size(); i++) {
        GraphSeries s;
        // The same reference occurs once for each run, so the suffix keeps the names of the series
        // apart.
        s.varName = read[i].first + wxString::Format(wxS("_run_%d"), read[i].second);
        s.runName = runs[read[i].second];
        s.x = {9, 10, 11};
        double v = static_cast<double>(i);
        // Only the middle point, at time 10, holds the series' index; the -1 on either side would
        // show up in a cell if a wrong time were read. Series 3 is missing at that time.
        s.y = {-1, i == 3 ? missing_value : v, -1};
        widget->AddSeries(s);
    }
    // The tolerance of 0.5 keeps the neighbouring times 9 and 11 from matching time 10.
    AppendSingleTimeBlocks(table, widget, wxS("x"), lists, {runs[0], runs[1]}, 0.5);
    std::vector<std::string> labels;
    for (int r = 0; r < table->GetNumberRows(); r++) labels.push_back(utf8(table->GetRowLabelValue(r)));
    EXPECT_EQ(labels, (std::vector<std::string>{"x[region,age]", "  north : base", "  north : fast", "  middle : base",
                                                "  middle : fast", "  south : base", "  south : fast"}));
    ASSERT_EQ(table->GetNumberCols(), 2);
    EXPECT_EQ(utf8(table->GetColLabelValue(1)), "--");
    EXPECT_EQ(utf8(table->GetValue(0, 0)), "young");
    EXPECT_EQ(utf8(table->GetValue(0, 1)), "old");
    // Row 0 holds the headings, so row 1 is north in base, and its old column is series 1. Row 2
    // is north in fast, whose old column is the missing series 3, and row 6 ends with series 11.
    EXPECT_EQ(utf8(table->GetValue(1, 1)), "1");
    EXPECT_EQ(utf8(table->GetValue(2, 1)), "") << "a missing value leaves its cell empty";
    EXPECT_EQ(utf8(table->GetValue(6, 1)), "11");
}

TEST_F(TableWindow, SingleTimeTableOfAPlainVariableAndARerunReplacingItsSeries)
{
    auto *s = static_cast<tag_table_settings *>(tool_settings(tool));
    // This setting switches the Table tool to its single-time form. The time choice 3 then makes
    // stat_time count.
    s->array_layout = 1;
    s->stat_time_choice = 3;  // the tool's own time
    s->stat_time = 50;
    wxPelgorTableWindow *window = show();
    ASSERT_NE(window, nullptr);
    wxPelgorTableWidget *widget = window->tableWidget;
    wxGrid *grid = widget->grid;
    EXPECT_TRUE(window->GetTitle().EndsWith(wxS(" at time 50"))) << window->GetTitle();
    EXPECT_EQ(utf8(grid->GetName()), "Time 50");
    // One heading row and a row for each run. Without subscripts there is no element name, so the
    // run labels start straight with the colon.
    ASSERT_EQ(grid->GetNumberRows(), 3);
    EXPECT_EQ(utf8(grid->GetRowLabelValue(0)), "stock");
    EXPECT_EQ(utf8(grid->GetRowLabelValue(1)), "  : base");
    EXPECT_EQ(utf8(grid->GetRowLabelValue(2)), "  : fast");
    EXPECT_EQ(utf8(grid->GetCellValue(1, 0)), "110");  // 10 + 2 x 50
    EXPECT_EQ(utf8(grid->GetCellValue(2, 0)), "160");

    EXPECT_EQ(show(), nullptr) << "the same tool extends its window";
    // Series and rows behave differently on a second run: the two series are replaced in the
    // widget, while the grid gets a whole new block of three rows, 3 to 5, below the old one.
    EXPECT_EQ(widget->series.size(), 2u) << "each series replaced, none added";
    EXPECT_EQ(grid->GetNumberRows(), 6);
    EXPECT_EQ(widget->newDataFirstRow, 3);
    EXPECT_EQ(widget->newDataEndRow, 6);
}

TEST_F(TableWindow, StatisticsAtOneTimeOverSubscriptsAndForASensitivityRun)
{
    // The seven slots not given are zero and add no percentile columns.
    const int32_t percentiles[8] = {500};
    std::vector<wxString> references = {wxS("stock"), wxS("inflow")};
    // Here 2 takes the statistics over the subscripts of a variable, separately for each run, and
    // 3 takes them at the time passed last, month 50.
    wxPelgorTableWindow *window =
        create_statistics_table(nullptr, &setter, model, references, wxS("stock"), percentiles, 2, 3, 50.0);
    ASSERT_NE(window, nullptr);
    output_window_append(window);
    wxGrid *grid = window->tableWidget->grid;
    EXPECT_EQ(grid->GetName(), GetMessageText(key_stats_over_subs));
    std::vector<std::string> labels;
    for (int r = 0; r < grid->GetNumberRows(); r++) labels.push_back(utf8(grid->GetRowLabelValue(r)));
    EXPECT_EQ(labels, (std::vector<std::string>{"Time 50", "stock : base", "stock : fast", "inflow : base",
                                                "inflow : fast"}));
    // A variable without subscripts has one value at a time, so the count is 1 and the mean is
    // that value, 10 + 2 x 50. Row 4 is inflow in fast, which equals its rate of 3.
    EXPECT_EQ(utf8(grid->GetCellValue(1, stats_count)), "1");
    EXPECT_EQ(utf8(grid->GetCellValue(1, stats_mean)), "110");
    EXPECT_EQ(utf8(grid->GetCellValue(4, stats_max)), "3");

    // no sensitivity run is shown: the sensitivity form says so and opens nothing
    notice_count boxes;
    EXPECT_EQ(create_statistics_table(nullptr, &setter, model, references, wxS("stock"), percentiles, 1, 3, 50.0),
              nullptr);
    EXPECT_EQ(boxes.shown, 1);
    EXPECT_EQ(get_output_windows_list().size(), 1u);
}

}  // namespace
