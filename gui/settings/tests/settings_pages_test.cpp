// The model settings pages that write at once or hold run settings, in real windows:
// reference modes imported, exported and deleted (and recorded even when the dialog is
// cancelled); the live simulation page's option bits, timing flag and after-run actions; the
// sketch defaults page; the masked password question; the control panel settings dialog.
#include "settings_dialog_harness.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fontpicker.h>
#include <wx/listbox.h>
#include <wx/statbox.h>
#include <wx/textdlg.h>

#include "engine/files/settings_record.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/model_settings_messages.h"
#include "gui/settings/password_question.h"
#include "gui/settings/wxPelgorColourPickerControl.h"
#include "gui/settings/wxPelgorControlPanelSettings.h"
#include "gui/settings/wxPelgorModelSettingsDialog_Sketch.h"
#include "gui/settings/wxPelgorModelSettingsDialog_Drevlin.h"
#include "gui/settings/wxPelgorModelSettingsDialog_RefModes.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

using namespace settings_test;

wxPelgorModelSettingsDialog_RefModes *refmodes_page(wxPelgorModelSettingsDialog *dialog)
{
    return dynamic_cast<wxPelgorModelSettingsDialog_RefModes *>(dialog->GetPage(ms_page_refmodes));
}

class RefModesPage : public SettingsDialog {
protected:
    test_support::temp_folder folder{"refmodes_page"};
    std::string file_path;   // what the file dialogs are given
    int question_answer = wxID_YES;
    int prompts = 0;                // name prompts shown
    int prompts_accepted = 1000;    // the first ones keep the name they offer, the rest cancel

    std::function<wxString(wxWindow *, long, const wxString &, const wxString &)> kept_chooser;

    void SetUp() override
    {
        SettingsDialog::SetUp();
        kept_chooser = choose_reference_mode_file;
        choose_reference_mode_file = [this](wxWindow *, long, const wxString &, const wxString &) {
            return wxString::FromUTF8(file_path);
        };
        hook.other = [this](wxDialog *dialog) -> int {
            if (dynamic_cast<wxMessageDialog *>(dialog)) return question_answer;
            if (dynamic_cast<wxTextEntryDialog *>(dialog)) return ++prompts <= prompts_accepted ? wxID_OK : wxID_CANCEL;
            return wxID_OK;
        };
    }
    void TearDown() override
    {
        choose_reference_mode_file = kept_chooser;
        SettingsDialog::TearDown();
    }
    std::string Path(const char *name) { return (folder.path() / name).string(); }
    int32_t Sets() { return refmode_set_count(settings_of(model)); }
};

TEST_F(RefModesPage, ImportExportAndDeleteWriteAtOnce)
{
    test_support::write_file(Path("Growth.dat"), "FINAL TIME\n0 1\n10 2.5\nNo such name\n1 1\n");
    bool changed = false;
    // import, then Cancel: the reference mode stays and the caller is told to record it
    int result = Run(1, ms_page_refmodes, [&](wxPelgorModelSettingsDialog *dialog) {
        wxPelgorModelSettingsDialog_RefModes *page = refmodes_page(dialog);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetList()->GetCount(), 0u);
        file_path = Path("Growth.dat");
        press(page, page->GetImportButton()->GetId());
        ASSERT_EQ(page->GetList()->GetCount(), 1u);
        EXPECT_EQ(page->GetList()->GetString(0), wxS("Growth"));
        save_screenshot(dialog, "model_settings_refmodes.png");
        press(dialog, wxID_CANCEL);
    }, &changed);
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_TRUE(changed);
    ASSERT_EQ(Sets(), 1);
    ASSERT_EQ(refmode_set(settings_of(model), 0)->n_used, 1);

    // the same name again is refused, then the prompt is cancelled: nothing more is added;
    // export writes the points back as text
    Run(1, ms_page_refmodes, [&](wxPelgorModelSettingsDialog *dialog) {
        wxPelgorModelSettingsDialog_RefModes *page = refmodes_page(dialog);
        prompts = 0;
        prompts_accepted = 1;
        press(page, page->GetImportButton()->GetId());
        EXPECT_EQ(prompts, 2);
        EXPECT_EQ(page->GetList()->GetCount(), 1u);
        ASSERT_FALSE(hook.messages.empty());
        EXPECT_EQ(hook.messages.back(),
                  wxString::Format(wxString::FromUTF8(GetResourceString(msg_refmode_set_name_taken)), wxS("Growth")));

        // no selection: export does nothing
        file_path = Path("out.dat");
        press(page, page->GetExportButton()->GetId());
        EXPECT_FALSE(wxFileExists(wxString::FromUTF8(file_path)));
        page->GetList()->SetSelection(0);
        press(page, page->GetExportButton()->GetId());
        press(dialog, wxID_OK);
    });
    EXPECT_EQ(Sets(), 1);
    EXPECT_EQ(test_support::read_file(Path("out.dat")), "FINAL TIME\n0 1\n10 2.5\n");

    // delete asks first: No keeps it, Yes removes it, and Cancel still reports the change
    for (int answer : {wxID_NO, wxID_YES}) {
        question_answer = answer;
        Run(1, ms_page_refmodes, [&](wxPelgorModelSettingsDialog *dialog) {
            wxPelgorModelSettingsDialog_RefModes *page = refmodes_page(dialog);
            page->GetList()->SetSelection(0);
            press(page, page->GetDeleteButton()->GetId());
            EXPECT_EQ(page->GetList()->GetCount(), answer == wxID_YES ? 0u : 1u);
            press(dialog, wxID_CANCEL);
        }, &changed);
        EXPECT_EQ(changed, answer == wxID_YES);
        EXPECT_EQ(Sets(), answer == wxID_YES ? 0 : 1);
    }
}

TEST_F(SettingsDialog, LivePageKeepsOtherBitsAndTheTestRunAction)
{
    tag_model_block *m = model_head(model);
    tag_settings_lines *lines = settings_lines(settings_of(model));
    m->model_options = 0x13;
    m->byte_269 = 0x06;
    lines->after_run_actions[0] = 3;  // no action a page offers
    lines->after_run_actions[5] = 1;  // the test run kind has no choice
    auto page_of = [](wxPelgorModelSettingsDialog *dialog) {
        return dynamic_cast<wxPelgorModelSettingsDialog_Drevlin *>(dialog->GetPage(ms_page_live));
    };
    bool changed = true;
    Run(1, ms_page_live, [&](wxPelgorModelSettingsDialog *dialog) {
        wxPelgorModelSettingsDialog_Drevlin *page = page_of(dialog);
        ASSERT_NE(page, nullptr);
        for (int i = 0; i < 3; i++) {
            EXPECT_TRUE(page->GetLiveCheck(i)->GetValue()) << i;
            EXPECT_TRUE(page->GetLiveCheck(i)->IsEnabled()) << i;
        }
        EXPECT_FALSE(page->GetTimingCheck()->GetValue());
        EXPECT_EQ(page->GetAfterRunChoice(0)->GetSelection(), 0);
        press(dialog, wxID_OK);
    }, &changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(m->model_options, 0x13);
    EXPECT_EQ(m->byte_269, 0x06);
    EXPECT_EQ(lines->after_run_actions[0], 3);

    // timing on, a message after sensitivity runs; Cancel first writes nothing
    for (int button : {wxID_CANCEL, wxID_OK}) {
        Run(1, ms_page_live, [&](wxPelgorModelSettingsDialog *dialog) {
            wxPelgorModelSettingsDialog_Drevlin *page = page_of(dialog);
            page->GetTimingCheck()->SetValue(true);
            page->GetAfterRunChoice(2)->SetSelection(1);
            page->GetAfterRunChoice(5 - 1)->SetSelection(1);
            if (button == wxID_OK) save_screenshot(dialog, "model_settings_live.png");
            press(dialog, button);
        }, &changed);
        EXPECT_EQ(changed, button == wxID_OK);
        EXPECT_EQ(lines->timing_flag, button == wxID_OK ? 1 : 0);
        const int32_t expected[6] = {3, 0, button == wxID_OK, 0, button == wxID_OK, 1};
        for (int k = 0; k < 6; k++) EXPECT_EQ(lines->after_run_actions[k], expected[k]) << k;
    }
    EXPECT_EQ(m->model_options, 0x13);
    EXPECT_EQ(m->byte_269, 0x06);

    // each box sets or clears its own bit only: values beside graphs (second byte 0x02),
    // a run only at a slider's release (first byte 0x10)
    Run(1, ms_page_live, [&](wxPelgorModelSettingsDialog *dialog) {
        wxPelgorModelSettingsDialog_Drevlin *page = page_of(dialog);
        page->GetLiveCheck(0)->SetValue(false);
        page->GetLiveCheck(1)->SetValue(false);
        press(dialog, wxID_OK);
    }, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(m->model_options, 0x03);
    EXPECT_EQ(m->byte_269, 0x04);
}

TEST(PasswordQuestion, TypedTextIsMaskedAndHandedBack)
{
    dialog_answers hook;
    bool masked = false;
    const char *typed = "Öl und Wasser";
    int answer = wxID_OK;
    hook.other = [&](wxDialog *dialog) -> int {
        auto *entry = dynamic_cast<wxPasswordEntryDialog *>(dialog);
        if (!entry) return wxID_CANCEL;
        wxWindowList children = entry->GetChildren();
        for (wxWindow *child : children)
            if (auto *field = dynamic_cast<wxTextCtrl *>(child)) masked = field->HasFlag(wxTE_PASSWORD);
        entry->SetValue(wxString::FromUTF8(typed));
        return answer;
    };
    hook.Register();
    char *result = AskModelPassword(nullptr, "This model is protected. Enter its password:");
    EXPECT_TRUE(masked);
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result, typed);
    answer = wxID_CANCEL;
    EXPECT_EQ(AskModelPassword(nullptr, "again"), nullptr);
    hook.Unregister();
}

TEST(ControlPanelSettings, BoxesShowAndStoreTheStartPreferences)
{
    tag_engine_preferences kept = session_preferences();
    const uint8_t first[4] = {0, 1, 0, 0}, second[4] = {0, 0, 5, 9};
    for (size_t i = 0; i < 4; i++) {
        set_preference(&tag_engine_preferences::control_panel_startup1, i, first[i]);
        set_preference(&tag_engine_preferences::control_panel_startup2, i, second[i]);
    }
    set_preference(&tag_engine_preferences::control_panel_startup3, 0);
    dialog_answers hook;
    hook.other = [](wxDialog *dialog) -> int {
        auto *settings = dynamic_cast<wxPelgorControlPanelSettings *>(dialog);
        if (!settings) return wxID_CANCEL;
        settings->CallAfter([settings] {
            const bool shown[8] = {false, false, true, false, false, false, false, true};
            for (int i = 0; i < 8; i++) EXPECT_EQ(settings->GetBox(i)->GetValue(), shown[i]) << i;
            EXPECT_FALSE(settings->GetBox(7)->IsEnabled());
            // only the button ends the dialog
            EXPECT_FALSE(settings->Close());
            settings->GetBox(0)->SetValue(true);
            settings->GetBox(1)->SetValue(true);
            settings->GetBox(2)->SetValue(false);
            save_screenshot(settings, "control_panel_settings.png");
            press(settings, wxID_OK);
        });
        return wxID_NONE;
    };
    hook.Register();
    wxPelgorControlPanelSettings dialog(nullptr);
    EXPECT_EQ(dialog.ShowModal(), wxOK);
    hook.Unregister();
    const uint8_t first_after[4] = {1, 0, 0, 0}, second_after[4] = {0, 0, 1, 9};
    EXPECT_EQ(memcmp(session_preferences().control_panel_startup1, first_after, 4), 0);
    // the disabled placeholder box writes back what it shows; the fourth byte is not on it
    EXPECT_EQ(memcmp(session_preferences().control_panel_startup2, second_after, 4), 0);
    EXPECT_EQ(session_preferences().control_panel_startup3, 1);
    put_back_preferences(kept);
}

// Title and group label are the text of the menu item that opens the dialog, and the
// dialog is wide enough for the window manager to draw the whole title beside the window's
// icon and buttons (each about a line high), though the boxes alone need less.
TEST(ControlPanelSettings, TitleAndGroupLabelAreTheMenuItemsTextAndFit)
{
    wxPelgorControlPanelSettings dialog(nullptr);
    wxString item = wxStripMenuCodes(GetMessageText(key_control_panel_settings));
    item.EndsWith(wxS("..."), &item);
    ASSERT_FALSE(item.empty());
    EXPECT_EQ(dialog.GetTitle(), item);
    auto *group = dynamic_cast<wxStaticBox *>(dialog.GetBox(0)->GetParent());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetLabel(), item);
    int title_width = 0;
    const wxFont bold = dialog.GetFont().Bold();
    dialog.GetTextExtent(item, &title_width, nullptr, nullptr, nullptr, &bold);
    EXPECT_GE(dialog.GetClientSize().x, title_width + 4 * dialog.GetCharHeight());
    EXPECT_GE(dialog.GetClientSize().x, dialog.GetBestSize().x);
}

TEST_F(SettingsDialog, SketchDefaultsPage)
{
    tag_model_block *m = model_head(model);
    tag_settings_lines *lines = settings_lines(settings_of(model));
    const int32_t colours[5] = {-1, -1, 0x0000FF, -1, 0x00FF00};  // background, outline, arrow, fill, marked
    memcpy(lines->colours, colours, sizeof colours);
    m->model_options = 0x02 | 0x08;  // initial-value links hidden; strict units, no sketch bit
    m->byte_269 = 0;
    lines->more_colours[0] = -1;
    lines->more_colours[1] = 0x123456;
    lines->second_font = lines->sketch_font;
    lines->second_font.face[0] = 0;
    lines->appearance[3] = 42;  // a level shape code the page has no item for
    auto page_of = [](wxPelgorModelSettingsDialog *dialog) {
        return dynamic_cast<wxPelgorModelSettingsDialog_Sketch *>(dialog->GetPage(ms_page_sketch));
    };
    using page = wxPelgorModelSettingsDialog_Sketch;
    const tag_settings_lines before = *lines;
    bool changed = true;
    // what a model shows, and Cancel after changes leaves it all
    Run(1, ms_page_sketch, [&](wxPelgorModelSettingsDialog *dialog) {
        page *p = page_of(dialog);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->GetFlag(0)->GetValue());  // shows the links: the bit hides them
        EXPECT_TRUE(p->GetFlag(2)->GetValue());
        EXPECT_TRUE(p->GetColourAutomatic(page::colour_background)->GetValue());
        EXPECT_FALSE(p->GetColourButton(page::colour_background)->IsEnabled());
        EXPECT_EQ(p->GetColourButton(page::colour_background)->GetBackgroundColour().GetRGB(), 0xFFFFFFu);
        EXPECT_EQ(p->GetColourAutomatic(page::colour_outline), nullptr);
        EXPECT_TRUE(p->GetSliderAutomatic(0)->GetValue());
        EXPECT_FALSE(p->GetSliderPicker(0)->IsEnabled());
        EXPECT_TRUE(p->GetSliderFontDefault()->GetValue());
        EXPECT_FALSE(p->GetSliderFontPicker()->IsEnabled());
        p->ResetShapes();
        p->GetFlag(0)->SetValue(true);
        press(dialog, wxID_CANCEL);
    }, &changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(memcmp(&before, lines, sizeof before), 0);
    EXPECT_EQ(m->model_options, 0x02 | 0x08);

    // OK: flags, reset shapes, an automatic box ticked over a chosen colour
    Run(1, ms_page_sketch, [&](wxPelgorModelSettingsDialog *dialog) {
        page *p = page_of(dialog);
        p->GetFlag(0)->SetValue(true);
        p->GetFlag(1)->SetValue(true);
        p->ResetShapes();
        p->GetColourButton(page::colour_fill)->SetBackgroundColour(*wxRED);
        p->GetColourAutomatic(page::colour_fill)->SetValue(true);
        p->GetColourAutomatic(page::colour_background)->SetValue(false);
        p->GetColourButton(page::colour_background)->SetBackgroundColour(wxColour(1, 2, 3));
        save_screenshot(dialog, "model_settings_sketch.png");
        press(dialog, wxID_OK);
    }, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(m->model_options, 0x08);  // only the links bit went
    EXPECT_EQ(m->byte_269, 0x10);
    const uint8_t shapes[5] = {8, 8, 8, 3, 8};  // auxiliary, constant, data, level, flow name
    EXPECT_EQ(memcmp(lines->appearance, shapes, 5), 0);
    EXPECT_EQ(lines->colours[0], 0x030201);
    EXPECT_EQ(lines->colours[1], 0xFFFFFF);  // no automatic box: white is stored
    EXPECT_EQ(lines->colours[2], 0x0000FF);
    EXPECT_EQ(lines->colours[3], -1);
    EXPECT_EQ(lines->colours[4], 0x00FF00);
    EXPECT_EQ(lines->more_colours[0], -1);
    EXPECT_EQ(lines->more_colours[1], 0x123456);
    EXPECT_EQ(lines->second_font.face[0], 0);
}

}  // namespace
