// The menus of a model opened from a package, in the running program: the model-open flag
// and the protection level of its settings decide what may be saved, copied and changed.
#include <string>

#include <gtest/gtest.h>

#include "engine/files/settings_record.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/app/tests/program_test_support.h"
#include "gui/mainwindow/command_ids.h"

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
    for (const auto &c : cases) {
        s->package_open = c.open;
        *settings_field<uint8_t>(s, settings_package_subtype_byte) = c.level;
        EXPECT_EQ(frame()->GetModelOpenFlag(), c.open) << "row " << c.row;
        frame()->UpdateMenus();
        EXPECT_EQ(bar->IsEnabled(id_save), c.save) << "row " << c.row;
        EXPECT_EQ(bar->IsEnabled(id_save_as), c.save_as) << "row " << c.row;
        EXPECT_EQ(frame()->CommandAllowedNow(id_edit_6028), c.copy_allowed) << "row " << c.row;
        EXPECT_EQ(bar->IsEnabled(id_model_settings), c.model_settings) << "row " << c.row;
    }
    s->package_open = 0;
    *settings_field<uint8_t>(s, settings_package_subtype_byte) = 0;
    frame()->CloseModel(nullptr, false);
    run_pending_events();
}

}  // namespace
