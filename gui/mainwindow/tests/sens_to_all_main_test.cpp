// Sensitivity to all in the running program (under a private X server): the progress
// window counts the simulations done under what the run does.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/tools/sensitivity_pool.h"
#include "gui/app/tests/program_test_support.h"
#include "gui/experiments/sens_to_all/sens_to_all_lists.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/mainwindow/wxPelgorWipWindow.h"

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

}  // namespace

int main(int argc, char **argv) { return program_test::run_program_tests(argc, argv, false); }
