// A value typed over a live slider's number in the running program (under a private X
// server): a click on the number opens a text control with the value in six significant
// digits; Enter with a number (exponent forms too) moves the slider and asks for one live
// run, the run following the new constant; a text that is no C number (a decimal comma),
// an empty text, Escape and the value it already has ask for none and leave the slider.
#include <atomic>
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "engine/model/var_lookup.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/live_requests.h"
#include "engine/session/session.h"
#include "gui/test_support/live_test_support.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/sketch/wxPelgorPopTextCtrl.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {

using namespace program_test;

constexpr int production_rate_word = 15;

std::atomic<int> runs{0};
int32_t counted_run(int32_t code)
{
    if (code >= 0) runs++;
    return run_live_command(code);
}

void command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    frame()->ProcessWindowEvent(event);
    run_pending_events();
}

// The panel paints, so the sliders' numbers are where the screen shows them.
void paint()
{
    frame()->GetSketchPanel()->Refresh();
    frame()->GetSketchPanel()->Update();
    run_pending_events();
}

TEST(LiveSliderValue, TypedOverTheNumber)
{
    test_support::temp_folder folder("live_slider_value");
    ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_inventory.mdl",
                                folder.file("inventory.mdl")));
    frame()->GetRunNameControl()->ChangeValue(wxS("live"));
    command(id_start_live);
    ASSERT_EQ(session_live_state(), 2);
    live_run_fn saved = live_run_command;
    live_run_command = counted_run;
    wxPelgorSketchPanel *panel = frame()->GetSketchPanel();
    wxPelgorLiveSketch &live = panel->GetLiveSketch();
    ASSERT_TRUE(live.SetValue(production_rate_word, 1.0 / 3));

    struct Row {
        int row;
        const char *typed;  // null: Escape
        double value;       // the slider's value after it
        int runs;           // live runs asked for
    } rows[] = {
        {1, "25", 25, 1},
        {2, " 1e1 ", 10, 1},  // blanks around it are dropped, an exponent is a number
        {3, "10", 10, 0},     // the value it has: no run
        {4, "1,5", 10, 0},    // a decimal comma is no C number
        {5, "", 10, 0},
        {6, "12abc", 10, 0},  // the whole text must be the number
        {7, nullptr, 10, 0},
        {8, "-2.5", -2.5, 1},
    };
    bool first = true;
    for (const Row &r : rows) {
        paint();
        const wxRect number = live.GetSliders().at(production_rate_word).number;
        ASSERT_FALSE(number.IsEmpty()) << "row " << r.row;
        panel->MouseLeftClick(wxPoint(number.x + number.width / 2, number.y + number.height / 2));
        wxPelgorPopTextCtrl *editor = panel->GetNameEditor();
        ASSERT_NE(editor, nullptr) << "row " << r.row;
        if (first) {
            // six significant digits, all selected so that typing replaces them
            EXPECT_EQ(editor->GetValue(), wxS("0.333333"));
            long from = 0, to = 0;
            editor->GetSelection(&from, &to);
            EXPECT_EQ(to - from, static_cast<long>(editor->GetValue().length()));
            first = false;
        }
        runs = 0;
        if (r.typed) {
            editor->SetValue(wxString::FromUTF8(r.typed));
            wxCommandEvent enter(wxEVT_TEXT_ENTER, editor->GetId());
            enter.SetEventObject(editor);
            editor->ProcessWindowEvent(enter);
        } else {
            editor->SetValue(wxS("99"));
            wxKeyEvent escape(wxEVT_KEY_DOWN);
            escape.m_keyCode = WXK_ESCAPE;
            editor->ProcessWindowEvent(escape);
        }
        settle_live_runs();
        EXPECT_EQ(panel->GetNameEditor(), nullptr) << "row " << r.row;
        EXPECT_EQ(live.GetValue(production_rate_word), r.value) << "row " << r.row;
        EXPECT_EQ(runs.load(), r.runs) << "row " << r.row;
    }
    live_run_command = saved;

    // the last run followed the typed constant
    std::vector<double> expected = inventory_by_hand(-2.5);
    int64_t slot = -1;
    var_slot_from_name(frame()->GetModel(), "Inventory", nullptr, &slot, 0, 0);
    float *times = nullptr, *values = nullptr;
    ASSERT_EQ(get_var_series(slot, &times, &values, -1, 0, nullptr), 53);
    for (int i = 0; i <= 52; i += 13) EXPECT_NEAR(values[i], expected[size_t(i)], 1e-3 * std::fabs(expected[size_t(i)])) << i;

    stop_live_keeping_the_model([] { command(id_stop_live); });
    close_shown_model();
}

}  // namespace
