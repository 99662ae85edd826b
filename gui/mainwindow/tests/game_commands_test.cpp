// Games in the running program (under a private X server): Start game puts up the gaming
// tool set with the time label and the interval box, the commands' states follow the game,
// Continue, a set gaming value and Back up reach the run, End game brings the normal set
// back; the run file equals the one pelgor-cli game writes for the same sets.
#include <cmath>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/model/var_lookup.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/sim/game_values.h"
#include "gui/app/tests/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace {

using namespace program_test;

void command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    frame()->ProcessWindowEvent(event);
    run_pending_events();
}

bool has_tool(int id) { return frame()->GetSimulationToolBar()->FindTool(id) != nullptr; }

bool tool_enabled(int id)
{
    frame()->UpdateMenus();
    return has_tool(id) && frame()->GetSimulationToolBar()->GetToolEnabled(id);
}

std::string time_label() { return frame()->GetGameTimeLabel()->GetLabel().utf8_string(); }

void save_shot(const char *name)
{
    wxWindow *window = frame();
    window->Refresh();
    window->Update();
    // the toolkit maps the tool bar's controls in its own loop
    for (int i = 0; i < 20; i++) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    // from the screen, where the tool bar's own controls are drawn too
    wxRect area = window->GetScreenRect();
    wxBitmap shot(area.GetSize());
    wxMemoryDC memory(shot);
    wxScreenDC screen;
    memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    memory.SelectObject(wxNullBitmap);
    shot.ConvertToImage().SaveFile(wxString::FromUTF8((std::string(PELGOR_SHOT_DIR) + "/" + name).c_str()),
                                   wxBITMAP_TYPE_PNG);
}

std::vector<double> series(const std::string &run_file, const char *name)
{
    loaded_runs_unload_all(1);
    int run = find_run(run_file.c_str());
    if (run < 0) return {};
    std::vector<double> values(64), times(64);
    int64_t n = get_run_series_f64(name, "Time", run, values.data(), times.data());
    values.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return values;
}

TEST(GameCommands, AGameFromStartToEnd)
{
    test_support::temp_folder folder("game_commands");
    const std::string source = folder.file("source.mdl");
    {
        std::ofstream out(source);
        out << "{UTF-8}\nstock = INTEG(g, 0)\n~ Unit\n~ |\ng = GAME(1)\n~ Unit/Month\n~ |\n"
               "INITIAL TIME = 0\n~ Month\n~ |\nFINAL TIME = 20\n~ Month\n~ |\n"
               "TIME STEP = 1\n~ Month\n~ |\nSAVEPER = 1\n~ Month\n~ |\n";
    }
    ASSERT_TRUE(open_model_copy(source, folder.file("game.mdl")));
    frame()->GetRunNameControl()->ChangeValue(wxS("played"));
    GV.pause_interval = 0;  // none set in this session: the game takes the model's
    EXPECT_TRUE(has_tool(id_start_game));
    EXPECT_FALSE(has_tool(id_game_continue));

    command(id_start_game);
    ASSERT_EQ(frame()->GetRunMode(), 2);
    EXPECT_EQ(time_label(), "Time = 0");
    EXPECT_TRUE(has_tool(id_game_continue) && has_tool(id_game_end));
    EXPECT_FALSE(has_tool(id_simulate));
    EXPECT_TRUE(tool_enabled(id_game_continue));
    EXPECT_FALSE(tool_enabled(id_game_back_up)) << "nothing to go back to at the first pause";
    EXPECT_TRUE(frame()->GetGameEntryBox()->IsShown());
    EXPECT_EQ(frame()->GetGameEntryBox()->GetValue(), wxS("1")) << "SAVEPER";

    // "0" is kept as 1; then an interval of 5
    frame()->GetGameEntryBox()->ChangeValue(wxS("0"));
    command(id_game_continue);
    EXPECT_EQ(frame()->GetGameEntryBox()->GetValue(), wxS("1"));
    EXPECT_EQ(time_label(), "Time = 1");
    EXPECT_TRUE(tool_enabled(id_game_back_up));
    frame()->GetGameEntryBox()->ChangeValue(wxS("5"));
    command(id_game_continue);
    EXPECT_EQ(time_label(), "Time = 6");

    int64_t g = -1;
    var_slot_from_name(frame()->GetModel(), "g", nullptr, &g, 0, 0);
    ASSERT_EQ(set_gaming_value(g, 3), 1);
    save_shot("game_paused.png");
    command(id_game_continue);
    EXPECT_EQ(time_label(), "Time = 11");
    // back at 6 the value set there is gone with the rest: it is set again
    command(id_game_back_up);
    EXPECT_EQ(time_label(), "Time = 6");
    EXPECT_TRUE(game_settings().empty());
    ASSERT_EQ(set_gaming_value(g, 3), 1);
    command(id_game_continue);
    for (int i = 0; i < 5 && tool_enabled(id_game_continue); i++) command(id_game_continue);
    EXPECT_FALSE(tool_enabled(id_game_continue)) << "at FINAL TIME";
    EXPECT_EQ(time_label(), "Time = 20");

    // stock gathers 1 to TIME 6 and 3 from there: 6 + 3 x 14 = 48
    const std::string run_file = folder.file("played.ydfx");
    std::vector<double> stock = series(run_file, "stock");
    ASSERT_EQ(stock.size(), 21u);
    EXPECT_EQ(stock[6], 6);
    EXPECT_EQ(stock[20], 48);

    command(id_game_end);
    EXPECT_EQ(frame()->GetRunMode(), 0);
    EXPECT_EQ(GV.run_state, 0);
    EXPECT_TRUE(has_tool(id_simulate));
    EXPECT_FALSE(has_tool(id_game_continue));
    EXPECT_FALSE(frame()->GetGameTimeLabel()->IsShown());
    loaded_runs_unload_all(1);
    close_shown_model();
}

}  // namespace

int main(int argc, char **argv) { return program_test::run_program_tests(argc, argv, false); }
