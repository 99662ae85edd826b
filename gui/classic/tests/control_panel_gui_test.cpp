// The classic control panel on real toolkit windows under a private X server over the
// two-stock fixture: its five tabs and the page each shows, hiding and showing again, the
// time-axis page's fields, step buttons and range toggle, the scaler's drags, the
// graph-scaling options, and the refresh asked for from a worker.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/toplevel.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/dialogs/control_panel.h"
#include "gui/classic/main/model_window_record.h"
#include "gui/classic/dialogs/time_axis_page.h"
#include "gui/classic/outputs/time_scaler.h"
#include "engine/session/display_runs.h"
#include "engine/files/settings_record.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/resources.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "gui/classic/tests/classic_model_window_support.h"
#include "engine/session/session.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/shared/set_preference.h"

using namespace winemu;
using namespace winemu_test;
using classic_test::click;
using classic_test::item_text;
using classic_test::type;
namespace fs = std::filesystem;

namespace {

// The tests in this file do not look at message boxes, so the texts are not kept and a box gets
// the answer 1 at once.
int answer_box(const char *, const char *, int) { return 1; }

// Reaches the toolkit's own tab control behind the panel's item. The cast gives null if that
// window is not a book control, so callers check the result. The panel has to be open.
wxBookCtrlBase *tab_book()
{
    PelgorHandle panel = control_panel_window();
    return dynamic_cast<wxBookCtrlBase *>(PelgorGetToolkitWindow(PelgorGetDlgItem(panel, control_panel_tabs_item)));
}

// Runs the event loop for the full 300 ms, as the condition is never true. It is used where a test
// has no state to wait for, such as the time a window needs to get its final size or to paint.
void settle() { run_until([] { return false; }, std::chrono::milliseconds(300)); }

// Opens the panel as the menu does and lets it come up (it selects its tab once shown).
void open_panel()
{
    open_control_panel();
    settle();
}

// What a click on tab index does: the toolkit's page change, handed on to the panel.
void choose_tab(int index)
{
    wxBookCtrlBase *book = tab_book();
    ASSERT_NE(book, nullptr);
    // SetSelection reports the page change as a click would, which wxWidgets' ChangeSelection does
    // not, and the panel depends on that report.
    book->SetSelection(static_cast<size_t>(index));
    // Stops as soon as the queue is empty, so the new page may not be there yet. The tests wait
    // for its template before they use its items.
    run_until([] { return !wxTheApp->HasPendingEvents(); }, std::chrono::milliseconds(300));
}

// Reads a time straight from the session model's settings. Beside item_text this tells what was
// stored from what the page merely shows.
double setting(uint32_t byte) { return settings_value<double>(settings_of(session_model()), byte); }

// The toolkit and the services last for the whole suite, while the model, the hooks and the
// display range are set up again for each test. The time axis thus starts from the same numbers
// whatever an earlier test did to it.
class ControlPanel : public testing::Test {
protected:
    static void SetUpTestSuite() { classic_test::start_model_windows(&saved_services, answer_box); }
    static void TearDownTestSuite() { classic_test::end_model_windows(saved_services); }
    void SetUp() override
    {
        folder = classic_test::make_test_folder("classic_control_panel_");
        classic_window_rec *record = classic_test::open_model_copy(
            folder, fs::path(PELGOR_TESTDATA_DIR) / "models/gui_two_stocks.mdl", "two_stocks.mdl");
        ASSERT_NE(record, nullptr);
        // The panel and the setting helper go by the session's model, so the model of the window
        // just opened has to become that one first.
        session_use_model(model_window_state(record)->model);
        // The tables are saved before the four entries below are changed. In the other order the
        // changed entries would be saved and put back.
        tables.emplace();  // the classic panel's entries below go with the test
        gui_services.set_control_time_axis = classic_set_control_time_axis;
        gui_services.refresh_control_panel = classic_refresh_control_panel;
        gui_services.reset_control_window = classic_reset_control_window;
        gui_services.update_variable_list = classic_update_variable_list;
        // as a loaded run of 0 to 30 whose saved data reach 40 leaves the display range
        tag_model_settings *s = settings_of(session_model());
        tag_model_state_fields *f = model_state_fields(s);
        // The runs cover 0 to 30 and their saved data 0 to 40, in steps of 1. The two ends differ
        // so that the range toggle has two ranges to switch between. The axis and the marker start
        // on the shorter one.
        f->range_start = 0;
        f->range_end = 30;
        f->range_first_saved = 0;
        f->range_last_saved = 40;
        f->range_step = 1;
        set_settings_value<double>(s, settings_axis_start_byte, 0.0);
        set_settings_value<double>(s, settings_axis_end_byte, 30.0);
        set_settings_value<double>(s, settings_current_time_byte, 30.0);
    }
    void TearDown() override
    {
        // Destroys the panel while its service entries and its model are still there. The tables
        // follow, and the model is closed last.
        show_control_panel(-1, 0, 0, 0, 0);
        tables.reset();
        classic_test::close_model_windows(folder);
    }

    // The panel shown on the time-axis page, its scaler sized.
    PelgorHandle time_axis_page()
    {
        open_panel();
        choose_tab(control_page_time_axis);
        // The scaler is a window of its own on the page, so both the template and that window are
        // waited for. The settling after it gives the scaler its size, which the geometry checks
        // and the drags are computed from.
        EXPECT_TRUE(run_until([] { return control_page_template() == time_axis_page_template && time_scaler_window(); }));
        settle();
        return control_page_window();
    }

    static tag_gui_services saved_services;
    // Held as an optional so that the saving and the putting back happen at chosen points in SetUp
    // and TearDown, not when the fixture object is made and destroyed.
    std::optional<engine_test::saved_service_tables> tables;
    fs::path folder;
};
tag_gui_services ControlPanel::saved_services;

TEST_F(ControlPanel, ShowsFiveTabsEachWithItsPage)
{
    // the menu command runs on a worker: the panel is made on the main thread meanwhile
    std::thread worker([] { open_control_panel(); });
    // The main thread has to keep its event loop running here, since it is the one that makes the
    // panel. Joining the worker first would leave each waiting for the other.
    EXPECT_TRUE(run_until([] { return control_panel_window() && PelgorIsWindowVisible(control_panel_window()); }));
    worker.join();
    PelgorHandle panel = control_panel_window();
    ASSERT_NE(panel, nullptr);
    wxBookCtrlBase *book = tab_book();
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->GetPageCount(), 5u);
    const int titles[] = {msg_control_tab_variables, msg_control_tab_time_axis, msg_control_tab_graph_scaling,
                          msg_control_tab_datasets, msg_control_tab_custom_graphs};
    for (int i = 0; i < 5; i++) EXPECT_EQ(book->GetPageText(i).utf8_string(), GetResourceString(titles[i])) << i;
    EXPECT_EQ(item_text(panel, control_panel_save_item), GetResourceString(msg_control_save_settings));

    // page and an item only it has, for the pages this program holds the templates of
    struct row {
        int tab;
        int32_t template_id;
        int32_t item;
        const char *shot;
    };
    // The variables tab comes last so that choosing it is a change away from tab 4. An item of 0
    // means that no item is looked up on that page.
    const row rows[] = {
        {1, 234, axis_item_start, "control_panel_time_axis.png"},
        {2, 197, 1093, "control_panel_graph_scaling.png"},
        {3, 158, 0, "control_panel_datasets.png"},
        {4, 172, 0, "control_panel_custom_graphs.png"},
        {0, 243, 1717, "control_panel_variables.png"},
    };
    for (const row &r : rows) {
        choose_tab(r.tab);
        EXPECT_EQ(static_cast<int>(book->GetSelection()), r.tab);
        EXPECT_EQ(control_panel_page(r.tab).template_id, r.template_id);
        if (!PelgorFindResource(r.template_id, resource_dialog)) continue;  // a page whose template is elsewhere
        EXPECT_TRUE(run_until([&] { return control_page_template() == r.template_id; })) << "tab " << r.tab;
        if (r.item) {
            EXPECT_NE(PelgorGetDlgItem(control_page_window(), r.item), nullptr) << "tab " << r.tab;
        }
        settle();
        classic_test::save_screenshot(PelgorGetToolkitWindow(panel), r.shot);
    }

    // the tab already shown does not make its page again
    PelgorHandle page = control_page_window();
    // The tab-change notice is sent by hand while the same tab is selected. The header can live on
    // the stack because the message is handled before the send returns. The page handle must be
    // the same afterwards, so what has been typed on a page is not lost to such a notice.
    PelgorNotifyHeader header{PelgorGetDlgItem(panel, control_panel_tabs_item),
                              static_cast<uint32_t>(control_panel_tabs_item), -551};
    SendMessageEmulation(panel, wm_notify, 0, reinterpret_cast<int64_t>(&header));
    EXPECT_EQ(control_page_window(), page);
}

TEST_F(ControlPanel, TheCloseBoxHidesThePanelWhichComesBackOnItsPage)
{
    PelgorHandle page = time_axis_page();
    PelgorHandle panel = control_panel_window();
    ASSERT_NE(page, nullptr);
    // the window manager's close box
    PelgorGetToolkitWindow(panel)->Close();
    EXPECT_TRUE(run_until([&] { return !PelgorIsWindowVisible(panel); }));
    // The same handles before and after show that panel and page were kept, together with their
    // state, and not made again.
    EXPECT_EQ(control_panel_window(), panel) << "hidden, not destroyed";
    open_control_panel();
    EXPECT_TRUE(run_until([&] { return PelgorIsWindowVisible(panel) != 0; }));
    EXPECT_EQ(control_page_window(), page);
    // the close button does the same
    click(panel, control_panel_close_item);
    EXPECT_FALSE(PelgorIsWindowVisible(panel));
    // destroyed, it opens again on the page it showed
    show_control_panel(-1, 0, 0, 0, 0);
    // Destroying is the other case: both the window and the page template are gone. The panel
    // still remembers which page it showed, and reopening leads back to the time axis without a
    // tab being chosen.
    EXPECT_EQ(control_panel_window(), nullptr);
    EXPECT_EQ(control_page_template(), 0);
    open_control_panel();
    EXPECT_NE(control_panel_window(), nullptr);
    EXPECT_EQ(control_page_template(), time_axis_page_template);
}

TEST_F(ControlPanel, TheTimeAxisFieldsTakeTimesInsideTheirLimits)
{
    PelgorHandle page = time_axis_page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(item_text(page, axis_item_start), "0");
    EXPECT_EQ(item_text(page, axis_item_end), "30");
    EXPECT_EQ(item_text(page, axis_item_marker), "30");
    struct row {
        int n;
        int32_t item;
        const char *text;
        uint32_t byte;
        double expected;
    };
    // The rows build on each other, as an accepted value stays for those after it. Row 1 moves the
    // start to 5. Row 2 asks for 35, which is not below the end of 30, so 5 stays. Row 3 moves the
    // end to 25.5, and in row 4 the 4 is not above the start of 5.
    const row rows[] = {
        {1, axis_item_start, "5", settings_axis_start_byte, 5},
        {2, axis_item_start, "35", settings_axis_start_byte, 5},    // not below the end: ignored
        {3, axis_item_end, "25.5", settings_axis_end_byte, 25.5},
        {4, axis_item_end, "4", settings_axis_end_byte, 25.5},      // not above the start
        {5, axis_item_end, "abc", settings_axis_end_byte, 25.5},    // no number
        {6, axis_item_marker, "12", settings_current_time_byte, 12},
        {7, axis_item_marker, "40", settings_current_time_byte, 12}, // the last time is outside
        {8, axis_item_marker, "", settings_current_time_byte, 12},
    };
    for (const row &r : rows) {
        type(page, r.item, r.text);
        EXPECT_EQ(setting(r.byte), r.expected) << "row " << r.n;
        // A refused text is not put right in the field, so the field and the stored time may
        // differ for as long as the user is typing.
        EXPECT_EQ(item_text(page, r.item), r.text) << "row " << r.n << ": the text stays as typed";
    }
}

TEST_F(ControlPanel, StepButtonsAndTheRangeToggleMoveTheAxis)
{
    PelgorHandle page = time_axis_page();
    ASSERT_NE(page, nullptr);
    // One step is 1 here, so two clicks take the start from 0 to 2. The end then goes from 30 to
    // 31 and the marker from 30 to 29.
    click(page, axis_item_start_plus);
    click(page, axis_item_start_plus);
    EXPECT_EQ(setting(settings_axis_start_byte), 2);
    EXPECT_EQ(item_text(page, axis_item_start), "2");
    click(page, axis_item_end_plus);
    EXPECT_EQ(setting(settings_axis_end_byte), 31);
    EXPECT_EQ(item_text(page, axis_item_end), "31");
    click(page, axis_item_marker_minus);
    EXPECT_EQ(setting(settings_current_time_byte), 29);
    EXPECT_EQ(item_text(page, axis_item_marker), "29");
    // A copy taken before the marker goes from 29 to 28, so the check sees that the drawn marker
    // follows the setting and not just the text field.
    const tag_scaler_geometry before = time_scaler_geometry();
    click(page, axis_item_marker_minus);
    EXPECT_LT(time_scaler_geometry().x_marker, before.x_marker);

    // neither range shown: the whole range with the saved data, then the runs' own
    click(page, axis_item_range_toggle);
    // The axis stood at 2 to 31, which is neither of the two ranges, and the toggle then picks the
    // longer one, 0 to 40. From there the next click goes to 0 to 30. Both times the marker moves
    // to the end of the new range.
    EXPECT_EQ(setting(settings_axis_start_byte), 0);
    EXPECT_EQ(setting(settings_axis_end_byte), 40);
    EXPECT_EQ(setting(settings_current_time_byte), 40);
    EXPECT_EQ(item_text(page, axis_item_end), "40");
    click(page, axis_item_range_toggle);
    EXPECT_EQ(setting(settings_axis_end_byte), 30);
    EXPECT_EQ(setting(settings_current_time_byte), 30);
    EXPECT_EQ(item_text(page, axis_item_marker), "30");
}

TEST_F(ControlPanel, DraggingTheScalerSetsTheAxisOnTheStepGrid)
{
    PelgorHandle page = time_axis_page();
    ASSERT_NE(page, nullptr);
    PelgorHandle scaler = time_scaler_window();
    ASSERT_NE(scaler, nullptr);
    const tag_scaler_geometry g = time_scaler_geometry();
    ASSERT_GT(g.width, 2 * g.margin);
    EXPECT_EQ(g.x_start, g.margin);
    classic_test::save_screenshot(PelgorGetToolkitWindow(control_panel_window()), "control_panel_scaler_before.png");

    // the start dragged to the middle of the bar: half the range, on whole steps
    const int32_t length = g.width - 2 * g.margin;
    // The bar runs between the margins and stands for the times 0 to 40. With a bar 400 pixels
    // long the middle is 200 pixels in, and (200 * 40 + 200) / 400 is 20.5, cut to 20. Adding half
    // the length before the division rounds to the nearest whole step.
    const int32_t mid = g.margin + length / 2;
    // The press has to land on the start handle, inside the bar, because the place of the press
    // decides what is dragged: the start here, the marker when pressed below the bar.
    SendMessageEmulation(scaler, wm_left_down, 1, pack_point(g.x_start, g.bar_top + 1));
    SendMessageEmulation(scaler, wm_mouse_move, 1, pack_point(mid, g.bar_top + 1));
    const double start = setting(settings_axis_start_byte);
    EXPECT_EQ(start, static_cast<int>(((mid - g.margin) * 40.0 + length / 2) / length));
    EXPECT_EQ(item_text(page, axis_item_start), std::to_string(static_cast<int>(start)));
    // The setting and the field already follow during the move. Releasing the button only ends the
    // drag.
    EXPECT_TRUE(time_scaler_dragging());
    SendMessageEmulation(scaler, wm_left_up, 0, pack_point(mid, g.bar_top + 1));
    EXPECT_FALSE(time_scaler_dragging());
    // a move with the button up drags nothing
    SendMessageEmulation(scaler, wm_mouse_move, 0, pack_point(g.margin, g.bar_top + 1));
    EXPECT_EQ(setting(settings_axis_start_byte), start);

    // the marker, below the bar, dragged to the left margin: the first time
    const int32_t below = g.bar_top + g.half_height + 3;
    // The marker's place is asked for again, since the geometry taken at the beginning dates from
    // before the first drag.
    SendMessageEmulation(scaler, wm_left_down, 1, pack_point(time_scaler_geometry().x_marker, below));
    SendMessageEmulation(scaler, wm_mouse_move, 1, pack_point(0, below));
    SendMessageEmulation(scaler, wm_left_up, 0, pack_point(0, below));
    // Position 0 lies left of the margin and is held at the first time. The marker may go there
    // although the axis now starts in the middle of the range, so it is not bound by the axis
    // start.
    EXPECT_EQ(setting(settings_current_time_byte), 0);
    EXPECT_EQ(item_text(page, axis_item_marker), "0");
    settle();
    classic_test::save_screenshot(PelgorGetToolkitWindow(control_panel_window()), "control_panel_scaler_after.png");
}

TEST_F(ControlPanel, ARefreshFromAWorkerSnapsTheTimesToTheGrid)
{
    PelgorHandle page = time_axis_page();
    ASSERT_NE(page, nullptr);
    tag_model_settings *s = settings_of(session_model());
    model_state_fields(s)->range_step = 0;  // no step recorded: taken as 1
    set_settings_value<double>(s, settings_axis_start_byte, 3.4);
    set_settings_value<double>(s, settings_axis_end_byte, 20.2);
    // The refresh is carried out on the main thread, so that thread must not block in a join. A
    // second thread joins the worker and sets the flag, while the main thread runs events until it
    // sees it.
    std::thread worker([] { refresh_control_panel(1); });
    std::atomic<bool> done{false};
    std::thread waiter([&] {
        worker.join();
        done = true;
    });
    EXPECT_TRUE(run_until([&] { return done.load(); }));
    waiter.join();
    EXPECT_EQ(model_state_fields(s)->range_step, 1);
    // With the step taken as 1, the start of 3.4 goes to 3 and the end of 20.2 to 20, in the
    // settings as well as in the fields.
    EXPECT_EQ(setting(settings_axis_start_byte), 3);
    EXPECT_EQ(setting(settings_axis_end_byte), 20);
    EXPECT_EQ(item_text(page, axis_item_start), "3");
    EXPECT_EQ(item_text(page, axis_item_end), "20");
}

TEST_F(ControlPanel, AWorkerThatChangesTheVariablesRefillsTheVariablesPage)
{
    open_panel();
    choose_tab(control_page_variables);
    ASSERT_TRUE(run_until([] { return control_page_template() == 243; }));
    PelgorHandle page = control_page_window();
    constexpr int32_t item_list = 1717;
    auto rows = [&] { return PelgorSendDlgItemMessage(page, item_list, lb_get_count, 0, 0); };
    ASSERT_TRUE(run_until([&] { return rows() > 0; }));
    // Counted once the page has filled itself, as the number that the refill has to reach again.
    const int64_t listed = rows();
    // Emptied by hand, so the rows can come back only through a refill that the worker asked for.
    PelgorSendDlgItemMessage(page, item_list, lb_reset_content, 0, 0);
    // a parse on a worker names one variable after another
    std::thread worker([] {
        for (int i = 0; i < 50; i++) update_variable_list(0, 0, 0);
    });
    // Joined while no events are run, so the call made on the worker must return without waiting
    // for the main thread. The refill itself happens later, in the loop below. Fifty requests
    // still have to end in one full list, with no rows doubled.
    worker.join();
    EXPECT_TRUE(run_until([&] { return rows() == listed; }));
}

TEST_F(ControlPanel, TheGraphScalingPageSetsTheGraphOptions)
{
    open_panel();
    choose_tab(control_page_graph_scaling);
    ASSERT_TRUE(run_until([] { return control_page_template() == graph_scaling_page_template; }));
    PelgorHandle page = control_page_window();
    // The preferences belong to the session and outlast the model, so they are copied here and put
    // back at the end of the test.
    const tag_engine_preferences kept = session_preferences();
    click(page, 1093, 1);
    EXPECT_EQ(session_preferences().graph_exact_range, 1);
    click(page, 1094, 1);
    EXPECT_EQ(session_preferences().graph_exact_range, 0);
    // Cleared first, because the two boxes set separate bits of one value: 1095 stands for 1 and
    // 1092 for 4. Together they give 5, and taking 1095 away leaves 4.
    set_preference(&tag_engine_preferences::graph_marks, 0);
    click(page, 1095, 1);
    click(page, 1092, 1);
    EXPECT_EQ(session_preferences().graph_marks, 5);
    click(page, 1095, 0);
    EXPECT_EQ(session_preferences().graph_marks, 4);
    // fixed and kept scale exclude each other
    click(page, 723, 1);
    EXPECT_EQ(session_preferences().sketch_graph_scale_hold, 1);
    // One value holds the choice, 1 for box 723 and 2 for box 725, so checking the second replaces
    // the first and its box has to be cleared too.
    click(page, 725, 1);
    EXPECT_EQ(session_preferences().sketch_graph_scale_hold, 2);
    EXPECT_EQ(PelgorIsDlgButtonChecked(page, 723), 0);
    click(page, 726, 1);
    EXPECT_EQ(session_preferences().sketch_graph_include_zero, 1);
    type(page, 724, "0.5");
    // A factor below 1 does not get through: after 0.5 the value is 1.0. A text that is not a
    // number, tried last, leaves the 2.0 before it as it was.
    EXPECT_EQ(session_preferences().sketch_graph_margin_factor, 1.0f);
    type(page, 724, "2");
    EXPECT_EQ(session_preferences().sketch_graph_margin_factor, 2.0f);
    type(page, 724, "x");
    EXPECT_EQ(session_preferences().sketch_graph_margin_factor, 2.0f);
    // made again, the page shows what is set
    choose_tab(control_page_time_axis);
    // Going to another tab and back makes the page anew, so the handle taken before is out of date
    // and is fetched again below.
    choose_tab(control_page_graph_scaling);
    ASSERT_TRUE(run_until([] { return control_page_template() == graph_scaling_page_template; }));
    page = control_page_window();
    EXPECT_EQ(PelgorIsDlgButtonChecked(page, 725), 1);
    EXPECT_EQ(PelgorIsDlgButtonChecked(page, 1092), 1);
    EXPECT_EQ(PelgorIsDlgButtonChecked(page, 1094), 1);
    // The field shows the stored factor of 2. The refused x was typed into the earlier page and
    // went with it.
    EXPECT_EQ(item_text(page, 724), "2");
    put_back_preferences(kept);
}

}  // namespace
