// The menus of a model opened from a package, in the running program: the model-open flag
// and the protection level of its settings decide what may be saved, copied and changed.
#include <algorithm>
#include <string>

#include <wx/aui/auibar.h>
#include <wx/dcmemory.h>

#include <gtest/gtest.h>

#include "engine/files/settings_record.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorMainMenuBar.h"

namespace {

using namespace program_test;

TEST(PackagedMenus, TheOpenFlagAndProtectionLevelLimitTheCommands)
{
    test_support::temp_folder folder{"packaged_menus"};
    ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_inventory.mdl",
                                (folder.path() / "m.mdl").string()));
    tag_model_settings *s = settings_of(frame()->GetModel());
    ASSERT_TRUE(s);
    wxMenuBar *bar = frame()->GetMenuBar();
    struct {
        int row;
        uint8_t open, level;
        bool save, save_as, copy_allowed, model_settings;
    } cases[] = {
        {1, 0, 0, true, true, true, true},
        {2, 1, 0, false, true, true, false},   // packaged, unprotected: Save As stays
        {3, 1, 2, false, false, true, false},  // copying is allowed below level 3
        {4, 1, 3, false, false, false, false},
    };
    // the view commands, the linked views submenu and the Model menu's changing commands
    // are closed to a packaged model at every level; the units check stays open
    auto *menus = dynamic_cast<wxPelgorMainMenuBar *>(bar);
    ASSERT_TRUE(menus);
    const int changing[] = {id_new_view,     id_rename_view,   id_delete_view,    id_reorder_views,
                            id_view_defaults, id_view_hidden,   id_rescale_sketches, id_fit_clear_boxes,
                            id_model_settings, id_check_model,  id_reform_clean,   id_spell_check,
                            id_import_data,  id_export_xmile,  id_compare_models};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row);
        s->package_open = c.open;
        *settings_field<uint8_t>(s, settings_package_subtype_byte) = c.level;
        EXPECT_EQ(frame()->GetModelOpenFlag(), c.open);
        frame()->UpdateMenus();
        EXPECT_EQ(bar->IsEnabled(id_save), c.save);
        EXPECT_EQ(bar->IsEnabled(id_save_as), c.save_as);
        EXPECT_EQ(frame()->CommandAllowedNow(id_export_sketch_png), c.copy_allowed);
        EXPECT_EQ(bar->IsEnabled(id_model_settings), c.model_settings);
        for (int id : changing) EXPECT_EQ(bar->IsEnabled(id), c.open == 0) << "id " << id;
        EXPECT_TRUE(bar->IsEnabled(id_check_units));
        EXPECT_FALSE(bar->IsEnabled(id_model_reserved));
        // the submenu is filled when the View menu opens
        wxMenuEvent open(wxEVT_MENU_OPEN, 0, menus->m_viewMenu);
        frame()->ProcessWindowEvent(open);
        wxMenuItem *linked = bar->FindItem(static_cast<int>(menus->m_viewsSubmenuItemID));
        ASSERT_TRUE(linked);
        EXPECT_EQ(linked->IsEnabled(), c.open == 0);
        ASSERT_TRUE(bar->FindItem(id_underlay_view_first));
        EXPECT_EQ(bar->IsEnabled(id_underlay_view_first), c.open == 0) << "(none)";
    }
    s->package_open = 0;
    *settings_field<uint8_t>(s, settings_package_subtype_byte) = 0;
    frame()->CloseModel(nullptr, false);
    run_pending_events();
}

// How many pixels of a tool drawn by its bar's art are coloured (not grey).
int coloured_pixels(wxAuiToolBar *bar, int id)
{
    wxAuiToolBarItem *item = bar->FindTool(id);
    if (!item) return -1;
    const wxSize size = item->GetSizerItem() ? item->GetSizerItem()->GetSize() : wxSize(40, 40);
    wxBitmap picture(size.x, size.y, 24);
    {
        wxMemoryDC dc(picture);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        bar->GetArtProvider()->DrawButton(dc, bar, *item, wxRect(wxPoint(), size));
    }
    wxImage image = picture.ConvertToImage();
    int coloured = 0;
    for (int y = 0; y < image.GetHeight(); y++)
        for (int x = 0; x < image.GetWidth(); x++) {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            coloured += std::max({r, g, b}) - std::min({r, g, b}) > 40;
        }
    return coloured;
}

// The sketch tool bar of a packaged model takes no clicks, and its tools look it: the arrow
// tool, blue when the bar is enabled, is drawn greyed.
TEST(PackagedMenus, TheSketchToolBarOfAPackagedModelIsDrawnGreyed)
{
    test_support::temp_folder folder{"packaged_bar"};
    ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_inventory.mdl",
                                (folder.path() / "m.mdl").string()));
    wxAuiToolBar *bar = frame()->GetSketchToolBar();
    ASSERT_TRUE(bar);
    frame()->UpdateMenus();
    ASSERT_TRUE(bar->IsEnabled());
    EXPECT_GT(coloured_pixels(bar, sketch_tool_arrow), 20) << "an enabled bar draws its tools in colour";
    tag_model_settings *s = settings_of(frame()->GetModel());
    s->package_open = 1;
    frame()->UpdateMenus();
    EXPECT_FALSE(bar->IsEnabled()) << "a packaged model's bar takes no clicks";
    EXPECT_EQ(coloured_pixels(bar, sketch_tool_arrow), 0) << "and it is drawn greyed";
    s->package_open = 0;
    frame()->UpdateMenus();
    EXPECT_GT(coloured_pixels(bar, sketch_tool_arrow), 20);
    frame()->CloseModel(nullptr, false);
    run_pending_events();
}

}  // namespace
