// Model > Model Settings and File > New in the running program (under a private X server):
// OK with FINAL TIME 50 in years leaves the model holding them and one "Model settings"
// undo point; Cancel records nothing; File > New shows the new model's pages and Cancel
// keeps its defaults; a model without sketch defaults shows automatic colours, and the
// background chosen is the one the sketch is drawn on. The model changed here is put back
// for the next test without a question.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbook.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>

#include "engine/files/new_model.h"
#include "engine/files/settings_record.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/app_support/message_maps.h"
#include "gui/test_support/program_start.h"
#include "gui/test_support/program_test_support.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/app_support/model_settings_messages.h"
#include "gui/settings/wxPelgorModelSettingsDialog.h"
#include "gui/settings/wxPelgorModelSettingsDialog_Sketch.h"
#include "gui/settings/wxPelgorModelSettingsDialog_TimeBounds.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {

using namespace program_test;

// Does answer inside the settings dialog's modal loop; other dialogs are answered No.
class settings_answer : public wxModalDialogHook {
public:
    std::function<void(wxPelgorModelSettingsDialog *)> answer;
    int shown = 0;
    int Enter(wxDialog *dialog) override
    {
        auto *settings = dynamic_cast<wxPelgorModelSettingsDialog *>(dialog);
        if (!settings) return wxID_NO;
        shown++;
        settings->CallAfter([this, settings] { answer(settings); });
        return wxID_NONE;
    }
    void Exit(wxDialog *) override {}
};

void press(wxWindow *dialog, wxWindowID id)
{
    auto *button = dynamic_cast<wxButton *>(dialog->FindWindow(id));
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

void command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    frame()->ProcessWindowEvent(event);
    run_pending_events();
}

struct bound {
    int plain;
    float value;
    std::string unit;
};
bound final_time()
{
    bound b{0, 0, ""};
    char *unit = nullptr;
    b.plain = control_equation_value(frame()->GetModel(), "FINAL TIME", &unit, &b.value, 1, 0);
    if (unit) b.unit = unit;
    return b;
}

TEST(ModelSettingsCommand, OkRecordsOneUndoPointAndCancelNone)
{
    ASSERT_NE(frame(), nullptr);
    // a fresh model, the one before closed without a question
    frame()->CloseModel(nullptr, false);
    ASSERT_TRUE(frame()->OpenModelFile(wxString()));
    settings_answer hook;
    hook.Register();
    const int before = frame()->GetUndoPoints().Count();

    hook.answer = [](wxPelgorModelSettingsDialog *dialog) {
        auto *page = dynamic_cast<wxPelgorModelSettingsDialog_TimeBounds *>(dialog->GetPage(ms_page_time_bounds));
        ASSERT_NE(page, nullptr);
        dynamic_cast<wxTextCtrl *>(page->GetValueControl(bound_final))->SetValue(wxS("50"));
        page->GetUnitBox()->SetValue(wxS("Year"));
        press(dialog, wxID_CANCEL);
    };
    command(id_model_settings);
    EXPECT_EQ(hook.shown, 1);
    EXPECT_EQ(frame()->GetUndoPoints().Count(), before);
    EXPECT_EQ(final_time().value, 100.0f);

    hook.answer = [](wxPelgorModelSettingsDialog *dialog) {
        auto *page = dynamic_cast<wxPelgorModelSettingsDialog_TimeBounds *>(dialog->GetPage(ms_page_time_bounds));
        dynamic_cast<wxTextCtrl *>(page->GetValueControl(bound_final))->SetValue(wxS("50"));
        page->GetUnitBox()->SetValue(wxS("Year"));
        press(dialog, wxID_OK);
    };
    command(id_model_settings);
    EXPECT_EQ(hook.shown, 2);
    ASSERT_EQ(frame()->GetUndoPoints().Count(), before + 1);
    EXPECT_EQ(frame()->GetUndoPoints().m_undoPoints.back().m_description, GetMessageText(key_ms_undo));
    EXPECT_TRUE(frame()->IsModified());
    EXPECT_EQ(final_time().value, 50.0f);
    EXPECT_EQ(final_time().unit, "Year");

    // OK with nothing changed records nothing
    hook.answer = [](wxPelgorModelSettingsDialog *dialog) { press(dialog, wxID_OK); };
    command(id_model_settings);
    EXPECT_EQ(frame()->GetUndoPoints().Count(), before + 1);
    hook.Unregister();

    // the changed untitled model goes with the test that changed it: the next test's open
    // asks nothing
    message_box_answers boxes(wxID_CANCEL);
    boxes.Register();
    put_back_start_state(wxGetCwd());
    boxes.Unregister();
    EXPECT_TRUE(boxes.messages.empty()) << boxes.messages.front();
    EXPECT_FALSE(frame()->IsModified());
    EXPECT_TRUE(frame()->GetModelFileName().empty());
}

TEST(ModelSettingsCommand, NewModelShowsItsPagesAndCancelKeepsTheDefaults)
{
    ASSERT_NE(frame(), nullptr);
    // a fresh model, the one before closed without a question
    frame()->CloseModel(nullptr, false);
    ASSERT_TRUE(frame()->OpenModelFile(wxString()));
    settings_answer hook;
    hook.Register();
    size_t pages = 0;
    hook.answer = [&pages](wxPelgorModelSettingsDialog *dialog) {
        pages = dialog->GetBook()->GetPageCount();
        auto *page = dynamic_cast<wxPelgorModelSettingsDialog_TimeBounds *>(dialog->GetPage(ms_page_time_bounds));
        dynamic_cast<wxTextCtrl *>(page->GetValueControl(bound_final))->SetValue(wxS("12"));
        press(dialog, wxID_CANCEL);
    };
    command(id_new_model);
    hook.Unregister();
    EXPECT_EQ(hook.shown, 1);
    EXPECT_EQ(pages, 7u);  // time bounds, dates, integration, notes, sketch, live simulation, active initial
    ASSERT_NE(frame()->GetModel(), nullptr);
    EXPECT_EQ(final_time().value, 100.0f);
    EXPECT_FALSE(frame()->IsModified());
}

TEST(ModelSettingsCommand, SketchColoursOfAModelWithoutThemAreAutomaticAndDrawnAsShown)
{
    ASSERT_NE(frame(), nullptr);
    frame()->CloseModel(nullptr, false);
    // a model file without sketch defaults in its settings: its record takes the program's
    test_support::temp_folder folder{"sketch_defaults"};
    std::string path = folder.file("plain.mdl");
    test_support::write_file(path, "{UTF-8}\nx = 1 ~~|\nINITIAL TIME = 0 ~~|\nFINAL TIME = 10 ~~|\n"
                                   "TIME STEP = 1 ~~|\nSAVEPER = TIME STEP ~~|\n");
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(path.c_str())));
    const tag_settings_lines *lines = settings_lines(settings_of(frame()->GetModel()));
    EXPECT_EQ(lines->colours[0], -1) << "background";
    EXPECT_EQ(lines->colours[1], session_preferences().view_outline_colour);
    EXPECT_EQ(lines->colours[2], session_preferences().view_arrow_colour);
    EXPECT_EQ(lines->colours[3], -1) << "fill";
    EXPECT_EQ(lines->colours[4], session_preferences().view_second_arrow_colour);
    for (int i = 0; i < 4; i++) EXPECT_EQ(lines->more_colours[i], -1) << "slider colour " << i;

    using sketch_page = wxPelgorModelSettingsDialog_Sketch;
    settings_answer hook;
    hook.Register();
    bool shown_automatic = false;
    hook.answer = [&](wxPelgorModelSettingsDialog *dialog) {
        auto *page = dynamic_cast<sketch_page *>(dialog->GetPage(ms_page_sketch));
        ASSERT_NE(page, nullptr);
        shown_automatic = page->GetColourAutomatic(sketch_page::colour_background)->GetValue() &&
                          page->GetColourAutomatic(sketch_page::colour_fill)->GetValue() &&
                          !page->GetColourButton(sketch_page::colour_background)->IsEnabled();
        // the view is drawn on the background chosen here
        page->GetColourAutomatic(sketch_page::colour_background)->SetValue(false);
        page->GetColourButton(sketch_page::colour_background)->SetBackgroundColour(wxColour(255, 240, 200));
        press(dialog, wxID_OK);
    };
    command(id_model_settings);
    hook.Unregister();
    EXPECT_TRUE(shown_automatic);
    lines = settings_lines(settings_of(frame()->GetModel()));
    EXPECT_EQ(lines->colours[3], -1) << "fill still automatic";
    EXPECT_EQ(wxPelgorSketchPanel::GetSketchBackgroundColour(frame()->GetSketchSpecific()), wxColour(255, 240, 200));
    // closed while its folder is still there
    frame()->CloseModel(nullptr, false);
}

}  // namespace
