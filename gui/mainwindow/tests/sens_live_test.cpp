// Live mode started from a sensitivity run's chart in the running program (under a private
// X server): the main window starts live mode with one constant changed, the live run has
// the run's name and follows the changed constant (compared with the model worked out by
// hand), and the model's based-on run is its own again once live mode runs.
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include "engine/files/settings_record.h"
#include "engine/model/var_lookup.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/session.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/test_support/live_test_support.h"

namespace {

using namespace program_test;

void command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    frame()->ProcessWindowEvent(event);
    run_pending_events();
}

std::string based_on_run()
{
    tag_model_settings *s = settings_of(frame()->GetModel());
    const char *text = s ? settings_heap_text(s, settings_lines(s)->based_on_run) : nullptr;
    return text ? text : "";
}

TEST(SensLive, LiveModeStartsWithOneConstantChanged)
{
    test_support::temp_folder folder("sens_live");
    ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_inventory.mdl",
                                folder.file("inventory.mdl")));
    frame()->GetRunNameControl()->ChangeValue(wxS("base"));
    command(id_simulate);
    const std::string ownBasedOn = based_on_run();

    int64_t slot = -1;
    ASSERT_NE(var_slot_from_name(frame()->GetModel(), "production rate", nullptr, &slot, 0, 0), 0);
    ASSERT_TRUE(frame()->LiveWithConstant(wxS("base_production rate-10%"), slot, 18, wxS("base.ydfx")));
    run_pending_events();
    EXPECT_EQ(frame()->GetRunMode(), run_mode_live);
    EXPECT_EQ(session_live_state(), 2);
    EXPECT_EQ(frame()->GetRunNameControl()->GetValue().utf8_string(), "base_production rate-10%");
    EXPECT_EQ(based_on_run(), ownBasedOn);

    // the live run is the model's with production rate 18
    std::vector<double> expected = inventory_by_hand(18);
    int64_t inventory = -1;
    var_slot_from_name(frame()->GetModel(), "Inventory", nullptr, &inventory, 0, 0);
    float *times = nullptr, *values = nullptr;
    ASSERT_EQ(get_var_series(inventory, &times, &values, -1, 0, nullptr), 53);
    for (int i = 0; i <= 52; i += 13)
        EXPECT_NEAR(values[i], expected[size_t(i)], 1e-3 * std::fabs(expected[size_t(i)])) << i;

    // a second start while live mode runs is refused
    EXPECT_FALSE(frame()->LiveWithConstant(wxS("again"), slot, 22, wxS("base.ydfx")));
    stop_live_keeping_the_model([] { command(id_stop_live); });
    EXPECT_EQ(frame()->GetRunMode(), run_mode_idle);
    close_shown_model();
}

}  // namespace
