// The sensitivity-to-all tool's options dialog: defaults shown as default boxes, values
// read back on OK (numbers by their leading digits), the default boxes winning over
// chosen values, Cancel writing nothing, and the name stored after the options.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "engine/model/tests/model_test_support.h"
#include "engine/analysis/tool_registry.h"
#include "gui/sens_to_all/wxPelgorSensToAllToolSettings.h"
#include "gui/tool_windows/wxPelgorWorkbenchToolNameOptionsPanel.h"

namespace {

// Shows the dialog modally; act runs inside its loop and must end it.
int run_modal(wxDialog &dialog, const std::function<void()> &act)
{
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) { act(); });
    timer.StartOnce(50);
    return dialog.ShowModal();
}

void click(wxButton *button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

wxTextCtrl *name_field(wxWindow *dialog)
{
    for (wxWindow *child : dialog->GetChildren())
        if (auto *panel = dynamic_cast<wxPelgorWorkbenchToolNameOptionsPanel *>(child)) return panel->GetNameField();
    return nullptr;
}

class SensToolSettings : public testing::Test {
protected:
    void SetUp() override
    {
        model_test::start_model_layer();
        tool = tool_new(find_analysis_tool_type("Sensitivity to all"), "Sens");
        ASSERT_NE(tool, nullptr);
    }
    void TearDown() override { tool_free(tool); }
    tag_sens_to_all_options &Options() { return *static_cast<tag_sens_to_all_options *>(tool_settings(tool)); }
    tool_hnd tool = nullptr;
};

TEST_F(SensToolSettings, DefaultsAreBoxedAndOkWritesTheSameBack)
{
    const tag_sens_to_all_options before = Options();
    wxPelgorSensToAllToolSettings dialog(tool, nullptr);
    const auto &c = dialog.Controls();
    for (int i = 0; i < 5; i++) {
        EXPECT_TRUE(c.colourDefault[i]->GetValue()) << i;
        EXPECT_FALSE(c.colour[i]->IsEnabled()) << i;
    }
    for (int i = 0; i < 3; i++) EXPECT_TRUE(c.fontDefault[i]->GetValue()) << i;
    EXPECT_EQ(c.show->GetCount(), 9u);
    EXPECT_TRUE(c.hide->GetValue() && c.values->GetValue() && c.hover->GetValue());
    dialog.Show();
    for (int i = 0; i < 20; i++) {
        wxYield();
        wxMilliSleep(20);
    }
    std::string command = "import -window root " PELGOR_SHOT_DIR "/sens_tool_settings.png 2>/dev/null";
    EXPECT_EQ(system(command.c_str()), 0);
    dialog.ReadControls();
    EXPECT_EQ(std::memcmp(&before, &Options(), sizeof before), 0);
}

TEST_F(SensToolSettings, ValuesReadAndDefaultBoxesWin)
{
    Options().plus_line_colour = 0x00ff00;  // green
    wxPelgorSensToAllToolSettings dialog(tool, nullptr);
    const auto &c = dialog.Controls();
    EXPECT_FALSE(c.colourDefault[4]->GetValue());
    EXPECT_TRUE(c.colour[4]->IsEnabled());
    EXPECT_EQ(c.colour[4]->GetColour(), wxColour(0, 255, 0));
    c.width->ChangeValue(wxS("800px"));
    c.height->ChangeValue(wxS("abc"));
    c.perRow->ChangeValue(wxString());
    c.show->SetSelection(4);
    c.order->SetSelection(2);
    c.hide->SetValue(false);
    c.colourDefault[0]->SetValue(false);
    c.colour[0]->SetColour(wxColour(0, 0, 128));
    dialog.WorkingFont(1).size = 30;  // chosen, then the default box kept on
    dialog.ReadControls();
    EXPECT_EQ(Options().window_width, 800);
    EXPECT_EQ(Options().window_height, 0);
    EXPECT_EQ(Options().graphs_per_row, 0);
    EXPECT_EQ(Options().what_to_show, 4);
    EXPECT_EQ(Options().constant_order, 2);
    EXPECT_EQ(Options().hide_no_effect, 0);
    EXPECT_EQ(Options().minus_colour, 0x800000);  // red in the low byte
    EXPECT_EQ(Options().plus_line_colour, 0x00ff00);
    EXPECT_NE(Options().graph_title_font.size, 30);
    c.colourDefault[4]->SetValue(true);
    dialog.ReadControls();
    EXPECT_EQ(Options().plus_line_colour, 0xFF0000);
}

// Cancel after changes leaves the options and the name as they were. OK with a much longer
// name writes every option before the name grows the tool's block, so they are found in the
// moved block, and clears auto (the dialog has no box for it).
TEST_F(SensToolSettings, CancelWritesNothingAndOkKeepsOptionsAcrossALongerName)
{
    tool_record(tool)->auto_flag = 1;
    const tag_sens_to_all_options before = Options();
    {
        wxPelgorSensToAllToolSettings dialog(tool, nullptr);
        ASSERT_NE(name_field(&dialog), nullptr);
        int result = run_modal(dialog, [&] {
            dialog.Controls().width->ChangeValue(wxS("900"));
            dialog.Controls().show->SetSelection(6);
            name_field(&dialog)->ChangeValue(wxS("Renamed"));
            click(dialog.Controls().cancel);
        });
        EXPECT_EQ(result, wxID_CANCEL);
    }
    EXPECT_EQ(std::memcmp(&before, &Options(), sizeof before), 0);
    EXPECT_STREQ(tool_name(tool), "Sens");
    EXPECT_EQ(tool_record(tool)->auto_flag, 1);

    const std::string long_name(400, 'n');
    {
        wxPelgorSensToAllToolSettings dialog(tool, nullptr);
        int result = run_modal(dialog, [&] {
            dialog.Controls().width->ChangeValue(wxS("900"));
            dialog.Controls().show->SetSelection(6);
            name_field(&dialog)->ChangeValue(wxString::FromUTF8(long_name));
            click(dialog.Controls().ok);
        });
        EXPECT_EQ(result, wxID_OK);
    }
    EXPECT_EQ(tool_name(tool), long_name);
    EXPECT_EQ(Options().window_width, 900);
    EXPECT_EQ(Options().what_to_show, 6);
    EXPECT_EQ(Options().constant_order, before.constant_order);
    EXPECT_EQ(tool_record(tool)->auto_flag, 0);
}

}  // namespace
