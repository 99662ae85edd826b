// Games in the running program (under a private X server): Start game puts up the gaming
// tool set with the time label and the interval box, the commands' states follow the game,
// Continue, a set gaming value and Back up reach the run, End game brings the normal set
// back; the gaming values dialog and a click on a gaming word take values into the game;
// Cancel at End game's question and closing the window keep the game.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/dcgraph.h>

#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/sketch/sketch_records.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/sim/game_values.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/sim_control_game_messages.h"
#include "gui/experiments/wxPelgorSimControl_Dialog.h"
#include "gui/experiments/wxPelgorConstantChangeDialog.h"
#include "gui/experiments/wxPelgorConstantChangeDialogDataViewModel.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorPopTextCtrl.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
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
    run_ctx->pause_interval = 0;  // none set in this session: the game takes the model's
    EXPECT_TRUE(has_tool(id_start_game));
    EXPECT_FALSE(has_tool(id_game_continue));

    command(id_start_game);
    ASSERT_EQ(frame()->GetRunMode(), run_mode_game);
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
    EXPECT_EQ(frame()->GetRunMode(), run_mode_idle);
    EXPECT_EQ(run_ctx->run_state, 0);
    EXPECT_TRUE(has_tool(id_simulate));
    EXPECT_FALSE(has_tool(id_game_continue));
    EXPECT_FALSE(frame()->GetGameTimeLabel()->IsShown());
    loaded_runs_unload_all(1);
    close_shown_model();
}

int64_t slot_of(const char *name)
{
    int64_t slot = -1;
    var_slot_from_name(frame()->GetModel(), name, nullptr, &slot, 0, 0);
    return slot;
}

// The rows of the gaming values dialog: name and value.
std::vector<std::pair<std::string, double>> gaming_rows()
{
    std::vector<std::pair<std::string, double>> rows;
    if (wxPelgorConstantChangeDialog *dialog = frame()->GetGamingValuesDialog())
        for (const wxPelgorConstantChangeDialog_Node *node : dialog->GetModel()->GetRoots())
            rows.emplace_back(node->name.utf8_string(), node->value);
    return rows;
}

const tag_node_object *word_of(const char *name)
{
    tag_sketch_view *view = part_view(frame()->GetSketchSpecific());
    std::string text = name;
    return GetSketchNode(view, find_word_of_symbol(view, find_symbol(frame()->GetModel(), text.data(), 0), 0));
}

// The centre of a variable's sketch word in the panel's pixels.
wxPoint word_centre(const char *name)
{
    const tag_node_object *record = word_of(name);
    return record ? frame()->GetSketchPanel()->LogicalToDevice(wxPoint(record->x, record->y)) : wxPoint(-1, -1);
}

void click_at(const wxPoint &where)
{
    wxPelgorSketchPanel *panel = frame()->GetSketchPanel();
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.m_x = where.x;
        event.m_y = where.y;
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        event.SetEventObject(panel);
        panel->ProcessWindowEvent(event);
    }
    run_pending_events();
}

// The sketch as the panel draws it, at its own scale (sketch units are pixels), without
// the selection (a selected word shows as selected, gaming or not).
wxImage sketch_picture()
{
    wxBitmap picture(500, 400);
    {
        wxMemoryDC memory(picture);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        wxGCDC dc(memory);
        frame()->GetSketchPanel()->DrawSketchONEDC(dc, *wxWHITE, true, false);
    }
    return picture.ConvertToImage();
}

// The colour a word is filled with, just inside its box's top left corner.
wxString fill_of(const wxImage &picture, const char *name)
{
    const tag_node_object *record = word_of(name);
    if (!record) return wxString();
    const int x = record->x - record->width + 4, y = record->y - record->height + 4;
    return wxColour(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)).GetAsString(wxC2S_HTML_SYNTAX);
}

class GamingValues : public ::testing::Test {
protected:
    test_support::temp_folder folder{"gaming_values"};

    void SetUp() override
    {
        ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_game.mdl", folder.file("game.mdl")));
        frame()->GetRunNameControl()->ChangeValue(wxS("played"));
        run_ctx->pause_interval = 0;
        command(id_start_game);
        ASSERT_EQ(frame()->GetRunMode(), run_mode_game);
        frame()->GetGameEntryBox()->ChangeValue(wxS("5"));
        command(id_game_continue);
        ASSERT_EQ(time_label(), "Time = 5");
    }
    void TearDown() override
    {
        if (frame()->GetRunMode() == run_mode_game) { EXPECT_TRUE(frame()->EndGame()); }
        loaded_runs_unload_all(1);
        close_shown_model();
    }
};

TEST_F(GamingValues, TheDialogListsTheGamingVariablesAndItsEditReachesTheGame)
{
    EXPECT_TRUE(tool_enabled(id_gaming_values));
    command(id_gaming_values);
    wxPelgorConstantChangeDialog *dialog = frame()->GetGamingValuesDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_FALSE(dialog->IsModal()) << "the sketch and the tool bar stay in reach";
    // neither the constant c nor the auxiliary loss: only g
    ASSERT_EQ(gaming_rows(), (std::vector<std::pair<std::string, double>>{{"g", 1}}));
    wxDataViewItem row(dialog->GetModel()->GetRoots()[0]);
    ASSERT_TRUE(dialog->GetModel()->SetValue(wxVariant(3.0), row, 2));
    ASSERT_EQ(game_settings().size(), 1u);
    EXPECT_EQ(game_settings()[0].slot, slot_of("g"));
    EXPECT_EQ(game_settings()[0].value, 3);
    EXPECT_EQ(run_ctx->value_vector[slot_of("g")], 3);

    // the dialog follows the game: back at the first pause the value set at 5 is gone
    command(id_game_continue);
    EXPECT_EQ(gaming_rows()[0].second, 3);
    command(id_game_back_up);
    command(id_game_back_up);
    EXPECT_EQ(time_label(), "Time = 0");
    ASSERT_EQ(frame()->GetGamingValuesDialog(), dialog);
    EXPECT_EQ(gaming_rows()[0].second, 1);

    // its button closes it; End game closes one left open
    wxWindow *button = nullptr;
    for (wxWindow *child : dialog->GetChildren())
        for (wxWindow *inner : child->GetChildren())
            if (dynamic_cast<wxButton *>(inner) && inner->GetLabel() == GetMessageText(key_errlist_ok)) button = inner;
    ASSERT_NE(button, nullptr);
    wxCommandEvent press(wxEVT_BUTTON, button->GetId());
    press.SetEventObject(button);
    button->ProcessWindowEvent(press);
    run_pending_events();
    EXPECT_EQ(frame()->GetGamingValuesDialog(), nullptr);
    command(id_gaming_values);
    EXPECT_TRUE(frame()->EndGame());
    EXPECT_EQ(frame()->GetGamingValuesDialog(), nullptr);
}

TEST_F(GamingValues, AGamingWordIsCyanAndTakesATypedValue)
{
    const wxPoint g = word_centre("g");
    ASSERT_NE(g, wxPoint(-1, -1));
    const wxImage picture = sketch_picture();
    picture.SaveFile(wxString::FromUTF8((std::string(PELGOR_SHOT_DIR) + "/game_gaming_word.png").c_str()),
                     wxBITMAP_TYPE_PNG);
    EXPECT_EQ(fill_of(picture, "g"), wxS("#9FFFFF")) << "the gaming word stands out";
    EXPECT_NE(fill_of(picture, "c"), wxS("#9FFFFF"));

    // a click on another word opens nothing
    click_at(word_centre("c"));
    EXPECT_EQ(frame()->GetSketchPanel()->GetNameEditor(), nullptr);
    click_at(g);
    wxPelgorPopTextCtrl *editor = frame()->GetSketchPanel()->GetNameEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetValue(), wxS("1")) << "the value the game holds";
    editor->ChangeValue(wxS("not a number"));
    editor->CommitName(false);
    run_pending_events();
    EXPECT_TRUE(game_settings().empty());

    click_at(g);
    editor = frame()->GetSketchPanel()->GetNameEditor();
    ASSERT_NE(editor, nullptr);
    editor->ChangeValue(wxS("3"));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, editor->GetId());
    enter.SetEventObject(editor);
    editor->ProcessWindowEvent(enter);
    run_pending_events();
    ASSERT_EQ(game_settings().size(), 1u);
    EXPECT_EQ(game_settings()[0].value, 3);
    EXPECT_EQ(game_settings()[0].time, 5);
    EXPECT_EQ(run_ctx->value_vector[slot_of("g")], 3);
}

TEST_F(GamingValues, CancelAtTheSaveQuestionAndClosingTheWindowKeepTheGame)
{
    frame()->URPoint(wxS("a change before the game"), 1, -1);
    ASSERT_TRUE(frame()->IsModified());
    {
        dialog_answers answers({response_cancel});
        EXPECT_FALSE(frame()->EndGame());
        EXPECT_EQ(answers.answered(), 1u);
    }
    EXPECT_EQ(frame()->GetRunMode(), run_mode_game);
    EXPECT_EQ(run_ctx->run_state, 2);
    EXPECT_TRUE(has_tool(id_game_continue));

    {
        dialog_answers answers({response_ok});
        EXPECT_FALSE(frame()->Close(false)) << "the window stays while a game runs";
        EXPECT_EQ(answers.answered(), 1u);
    }
    EXPECT_EQ(frame()->GetRunMode(), run_mode_game);

    {
        dialog_answers answers({response_no});
        EXPECT_TRUE(frame()->EndGame());
        EXPECT_EQ(answers.answered(), 1u);
    }
    EXPECT_EQ(frame()->GetRunMode(), run_mode_idle);
    EXPECT_EQ(run_ctx->run_state, 0);
    EXPECT_TRUE(has_tool(id_simulate));
}

// A binary model whose stored stateful-object count is damaged (its high byte set): a game
// that took the count on trust wrote billions of objects into its run file at the first
// Continue. The model is checked again first and plays to its end.
TEST(GameCommands, ADamagedBinaryModelIsCheckedBeforeItsGame)
{
    test_support::temp_folder folder("game_damaged");
    std::string bytes = test_support::read_file(std::string(PELGOR_TESTDATA_DIR) + "/models/growth.ymfx");
    bytes[355] = static_cast<char>(0x89);
    const std::string source = folder.file("source.ymfx");
    test_support::write_file(source, bytes);
    ASSERT_TRUE(open_model_copy(source, folder.file("damaged.ymfx")));
    frame()->GetRunNameControl()->ChangeValue(wxS("played"));
    command(id_start_game);
    ASSERT_EQ(frame()->GetRunMode(), run_mode_game);
    for (int i = 0; i < 200 && tool_enabled(id_game_continue); i++) command(id_game_continue);
    EXPECT_FALSE(tool_enabled(id_game_continue)) << "at FINAL TIME";
    const std::string run_file = folder.file("played.ydfx");
    EXPECT_FALSE(series(run_file, "Time").empty());
    EXPECT_LT(std::filesystem::file_size(run_file), 100000u);
    command(id_game_end);
    EXPECT_EQ(frame()->GetRunMode(), run_mode_idle);
}

TEST(GameCommands, TheGameButtonOfTheSimulationControlStartsAGame)
{
    test_support::temp_folder folder("game_launch");
    ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_game.mdl", folder.file("game.mdl")));
    frame()->GetRunNameControl()->ChangeValue(wxS("launched"));
    command(id_simulation_control);
    wxWindow *dialog = frame()->GetSimControlDialog();
    ASSERT_NE(dialog, nullptr);
    wxButton *game = nullptr;
    for (wxWindow *child : dialog->GetChildren())
        if (auto *button = dynamic_cast<wxButton *>(child); button && button->GetLabel() == GetMessageText(key_sim_control_game))
            game = button;
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->IsEnabled());
    wxCommandEvent press(wxEVT_BUTTON, game->GetId());
    press.SetEventObject(game);
    game->ProcessWindowEvent(press);
    for (int i = 0; i < 20 && frame()->GetRunMode() != run_mode_game; i++) {
        run_pending_events();
        wxMilliSleep(10);
    }
    EXPECT_EQ(frame()->GetSimControlDialog(), nullptr);
    ASSERT_EQ(frame()->GetRunMode(), run_mode_game);
    EXPECT_EQ(time_label(), "Time = 0");
    EXPECT_TRUE(has_tool(id_game_continue));
    // the set-up's Apply recorded a change of the model: End game asks about it
    dialog_answers answers({response_no});
    EXPECT_TRUE(frame()->EndGame());
    close_shown_model();
}

}  // namespace
