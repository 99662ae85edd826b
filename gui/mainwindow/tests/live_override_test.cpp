// Live overrides in the running program (under a private X server): a step chosen in the
// override pane gives live series equal to pelgor-cli's run of the model with the step
// written into the equation; the slider menu's override dialog stores nothing on Cancel and
// the override on OK; the menu offers the slider settings only for a slider.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "engine/files/live_overrides.h"
#include "engine/model/var_lookup.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/live_requests.h"
#include "engine/session/session.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/slider_settings_messages.h"
#include "gui/test_support/live_test_support.h"
#include "gui/test_support/program_test_support.h"
#include "gui/app/tests/user_actions.h"
#include "gui/dialogs/wxPelgorDrevlinOverrideDialog.h"
#include "gui/dialogs/wxPelgorDrevlinOverrideGlobalsPanel.h"
#include "gui/dialogs/wxPelgorDrevlinOverrideParameterPanel.h"
#include "gui/experiments/wxPelgorDrevlinSliderSettings.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/test_support/sketch_screen.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {

using namespace program_test;

// Object numbers of the words in the inventory fixture's sketch; they change if its sketch is
// renumbered. production rate is the constant with the slider, production the auxiliary whose
// equation is just that constant.
constexpr int inventory_word = 1;
constexpr int production_rate_word = 15;
constexpr int production_word = 4;
// Position of the step in the pane's kind choice; GetField takes the same number to pick out the
// step's fields, while position 0 in the choice means no override.
constexpr int step_item = 2;

// Delivers the menu event straight to the frame, with no menu open, then runs what the handler
// queued, so a caller can check the result on its next line.
void command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    frame()->ProcessWindowEvent(event);
    run_pending_events();
}

void type_into(wxTextCtrl *field, const char *text)
{
    field->SetValue(wxString::FromUTF8(text));  // sends the text event, as typing does
    run_pending_events();
}

void shot(const std::string &name)
{
    // the windows reach the X server before the picture is taken
    for (int i = 0; i < 30; i++) {
        // Thirty rounds with a 10 ms sleep give the display at least 300 ms to catch up, while
        // Yield lets the program paint in between.
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    // The root window is captured, not a single one, so a dialog and what lies behind it are both
    // in the picture. A failed capture marks the test failed but lets it run on.
    std::string command = "mkdir -p /work/shots && import -window root /work/shots/liveover-" + name + ".png";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "no screenshot " << name;
}

// Finds the first top-level window of type T that is on screen, passing over hidden ones. It gives
// null when there is none, which the timer callbacks below take as "not open yet, try again on the
// next tick".
template <typename T> T *shown_window()
{
    for (wxWindow *w : wxTopLevelWindows)
        if (auto *found = dynamic_cast<T *>(w); found && found->IsShown()) return found;
    return nullptr;
}

// One column of pelgor-cli's table of a run of model (a file in folder).
std::vector<double> cli_column(const std::string &folder, const std::string &column)
{
    // The run works inside folder and has its PELGORHOME there too, so it takes no settings from
    // the user's own home. Its output is thrown away; a failed run gives an empty column, which
    // the caller's check for 53 values then reports.
    std::string command = "cd '" + folder + "' && PELGORHOME='" + folder + "/home' '" PELGOR_CLI "' run model.mdl --table out.tab >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(folder + "/out.tab");
    std::string line;
    // The first line of the table holds the tab-separated names; the place of column among them is
    // the cell to take from each later line.
    std::getline(in, line);
    std::vector<std::string> names;
    std::stringstream header(line);
    for (std::string name; std::getline(header, name, '\t');) names.push_back(name);
    size_t c = 0;
    while (c < names.size() && names[c] != column) c++;
    std::vector<double> values;
    while (std::getline(in, line)) {
        std::stringstream row(line);
        std::string cell;
        // The body is empty because the reading is done in the condition: cells 0 to c are read in
        // turn into the same string, so the last one read stays. For c = 2 three cells are read
        // and the third is kept.
        for (size_t i = 0; i <= c && std::getline(row, cell, '\t'); i++) {
        }
        values.push_back(std::atof(cell.c_str()));
    }
    return values;
}

// Reads the saved values of a variable from the live run in memory, widened from float to double.
// Call settle_live_runs first when a change has just been made, or the values may still be those
// of the run before it.
std::vector<double> live_column(const char *name)
{
    int64_t slot = -1;
    var_slot_from_name(frame()->GetModel(), name, nullptr, &slot, 0, 0);
    float *times = nullptr, *values = nullptr;
    int32_t n = get_var_series(slot, &times, &values, -1, 0, nullptr);
    // With no saved values the count is taken as 0, so the result is an empty vector and a null
    // pointer is never read.
    return std::vector<double>(values, values + (n > 0 ? n : 0));
}

// Each test opens the model afresh (the program's start comes back after every test), and
// starts and stops live mode on it.
class LiveOverride : public ::testing::Test {
protected:
    // Leaves each test with live mode running on a fresh copy of the fixture, production rate at
    // 20 and panel set. The ASSERTs keep a test body from running on a model that did not open or
    // a mode that did not start.
    void SetUp() override
    {
        // Static, so the tests of one process share the folder. The live run an earlier test left
        // there has the same name as the next one, which is why the start below goes through
        // start_live_over_run_file.
        static test_support::temp_folder folder{"live_override"};
        ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_inventory.mdl",
                                    folder.file("inventory.mdl")));
        cli_folder = folder.file("cli");
        // ChangeValue sets the text without sending a text event, unlike the SetValue used to
        // imitate typing.
        frame()->GetRunNameControl()->ChangeValue(wxS("live"));
        start_live_over_run_file([] { command(id_start_live); });
        ASSERT_EQ(session_live_state(), 2);
        panel = frame()->GetSketchPanel();
        ASSERT_NE(panel, nullptr);
    }
    // Runs after a failed test too, so neither live mode nor the settings below carry over into
    // the next test.
    void TearDown() override
    {
        // The hook is static and may hold references to a test's local variables, which are gone
        // by now; a menu opened later must not call it.
        wxPelgorSketchPanel::SetLiveMenuHookForTest(nullptr);
        stop_live_keeping_the_model([] { command(id_stop_live); });
        // The freeze-levels flag is set through a free function and not through the model, so it
        // is put back here; the dialog test ends with it at 1.
        set_hold_levels(0);
    }
    void select(int index)
    {
        // Replaces the selection as a click on one object would; SelectionChanged comes last, so
        // that it sees the finished selection.
        panel->SelectionClear();
        panel->SelectionAdd(index, false);
        panel->SelectionChanged(true);
    }
    // The live run's columns equal pelgor-cli's run of the fixture with the equation line
    // from written as to.
    void expect_live_run_equals_cli(const std::string &from, const std::string &to,
                                    std::initializer_list<const char *> names)
    {
        const std::string &cli = cli_folder;
        // Makes both the folder of the command-line run and the home below it; SetUp only worked
        // out the path.
        ASSERT_EQ(std::system(("mkdir -p '" + cli + "/home'").c_str()), 0);
        std::ifstream in(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_inventory.mdl");
        std::stringstream text;
        text << in.rdbuf();
        std::string model = text.str();
        // The line break is part of the search so that the equation matches to its end:
        // "production rate = 20" must not match the start of "production rate = 200". Only from
        // itself is replaced, so the break stays in the text.
        const size_t at = model.find(from + "\n");
        ASSERT_NE(at, std::string::npos) << from;
        model.replace(at, from.size(), to);
        // The stream is a temporary, closed at the end of this statement, so the whole model is on
        // disk before pelgor-cli reads it.
        std::ofstream(cli + "/model.mdl") << model;
        for (const char *name : names) {
            std::vector<double> expected = cli_column(cli, name), live = live_column(name);
            // Saves at weeks 0 to 52 make 53 values. This also catches a command-line run that
            // failed, which gives none.
            ASSERT_EQ(expected.size(), 53u) << name;
            ASSERT_EQ(live.size(), expected.size()) << name;
            // The tolerance is relative with a small fixed part, as live values are floats and the
            // expected ones come from text: for 20 it is 0.0002 + 0.000001 = 0.000201. The fixed
            // part keeps it above zero where the expected value is 0.
            for (size_t i = 0; i < live.size(); i++)
                EXPECT_NEAR(live[i], expected[i], 1e-5 * std::fabs(expected[i]) + 1e-6) << name << " at " << i;
        }
    }
    // Path of the folder for the comparison runs, kept apart from the live run's files.
    std::string cli_folder;
    wxPelgorSketchPanel *panel = nullptr;
};

// Goes through the life of one override on a constant: the numbers the pane proposes, edits good
// and bad, the simulated result, and what is kept once the override is switched off.
TEST_F(LiveOverride, AStepInThePaneEqualsTheStepWrittenIn)
{
    command(id_override);
    wxPelgorDrevlinOverrideParameterPanel *pane = frame()->GetDrevlinOverridePanel();
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(pane->GetKindChoice()->IsEnabled()) << "nothing selected: no kind to choose";
    select(production_word);  // an auxiliary: a test input replaces its equation too
    select(production_rate_word);
    EXPECT_TRUE(pane->GetKindChoice()->IsEnabled());

    choose(pane->GetKindChoice(), step_item);
    // the run holds production rate 20: 20, 22, then a tenth of the 52 weeks in
    EXPECT_EQ(pane->GetField(step_item, 0)->GetValue(), wxS("20"));
    EXPECT_EQ(pane->GetField(step_item, 1)->GetValue(), wxS("22"));
    EXPECT_EQ(pane->GetField(step_item, 2)->GetValue(), wxS("5.2"));
    // Field 0 keeps the proposed 20, so the step goes from 20 to 10 at week 5. Written as an
    // equation that is 20 + STEP(-10, 5), since 10 - 20 = -10.
    type_into(pane->GetField(step_item, 1), "10");
    type_into(pane->GetField(step_item, 2), "5");
    EXPECT_EQ(pane->GetMessageLine(), wxString());
    // a field left unreadable shows again the number in use
    type_into(pane->GetField(step_item, 2), "-");
    // The loss of focus is sent by hand, so the check does not depend on which window the X server
    // gives the focus to.
    wxFocusEvent left(wxEVT_KILL_FOCUS, pane->GetField(step_item, 2)->GetId());
    left.SetEventObject(pane->GetField(step_item, 2));
    pane->GetField(step_item, 2)->ProcessWindowEvent(left);
    EXPECT_EQ(pane->GetField(step_item, 2)->GetValue(), wxS("5"));
    type_into(pane->GetField(step_item, 2), "500");
    EXPECT_FALSE(pane->GetMessageLine().empty()) << "after FINAL TIME: said, and still simulated";
    // Back to a time within the run before the series are compared; with 500 the step would never
    // come in the 52 weeks.
    type_into(pane->GetField(step_item, 2), "5");
    settle_live_runs();
    shot("pane");

    expect_live_run_equals_cli("production rate = 20", "production rate = 20 + STEP(-10, 5)", {"Inventory", "production"});
    // Saves are one week apart, so the index is the week: week 4 still has 20, and week 5, the
    // step's own time, already has 10.
    EXPECT_DOUBLE_EQ(live_column("production")[4], 20);
    EXPECT_DOUBLE_EQ(live_column("production")[5], 10);

    // no override leaves the numbers in the list and the equation in force again
    choose(pane->GetKindChoice(), 0);
    settle_live_runs();
    EXPECT_DOUBLE_EQ(live_column("production").back(), 20);
    tag_test_input_entry kept{};
    int64_t slot = -1;
    var_slot_from_name(frame()->GetModel(), "production rate", nullptr, &slot, 0, 0);
    // The entry must still be there after the kind was set to none: function 0 marks it as not in
    // force, while p[1] holds the 10 typed into field 1.
    ASSERT_TRUE(live_override_get(slot, &kept));
    EXPECT_EQ(kept.function, 0u);
    EXPECT_EQ(kept.p[1], 10);
}

// An auxiliary's equation gives way to its test input: the variables that use it, and the
// levels, follow the step as if it were written into the equation.
TEST_F(LiveOverride, AStepOnAnAuxiliaryReplacesItsEquation)
{
    command(id_override);
    wxPelgorDrevlinOverrideParameterPanel *pane = frame()->GetDrevlinOverridePanel();
    ASSERT_NE(pane, nullptr);
    select(production_word);
    choose(pane->GetKindChoice(), step_item);
    // All three numbers are typed, so the test does not lean on what the pane proposes for an
    // auxiliary.
    type_into(pane->GetField(step_item, 0), "20");
    type_into(pane->GetField(step_item, 1), "10");
    type_into(pane->GetField(step_item, 2), "5");
    settle_live_runs();

    // The equation it is compared with no longer mentions production rate: the test input stands
    // in for the whole right-hand side and is not added to it. shipments is compared as well, to
    // cover a variable other than the overridden one and the level.
    expect_live_run_equals_cli("production = production rate", "production = 20 + STEP(-10, 5)",
                               {"Inventory", "production", "shipments"});
    EXPECT_DOUBLE_EQ(live_column("production")[5], 10);

    // without the override the equation is in force again
    choose(pane->GetKindChoice(), 0);
    settle_live_runs();
    EXPECT_DOUBLE_EQ(live_column("production").back(), 20);
}

// Follows one constant through override on, sliders rebuilt, override off, on again and all
// overrides removed. At each stage it must show either its slider or its graph, not both and not
// neither.
TEST_F(LiveOverride, ATestInputShowsTheBehaviourInPlaceOfTheSliderUntilTheOverridesGo)
{
    wxPelgorLiveSketch &live = panel->GetLiveSketch();
    // Both helpers look the object up afresh on each call, because the entries come and go as
    // overrides change.
    auto has_slider = [&]() { return live.GetSliders().count(production_rate_word) > 0; };
    auto has_graph = [&]() { return panel->GetFlashGraphs().count(production_rate_word) > 0; };
    ASSERT_TRUE(has_slider());
    EXPECT_FALSE(has_graph());
    command(id_override);
    wxPelgorDrevlinOverrideParameterPanel *pane = frame()->GetDrevlinOverridePanel();
    ASSERT_NE(pane, nullptr);
    select(production_rate_word);
    choose(pane->GetKindChoice(), step_item);
    type_into(pane->GetField(step_item, 1), "10");
    type_into(pane->GetField(step_item, 2), "5");
    settle_live_runs();
    EXPECT_FALSE(has_slider()) << "the step drives the constant: no slider to move";
    ASSERT_TRUE(has_graph());
    // the graph follows the live run: 20 before week 5, 10 from then on
    const size_t run = static_cast<size_t>(panel->EmbeddingLiveRun());
    // Checked before the index is used: a negative run number would turn into a huge size_t here
    // and fail, and not read outside the series.
    ASSERT_LT(run, panel->GetFlashGraphs().at(production_rate_word).series.size());
    const std::vector<double> &y = panel->GetFlashGraphs().at(production_rate_word).series[run].y;
    ASSERT_EQ(y.size(), 53u);
    EXPECT_DOUBLE_EQ(y[4], 20);
    EXPECT_DOUBLE_EQ(y.back(), 10);
    const wxImage painted = sketch_screen::panel_picture(panel);
    sketch_screen::save_picture(painted, "live-override-graph");
    EXPECT_GT(sketch_screen::coloured_pixels(painted, panel, GetSketchNode(part_view(frame()->GetSketchSpecific()), production_rate_word)), 0);

    // the sliders made again (a view shown again, a run's end) leave it so
    panel->UpdateDrevlinSliders();
    EXPECT_FALSE(has_slider());
    EXPECT_TRUE(has_graph());

    // no override: the slider again, and no graph of the constant
    choose(pane->GetKindChoice(), 0);
    // There is no wait for a run before this check: the slider must be back as soon as the kind
    // changes.
    EXPECT_TRUE(has_slider());
    EXPECT_FALSE(has_graph());

    // every override removed: the same, and the pane goes
    choose(pane->GetKindChoice(), step_item);
    EXPECT_FALSE(has_slider());
    {
        // The answer is set up before the command, which puts its question and waits for a reply
        // before it returns.
        dialog_answers yes({native_windows::response_yes});
        command(id_reset_overrides);
    }
    // The pane is gone from here on, so the pointer taken above must not be used again.
    EXPECT_EQ(frame()->GetDrevlinOverridePanel(), nullptr);
    EXPECT_TRUE(has_slider());
    EXPECT_FALSE(has_graph());
    EXPECT_TRUE(panel->GetFlashGraphs().count(production_word)) << "an auxiliary keeps its graph";
    settle_live_runs();
    EXPECT_DOUBLE_EQ(live_column("production").back(), 20);
}

TEST_F(LiveOverride, TheMenuOffersSettingsOnlyForASlider)
{
    std::vector<std::vector<int>> menus;
    // The hook gets the finished menu, notes its item ids in order and answers wxID_NONE, so no
    // command follows. In the tests below, answering 6232 leads to the slider settings and 6228 to
    // the override dialog.
    wxPelgorSketchPanel::SetLiveMenuHookForTest([&](wxMenu *menu) {
        std::vector<int> ids;
        for (wxMenuItem *item : menu->GetMenuItems()) ids.push_back(item->GetId());
        menus.push_back(ids);
        return wxID_NONE;
    });
    panel->ShowDrevlinSliderMenu(production_rate_word, true);
    panel->ShowDrevlinSliderMenu(production_word, false);
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0], (std::vector<int>{6232, 6228}));
    EXPECT_EQ(menus[1], (std::vector<int>{6228}));

    // a right click on the constant's word posts the menu with its settings item
    menus.clear();
    // A full paint first, so that the regions read below match what is on screen.
    panel->Refresh();
    panel->Update();
    run_pending_events();
    wxPoint at;
    for (const wxPelgorMouseRegion &r : panel->GetRegions())
        if (r.object == production_rate_word && r.type == REGION_WORD_BOX) at = r.bounds.GetPosition() + wxSize(r.bounds.width / 2, r.bounds.height / 2);
    // The point stays at its default if no region matched, so this fails when the word was not
    // found.
    ASSERT_NE(at, wxPoint());
    panel->MouseRightClick(at);
    // The menu comes up from a queued event and not within the click, so the queue has to run
    // before the hook has seen anything.
    run_pending_events();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], (std::vector<int>{6232, 6228}));
}

// Runs the same edits through the dialog twice, first closed with Cancel and then with OK, so the
// two outcomes differ by the button alone.
TEST_F(LiveOverride, TheDialogStoresNothingOnCancelAndTheOverrideOnOK)
{
    int64_t slot = -1;
    var_slot_from_name(frame()->GetModel(), "production rate", nullptr, &slot, 0, 0);
    int answer = wxID_CANCEL;
    bool seen = false;
    // ShowDrevlinSliderMenu returns only once the dialog is closed, so the dialog has to be worked
    // from a timer that fires while it is open. The first tick that finds it fills it in; the next
    // one presses the button in answer. Ticks before it is shown do nothing.
    after_timer dialog_answer([&]() {
        auto *dialog = shown_window<wxPelgorDrevlinOverrideDialog>();
        if (!dialog) return;
        if (seen) {
            if (answer == wxID_OK) shot("dialog");
            click(dialog->FindWindow(answer));
            return;
        }
        seen = true;
        wxPelgorDrevlinOverrideParameterPanel *parameters = dialog->GetParameterPanel();
        choose(parameters->GetKindChoice(), step_item);
        parameters->GetField(step_item, 1)->SetValue(wxS("33"));
        tick(dialog->GetGlobalsPanel()->GetHoldLevelsCheck(), true);
    });
    dialog_answer.Start(50);
    wxPelgorSketchPanel::SetLiveMenuHookForTest([](wxMenu *) { return 6228; });

    panel->ShowDrevlinSliderMenu(production_rate_word, true);
    EXPECT_TRUE(seen);
    tag_test_input_entry entry{};
    EXPECT_FALSE(live_override_get(slot, &entry)) << "Cancel leaves no override";
    EXPECT_EQ(get_hold_levels(), 0) << "nor the freeze-levels flag";

    // Cleared so that the timer fills in the second dialog too; left true, it would press OK on an
    // unedited one.
    seen = false;
    answer = wxID_OK;
    panel->ShowDrevlinSliderMenu(production_rate_word, true);
    dialog_answer.Stop();
    EXPECT_TRUE(seen);
    ASSERT_TRUE(live_override_get(slot, &entry));
    EXPECT_EQ(entry.function, static_cast<uint32_t>(test_input_step));
    EXPECT_EQ(entry.p[1], 33);
    EXPECT_EQ(get_hold_levels(), 1);
    EXPECT_FALSE(panel->GetLiveSketch().GetSliders().count(production_rate_word)) << "its behaviour shows instead";
    EXPECT_TRUE(panel->GetFlashGraphs().count(production_rate_word));
    settle_live_runs();
    // levels frozen: Inventory keeps its start value
    EXPECT_DOUBLE_EQ(live_column("Inventory").back(), 100);

    // removing every override asks first
    {
        dialog_answers yes({native_windows::response_yes});
        command(id_reset_overrides);
    }
    EXPECT_FALSE(live_override_get(slot, &entry));
    EXPECT_TRUE(panel->GetLiveSketch().GetSliders().count(production_rate_word));
}

// Works the settings dialog in stages, one per timer tick: a refused maximum, a corrected range,
// then a picture and OK. The test ends at step 3 only if the dialog stayed open after the refusal.
TEST_F(LiveOverride, SliderSettingsRefuseAMaximumBelowTheMinimum)
{
    int step = 0, refusals_seen = 0;
    // The refusal's message box lets the timer fire while the click on OK is still in progress.
    // step is already 1 by then, so without this flag that tick would edit the dialog behind the
    // box.
    bool busy = false;
    dialog_answers refusal({native_windows::response_ok});
    after_timer settings_answer([&]() {
        auto *dialog = shown_window<wxPelgorDrevlinSliderSettings>();
        if (!dialog || busy) return;
        busy = true;
        if (step == 0) {
            EXPECT_EQ(dialog->GetMinText()->GetValue(), wxS("0"));
            EXPECT_EQ(dialog->GetMaxText()->GetValue(), wxS("200"));
            EXPECT_EQ(dialog->GetValueText()->GetValue(), wxS("20"));
            EXPECT_EQ(dialog->GetElementChoice(), nullptr) << "production rate has no subscripts";
            dialog->GetMaxText()->SetValue(wxS("-500"));
            // Typed along with the bad maximum and not typed again, so the 30 found at the end
            // shows that the refusal kept the other fields.
            dialog->GetValueText()->SetValue(wxS("30"));
            step = 1;
            click(dialog->FindWindow(wxID_OK));  // refused: the message box, then the dialog stays
            // Read after the click has returned, when the message box has been answered; a count
            // of 0 means that no box came up.
            refusals_seen = static_cast<int>(refusal.answered());
        } else if (step == 1) {
            dialog->GetMinText()->SetValue(wxS("0"));
            dialog->GetMaxText()->SetValue(wxS("300"));
            dialog->GetIncrementText()->SetValue(wxS("5"));
            step = 2;
        } else if (step == 2) {
            shot("slider-settings");
            step = 3;
            click(dialog->FindWindow(wxID_OK));
        }
        busy = false;
    });
    settings_answer.Start(50);
    wxPelgorSketchPanel::SetLiveMenuHookForTest([](wxMenu *) { return 6232; });
    wxPelgorLiveSketch &live = panel->GetLiveSketch();
    // A copy, because the dialog changes the slider itself; a reference would show the new state
    // and make the slot comparison below meaningless.
    const wxPelgorLiveSketch::Slider before = live.GetSliders().at(production_rate_word);
    panel->ShowDrevlinSliderMenu(production_rate_word, true);
    settings_answer.Stop();
    EXPECT_EQ(step, 3);
    EXPECT_EQ(refusals_seen, 1) << "the maximum below the minimum was said";
    const wxPelgorLiveSketch::Slider &after = live.GetSliders().at(production_rate_word);
    EXPECT_EQ(after.range.minimum, 0);
    EXPECT_EQ(after.range.maximum, 300);
    EXPECT_EQ(after.range.step, 5);
    EXPECT_EQ(after.slot, before.slot);
    EXPECT_EQ(live.GetValue(production_rate_word), 30);
    settle_live_runs();
    EXPECT_DOUBLE_EQ(live_column("production").back(), 30) << "the new value was simulated";
    // the equation keeps its range: the box was not ticked
    tag_sym_entry *e = sym_entry(frame()->GetModel(), before.symbol);
    ASSERT_NE(e, nullptr);
    EXPECT_NE(e->range_max, 300.0f);
    live.SetValue(production_rate_word, 20);
}

TEST_F(LiveOverride, SliderSettingsResetTheValueAndWriteTheRangeIntoTheEquation)
{
    wxPelgorLiveSketch &live = panel->GetLiveSketch();
    tag_sym_entry *e = sym_entry(frame()->GetModel(), live.GetSliders().at(production_rate_word).symbol);
    ASSERT_NE(e, nullptr);
    // The test writes a new range into the model's symbol entry, so the old one is kept here and
    // put back at the end.
    const float declared[3] = {e->range_min, e->range_max, e->range_step};
    // Moves the value off 20 first, so that the reset has something to undo.
    ASSERT_TRUE(live.SetValue(production_rate_word, 35));
    bool done = false;
    after_timer settings_answer([&]() {
        auto *dialog = shown_window<wxPelgorDrevlinSliderSettings>();
        if (!dialog || done) return;
        // Set before the clicks, so that a tick arriving while they are handled does not start the
        // sequence again.
        done = true;
        EXPECT_EQ(dialog->GetValueText()->GetValue(), wxS("35"));
        // The reset button is looked up by its window name, which is its help text from the
        // message table; passing the dialog limits the search to its own controls.
        click(dialog->FindWindowByName(GetMessageText(key_sls_reset_help), dialog));
        EXPECT_EQ(dialog->GetValueText()->GetValue(), wxS("20")) << "the value the live mode started from";
        ASSERT_NE(dialog->GetApplyToEquationCheck(), nullptr);
        tick(dialog->GetApplyToEquationCheck(), true);
        dialog->GetMinText()->SetValue(wxS("0"));
        dialog->GetMaxText()->SetValue(wxS("300"));
        dialog->GetIncrementText()->SetValue(wxS("5"));
        click(dialog->FindWindow(wxID_OK));
    });
    settings_answer.Start(50);
    wxPelgorSketchPanel::SetLiveMenuHookForTest([](wxMenu *) { return 6232; });
    panel->ShowDrevlinSliderMenu(production_rate_word, true);
    settings_answer.Stop();
    ASSERT_TRUE(done);
    EXPECT_EQ(live.GetValue(production_rate_word), 20);
    settle_live_runs();
    EXPECT_DOUBLE_EQ(live_column("production").back(), 20) << "the reset counts as an edit: simulated";
    EXPECT_EQ(e->range_min, 0.0f);
    EXPECT_EQ(e->range_max, 300.0f);
    EXPECT_EQ(e->range_step, 5.0f);
    e->range_min = declared[0];
    e->range_max = declared[1];
    e->range_step = declared[2];
}

// Tests the display options first and the run-on-release option after them. The display options
// are set between two live sessions, the other one while live mode is running.
TEST_F(LiveOverride, TheModelsLiveOptionsTakeEffect)
{
    tag_model_block *head = model_head(frame()->GetModel());
    // Both bytes hold further options, so the whole values are saved and put back, and bits are
    // only added to them in between.
    const uint8_t options = head->model_options, display = head->byte_269;
    wxPelgorLiveSketch &live = panel->GetLiveSketch();
    settle_live_runs();
    tag_sketch_view *view = part_view(frame()->GetSketchSpecific());
    const tag_node_object *inventory = GetSketchNode(view, inventory_word);
    const tag_node_object *rate = GetSketchNode(view, production_rate_word);
    // where the value at the top of Inventory's graph is written, inside its box
    const wxRect top_value(inventory->x - inventory->width + 3, inventory->y - inventory->height + 3, 18, 8);
    const wxImage plain = sketch_screen::panel_picture(panel);
    EXPECT_GT(sketch_screen::coloured_pixels(plain, panel, inventory), 0);
    EXPECT_EQ(sketch_screen::coloured_pixels(plain, panel, rate), 0) << "a constant shows its slider only";
    EXPECT_EQ(sketch_screen::dark_pixels(plain, panel, top_value), 0) << "no values at the graph's ends";

    // both display options, set as the model settings' live page sets them, before live
    // mode starts
    stop_live_keeping_the_model([] { command(id_stop_live); });
    // The two bits are set together and the checks below look for both effects, so this test does
    // not show which bit brings which.
    head->byte_269 |= 0x02 | 0x04;
    start_live_over_run_file([] { command(id_start_live); });
    ASSERT_EQ(session_live_state(), 2);
    settle_live_runs();
    const wxImage asked = sketch_screen::panel_picture(panel);
    sketch_screen::save_picture(asked, "live-options-asked");
    EXPECT_GT(sketch_screen::coloured_pixels(asked, panel, rate), 0) << "constants get behaviour graphs too";
    EXPECT_TRUE(live.GetSliders().count(production_rate_word)) << "and keep their sliders";
    EXPECT_GT(sketch_screen::dark_pixels(asked, panel, top_value), 0) << "the value at the top of the graph";
    stop_live_keeping_the_model([] { command(id_stop_live); });
    head->byte_269 = display;
    start_live_over_run_file([] { command(id_start_live); });
    ASSERT_EQ(session_live_state(), 2);

    // a run only when the slider is let go: the drag itself asks for none
    head->model_options |= 0x10;
    const wxRect track = live.GetSliders().at(production_rate_word).track;
    const double before = live_column("production").back();
    // Presses at the middle of the track, about 100 on the 0 to 200 range; the drag then goes to
    // three quarters, about 150, so a run made by the drag would show as a clear difference.
    ASSERT_TRUE(panel->LiveSliderPressed(wxPoint(track.x + track.width / 2, track.y + 2)));
    settle_live_runs();
    // Taken after the press has settled, whether or not the press itself led to a run; the drag is
    // then measured against this value.
    const double pressed = live_column("production").back();
    panel->LiveSliderDragged(wxPoint(track.x + track.width * 3 / 4, track.y + 2));
    settle_live_runs();
    // Exact equality is right here: with no new run, the same saved number is read twice.
    EXPECT_EQ(live_column("production").back(), pressed) << "moving asked for no run";
    panel->LiveSliderReleased();
    settle_live_runs();
    // Letting go must simulate the last position of the drag, so the series moves away from the
    // pressed value and agrees with the slider.
    EXPECT_NE(live_column("production").back(), pressed);
    EXPECT_NEAR(live_column("production").back(), live.GetValue(production_rate_word), 1e-4);  // saved as floats
    EXPECT_NE(before, live.GetValue(production_rate_word));
    head->model_options = options;
    live.SetValue(production_rate_word, 20);
}

}  // namespace
