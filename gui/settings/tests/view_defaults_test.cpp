// The view defaults dialog in real windows: what it shows for a view's record, and what OK
// and Cancel leave in the record.
#include <gtest/gtest.h>

#include <cstring>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fontpicker.h>

#include "engine/files/settings_record.h"
#include "engine/runtime/engine_start.h"
#include "engine/sketch/sketch_view.h"
#include "gui/settings/tests/preferences_test_support.h"
#include "gui/settings/tests/settings_test_engine.h"
#include "gui/settings/wxPelgorViewDefaultsDialog.h"

namespace {
using namespace preferences_test;

// The smallest text the fixture needs: one variable, x, and the four control variables, with
// SAVEPER set to TIME STEP rather than to a number.
std::string model_text()
{
    using settings_test::equation;
    return equation("x", "TIME", "Month") + equation("INITIAL TIME", "0", "Month") +
           equation("FINAL TIME", "10", "Month") + equation("TIME STEP", "1", "Month") +
           equation("SAVEPER", "TIME STEP", "Month");
}

class ViewDefaults : public testing::Test {
protected:
    // The model gets a font that no view record here has (15 point, green), so a test can tell the
    // model's font from the view's own. The zeroed record has an empty face, which means an
    // automatic font, but its colours are 0, which is black and not automatic. A test that wants
    // automatic colours sets them to -1 itself.
    void SetUp() override
    {
        set_engine_defaults();
        m_model = settings_test::model_from_text(m_folder, "view.ymf", model_text());
        ASSERT_NE(m_model, nullptr);
        yfont &model_font = settings_lines(settings_of(m_model))->sketch_font;
        snprintf(model_font.face, sizeof model_font.face, "%s", "Pelgor Serif");
        model_font.size = 15;
        model_font.colour = 0x00FF00;
        std::memset(&m_view, 0, sizeof m_view);
    }
    // Each test's dialog is a local of its body, so it is destroyed before the model it was given
    // is freed here.
    void TearDown() override
    {
        free_model(m_model, 0);
        pump_events();
    }
    // Calls the handler directly instead of running the dialog modally, so the test never waits
    // for a user. The outcome is then read from GetReturnCode() and from m_view.
    static void ok(wxPelgorViewDefaultsDialog &dialog)
    {
        wxCommandEvent event(wxEVT_BUTTON);
        dialog.OnOK(event);
    }

    test_support::temp_folder m_folder{"view-defaults"};
    model_hnd m_model = nullptr;
    tag_view_record m_view;
};

// Covers a record with -1 in each colour and no face: OK must write the same automatic values
// back, not the white of the disabled buttons or the model's font that the picker displays.
TEST_F(ViewDefaults, AllAutomaticOpensTickedAndStaysAutomatic)
{
    for (int32_t &c : m_view.colours) c = -1;
    m_view.background = -1;
    m_view.font.colour = -1;
    // Differs from the model's 15, so the checks below can tell which of the two sizes the picker
    // shows and whether OK overwrote this one.
    m_view.font.size = 11;
    wxPelgorViewDefaultsDialog dialog(m_model, &m_view, nullptr, wxPoint(300, 300), nullptr);
    for (int i = 0; i < wxPelgorViewDefaultsDialog::n_colours; i++) {
        EXPECT_TRUE(dialog.m_automatic[i]->GetValue()) << i;
        EXPECT_FALSE(dialog.m_colourButtons[i]->IsEnabled()) << i;
        EXPECT_EQ(dialog.m_colourButtons[i]->GetBackgroundColour(), *wxWHITE) << i;
    }
    // an empty face follows the model: its font shows, the picker cannot be used
    EXPECT_TRUE(dialog.m_fontAutomatic->GetValue());
    EXPECT_FALSE(dialog.m_fontPicker->IsEnabled());
    EXPECT_EQ(dialog.m_fontPicker->GetSelectedFont().GetPointSize(), 15);
    EXPECT_EQ(dialog.m_fontPicker->GetSelectedColour(), wxColour(0, 255, 0));
    dialog.Show();
    save_screenshot(&dialog, "view_defaults.png");
    ok(dialog);
    EXPECT_EQ(dialog.GetReturnCode(), view_defaults_ok);
    for (int32_t c : m_view.colours) EXPECT_EQ(c, -1);
    EXPECT_EQ(m_view.background, -1);
    EXPECT_EQ(m_view.font.face[0], 0);
    EXPECT_EQ(m_view.font.colour, -1);
    EXPECT_EQ(m_view.font.size, 11);  // kept for a return to a font of the view's own
}

// Colours are packed with red in the low byte, so 0x0000FF is red and 0x123456 shows as
// wxColour(0x56, 0x34, 0x12). The record and the buttons order their colours differently, and the
// distinct values make a swapped pair fail.
TEST_F(ViewDefaults, OwnColoursAndFontAreWrittenToTheirFields)
{
    // background, outline, arrow, fill in the record's order; the marked arrow after the font
    const int32_t colours[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080};
    std::memcpy(m_view.colours, colours, sizeof colours);
    // Despite its name this field holds the marked arrow's colour, shown on the fifth button; the
    // background is colours[0].
    m_view.background = 0x123456;
    snprintf(m_view.font.face, sizeof m_view.font.face, "%s", "Pelgor Sans");
    m_view.font.size = 10;
    m_view.font.colour = 0x0000FF;
    wxPelgorViewDefaultsDialog dialog(m_model, &m_view, nullptr, wxPoint(300, 300), nullptr);
    // the buttons go background, outline, fill, arrow, marked arrow
    const wxColour shown[5] = {wxColour(255, 0, 0), wxColour(0, 255, 0), wxColour(128, 128, 128),
                               wxColour(0, 0, 255), wxColour(0x56, 0x34, 0x12)};
    for (int i = 0; i < 5; i++) {
        EXPECT_FALSE(dialog.m_automatic[i]->GetValue()) << i;
        EXPECT_TRUE(dialog.m_colourButtons[i]->IsEnabled()) << i;
        EXPECT_EQ(dialog.m_colourButtons[i]->GetBackgroundColour(), shown[i]) << i;
    }
    EXPECT_FALSE(dialog.m_fontAutomatic->GetValue());
    EXPECT_TRUE(dialog.m_fontPicker->IsEnabled());

    // a colour chosen, then its box ticked: automatic wins
    dialog.m_colourButtons[1]->SetBackgroundColour(wxColour(1, 2, 3));
    toggle(dialog.m_automatic[1], true);
    EXPECT_FALSE(dialog.m_colourButtons[1]->IsEnabled());
    // Button 2 is the fill, which the record keeps in colours[3]: (4, 5, 6) comes back below as
    // 0x060504, while colours[2], the arrow, keeps its value.
    dialog.m_colourButtons[2]->SetBackgroundColour(wxColour(4, 5, 6));  // fill
    dialog.m_fontPicker->SetSelectedFont(wxFont(wxFontInfo(13).FaceName(wxS("Pelgor Serif")).Italic()));
    dialog.m_fontPicker->SetSelectedColour(wxColour(10, 20, 30));
    ok(dialog);
    EXPECT_EQ(m_view.colours[0], 0x0000FF);
    EXPECT_EQ(m_view.colours[1], -1);
    EXPECT_EQ(m_view.colours[2], 0xFF0000);
    EXPECT_EQ(m_view.colours[3], 0x060504);
    EXPECT_EQ(m_view.background, 0x123456);
    EXPECT_EQ(m_view.font.size, 13);
    EXPECT_TRUE(m_view.font.style & font_italic);
    // Red 10, green 20 and blue 30 are 0x0A, 0x14 and 0x1E, packed with blue highest.
    EXPECT_EQ(m_view.font.colour, 0x1E140A);
}

// Only the box is cleared and no font is picked, so what OK stores has to come from what the
// picker already showed.
TEST_F(ViewDefaults, FontOfTheViewsOwnFromAnAutomaticOne)
{
    m_view.font.colour = -1;
    wxPelgorViewDefaultsDialog dialog(m_model, &m_view, nullptr, wxPoint(300, 300), nullptr);
    toggle(dialog.m_fontAutomatic, false);
    EXPECT_TRUE(dialog.m_fontPicker->IsEnabled());
    ok(dialog);
    // the model's font that the picker showed becomes the view's own
    EXPECT_EQ(std::string(m_view.font.face), dialog.m_fontPicker->GetSelectedFont().GetFaceName().utf8_string());
    // An empty face would mean automatic again, and two empty names would pass the comparison
    // above.
    EXPECT_NE(m_view.font.face[0], 0);
    EXPECT_EQ(m_view.font.size, 15);
    EXPECT_EQ(m_view.font.colour, 0x00FF00);
}

TEST_F(ViewDefaults, CancelAndModelLinkWriteNothing)
{
    m_view.colours[0] = 0x010203;
    const tag_view_record before = m_view;
    int opened = 0;
    wxPelgorViewDefaultsDialog dialog(m_model, &m_view, nullptr, wxPoint(300, 300), [&opened]() { opened++; });
    // With OK these two changes would reach the record, as -1 in colours[0] and as a face name, so
    // an unchanged record shows that Cancel dropped them.
    toggle(dialog.m_automatic[0], true);
    toggle(dialog.m_fontAutomatic, false);
    // the model settings open over the dialog, which keeps its controls
    for (wxWindow *child : dialog.GetChildren())
        if (auto *button = dynamic_cast<wxBitmapButton *>(child)) {
            // The event carries the button's own id, so a handler bound by id gets it too.
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            button->ProcessWindowEvent(click);
        }
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(dialog.m_automatic[0]->GetValue());
    wxCommandEvent cancel(wxEVT_BUTTON);
    dialog.OnCancel(cancel);
    EXPECT_EQ(dialog.GetReturnCode(), view_defaults_cancel);
    // Compares the whole record byte by byte, so a write to a field that no test names would also
    // show.
    EXPECT_EQ(std::memcmp(&before, &m_view, sizeof m_view), 0);
}

}  // namespace
