// Live mode in the running program (under a private X server): Start live puts up the live
// tool set and sliders under the constants, a slider drag re-simulates and the live series
// follow the new constant (compared with the model worked out by hand), the drag asks for
// at most one run per paint, and Stop brings the normal set back and leaves the last live
// run in the run file on disk.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "engine/session/live_requests.h"
#include "engine/files/settings_record.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/session.h"
#include "gui/app/tests/native_windows.h"
#include "gui/app/tests/written_equation.h"
#include "gui/test_support/program_test_support.h"
#include "gui/experiments/wxPelgorConstantChangeDialog.h"
#include "gui/experiments/wxPelgorConstantChangeDialogDataViewModel.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/test_support/sketch_screen.h"
#include "gui/mainwindow/wxPelgorToolBar.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/live_registry.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/wxPelgorGraphWidget.h"
#include "gui/output/wxPelgorGraphWindow.h"
#include "gui/output/wxPelgorTableWidget.h"
#include "gui/output/wxPelgorTableWindow.h"
#include "gui/sketch/wxPelgorPopTextCtrl.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "gui/test_support/live_test_support.h"
#include "gui/app_support/run_mode.h"

namespace {

using namespace program_test;

void command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    frame()->ProcessWindowEvent(event);
    run_pending_events();
}

bool has_tool(int id) { return frame()->GetSimulationToolBar()->FindTool(id) != nullptr; }

uint32_t symbol_of(const char *name)
{
    std::string text = name;
    return find_symbol(frame()->GetModel(), text.data(), 0);
}

std::string Compact(std::string text)
{
    std::erase(text, ' ');
    std::erase(text, '\t');
    std::erase(text, '\n');
    return text;
}

TEST(LiveMode, StartDragAndStop)
{
    test_support::temp_folder folder("live_mode");
    ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_inventory.mdl",
                                folder.file("inventory.mdl")));
    frame()->GetRunNameControl()->ChangeValue(wxS("live"));
    EXPECT_TRUE(has_tool(id_live_tool));
    EXPECT_FALSE(has_tool(id_save_live_run));

    command(id_start_live);
    ASSERT_EQ(frame()->GetRunMode(), run_mode_live);
    ASSERT_EQ(session_live_state(), 2);
    EXPECT_TRUE(has_tool(id_save_live_run) && has_tool(id_reset_all_sliders) && has_tool(id_live_tool));
    EXPECT_FALSE(has_tool(id_simulate));

    wxPelgorSketchPanel *panel = frame()->GetSketchPanel();
    ASSERT_NE(panel, nullptr);
    wxPelgorLiveSketch &live = panel->GetLiveSketch();
    // the two constants of the view: shipping time (object 12) and production rate (15)
    ASSERT_EQ(live.GetSliders().size(), 2u);
    ASSERT_TRUE(live.GetSliders().count(15));
    EXPECT_EQ(live.GetValue(15), 20);
    EXPECT_EQ(live.GetSliders().at(15).range.minimum, 0);  // 20: 0 to 200, a rate never below 0
    EXPECT_EQ(live.GetSliders().at(15).range.maximum, 200);

    // a drag along the track ends on the value at its last position: 40 at 40/200
    const wxRect track = live.GetSliders().at(15).track;
    ASSERT_GT(track.width, 0);
    auto at = [&](double value) { return wxPoint(track.x + static_cast<int>(std::lround(value / 200 * track.width)), track.y + 2); };
    ASSERT_TRUE(panel->LiveSliderPressed(at(0)));
    for (double v : {10.0, 20.0, 30.0}) panel->LiveSliderDragged(at(v));
    panel->LiveSliderDragged(wxPoint(track.x + track.width * 40 / 200, track.y + 2));
    panel->LiveSliderReleased();
    double value = live.GetValue(15);
    EXPECT_NEAR(value, 40, 200.0 / track.width + 1e-9);
    settle_live_runs();
    // Inventory, production and shipments show their behaviour graphs inside their words,
    // the constants their sliders only
    const wxImage painted = sketch_screen::panel_picture(panel);
    sketch_screen::save_picture(painted, "live-mode-dragged");
    tag_sketch_view *view = part_view(frame()->GetSketchSpecific());
    for (int word : {1, 4, 9}) EXPECT_GT(sketch_screen::coloured_pixels(painted, panel, GetSketchNode(view, word)), 0) << word;
    for (int word : {12, 15}) EXPECT_EQ(sketch_screen::coloured_pixels(painted, panel, GetSketchNode(view, word)), 0) << word;

    // the live series are the model's with the new production rate
    std::vector<double> expected = inventory_by_hand(value);
    int64_t slot = -1;
    var_slot_from_name(frame()->GetModel(), "Inventory", nullptr, &slot, 0, 0);
    float *times = nullptr, *values = nullptr;
    ASSERT_EQ(get_var_series(slot, &times, &values, -1, 0, nullptr), 53);
    for (int i = 0; i <= 52; i += 13) EXPECT_NEAR(values[i], expected[size_t(i)], 1e-3 * std::fabs(expected[size_t(i)])) << i;

    // Stop asks whether the model keeps the value the slider set: Cancel stays live, No
    // leaves the model its own (the next start begins at 20 again)
    {
        dialog_answers cancel({native_windows::response_cancel});
        command(id_stop_live);
        EXPECT_EQ(cancel.answered(), 1u);
        EXPECT_EQ(frame()->GetRunMode(), run_mode_live) << "Cancel stays in live mode";
    }
    {
        dialog_answers no({native_windows::response_no});
        command(id_stop_live);
        EXPECT_EQ(no.answered(), 1u);
    }
    EXPECT_EQ(frame()->GetRunMode(), run_mode_idle);
    EXPECT_EQ(session_live_state(), 0);
    EXPECT_EQ(run_ctx->simulation_state, 0) << "left idle: a later model check (every open) would be refused";
    EXPECT_EQ(Compact(test_support::written_equation(frame()->GetModel(), symbol_of("production rate"))),
              "productionrate=20")
        << "No keeps the model's value";
    EXPECT_FALSE(frame()->IsModified());
    EXPECT_TRUE(has_tool(id_simulate));
    EXPECT_TRUE(live.GetSliders().empty());

    // the live runs were kept in memory: the last one is on disk now, as a copy of the file
    // reads it (no loaded run answers for it)
    const std::string copy = folder.file("disk.ydfx");
    std::error_code failed;
    ASSERT_TRUE(std::filesystem::copy_file(folder.file("live.ydfx"), copy, failed)) << failed.message();
    std::vector<double> disk(64), disk_times(64);
    ASSERT_EQ(get_run_series_f64("Inventory", "Time", find_run(copy.c_str()), disk.data(), disk_times.data()), 53);
    for (int i = 0; i <= 52; i += 13) EXPECT_NEAR(disk[size_t(i)], expected[size_t(i)], 1e-3 * std::fabs(expected[size_t(i)])) << i;

    // again, and Yes: the constant's equation takes the value, one undo point of it (under
    // other run names: no question whether to replace the run file)
    frame()->GetRunNameControl()->ChangeValue(wxS("live2"));
    command(id_start_live);
    ASSERT_EQ(frame()->GetRunMode(), run_mode_live);
    ASSERT_TRUE(live.SetValue(15, 35));
    settle_live_runs();
    {
        dialog_answers yes({native_windows::response_yes});
        command(id_stop_live);
        EXPECT_EQ(yes.answered(), 1u);
    }
    EXPECT_EQ(frame()->GetRunMode(), run_mode_idle);
    EXPECT_EQ(Compact(test_support::written_equation(frame()->GetModel(), symbol_of("production rate"))),
              "productionrate=35");
    EXPECT_TRUE(frame()->IsModified());
    // a live session that set nothing asks nothing
    frame()->GetRunNameControl()->ChangeValue(wxS("live3"));
    command(id_start_live);
    ASSERT_EQ(frame()->GetRunMode(), run_mode_live);
    {
        dialog_answers none({native_windows::response_no});
        command(id_stop_live);
        EXPECT_EQ(none.answered(), 0u);
    }
    close_shown_model();
}

// A live run that ends in a floating-point error (ratio = 10 / divisor, divisor typed as 0
// over its slider) shows the yellow notice naming the variable in the status bar; the next
// run that gets through takes it away.
TEST(LiveMode, AFaultedRunShowsTheNoticeUntilARunGetsThrough)
{
    test_support::temp_folder folder("live_fault");
    ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_fault.mdl", folder.file("fault.mdl")));
    frame()->GetRunNameControl()->ChangeValue(wxS("live"));
    command(id_start_live);
    ASSERT_EQ(frame()->GetRunMode(), run_mode_live);
    settle_live_runs();
    wxPelgorSketchPanel *panel = frame()->GetSketchPanel();
    wxStatusBar *bar = frame()->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(frame()->IsRunErrorShown());
    constexpr int divisor_word = 3;
    auto type_divisor = [&](const char *text) {
        panel->Refresh();
        panel->Update();
        run_pending_events();
        const wxRect number = panel->GetLiveSketch().GetSliders().at(divisor_word).number;
        ASSERT_FALSE(number.IsEmpty());
        panel->MouseLeftClick(wxPoint(number.x + number.width / 2, number.y + number.height / 2));
        wxPelgorPopTextCtrl *editor = panel->GetNameEditor();
        ASSERT_NE(editor, nullptr);
        editor->SetValue(wxString::FromUTF8(text));
        wxCommandEvent enter(wxEVT_TEXT_ENTER, editor->GetId());
        enter.SetEventObject(editor);
        editor->ProcessWindowEvent(enter);
        settle_live_runs();
    };
    ASSERT_NO_FATAL_FAILURE(type_divisor("0"));
    EXPECT_TRUE(frame()->IsRunErrorShown());
    EXPECT_NE(bar->GetStatusText(1).Find(wxS("ratio")), wxNOT_FOUND) << bar->GetStatusText(1);
    EXPECT_EQ(bar->GetBackgroundColour(), wxColour(255, 255, 0));
    EXPECT_EQ(bar->GetForegroundColour(), wxColour(255, 0, 0));
    bar->Update();
    run_pending_events();
    const std::string shot = "import -window \"$(xdotool search --name '^" + std::string(frame()->GetTitle().utf8_str()) +
                             "$' | head -1)\" '" + PELGOR_SHOT_DIR + "/live-fp-notice.png'";
    EXPECT_EQ(std::system(shot.c_str()), 0) << shot;

    ASSERT_NO_FATAL_FAILURE(type_divisor("4"));
    EXPECT_FALSE(frame()->IsRunErrorShown());
    EXPECT_EQ(bar->GetStatusText(1), wxString());
    EXPECT_NE(bar->GetBackgroundColour(), wxColour(255, 255, 0));
    stop_live_keeping_the_model([] { command(id_stop_live); });
    close_shown_model();
}

TEST(LiveMode, AModelThatAsksFirstStartsOnYesAndAsksOnce)
{
    test_support::temp_folder folder("live_confirm");
    ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_inventory.mdl",
                                folder.file("inventory.mdl")));
    frame()->GetRunNameControl()->ChangeValue(wxS("live"));
    int32_t &confirm = settings_lines(settings_of(frame()->GetModel()))->confirm_live;
    confirm = 1;
    frame()->PressSketchTool(sketch_tool_variable);
    struct row {
        int row;
        int response;
        bool live;
        int32_t confirm_after;
    };
    const row rows[] = {
        {1, native_windows::response_no, false, 1},
        {2, native_windows::response_cancel, false, 1},
        {3, native_windows::response_yes, true, 0},
    };
    for (const row &r : rows) {
        dialog_answers answer({r.response});
        command(id_start_live);
        EXPECT_EQ(answer.answered(), 1u) << "row " << r.row << ": asked";
        EXPECT_EQ(frame()->GetRunMode() == run_mode_live, r.live) << "row " << r.row;
        EXPECT_EQ(confirm, r.confirm_after) << "row " << r.row;
        if (!r.live) {
            EXPECT_EQ(frame()->GetSketchToolID(), sketch_tool_variable) << "row " << r.row << ": nothing changed";
        }
    }
    EXPECT_EQ(frame()->GetSketchToolID(), sketch_tool_lock) << "live mode starts with the lock tool";
    stop_live_keeping_the_model([] { command(id_stop_live); });
    {
        // the word was cleared: the second start does not ask (under another run name,
        // which no live run has left on disk to be replaced)
        frame()->GetRunNameControl()->ChangeValue(wxS("live2"));
        dialog_answers none({native_windows::response_no});
        command(id_start_live);
        EXPECT_EQ(none.answered(), 0u);
        EXPECT_EQ(frame()->GetRunMode(), run_mode_live);
    }
    stop_live_keeping_the_model([] { command(id_stop_live); });
    close_shown_model();
}

// The last saved value of variable name in the live run.
double last_live_value(const char *name)
{
    int64_t slot = -1;
    var_slot_from_name(frame()->GetModel(), name, nullptr, &slot, 0, 0);
    float *times = nullptr, *values = nullptr;
    int32_t n = get_var_series(slot, &times, &values, -1, 0, nullptr);
    return n > 0 && values ? values[n - 1] : -1;
}

// A click on slider index of the live sketch at value (its range 0 to 200).
void click_slider(int index, double value)
{
    wxPelgorSketchPanel *panel = frame()->GetSketchPanel();
    const wxRect track = panel->GetLiveSketch().GetSliders().at(index).track;
    ASSERT_TRUE(panel->LiveSliderPressed(
        wxPoint(track.x + static_cast<int>(std::lround(value / 200 * track.width)), track.y + 2)));
    panel->LiveSliderReleased();
    run_pending_events();
}

// Opens a copy of the inventory fixture in folder and starts live mode on it, its first
// live run made.
void start_live_on_inventory(const test_support::temp_folder &folder)
{
    ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_inventory.mdl",
                                folder.file("inventory.mdl")));
    frame()->GetRunNameControl()->ChangeValue(wxS("live"));
    start_live_over_run_file([] { command(id_start_live); });
    ASSERT_EQ(frame()->GetRunMode(), run_mode_live);
    settle_live_runs();
}

TEST(LiveMode, TheHoldToolKeepsRunsBackUntilItIsLetGo)
{
    test_support::temp_folder folder("live_hold");
    ASSERT_NO_FATAL_FAILURE(start_live_on_inventory(folder));
    ASSERT_DOUBLE_EQ(last_live_value("production"), 20);
    wxAuiToolBar *bar = frame()->GetSimulationToolBar();
    bar->ToggleTool(id_auto_override, true);
    command(id_auto_override);
    click_slider(15, 50);
    settle_live_runs();
    const double moved = frame()->GetSketchPanel()->GetLiveSketch().GetValue(15);
    EXPECT_NE(moved, 20);
    EXPECT_DOUBLE_EQ(last_live_value("production"), 20) << "held: the move was not simulated";
    bar->ToggleTool(id_auto_override, false);
    command(id_auto_override);
    settle_live_runs();
    EXPECT_NEAR(last_live_value("production"), moved, 1e-4) << "let go: the move that waited is simulated";
    stop_live_keeping_the_model([] { command(id_stop_live); });
    close_shown_model();
}

// The analysis tool bar's tool named name (its position), -1 when it has none.
int tool_position(const char *name)
{
    wxPelgorToolBar *bar = frame()->GetAnalysisToolBar();
    for (size_t i = 0; bar && i < bar->GetToolCount(); i++)
        if (bar->FindToolByIndex(static_cast<int>(i))->GetLabel() == wxString::FromUTF8(name)) return static_cast<int>(i);
    return -1;
}

// The newest listed output window of kind Window, or null.
template <class Window> Window *newest_window()
{
    Window *found = nullptr;
    for (wxPelgorOutputWindow *w : get_output_windows_list())
        if (auto *shown = dynamic_cast<Window *>(w)) found = shown;
    return found;
}

// The saved weeks 0, 13, 26, 39 and 52 of series (the shown values) against Inventory
// worked out by hand for production rate p.
void expect_inventory(const GraphSeries &series, double p, const char *what)
{
    const std::vector<double> expected = inventory_by_hand(p);
    for (size_t week = 0; week <= 52; week += 13) {
        size_t hint = 0;
        EXPECT_NEAR(series.ValueAtTime(&hint, static_cast<double>(week), 0.1), expected[week],
                    1e-3 * std::fabs(expected[week]))
            << what << ", week " << week << ", production rate " << p;
    }
}

// In live mode the Graph and Table tools open their windows on the live run, and the
// windows follow it when a slider moves; leaving the mode leaves them as they are.
TEST(LiveMode, TheGraphAndTableToolsShowTheLiveRunAndFollowIt)
{
    test_support::temp_folder folder("live_tools");
    ASSERT_NO_FATAL_FAILURE(start_live_on_inventory(folder));
    frame()->SetWorkBenchVar(wxS("Inventory"), false);
    const int graph = tool_position("Graph"), table = tool_position("Table");
    ASSERT_GE(graph, 0);
    ASSERT_GE(table, 0);
    frame()->ClickAnalysisTool(graph);
    run_pending_events();
    frame()->ClickAnalysisTool(table);
    run_pending_events();
    wxPelgorGraphWindow *graphWindow = newest_window<wxPelgorGraphWindow>();
    wxPelgorTableWindow *tableWindow = newest_window<wxPelgorTableWindow>();
    ASSERT_NE(graphWindow, nullptr) << "the Graph tool opened no window";
    ASSERT_NE(tableWindow, nullptr) << "the Table tool opened no window";
    ASSERT_FALSE(graphWindow->graphWidget->series.empty());
    ASSERT_FALSE(tableWindow->tableWidget->series.empty());
    expect_inventory(graphWindow->graphWidget->series[0], 20, "graph");
    expect_inventory(tableWindow->tableWidget->series[0], 20, "table");

    click_slider(15, 50);
    settle_live_runs();
    const double moved = frame()->GetSketchPanel()->GetLiveSketch().GetValue(15);
    ASSERT_NE(moved, 20);
    expect_inventory(graphWindow->graphWidget->series[0], moved, "graph after the move");
    expect_inventory(tableWindow->tableWidget->series[0], moved, "table after the move");

    stop_live_keeping_the_model([] { command(id_stop_live); });
    EXPECT_TRUE(LiveWindows().empty()) << "no window follows a live run after the mode";
    expect_inventory(graphWindow->graphWidget->series[0], moved, "graph after the mode");
    graphWindow->Destroy();
    tableWindow->Destroy();
    run_pending_events();
    close_shown_model();
}

TEST(LiveMode, StopWhileARunComputes)
{
    // the fixture over a long time (just below the live mode's million steps) with few saves:
    // a run takes a while
    test_support::temp_folder folder("live_stop");
    std::ifstream in(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_inventory.mdl");
    std::stringstream text;
    text << in.rdbuf();
    std::string model = text.str();
    for (auto [from, to] : {std::pair<std::string, std::string>{"FINAL TIME = 52\n", "FINAL TIME = 240000\n"},
                            {"SAVEPER = 1\n", "SAVEPER = 10000\n"}}) {
        ASSERT_NE(model.find(from), std::string::npos) << from;
        model.replace(model.find(from), from.size(), to);
    }
    std::ofstream(folder.file("slow.mdl")) << model;
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(folder.file("slow.mdl").c_str())));
    run_pending_events();
    frame()->GetRunNameControl()->ChangeValue(wxS("live"));
    command(id_start_live);
    ASSERT_EQ(frame()->GetRunMode(), run_mode_live);
    settle_live_runs();
    click_slider(15, 50);
    bool computing = false;
    for (int i = 0; i < 200 && !computing; i++) {
        computing = live_run_in_progress();
        if (!computing) wxMilliSleep(1);
    }
    ASSERT_TRUE(computing);
    stop_live_keeping_the_model([] { command(id_stop_live); });
    EXPECT_EQ(frame()->GetRunMode(), run_mode_idle);
    EXPECT_EQ(session_live_state(), 0);
    EXPECT_FALSE(live_run_in_progress());
    EXPECT_EQ(run_ctx->simulation_state, 0);
    EXPECT_TRUE(frame()->GetSketchPanel()->GetLiveSketch().GetSliders().empty());
    // and the mode starts again
    start_live_over_run_file([] { command(id_start_live); });
    EXPECT_EQ(session_live_state(), 2);
    stop_live_keeping_the_model([] { command(id_stop_live); });
    close_shown_model();
}

// The live run of one request code (1 the start's first run, -1 the end's last) made
// slower than the few seconds a wait without an engine job takes for one whose end was lost.
int32_t slow_code = 0;
int32_t slow_live_run(int32_t code)
{
    if (code == slow_code) std::this_thread::sleep_for(std::chrono::seconds(4));
    return run_live_command(code);
}

// A slow first run still starts the mode, and a slow last run is over, its worker gone,
// before the stop returns: nothing it works on is freed under it.
TEST(LiveMode, SlowFirstAndLastRunsAreWaitedFor)
{
    struct restore {
        ~restore() { live_run_command = run_live_command; }
    } restored;
    test_support::temp_folder folder("live_slow");
    for (int32_t code : {1, -1}) {
        SCOPED_TRACE(code);
        slow_code = code;
        live_run_command = slow_live_run;
        ASSERT_NO_FATAL_FAILURE(start_live_on_inventory(folder));
        EXPECT_EQ(session_live_state(), 2);
        stop_live_keeping_the_model([] { command(id_stop_live); });
        EXPECT_FALSE(live_worker_running());
        EXPECT_EQ(session_live_state(), 0);
        EXPECT_EQ(frame()->GetRunMode(), run_mode_idle);
        live_run_command = run_live_command;
        close_shown_model();
    }
}

// A drag paints only its slider and the behaviour graphs the runs change: what that leaves
// on screen is what a paint of everything shows, and clicks still find every object.
TEST(LiveMode, ADragPaintsWhatAWholePaintShowsAndKeepsTheHitRegions)
{
    test_support::temp_folder folder("live_paint");
    ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_inventory.mdl",
                                folder.file("inventory.mdl")));
    frame()->GetRunNameControl()->ChangeValue(wxS("live"));
    start_live_over_run_file([] { command(id_start_live); });
    ASSERT_EQ(session_live_state(), 2);
    settle_live_runs();
    wxPelgorSketchPanel *panel = frame()->GetSketchPanel();
    ASSERT_NE(panel, nullptr);
    sketch_screen::panel_picture(panel);
    const std::vector<wxPelgorMouseRegion> regions = panel->GetRegions();
    ASSERT_FALSE(regions.empty());

    // the production rate slider (object 15) from 20 to 90, each move painted before the next
    const wxRect track = panel->GetLiveSketch().GetSliders().at(15).track;
    auto at = [&](double value) { return wxPoint(track.x + static_cast<int>(std::lround(value / 200 * track.width)), track.y + 2); };
    ASSERT_TRUE(panel->LiveSliderPressed(at(20)));
    for (double v : {35.0, 50.0, 70.0, 90.0}) {
        panel->LiveSliderDragged(at(v));
        sketch_screen::panel_as_shown(panel);
    }
    panel->LiveSliderReleased();
    settle_live_runs();
    const wxImage shown = sketch_screen::panel_as_shown(panel);

    ASSERT_EQ(panel->GetRegions().size(), regions.size());
    for (size_t i = 0; i < regions.size(); i++) {
        const wxPelgorMouseRegion &kept = panel->GetRegions()[i];
        EXPECT_TRUE(kept.bounds == regions[i].bounds && kept.type == regions[i].type && kept.object == regions[i].object)
            << "region " << i;
    }
    // Inventory's box (object 1) is found where it is
    const tag_node_object *inventory = GetSketchNode(part_view(frame()->GetSketchSpecific()), 1);
    EXPECT_EQ(panel->GetMouseRegion(wxPoint(inventory->x, inventory->y)).object, 1);

    const wxImage whole = sketch_screen::panel_picture(panel);
    ASSERT_EQ(whole.GetSize(), shown.GetSize());
    const size_t bytes = size_t(whole.GetWidth()) * size_t(whole.GetHeight()) * 3;
    size_t differing = 0;
    for (size_t i = 0; i < bytes; i += 3)
        if (std::memcmp(whole.GetData() + i, shown.GetData() + i, 3) != 0) differing++;
    EXPECT_EQ(differing, 0u) << "pixels the drag's paints left otherwise than a paint of everything";
    if (differing) {
        sketch_screen::save_picture(shown, "live-drag-as-shown");
        sketch_screen::save_picture(whole, "live-drag-whole");
    }
    stop_live_keeping_the_model([] { command(id_stop_live); });
    EXPECT_EQ(session_live_state(), 0);
}

TEST(LiveMode, ADragAsksForOneRunPerPaint)
{
    wxPelgorLiveSketch live;
    EXPECT_TRUE(live.TakeRequestTurn()) << "the first change asks at once";
    EXPECT_FALSE(live.TakeRequestTurn()) << "no paint since: it waits";
    EXPECT_FALSE(live.TakeRequestTurn());
    EXPECT_TRUE(live.Painted()) << "the paint sends the one that waited";
    EXPECT_FALSE(live.TakeRequestTurn()) << "that request took this paint's turn";
    EXPECT_TRUE(live.TakePendingAtEnd()) << "the end of the drag sends the last position";
    EXPECT_FALSE(live.TakePendingAtEnd());
    EXPECT_TRUE(live.TakeRequestTurn());
}

std::atomic<int> live_runs{0};
int32_t counted_live_run(int32_t code)
{
    if (code >= 0) live_runs++;
    return run_live_command(code);
}

// The constant dialog of the live run (mode 1, one button) writes an edited constant into
// the run's values and asks for one live re-run, which follows it; the value it already
// has asks for none.
TEST(LiveMode, ConstantDialogOfTheLiveRunAsksForARerun)
{
    test_support::temp_folder folder("live_constants");
    ASSERT_NO_FATAL_FAILURE(start_live_on_inventory(folder));
    // the slider of production rate (object 15) shows the run's value
    auto panel_value = []() { return frame()->GetSketchPanel()->GetLiveSketch().GetValue(15); };
    live_run_fn saved = live_run_command;
    live_run_command = counted_live_run;
    {
        wxPelgorConstantChangeDialog change(wxPelgorConstantChangeDialog::mode_run_values, wxS("production"), frame(),
                                            frame());
        ASSERT_EQ(change.GetModel()->GetRoots().size(), 1u);
        wxDataViewItem row(change.GetModel()->GetRoots()[0]);
        for (int expected_runs : {1, 0}) {
            live_runs = 0;
            change.GetModel()->ChangeValue(wxVariant(40.0), row, 2);
            settle_live_runs();
            EXPECT_EQ(live_runs.load(), expected_runs);
            EXPECT_EQ(panel_value(), 40.0);
        }
    }
    live_run_command = saved;
    std::vector<double> expected = inventory_by_hand(40);
    int64_t slot = -1;
    var_slot_from_name(frame()->GetModel(), "Inventory", nullptr, &slot, 0, 0);
    float *times = nullptr, *values = nullptr;
    ASSERT_EQ(get_var_series(slot, &times, &values, -1, 0, nullptr), 53);
    for (int i = 0; i <= 52; i += 13) EXPECT_NEAR(values[i], expected[size_t(i)], 1e-3 * std::fabs(expected[size_t(i)])) << i;
    stop_live_keeping_the_model([] { command(id_stop_live); });
    close_shown_model();
}

}  // namespace
