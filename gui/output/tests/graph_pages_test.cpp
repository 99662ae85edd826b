// The control panel's graph scaling page, custom graph pane and custom graph editor in real
// windows under a private X server, over the control page fixture's model.
#include <wx/radiobut.h>
#include <wx/spinctrl.h>

#include "engine/files/settings_record.h"
#include "engine/tools/strip_graph.h"
#include "gui/output/tests/control_pages_fixture.h"
#include "gui/output/wxPelgorGraphScaling.h"

using namespace control_pages_test;

namespace {

class GraphPages : public ControlPages {
protected:
    void SetUp() override
    {
        ControlPages::SetUp();
        saved = engine_preferences;
    }
    void TearDown() override
    {
        engine_preferences = saved;
        ControlPages::TearDown();
    }
    tag_engine_preferences saved{};
};

TEST_F(GraphPages, ScalingPageShowsAndStoresEveryPreference)
{
    tag_engine_preferences &p = engine_preferences;
    p.grid_divisions_x = 6;
    p.grid_divisions_y = 3;
    p.graph_marks = 0x4 | 0x80;
    p.sketch_graph_include_zero = 0;
    p.sketch_graph_flash_rescale = 2;
    p.sketch_graph_scale_hold = 0x10;
    p.sketch_graph_margin_factor = 1.5f;
    p.graph_exact_range = 1;
    auto *page = show(new wxPelgorGraphScaling(&host, host.frame));
    EXPECT_EQ(page->GetXDivisions()->GetValue(), 6);
    EXPECT_EQ(page->GetYDivisions()->GetValue(), 3);
    // the marked-time line is its own bit, apart from the line at 1
    EXPECT_TRUE(page->GetLineAtTime()->GetValue());
    EXPECT_FALSE(page->GetLineAtOne()->GetValue());
    EXPECT_FALSE(page->GetIncludeZero()->GetValue());
    EXPECT_TRUE(page->GetFlashRescale()->GetValue());
    EXPECT_EQ(page->GetMarginFactor()->GetValue(), wxS("1.500000"));
    EXPECT_TRUE(page->GetExactRanges()->GetValue());
    // showing stores nothing
    EXPECT_EQ(p.sketch_graph_flash_rescale, 2);

    // one change stores every control; bits the page does not show stay
    page->GetKeepScale()->SetValue(true);
    page->GetFixedScale()->SetValue(true);
    command(page->GetKeepScale(), wxEVT_CHECKBOX);
    EXPECT_EQ(p.sketch_graph_scale_hold, 0x10 | 0x1 | 0x2);
    EXPECT_EQ(p.sketch_graph_flash_rescale, 1);
    EXPECT_EQ(p.graph_marks, 0x4 | 0x80);

    // the margin field stores at every keystroke, its leading number or 0
    const struct {
        const char *text;
        float stored;
    } margins[] = {{"3.5x", 3.5f}, {"abc", 0.0f}, {" 0.25", 0.25f}, {"-1", -1.0f}, {"", 0.0f}};
    for (size_t i = 0; i < std::size(margins); i++) {
        page->GetMarginFactor()->SetValue(wxString::FromUTF8(margins[i].text));
        EXPECT_EQ(p.sketch_graph_margin_factor, margins[i].stored) << "row " << i;
    }

    // another part of the program changed a value: the next showing has it
    p.grid_divisions_y = 9;
    page->UpdateControls();
    EXPECT_EQ(page->GetYDivisions()->GetValue(), 9);
    page->GetRoundedRanges()->SetValue(true);
    command(page->GetRoundedRanges(), wxEVT_RADIOBUTTON);
    EXPECT_EQ(p.graph_exact_range, 0);
    EXPECT_EQ(p.grid_divisions_y, 9);
    page->SetSize(wxSize(880, 560));
    save_screenshot(host.frame, "graph_scaling_page.png");
}

TEST_F(GraphPages, ScalingFieldsChangeTheNextGraph)
{
    tag_model_settings *s = GetModelSettingsRecord(host.model);
    ASSERT_NE(s, nullptr);
    *settings_field<double>(s, settings_axis_start_byte) = 0;
    *settings_field<double>(s, settings_current_time_byte) = 5;
    *settings_field<double>(s, settings_axis_end_byte) = 10;
    auto *page = show(new wxPelgorGraphScaling(&host, host.frame));
    page->GetXDivisions()->SetValue(7);
    page->GetLineAtTime()->SetValue(true);
    wxSpinEvent spin(wxEVT_SPINCTRL, page->GetXDivisions()->GetId());
    spin.SetEventObject(page->GetXDivisions());
    page->GetXDivisions()->ProcessWindowEvent(spin);

    tag_strip_page graph{};
    fill_strip_graph_page(host.model, &graph, 0);
    EXPECT_EQ(graph.x_divisions, 7);
    // the marked time 5 halfway along 0 to 10
    EXPECT_EQ(graph.time_marker, 5000);
}

}  // namespace
