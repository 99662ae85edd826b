// The preferences dialog and its pages in real windows: what each page shows, what it
// writes back to the preferences and the settings file, and when the dialog asks for a
// restart.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/listbook.h>
#include <wx/textctrl.h>

#include "engine/session/preference_table.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/settings/settings_folder.h"
#include "gui/settings/tests/preferences_test_support.h"
#include "gui/settings/wxPelgorSettings_Dialog.h"
#include "gui/settings/wxPelgorSettings_Fonts.h"
#include "gui/settings/wxPelgorSettings_General.h"
#include "gui/settings/wxPelgorSettings_Paths.h"
#include "gui/settings/wxPelgorSettings_Sketch.h"
#include "gui/settings/wxPelgorSettings_VariableAppearance.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {
using namespace preferences_test;

// These tests prepare preferences or the text of the settings file, build the dialog, work its
// controls and end with apply, or with Cancel or closing. They then compare session_preferences,
// the settings file and the notice that apply returns. Pages load when the dialog is built and
// hold their edits until OK, so the preparation has to come before the dialog. The fixture starts
// from quiet level 0, which leaves the warning boxes usable unless a test sets another level.
class Preferences : public PreferencesFixture {
protected:
    // The shared set-up runs first, so the level set after it is the one the test starts with.
    void SetUp() override
    {
        PreferencesFixture::SetUp();
        set_preference(&tag_engine_preferences::message_quiet_level, 0);
    }
};

// The box is the opposite of StartEmpty: ticked means 0. A missing value or one that is not a
// number counts as 0, and any other number as shown by 2 reads like 1.
TEST_F(Preferences, StartEmptyShownAndWritten)
{
    struct row {
        int number;
        const char *file;  // the settings file's text
        bool ticked;       // "open the last model" as the page shows it
    } rows[] = {
        {1, "", true},
        {2, "StartEmpty=0\n", true},
        {3, "StartEmpty=abc\n", true},
        {4, "StartEmpty=1\n", false},
        {5, "StartEmpty=2\n", false},
    };
    for (const row &r : rows) {
        // The text must be in place before the dialog is built, since that is when the page reads
        // it.
        write_settings(r.file);
        wxPelgorSettings_Dialog dialog(nullptr);
        EXPECT_EQ(dialog.GetGeneralPage()->m_openLastModel->GetValue(), r.ticked) << "row " << r.number;
        // dismissing writes the box back at once, as "0" for ticked
        toggle(dialog.GetGeneralPage()->m_openLastModel, !r.ticked);
        apply(dialog);
        // The box was flipped before OK, so the expected text follows from the state it opened in.
        // Row 5 opens unticked from 2, is ticked, and stores 0; row 1 opens ticked, is cleared,
        // and stores 1.
        EXPECT_EQ(settings_value("StartEmpty"), r.ticked ? "1" : "0") << "row " << r.number;
    }
}

// Hiding warnings overrules showing them all. The second box is disabled at once but keeps its
// tick, so on OK the page must look at the first box and store 0 rather than copy the tick.
TEST_F(Preferences, HidingWarningsDisablesAndClearsShowAll)
{
    set_preference(&tag_engine_preferences::ShowAllWarnings, 1);
    set_preference(&tag_engine_preferences::message_quiet_level, 0);
    wxPelgorSettings_Dialog dialog(nullptr);
    wxPelgorSettings_General *page = dialog.GetGeneralPage();
    EXPECT_TRUE(page->m_showAllWarnings->IsEnabled());
    EXPECT_TRUE(page->m_showAllWarnings->GetValue());
    toggle(page->m_hideWarnings, true);
    EXPECT_FALSE(page->m_showAllWarnings->IsEnabled());
    EXPECT_TRUE(page->m_showAllWarnings->GetValue());  // shown, but not stored
    EXPECT_TRUE(apply(dialog).empty());
    EXPECT_EQ(session_preferences().message_quiet_level, 1);
    EXPECT_EQ(session_preferences().ShowAllWarnings, 0);
}

// Nothing is touched between opening and OK, so this shows how stored values outside the page's
// choices are evened out by OK alone: level 12 becomes 1 and position 3 becomes 1, while values
// the page can show stay as they are.
TEST_F(Preferences, GeneralPageKeepsWhatItShows)
{
    // an engine operation's temporary level reads as ticked and comes back as 1; a
    // position above 1 comes back as 1
    set_preference(&tag_engine_preferences::message_quiet_level, 12);
    set_preference(&tag_engine_preferences::new_run_position, 3);
    set_preference(&tag_engine_preferences::use_centimetres, 1);
    set_preference(&tag_engine_preferences::confirm_run_overwrite, 0);
    wxPelgorSettings_Dialog dialog(nullptr);
    wxPelgorSettings_General *page = dialog.GetGeneralPage();
    EXPECT_TRUE(page->m_hideWarnings->GetValue());
    EXPECT_FALSE(page->m_showAllWarnings->IsEnabled());
    // Item 0 carries position 1: it is selected for 3, and OK stores 1.
    EXPECT_EQ(page->m_newRunPosition->GetSelection(), 0);
    // This list runs opposite to its setting: item 1 is the one for confirm_run_overwrite 0.
    EXPECT_EQ(page->m_overwriteQuestion->GetSelection(), 1);
    EXPECT_EQ(page->m_lengthUnit->GetSelection(), 1);
    // the reserved options are not offered, but keep what they carry
    EXPECT_FALSE(page->m_option4813->IsShown());
    EXPECT_FALSE(page->m_option4788->IsShown());
    apply(dialog);
    EXPECT_EQ(session_preferences().message_quiet_level, 1);
    EXPECT_EQ(session_preferences().new_run_position, 1);
    EXPECT_EQ(session_preferences().use_centimetres, 1);
    EXPECT_EQ(session_preferences().confirm_run_overwrite, 0);
    EXPECT_EQ(session_preferences().option_4813, 1);
}

// A page may store its box only if it differs from the value the dialog opened with. If both pages
// simply stored theirs, the later one would win: with Variable appearance last, row 1 would end
// false and row 3 true.
TEST_F(Preferences, ShowMacroInternalsWrittenByThePageWhoseBoxChanged)
{
    // the setting is on two pages; whichever page's box was changed wins, in both directions
    struct row {
        int number;
        bool start, general, appearance, expected;
    } rows[] = {
        {1, false, true, false, true},  // ticked on the General page only
        {2, false, false, true, true},  // ticked on the Variable appearance page only
        {3, true, false, true, false},  // cleared on the General page only
        {4, true, true, false, false},  // cleared on the Variable appearance page only
        {5, true, true, true, true},    // untouched
    };
    for (const row &r : rows) {
        set_preference(&tag_engine_preferences::show_macro_internals, r.start);
        wxPelgorSettings_Dialog dialog(nullptr);
        // Both boxes are set in every row, so one set to the value it already has must count as
        // unchanged.
        toggle(dialog.GetGeneralPage()->m_showMacroInternals, r.general);
        toggle(dialog.GetVariableAppearancePage()->m_showMacroInternals, r.appearance);
        apply(dialog);
        EXPECT_EQ(session_preferences().show_macro_internals, r.expected) << "row " << r.number;
    }
}

// Shape codes have gaps while list items do not, so SetVarShape and GetVarShape translate between
// them. A code without an item selects item 0, and so is lost on the next OK.
TEST_F(Preferences, VariableShapesAndOptions)
{
    wxPelgorSettings_Dialog dialog(nullptr);
    wxPelgorSettings_VariableAppearance *page = dialog.GetVariableAppearancePage();
    // start-up values: levels a box, the rest light boxes
    EXPECT_EQ(page->m_levelShape->GetSelection(), 1);
    for (wxChoice *choice : {page->m_rateShape, page->m_auxiliaryShape, page->m_constantShape, page->m_dataShape})
        EXPECT_EQ(choice->GetSelection(), 2);
    // every code with an item comes back; one without reads and stores as no shape
    for (int code : {0, 2, 3, 6, 8, 9, 10, 11}) {
        wxPelgorSettings_VariableAppearance::SetVarShape(page->m_dataShape, code);
        EXPECT_EQ(wxPelgorSettings_VariableAppearance::GetVarShape(page->m_dataShape), code) << code;
    }
    for (int code : {1, 4, 5, 7, 12, -3}) {
        // The last code tried, -3, leaves the data list on item 0. That is what apply stores below
        // as shape 0 in variable_shapes[2].
        wxPelgorSettings_VariableAppearance::SetVarShape(page->m_dataShape, code);
        EXPECT_EQ(page->m_dataShape->GetSelection(), 0) << code;
    }
    // This is a list position, not a shape code; the page translates it when storing.
    page->m_constantShape->SetSelection(4);  // rhombus
    page->m_decimalComma->SetValue(true);
    apply(dialog);
    EXPECT_EQ(session_preferences().variable_shapes[1], 11);
    EXPECT_EQ(session_preferences().variable_shapes[2], 0);
    EXPECT_EQ(session_preferences().variable_shapes[3], 3);
    EXPECT_EQ(session_preferences().xls_options[0], 1);
}

// Path preferences are offsets into GV.engine_strings, and 0 means no path. Text is kept as UTF-8,
// so ü is stored as the bytes C3 BC and must read back as the same letter in a new dialog.
TEST_F(Preferences, PathsStoredAndCleared)
{
    wxPelgorSettings_Dialog dialog(nullptr);
    wxPelgorSettings_Paths *page = dialog.GetPathsPage();
    EXPECT_TRUE(page->m_backupFolder->GetValue().empty());
    page->m_backupFolder->SetValue(wxS("/tmp/backups"));
    page->m_struxelFolder->SetValue(wxS("/tmp/strüxels"));
    page->m_documentationTool->SetValue(wxString());
    apply(dialog);
    const tag_engine_preferences &p = session_preferences();
    // An offset of 0 holds no path, so the test stops here instead of reading text from it.
    ASSERT_NE(p.backup_folder, 0u);
    EXPECT_STREQ(hblk_text(GV.engine_strings, p.backup_folder), "/tmp/backups");
    EXPECT_STREQ(hblk_text(GV.engine_strings, p.struxel_path), "/tmp/str\xC3\xBCxels");
    EXPECT_EQ(p.lumadoc_path, 0u);

    wxPelgorSettings_Dialog again(nullptr);
    EXPECT_EQ(again.GetPathsPage()->m_struxelFolder->GetValue(), wxS("/tmp/strüxels"));
    // Emptying a box that held a path must bring the offset back to 0, not store an empty text.
    again.GetPathsPage()->m_backupFolder->SetValue(wxString());
    apply(again);
    EXPECT_EQ(session_preferences().backup_folder, 0u);
}

// The accepted font shows on its button at once, while the preference waits for OK. The change
// also asks for a restart.
TEST_F(Preferences, FontStoredWhenItsDialogIsAccepted)
{
    wxPelgorSettings_Dialog dialog(nullptr);
    wxPelgorSettings_Fonts *page = dialog.GetFontsPage();
    // the record rows' dialog offers effects; the answer is a bold 14-point red font
    bool effects = false;
    // The runner notes whether effects were enabled in the font data, because a colour can be
    // chosen only where they are.
    page->SetFontDialogRunner([&effects](wxWindow *, wxFontData &data) {
        effects = data.GetEnableEffects();
        data.SetChosenFont(wxFont(wxFontInfo(14).FaceName(wxS("Pelgor Serif")).Bold()));
        data.SetColour(wxColour(255, 0, 0));
        return true;
    });
    wxButton *graph_font = page->m_buttons[4];  // DefaultFonts 3
    wxCommandEvent click(wxEVT_BUTTON, graph_font->GetId());
    graph_font->ProcessWindowEvent(click);
    EXPECT_TRUE(effects);
    // kept by the page until OK
    const yfont &font = session_preferences().default_fonts[3];
    EXPECT_NE(font.size, 14);
    // The expected label takes the face from the button's own font, because the system may put
    // another face in place of one it does not have.
    EXPECT_EQ(graph_font->GetLabel(), graph_font->GetFont().GetFaceName() + wxS("(14)"));
    EXPECT_EQ(apply(dialog), GetMessageText(key_pref_restart_needed));
    EXPECT_EQ(font.size, 14);
    EXPECT_TRUE(font.style & font_bold);
    EXPECT_EQ(font.colour, 0x0000FF);  // red in the low byte
    EXPECT_TRUE(page->FontsChanged());
}

// OK also checks the faces in print_fonts and graph_fonts against the variable face, even when no
// button was used. Faces that match apart from case are left exactly as written; one that differs
// is replaced, and that brings the restart notice.
TEST_F(Preferences, CancelledFontDialogAndMatchingFacesAskNothing)
{
    // faces differing only in case count as the variable face
    set_preference_font_face(&tag_engine_preferences::print_fonts, 1, "PELGOR SANS");
    set_preference_font_face(&tag_engine_preferences::print_fonts, 0, "Pelgor Sans");
    set_preference_font_face(&tag_engine_preferences::graph_fonts, 0, "pelgor sans");
    // A copy is needed here: a reference would only compare the record with itself.
    const yfont before = session_preferences().default_fonts2[1];
    wxPelgorSettings_Dialog dialog(nullptr);
    wxPelgorSettings_Fonts *page = dialog.GetFontsPage();
    // False stands for Cancel, so the click must leave the font as it was.
    page->SetFontDialogRunner([](wxWindow *, wxFontData &) { return false; });
    wxCommandEvent click(wxEVT_BUTTON, page->m_buttons[0]->GetId());
    page->m_buttons[0]->ProcessWindowEvent(click);
    EXPECT_EQ(std::memcmp(&before, &session_preferences().default_fonts2[1], sizeof before), 0);
    EXPECT_TRUE(apply(dialog).empty());
    EXPECT_STREQ(session_preferences().print_fonts[1].face, "PELGOR SANS");

    // a face that differs is given the variable face, which asks for a restart
    set_preference_font_face(&tag_engine_preferences::graph_fonts, 0, "Courier");
    wxPelgorSettings_Dialog second(nullptr);
    EXPECT_EQ(apply(second), GetMessageText(key_pref_restart_needed));
    EXPECT_STREQ(session_preferences().graph_fonts[0].face, session_preferences().proportional_face);
}

// The face rows store a name and nothing else. The dialog therefore offers no effects and opens at
// 12 points, the 20-point size of the answer is dropped, and the button's text stays black.
TEST_F(Preferences, FaceRowsChooseOnlyTheFace)
{
    wxPelgorSettings_Dialog dialog(nullptr);
    wxPelgorSettings_Fonts *page = dialog.GetFontsPage();
    int min_size = 0, max_size = 0;
    // It starts as true so that false afterwards can only have come from the dialog's data.
    bool effects = true;
    page->SetFontDialogRunner([&](wxWindow *, wxFontData &data) {
        effects = data.GetEnableEffects();
        min_size = data.GetInitialFont().GetPointSize();
        max_size = min_size;
        data.SetChosenFont(wxFont(wxFontInfo(20).FaceName(wxS("Pelgor Serif"))));
        return true;
    });
    // The face is copied into a string, because a pointer into the live preferences would always
    // equal itself.
    const std::string variable_face = session_preferences().proportional_face;
    wxCommandEvent click(wxEVT_BUTTON, page->m_buttons[3]->GetId());  // the second face
    page->m_buttons[3]->ProcessWindowEvent(click);
    EXPECT_FALSE(effects);
    EXPECT_EQ(min_size, 12);
    apply(dialog);
    // The expected name comes from a font built the same way, as the system may report a different
    // face from the one asked for.
    EXPECT_EQ(wxString::FromUTF8(session_preferences().fixed_face),
              wxFont(wxFontInfo(20).FaceName(wxS("Pelgor Serif"))).GetFaceName());
    EXPECT_EQ(session_preferences().proportional_face, variable_face);
    EXPECT_EQ(page->m_buttons[3]->GetForegroundColour(), *wxBLACK);
}

// Three kinds of edit are made, a list choice, a font and a slider reset, and then dropped, first
// with Cancel and then by closing. If a page stored any of them early, one of the comparisons at
// the end would fail.
TEST_F(Preferences, CancelAndClosingLeaveThePreferences)
{
    set_preference(&tag_engine_preferences::confirm_run_overwrite, 1);
    const yfont graph_font = session_preferences().default_fonts[3];
    const int32_t knob = 0x123456;
    set_preference(&tag_engine_preferences::slider_knob_colour, knob);
    for (bool by_close : {false, true}) {
        wxPelgorSettings_Dialog dialog(nullptr);
        EXPECT_EQ(dialog.GetBook()->GetPageCount(), 8u);
        // Item 1 would store 0 on OK, so a leaked edit would show against the 1 set above.
        dialog.GetGeneralPage()->m_overwriteQuestion->SetSelection(1);
        // a font chosen and the slider colours reset: the page keeps them until OK
        dialog.GetFontsPage()->SetFontDialogRunner([](wxWindow *, wxFontData &data) {
            data.SetChosenFont(wxFont(wxFontInfo(20).FaceName(wxS("Pelgor Serif"))));
            return true;
        });
        wxButton *font_button = dialog.GetFontsPage()->m_buttons[4];
        wxCommandEvent click(wxEVT_BUTTON, font_button->GetId());
        font_button->ProcessWindowEvent(click);
        wxCommandEvent reset(wxEVT_BUTTON);
        dialog.GetSketchPage()->OnResetSliderColours(reset);
        // The handler fails the test if it is called at all, since dropped edits must not ask for
        // a restart.
        dialog.SetNoticeHandler([](const wxString &) { ADD_FAILURE() << "a notice after Cancel"; });
        if (by_close) {
            // With true the close is forced: a handler may not veto it.
            dialog.Close(true);
        } else {
            wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
            dialog.FindWindow(wxID_CANCEL)->ProcessWindowEvent(cancel);
        }
        EXPECT_EQ(session_preferences().confirm_run_overwrite, 1) << by_close;
        EXPECT_EQ(std::memcmp(&graph_font, &session_preferences().default_fonts[3], sizeof graph_font), 0) << by_close;
        EXPECT_EQ(session_preferences().slider_knob_colour, knob) << by_close;
    }
}

// The folder has to end in a slash because callers append the file name directly, and the result
// must be the very path the engine uses for its settings.
TEST_F(Preferences, SettingsFolderHoldsTheSettingsFile)
{
    const wxString folder = GetSettingsFolder();
    EXPECT_TRUE(folder.EndsWith(wxS("/")));
    EXPECT_EQ(folder + wxS(".pelnil.ini"), wxString::FromUTF8(settings_path()));
}

// No values are checked here; each page is drawn once and saved. The names follow the page order,
// so entry 3 belongs to the Graph page, and a reordered book needs a reordered list.
TEST_F(Preferences, Screenshots)
{
    const char *names[] = {"preferences_general.png", "preferences_sketch.png",  "preferences_appearance.png",
                           "preferences_graph.png",   "preferences_fonts.png",   "preferences_toolbars.png",
                           "preferences_units.png",   "preferences_paths.png"};
    for (int page = 0; page < 8; page++) {
        wxPelgorSettings_Dialog dialog(nullptr);
        dialog.GetBook()->SetSelection(page);
        // Show does not block as a modal dialog would, so the picture can be taken on the next
        // line.
        dialog.Show();
        save_screenshot(&dialog, names[page]);
        dialog.Hide();
    }
}

}  // namespace
