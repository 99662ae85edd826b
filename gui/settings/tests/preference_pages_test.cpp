// The Graph, Sketch and Tool Bars pages of the preferences in real windows: what each shows
// from the preferences, what it writes back, the restart notice, and the page list.
#include <gtest/gtest.h>

#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fontpicker.h>
#include <wx/listbook.h>
#include <wx/textctrl.h>

#include "engine/session/preference_table.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/analysis/tool_set_file.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/preference_pages_messages.h"
#include "gui/settings/settings_folder.h"
#include "gui/settings/tests/preferences_test_support.h"
#include "gui/settings/wxPelgorColourPickerControl.h"
#include "gui/settings/wxPelgorSettings_Dialog.h"
#include "gui/settings/wxPelgorSettings_Fonts.h"
#include "gui/settings/wxPelgorSettings_Graph.h"
#include "gui/settings/wxPelgorSettings_Sketch.h"
#include "gui/settings/wxPelgorSettings_Toolbars.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {
using namespace preferences_test;

// The tests open the real dialog, read or change its controls directly, and press OK through
// apply, whose result is the text of the notice, empty when there is none. What was stored is then
// read from session_preferences. A page takes its values when the dialog is built, so preferences
// a page should show are set before that, and edits stay in the controls until apply. File and
// font dialogs are replaced by runner callbacks, so nothing waits for a user.
class PreferencePages : public PreferencesFixture {};

// Titles are compared by position, so a page moved or inserted fails here. Opened with
// preferences_toolbar_page the dialog holds that page alone, and the getter of a page left out
// gives null.
TEST_F(PreferencePages, EightPagesInOrderAndTheToolBarsPageAlone)
{
    wxPelgorSettings_Dialog all(nullptr);
    const long titles[] = {key_pref_general, key_pref_sketch, key_pref_variable_appearance, key_pref_graph,
                           key_pref_fonts,   key_pp_tb_page,  key_eqed_units_label,         key_pref_paths};
    // The count must stop the test when wrong, or the loop would ask the book for pages it does
    // not have.
    ASSERT_EQ(all.GetBook()->GetPageCount(), 8u);
    for (size_t i = 0; i < 8; i++)
        EXPECT_EQ(all.GetBook()->GetPageText(i), wxStripMenuCodes(GetMessageText(titles[i]))) << i;
    EXPECT_TRUE(apply(all).empty());  // nothing touched: no notice

    wxPelgorSettings_Dialog alone(nullptr, preferences_toolbar_page);
    ASSERT_EQ(alone.GetBook()->GetPageCount(), 1u);
    ASSERT_NE(alone.GetToolbarsPage(), nullptr);
    EXPECT_EQ(alone.GetGeneralPage(), nullptr);
    // The position in the list is itself the stored icon_size: item 4 is stored as 4.
    alone.GetToolbarsPage()->m_iconSize->SetSelection(4);
    EXPECT_EQ(apply(alone), GetMessageText(key_pref_restart_needed));
    EXPECT_EQ(session_preferences().icon_size, 4);
}

// Stored colours keep red in the low byte, then green, then blue: the picker's (1, 2, 3) is stored
// as 0x030201 and (250, 240, 230) as 0xE6F0FA. Lines and markers left alone must come back
// unchanged beside the edited ones.
TEST_F(PreferencePages, GraphPageShowsAndStoresLinesColoursAndFont)
{
    wxPelgorSettings_Dialog dialog(nullptr);
    wxPelgorSettings_Graph *page = dialog.GetGraphPage();
    // the start-up lines: blue, red, green, grey, black, maroon, cyan, purple, navy, lime,
    // magenta, olive, marked 1 to 9, A, B, C
    const wxColour lines[12] = {{0, 0, 255},   {255, 0, 0},   {0, 128, 0}, {128, 128, 128},
                                {0, 0, 0},     {128, 0, 0},   {0, 255, 255}, {128, 0, 128},
                                {0, 0, 128},   {0, 255, 0},   {255, 0, 255}, {128, 128, 0}};
    const char markers[] = "123456789ABC";
    for (int i = 0; i < 12; i++) {
        EXPECT_EQ(page->m_lineColours[i]->GetColour(), lines[i]) << i;
        EXPECT_EQ(page->m_lineMarkers[i]->GetValue(), wxString(wxUniChar(markers[i]))) << i;
    }
    EXPECT_EQ(page->m_gridColour->GetColour(), wxColour(192, 192, 192));
    EXPECT_EQ(page->m_axisColour->GetColour(), *wxBLACK);

    page->m_lineColours[5]->SetColour(wxColour(1, 2, 3));
    page->m_lineMarkers[0]->SetValue(wxString());  // no marker
    // This letter takes two bytes in UTF-8 while a marker is a single char, so it is stored as a
    // space, just like the empty box above.
    page->m_lineMarkers[1]->SetValue(wxS("é"));     // not one byte of text: none either
    page->m_lineMarkers[2]->SetValue(wxS("*"));
    page->m_outputBackgroundColour->SetColour(wxColour(250, 240, 230));
    page->m_font->SetSelectedFont(wxFont(wxFontInfo(17).FaceName(wxS("Pelgor Serif")).Bold()));
    // A graph font changed on this page brings no restart notice, although the same font changed
    // on the Fonts page does.
    EXPECT_TRUE(apply(dialog).empty());
    const tag_engine_preferences &p = session_preferences();
    EXPECT_EQ(p.curve_colours[5], 0x030201);
    EXPECT_EQ(p.curve_colours[0], 0xFF0000);
    EXPECT_EQ(p.curve_markers[0], ' ');
    EXPECT_EQ(p.curve_markers[1], ' ');
    EXPECT_EQ(p.curve_markers[2], '*');
    EXPECT_EQ(p.curve_markers[11], 'C');
    EXPECT_EQ(p.output_background_colour, 0xE6F0FA);
    EXPECT_EQ(p.graph_grid_colour, 0xC0C0C0);
    // Record 3 is the graph font, which the fifth button of the Fonts page also edits.
    EXPECT_EQ(p.default_fonts[3].size, 17);
    EXPECT_TRUE(p.default_fonts[3].style & font_bold);
}

// Two pages edit default_fonts[3]. The Graph page may store its picker only when the user changed
// it there; storing the old font it still shows could overwrite the 22-point one chosen on the
// Fonts page.
TEST_F(PreferencePages, GraphFontChosenOnTheFontsPageIsNotPutBack)
{
    wxPelgorSettings_Dialog dialog(nullptr);
    // the graph font chosen on the Fonts page, while the Graph page still shows the old one
    wxPelgorSettings_Fonts *fonts = dialog.GetFontsPage();
    // The runner stands in for the modal font dialog: it puts the answer into the font data, and
    // true means accepted.
    fonts->SetFontDialogRunner([](wxWindow *, wxFontData &data) {
        data.SetChosenFont(wxFont(wxFontInfo(22).FaceName(wxS("Pelgor Serif"))));
        return true;
    });
    // The event carries the button's id, so that a handler bound by id finds it. As a command
    // event it can also travel up from the button to its page.
    wxCommandEvent click(wxEVT_BUTTON, fonts->m_buttons[4]->GetId());  // DefaultFonts 3
    fonts->m_buttons[4]->ProcessWindowEvent(click);
    apply(dialog);
    EXPECT_EQ(session_preferences().default_fonts[3].size, 22);
}

// Besides the plain round trip, this pins three special cases: numbers may be negative, an empty
// number box keeps the old setting, and the slider reset changes pickers but no preference until
// OK.
TEST_F(PreferencePages, SketchPageShowsAndStoresItsSettings)
{
    set_preference(&tag_engine_preferences::NewGui2, 0, 2);  // any non-zero reads as ticked and comes back as 1
    wxPelgorSettings_Dialog dialog(nullptr);
    wxPelgorSettings_Sketch *page = dialog.GetSketchPage();
    // start-up values; "no fill" shows white
    EXPECT_EQ(page->m_fillColour->GetColour(), *wxWHITE);
    EXPECT_EQ(page->m_outlineColour->GetColour(), *wxBLACK);
    EXPECT_EQ(page->m_shadowColour->GetColour(), wxColour(128, 128, 128));
    EXPECT_EQ(page->m_arrowColour->GetColour(), wxColour(0, 0, 255));
    EXPECT_EQ(page->m_secondArrowColour->GetColour(), wxColour(192, 192, 192));
    EXPECT_EQ(page->m_sliderKnob->GetColour(), wxColour(0, 0, 255));
    EXPECT_EQ(page->m_sliderActiveKnob->GetColour(), wxColour(255, 0, 0));
    EXPECT_TRUE(page->m_classicSketch->GetValue());
    EXPECT_FALSE(page->m_compactSliders->GetValue());
    EXPECT_TRUE(page->m_filledHeads->GetValue());
    EXPECT_EQ(page->m_boxWidth->GetValue(), wxS("80"));
    EXPECT_EQ(page->m_valveHeight->GetValue(), wxS("12"));
    EXPECT_EQ(page->m_polarityOffset->GetValue(), wxS("14"));

    page->m_compactSliders->SetValue(true);
    page->m_filledHeads->SetValue(false);
    // ChangeValue sets the text without sending a text event, so the page has to read the box
    // itself on OK.
    page->m_boxWidth->ChangeValue(wxS("120"));
    // No lower limit is applied: -7 is stored as typed.
    page->m_circleSize->ChangeValue(wxS("-7"));
    page->m_headLength->ChangeValue(wxString());  // no number: the setting stays
    page->m_arrowColour->SetColour(wxColour(0, 128, 0));
    // the reset shows the standard slider colours, stored on OK; a later change of another
    // picker stays
    page->m_sliderBar->SetColour(wxColour(9, 9, 9));
    // The preference is changed behind the open page. It must still be 0x010101 after the reset,
    // which shows that the reset stores nothing, and become 0xC0C0C0 after OK, which shows that
    // the reset picker is what gets stored.
    set_preference(&tag_engine_preferences::slider_track_colour, 0x010101);
    wxCommandEvent reset(wxEVT_BUTTON);
    page->OnResetSliderColours(reset);
    EXPECT_EQ(session_preferences().slider_track_colour, 0x010101);
    EXPECT_EQ(page->m_sliderBar->GetColour(), wxColour(128, 128, 128));
    // The reset touches the slider pickers only, so the arrow colour edited before it survives.
    EXPECT_EQ(page->m_arrowColour->GetColour(), wxColour(0, 128, 0));
    EXPECT_TRUE(apply(dialog).empty());

    const tag_engine_preferences &p = session_preferences();
    EXPECT_EQ(p.slider_track_colour, 0xC0C0C0);
    // Element 0 started as 2 and its box was not touched, yet OK writes it back as 1. Element 1
    // became 1 because compact sliders was ticked.
    EXPECT_EQ(p.NewGui2[0], 1);
    EXPECT_EQ(p.NewGui2[1], 1);
    EXPECT_EQ(p.view_fill_colour, 0xFFFFFF);  // pickers cannot say "no colour"
    EXPECT_EQ(p.view_arrow_colour, 0x008000);
    EXPECT_EQ(p.slider_bar_colour, 0x808080);
    EXPECT_EQ(p.arrowhead_filled, 0);
    EXPECT_EQ(p.default_box_width, 120);
    EXPECT_EQ(p.default_circle_size, -7);
    EXPECT_EQ(p.arrowhead_length, 14);
    EXPECT_EQ(p.default_valve_width, 16);
}

// The notice depends on comparing values, not on whether a control was used: row 2 sets both
// controls to what they already show and must stay silent. A change to either the size or the
// labels is enough.
TEST_F(PreferencePages, ToolBarsPageAsksForRestartOnlyWhenSomethingChanged)
{
    struct row {
        int number;
        int size;         // -1: untouched
        int labels;       // -1: untouched
        bool notice;
    } rows[] = {
        {1, -1, -1, false},
        {2, 2, 0, false},  // the values it opened with
        {3, 4, -1, true},
        {4, -1, 1, true},
    };
    // Both settings are put back for each row, because apply stores the previous row's choice; row
    // 3, for example, leaves a size of 4.
    for (const row &r : rows) {
        set_preference(&tag_engine_preferences::icon_size, 2);
        set_preference(&tag_engine_preferences::icon_labels_ng, 0);
        wxPelgorSettings_Dialog dialog(nullptr, preferences_toolbar_page);
        wxPelgorSettings_Toolbars *page = dialog.GetToolbarsPage();
        EXPECT_EQ(page->m_iconSize->GetStringSelection(), wxS("32px")) << "row " << r.number;
        EXPECT_FALSE(page->m_labels->GetValue()) << "row " << r.number;
        if (r.size >= 0) page->m_iconSize->SetSelection(r.size);
        if (r.labels >= 0) page->m_labels->SetValue(r.labels != 0);
        EXPECT_EQ(!apply(dialog).empty(), r.notice) << "row " << r.number;
        EXPECT_EQ(session_preferences().icon_size, r.size >= 0 ? r.size : 2) << "row " << r.number;
        // Labels start at 0, so an untouched box (-1) and one set to 0 both expect 0.
        EXPECT_EQ(session_preferences().icon_labels_ng, r.labels > 0 ? 1 : 0) << "row " << r.number;
        // Icon size and labels do not count as choosing a tool set, even in the rows that ask for
        // a restart.
        EXPECT_FALSE(page->ToolSetChosen()) << "row " << r.number;
    }
}

// A chosen file shows in the page's box straight away, but the engine's name changes only on OK,
// together with the restart notice. A cancelled browse leaves an earlier choice in place.
TEST_F(PreferencePages, ChosenToolSetIsTakenAtOnce)
{
    // Clearing the name first gives an empty box whatever was set before this test.
    set_tool_set_file_name(0, nullptr);
    wxPelgorSettings_Dialog dialog(nullptr, preferences_toolbar_page);
    wxPelgorSettings_Toolbars *page = dialog.GetToolbarsPage();
    EXPECT_TRUE(page->m_toolSetFile->GetValue().empty());
    wxString started_in;
    // The runner captures this by reference, so each browse returns what it holds at that moment;
    // an empty string stands for Cancel.
    wxString answer;  // cancelled first
    page->SetFileDialogRunner([&](wxWindow *, const wxString &, const wxString &folder, const wxString &wildcard) {
        started_in = folder;
        // The bar separates the description from the file pattern in a wx wildcard.
        EXPECT_TRUE(wildcard.Contains(wxS("|")));
        return answer;
    });
    wxCommandEvent browse(wxEVT_BUTTON);
    page->OnBrowseToolSet(browse);
    // With no file chosen yet, browsing starts in the settings folder.
    EXPECT_EQ(started_in, GetSettingsFolder());
    EXPECT_STREQ(tool_set_file_name(0), "");
    EXPECT_FALSE(page->ToolSetChosen());

    answer = wxS("/tmp/tools/analysis.yts");
    page->OnBrowseToolSet(browse);
    EXPECT_EQ(page->m_toolSetFile->GetValue(), answer);
    // the next browse starts in the chosen file's folder
    answer = wxString();
    page->OnBrowseToolSet(browse);
    EXPECT_EQ(started_in, wxS("/tmp/tools"));
    // the engine takes the name on OK
    EXPECT_STREQ(tool_set_file_name(0), "");
    EXPECT_EQ(apply(dialog), GetMessageText(key_pref_restart_needed));
    EXPECT_STREQ(tool_set_file_name(0), "/tmp/tools/analysis.yts");
    // The page can still tell after OK that a tool set was chosen.
    EXPECT_TRUE(page->ToolSetChosen());
    set_tool_set_file_name(0, nullptr);  // the table must not keep a test's name
}

}  // namespace
