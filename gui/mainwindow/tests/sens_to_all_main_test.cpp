// Sensitivity to all in the running program (under a private X server): the set-up opens
// only on a workbench variable the runs can be measured by; the progress window counts the
// simulations done; runs started from the simulation control's set-up end it; a finished
// run's window and the analysis tool's take the tools' options.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "engine/files/sensitivity_option_set.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/analysis/sensitivity_pool.h"
#include "engine/analysis/tool_registry.h"
#include "engine/analysis/tool_sets.h"
#include "gui/test_support/program_test_support.h"
#include "gui/sens_to_all/sens_to_all_lists.h"
#include "gui/sens_to_all/wxPelgorSensToAllChartArea.h"
#include "gui/sens_to_all/wxPelgorSensitivityToAllDialog.h"
#include "gui/sens_to_all/wxPelgorSensitivityToAllPanel.h"
#include "gui/sens_to_all/wxPelgorSensToAllOutputWidget.h"
#include "gui/sens_to_all/wxPelgorSensToAllOutputWindow.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/mainwindow/wxPelgorWipWindow.h"
#include "gui/output/output_windows_list.h"

namespace {

using namespace program_test;

// The four-constant fixture over a long time, so the window can be seen between runs.
std::string slow_four_constants()
{
    std::ifstream in(std::string(PELGOR_TESTDATA_DIR) + "/models/sens_all_four.mdl");
    std::stringstream text;
    text << in.rdbuf();
    std::string model = text.str();
    for (auto [from, to] : {std::pair{"FINAL TIME = 20", "FINAL TIME = 2000"},
                            std::pair{"SAVEPER = TIME STEP", "SAVEPER = 100"},
                            std::pair{"TIME STEP = 1", "TIME STEP = 0.001"}}) {
        size_t at = model.find(from);
        if (at != std::string::npos) model.replace(at, std::string(from).size(), to);
    }
    return model;
}

TEST(SensToAllMain, TheProgressWindowCountsTheSimulationsDone)
{
    test_support::temp_folder folder("sens_progress");
    test_support::write_file(folder.file("source.mdl"), slow_four_constants());
    ASSERT_TRUE(open_model_copy(folder.file("source.mdl"), folder.file("four.mdl")));
    frame()->GetRunNameControl()->ChangeValue(wxS("base"));
    ASSERT_TRUE(frame()->PrepareRunName(true));
    sens_to_all_lists &lists = frame()->GetSensToAllLists();
    wxArrayString payoff, keep;
    payoff.Add(wxS("Population/1"));
    keep.Add(wxS("Population"));
    lists.SetPayoffLines(payoff);
    lists.SetSaveList(keep);
    lists.SetConstants({});

    // what the window shows, read while it waits
    std::vector<std::string> first, second;
    bool shot = false;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        wxPelgorWipWindow *wip = frame()->GetWipWindow();
        if (!wip) return;
        const std::string a = wip->GetFirstLabel().utf8_string(), b = wip->GetSecondLabel().utf8_string();
        if (first.empty() || first.back() != a) first.push_back(a);
        if (second.empty() || second.back() != b) second.push_back(b);
        if (!shot && b.rfind("2 of", 0) == 0) {
            shot = true;
            std::string command = "import -window root " PELGOR_SHOT_DIR "/sens_progress.png 2>/dev/null";
            EXPECT_EQ(std::system(command.c_str()), 0);
        }
    });
    watch.Start(5);
    // one worker, so that every count in between is on the window for a whole simulation
    set_sensitivity_threads(1);
    frame()->StartSensToAllRun();
    for (int i = 0; i < 3000 && !std::ifstream(folder.file("base.ydfx")).good(); i++) {
        run_pending_events();
        wxMilliSleep(10);
    }
    for (int i = 0; i < 50; i++) {
        run_pending_events();
        wxMilliSleep(10);
    }
    watch.Stop();
    set_sensitivity_threads(0);
    ASSERT_TRUE(std::ifstream(folder.file("base.ydfx")).good());
    // the first line says what runs; the second counts up to the eight runs
    ASSERT_FALSE(first.empty());
    for (const std::string &text : first) EXPECT_EQ(text, "Runs at -10% and +10%");
    int last = -1, counts = 0;
    for (const std::string &text : second) {
        int done = -1, total = -1;
        if (std::sscanf(text.c_str(), "%d of %d simulations done", &done, &total) != 2) continue;
        EXPECT_EQ(total, 8) << text;
        EXPECT_GT(done, last) << text;
        last = done;
        counts++;
    }
    EXPECT_GE(counts, 2) << "the count was seen to change";
    EXPECT_TRUE(shot);
    close_shown_model();
}

// The analysis tool bar's sensitivity-to-all tools, in slot order.
std::vector<tool_hnd> sens_to_all_tools()
{
    std::vector<tool_hnd> tools;
    tag_tool_set *set = tool_table(0);
    for (int slot = 0; set && set->slots && slot < set->rows * set->per_row; slot++)
        if (tool_hnd tool = set->slots[slot]; tool && tool_record(tool)->tool_class == 17) tools.push_back(tool);
    return tools;
}

tag_sens_to_all_options &options_of(tool_hnd tool)
{
    return *static_cast<tag_sens_to_all_options *>(tool_settings(tool));
}

// The results windows open now.
std::vector<wxPelgorSensToAllOutputWindow *> results_windows()
{
    std::vector<wxPelgorSensToAllOutputWindow *> windows;
    for (wxPelgorOutputWindow *w : get_output_windows_list())
        if (auto *r = dynamic_cast<wxPelgorSensToAllOutputWindow *>(w)) windows.push_back(r);
    return windows;
}

// Runs started from an open simulation control set-up end it; the finished run's window
// shows what the first sensitivity-to-all tool asks for, and the tool opens the run shown
// first with its own options.
TEST(SensToAllMain, RunsFromTheSetUpEndItAndWindowsTakeTheToolsOptions)
{
    test_support::temp_folder folder("sens_set_up");
    ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/sens_all_four.mdl",
                                folder.file("four.mdl")));
    std::vector<tool_hnd> tools = sens_to_all_tools();
    ASSERT_FALSE(tools.empty()) << "the default tool set has a sensitivity-to-all tool";
    const tag_sens_to_all_options kept = options_of(tools[0]);
    options_of(tools[0]).what_to_show = 3;
    frame()->GetRunNameControl()->ChangeValue(wxS("base"));
    ASSERT_TRUE(frame()->PrepareRunName(true));

    frame()->OpenSimControlDialog(true);
    ASSERT_NE(frame()->GetSimControlDialog(), nullptr);
    sens_to_all_lists &lists = frame()->GetSensToAllLists();
    wxArrayString payoff, keep;
    payoff.Add(wxS("*P"));
    payoff.Add(wxS("Population/1.0"));
    keep.Add(wxS("Population"));
    lists.SetPayoffLines(payoff);
    lists.SetSaveList(keep);
    lists.SetConstants({});
    const size_t before = results_windows().size();
    frame()->OnSensToAllRun();
    EXPECT_EQ(frame()->GetSimControlDialog(), nullptr);
    EXPECT_EQ(frame()->GetRunMode(), run_mode_idle);
    for (int i = 0; i < 3000 && results_windows().size() == before; i++) {
        run_pending_events();
        wxMilliSleep(10);
    }
    ASSERT_EQ(results_windows().size(), before + 1);
    wxPelgorSensToAllChartArea *chart = results_windows().back()->GetWidget()->GetChartArea();
    EXPECT_EQ(chart->GetWhatToShow(), 3);
    EXPECT_EQ(chart->GetResultCount(), 4u) << "a row per constant of the run";

    options_of(tools[0]).what_to_show = 1;
    frame()->OpenSensToAllTool(tools[0]);
    run_pending_events();
    ASSERT_EQ(results_windows().size(), before + 2);
    EXPECT_EQ(results_windows().back()->GetWidget()->GetChartArea()->GetRunName(), wxS("base.ydfx"));
    EXPECT_EQ(results_windows().back()->GetWidget()->GetChartArea()->GetWhatToShow(), 1);

    options_of(tools[0]) = kept;
    EXPECT_EQ(close_output_windows(true), 0);
    run_pending_events();
    close_shown_model();
}

// The set-up opens only on a workbench variable the runs can be measured by: a constant is
// refused with one message box and no set-up; a level opens it with the level's row.
TEST(SensToAllMain, TheSetUpOpensOnlyOnALevelAuxiliaryOrRate)
{
    test_support::temp_folder folder("sens_workbench");
    ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/sens_all_four.mdl",
                                folder.file("four.mdl")));
    struct row {
        int number;
        const char *workbench;
        int boxes;               // message boxes shown
        const char *setUpRow;    // the set-up's one row, null when it did not open
    } rows[] = {
        {1, "Birth rate", 1, nullptr},
        {2, "Population", 0, "Population"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.number));
        frame()->SetWorkBenchVar(wxString::FromUTF8(r.workbench), false);
        std::vector<std::string> seen;
        after_timer cancel([&] {
            for (wxWindow *w : wxTopLevelWindows)
                if (auto *setUp = dynamic_cast<wxPelgorSensitivityToAllDialog *>(w); setUp && setUp->IsModal()) {
                    wxPelgorSensitivityToAllPanel *panel = setUp->GetPanel();
                    for (int i = 0; i < panel->GetRowCount(); i++) seen.push_back(panel->GetRowName(i).utf8_string());
                    setUp->EndModal(wxID_CANCEL);
                }
        });
        cancel.Start(50);
        int boxes = 0;
        {
            repeated_dialog_answers answers(response_ok);
            frame()->OpenSensitivityToAllSetup({});
            for (int i = 0; i < 10; i++) {
                run_pending_events();
                wxMilliSleep(10);
            }
            boxes = answers.answered();
        }
        cancel.Stop();
        EXPECT_EQ(boxes, r.boxes);
        if (r.setUpRow) EXPECT_EQ(seen, std::vector<std::string>{r.setUpRow});
        else EXPECT_TRUE(seen.empty());
    }
    close_shown_model();
}

}  // namespace
