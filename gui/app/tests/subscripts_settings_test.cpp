// The subscripts pane's settings dialog over the stored preference values, and the record
// of a floating pane's place, in the running program under a private X server.
#include <gtest/gtest.h>

#include <wx/checkbox.h>

#include "engine/runtime/gv.h"
#include "gui/test_support/program_test_support.h"
#include "gui/equations/wxPelgorSubscriptsPanelSettings.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {
using namespace program_test;

// Checks the settings dialog against the first stored setting, and SaveCoords against the four
// stored coordinates. Both tests write preferences with set_preference, act, and read the result
// through a pointer taken at the start.
TEST(SubscriptsPanelSettings, OnlyAStoredOneShowsTickedAndOkStoresTheBox)
{
    const int32_t *fields = session_preferences().subscripts_panel_settings;
    struct {
        int row, stored;
        bool ticked;
        int stored_after_ok;
    } rows[] = {{1, 0, false, 0}, {2, 1, true, 1}, {3, 2, false, 0}};
    for (const auto &r : rows) {
        set_preference(&tag_engine_preferences::subscripts_panel_settings, 0, r.stored);
        wxPelgorSubscriptsPanelSettings dialog(frame());
        EXPECT_EQ(dialog.GetStartupCheckBox()->GetValue(), r.ticked) << "row " << r.row;
        // Storing writes the box and not the value it was read from, so an untouched dialog turns
        // a stored 2 into 0.
        dialog.StoreValues();
        EXPECT_EQ(fields[0], r.stored_after_ok) << "row " << r.row;
    }
    // Starts from 2 again, so the 1 at the end can only come from the ticked box.
    set_preference(&tag_engine_preferences::subscripts_panel_settings, 0, 2);
    {
        wxPelgorSubscriptsPanelSettings dialog(frame());
        dialog.GetStartupCheckBox()->SetValue(true);
        dialog.StoreValues();
    }
    EXPECT_EQ(fields[0], 1);
}

TEST(SubscriptsPanelSettings, OnlyAShownPaneLeavesItsPlace)
{
    const int32_t *coords = session_preferences().subscripts_panel_coords;
    // Zeroed first, so any write shows: coords[2] is the width and would become 300.
    for (size_t i = 0; i < 4; i++) set_preference(&tag_engine_preferences::subscripts_panel_coords, i, 0);
    wxAuiPaneInfo pane;
    pane.FloatingPosition(40, 50).FloatingSize(300, 200);
    pane.Hide();
    wxPelgorSubscriptsPanelSettings::SaveCoords(frame(), pane);
    EXPECT_EQ(coords[2], 0) << "a hidden pane leaves nothing";
    pane.Show();
    wxPelgorSubscriptsPanelSettings::SaveCoords(nullptr, pane);
    EXPECT_EQ(coords[2], 0) << "no window, nothing";
    wxPelgorSubscriptsPanelSettings::SaveCoords(frame(), pane);
    // The order is x, y, width, height.
    EXPECT_EQ(std::vector<int32_t>(coords, coords + 4), (std::vector<int32_t>{40, 50, 300, 200}));
}

}  // namespace
