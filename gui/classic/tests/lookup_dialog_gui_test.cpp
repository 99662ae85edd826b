// The classic lookup dialog on a lookup of a fixture model, on real toolkit windows under a
// private X server: the table shows the points, a click on the plot adds one, a drag moves
// one, the delete mode removes one, the table's cells, scroll bar and axis bounds edit the
// buffer as worked out by hand, OK stores the points in the model's lookup and Cancel leaves
// the lookup as it was; in set-up a click on the lookup's word opens the dialog.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/timer.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gui/classic/equations/lookup_dialog.h"
#include "gui/classic/equations/lookup_plot.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/main/sketch_name_editor.h"
#include "gui/classic/tests/classic_model_window_support.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "engine/model/constant_values.h"
#include "engine/model/lookup_edit.h"
#include "engine/model/node_codes.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/axis_scale.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/analysis/lookup_edit_entry.h"
#include "engine/runtime/live_state.h"
#include "engine/session/session.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/input.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/tests/toolkit_event_loop.h"

using namespace winemu;
using namespace winemu_test;
namespace fs = std::filesystem;

namespace {

constexpr int effect_word = 3;
constexpr int32_t plot_item = 818, ok_item = 819, cancel_item = 809, delete_item = 811, clear_item = 812;
constexpr int32_t rescale_item = 822, first_x = 829, first_y = 845, new_x = 840, new_y = 856, scroll_item = 844;
constexpr int32_t x_max_item = 841, x_min_item = 842, y_max_item = 857, y_min_item = 858;
constexpr uint32_t focus_lost = 512, combo_focus_lost = 4, combo_text_changed = 5;

std::vector<std::string> boxes;
int answer_box(const char *text, const char *, int)
{
    boxes.emplace_back(text ? text : "");
    return 1;
}

struct point {
    float x, y;
};

// A control's text without the blanks the table pads its numbers with.
std::string item_text(PelgorHandle dialog, int32_t item)
{
    char text[256] = "";
    PelgorGetDlgItemText(dialog, item, text, sizeof text);
    std::string out = text;
    out.erase(0, out.find_first_not_of(' '));
    return out;
}
std::string window_text(PelgorHandle window)
{
    char text[256] = "";
    PelgorGetWindowText(window, text, sizeof text);
    return text;
}
bool item_enabled(PelgorHandle dialog, int32_t item)
{
    PelgorWindowRecord *w = PelgorWindowOf(PelgorGetDlgItem(dialog, item));
    return w && w->toolkit_window && w->toolkit_window->IsEnabled();
}
void click(PelgorHandle dialog, int32_t item) { SendMessageEmulation(dialog, wm_command, static_cast<uint64_t>(item), 0); }
// What typing into a table cell and leaving it does.
void type_cell(PelgorHandle dialog, int32_t item, const char *text)
{
    PelgorSetDlgItemText(dialog, item, text);
    PelgorSendDlgItemMessage(dialog, item, em_set_modify, 1, 0);
    SendMessageEmulation(dialog, wm_command, static_cast<uint64_t>(item) | (focus_lost << 16), 0);
}
void combo_notice(PelgorHandle dialog, int32_t item, const char *text, uint32_t notification)
{
    PelgorSetDlgItemText(dialog, item, text);
    SendMessageEmulation(dialog, wm_command, static_cast<uint64_t>(item) | (notification << 16), 0);
}

void repaint_plot_for_test(PelgorHandle dialog)
{
    SendMessageEmulation(PelgorGetDlgItem(dialog, plot_item), lookup_plot_repaint, 0, 0);
}

std::vector<point> buffer_points()
{
    std::vector<point> out;
    for (int i = 0; i < lookup_edit.count; i++)
        out.push_back({lookup_edit.points[i], lookup_edit.points[lookup_edit.capacity + i]});
    return out;
}

// The mouse on the plot at a value of the buffer's axes.
struct plot_mouse {
    PelgorHandle plot;
    int32_t px(float x) const { return lookup_x_pixel(lookup_plot_rect(plot), x); }
    int32_t py(float y) const { return lookup_y_pixel(lookup_plot_rect(plot), y); }
    void send(uint32_t message, int32_t x, int32_t y, uint64_t keys = 0) const
    {
        SendMessageEmulation(plot, message, keys, pack_point(x, y));
    }
    void click_at(float x, float y) const
    {
        send(wm_left_down, px(x), py(y));
        send(wm_left_up, px(x), py(y));
    }
    void drag(float x1, float y1, float x2, float y2) const
    {
        send(wm_left_down, px(x1), py(y1));
        send(wm_mouse_move, (px(x1) + px(x2)) / 2, (py(y1) + py(y2)) / 2);
        send(wm_mouse_move, px(x2), py(y2));
        send(wm_left_up, px(x2), py(y2));
    }
    // One pixel's worth of the axis, the most a value read back from a pixel is off by.
    float x_pixel() const
    {
        const PelgorRect r = lookup_plot_rect(plot);
        return (lookup_edit.xmax - lookup_edit.xmin) / static_cast<float>(r.right - r.left) * 1.5f;
    }
    float y_pixel() const
    {
        const PelgorRect r = lookup_plot_rect(plot);
        return (lookup_edit.ymax - lookup_edit.ymin) / static_cast<float>(r.bottom - r.top) * 1.5f;
    }
};

class LookupDialog : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        classic_test::start_model_windows(&saved_services, answer_box);
        gui_services.lookup_dialog = run_lookup_dialog;
        gui_services.message_box = answer_box;
    }
    static void TearDownTestSuite() { classic_test::end_model_windows(saved_services); }
    void SetUp() override
    {
        boxes.clear();
        folder = classic_test::make_test_folder("classic_lookup_");
        record = classic_test::open_model_copy(folder, fs::path(PELGOR_TESTDATA_DIR) / "models/classic_lookup.mdl",
                                               "lookup.mdl");
        ASSERT_NE(record, nullptr);
        model = model_window_sketch(record)->model;
        ASSERT_EQ(var_slot_from_name(model, "effect", nullptr, &index, 0, 0), LOOKUP);
    }
    void TearDown() override
    {
        set_classic_simulation_state(classic_idle);
        classic_test::close_model_windows(folder);
    }

    // The points of the model's lookup "effect".
    std::vector<point> stored() const
    {
        const tag_lookup_rec *rec = model_lookup_record(model, index);
        const auto *data = reinterpret_cast<const float *>(*model_head(model)->run_structure);
        std::vector<point> out;
        for (int i = 0; i < lookup_point_count(rec); i++) out.push_back({data[rec->x_offset + i], data[rec->y_offset + i]});
        return out;
    }

    // The model's lookup table and lookup data, byte for byte.
    std::vector<unsigned char> lookup_bytes() const
    {
        const tag_model_block *m = model_head(model);
        const auto *records = static_cast<const unsigned char *>(m->lookup_records);
        std::vector<unsigned char> out(records, records + m->lookup_count * sizeof(tag_lookup_rec));
        const auto *block = reinterpret_cast<const unsigned char *>(*m->run_structure);
        out.insert(out.end(), block, block + static_cast<size_t>((*m->run_structure)->curind) * 4);
        return out;
    }

    // Runs open() while a timer acts on the lookup dialog once it is drawn; a dialog still
    // open afterwards is cancelled. The result of open, -1 when no dialog was seen.
    int64_t with_dialog(const std::function<int64_t()> &open, const std::function<void(PelgorHandle)> &act,
                        const char *shot = nullptr)
    {
        bool seen = false;
        int ticks = 0;
        wxTimer driver;
        driver.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
            PelgorHandle dialog = PelgorModalDialog;
            if (!dialog || seen || !PelgorGetDlgItem(dialog, plot_item)) return;
            if (++ticks < 6) return;
            seen = true;
            if (shot) classic_test::save_screenshot(PelgorGetToolkitWindow(dialog), shot);
            act(dialog);
            if (PelgorModalDialog == dialog) click(dialog, cancel_item);
        });
        driver.Start(50);
        const int64_t result = open();
        driver.Stop();
        return seen ? result : -1;
    }
    int64_t on_effect(const std::function<void(PelgorHandle)> &act, const char *shot = nullptr)
    {
        return with_dialog([this] { return edit_lookup("effect", 0, model, session_live_state()); }, act, shot);
    }

    static tag_gui_services saved_services;
    fs::path folder;
    classic_window_rec *record = nullptr;
    model_hnd model = nullptr;
    int64_t index = 0;
};
tag_gui_services LookupDialog::saved_services;

void expect_points(const std::vector<point> &got, const std::vector<point> &want, float dx, float dy,
                   const char *what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_NEAR(got[i].x, want[i].x, dx) << what << " point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, dy) << what << " point " << i;
    }
}

TEST_F(LookupDialog, TheTableShowsThePointsAndCancelLeavesTheLookup)
{
    const std::vector<unsigned char> before = lookup_bytes();
    ASSERT_EQ(stored().size(), 3u);
    const int64_t result = on_effect([](PelgorHandle d) {
        EXPECT_EQ(window_text(d), "Lookup - effect");
        const char *x[] = {"0", "5", "10", ""}, *y[] = {"0", "0.8", "1", ""};
        for (int r = 0; r < 4; r++) {
            EXPECT_EQ(item_text(d, first_x + r), x[r]) << "row " << r;
            EXPECT_EQ(item_text(d, first_y + r), y[r]) << "row " << r;
        }
        EXPECT_EQ(item_text(d, x_min_item), "0");
        EXPECT_EQ(item_text(d, x_max_item), "10");
        EXPECT_EQ(item_text(d, y_min_item), "0");
        EXPECT_EQ(item_text(d, y_max_item), "1");
        // the comment's three parts
        EXPECT_EQ(item_text(d, 814), "Effect of the input on the flow");
        EXPECT_EQ(item_text(d, 827), "time");
        EXPECT_EQ(item_text(d, 824), "effect");
        EXPECT_FALSE(item_enabled(d, scroll_item));
        // edits that Cancel drops
        plot_mouse{PelgorGetDlgItem(d, plot_item)}.click_at(2.5f, 0.5f);
        EXPECT_EQ(lookup_edit.count, 4);
        click(d, cancel_item);
    }, "lookup_dialog.png");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(lookup_bytes(), before) << "after Cancel";
    // the title bar's close button is a Cancel too
    const int64_t closed = on_effect([](PelgorHandle d) {
        plot_mouse{PelgorGetDlgItem(d, plot_item)}.click_at(2.5f, 0.5f);
        SendMessageEmulation(d, wm_sys_command, sys_command_close, 0);
        EXPECT_EQ(PelgorModalDialog, nullptr);
    });
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(lookup_bytes(), before) << "after the close button";
}

TEST_F(LookupDialog, AClickAddsADragMovesAndTheDeleteModeRemoves)
{
    const int64_t result = on_effect([](PelgorHandle d) {
        const plot_mouse mouse{PelgorGetDlgItem(d, plot_item)};
        const float dx = mouse.x_pixel(), dy = mouse.y_pixel();
        mouse.click_at(2.5f, 0.5f);
        expect_points(buffer_points(), {{0, 0}, {2.5f, 0.5f}, {5, 0.8f}, {10, 1}}, dx, dy, "after the click");
        EXPECT_EQ(item_text(d, first_x + 1), "2.5") << "the table follows";
        mouse.drag(5, 0.8f, 7.5f, 0.2f);
        expect_points(buffer_points(), {{0, 0}, {2.5f, 0.5f}, {7.5f, 0.2f}, {10, 1}}, dx, dy, "after the drag");
        // the line is cut where it leaves the range and drawn again where it comes back
        combo_notice(d, y_max_item, "0.4", combo_text_changed);
        run_until([] { return false; }, std::chrono::milliseconds(300));
        classic_test::save_screenshot(PelgorGetToolkitWindow(d), "lookup_dialog_clipped.png");
        combo_notice(d, y_max_item, "1", combo_text_changed);
        EXPECT_EQ(lookup_edit.ymax, 1.0f);
        click(d, delete_item);
        EXPECT_EQ(item_text(d, delete_item), GetResourceString(msg_lookup_delete_on));
        // a press on a point that then moves away deletes nothing
        mouse.drag(10, 1, 8, 0.5f);
        EXPECT_EQ(lookup_edit.count, 4);
        mouse.click_at(10, 1);
        expect_points(buffer_points(), {{0, 0}, {2.5f, 0.5f}, {7.5f, 0.2f}}, dx, dy, "after the delete");
        EXPECT_EQ(item_text(d, first_x + 3), "");
        // Escape only ends the delete mode
        click(d, delete_item);
        click(d, 2);
        EXPECT_EQ(item_text(d, delete_item), GetResourceString(msg_lookup_delete_off));
        EXPECT_EQ(PelgorModalDialog, d);
        click(d, ok_item);
    });
    EXPECT_EQ(result, 1);
    std::vector<point> now = stored();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[0].x, 0.0f);
    EXPECT_NEAR(now[1].x, 2.5f, 0.1f);
    EXPECT_NEAR(now[2].x, 7.5f, 0.1f);
    EXPECT_NEAR(now[2].y, 0.2f, 0.01f);
}

TEST_F(LookupDialog, TheTableCellsEditPointsInXOrder)
{
    files_test::loud boxes_shown;
    const int64_t result = on_effect([](PelgorHandle d) {
        // an x past the next point's moves the point to its sorted place, the focus with it
        type_cell(d, first_x + 0, "7");
        expect_points(buffer_points(), {{5, 0.8f}, {7, 0}, {10, 1}}, 0, 0, "x moved past its neighbour");
        EXPECT_EQ(PelgorGetDlgCtrlID(PelgorGetFocus()), first_y + 1);
        // an x in the row after the last point makes a new point
        type_cell(d, first_x + 3, "12");
        expect_points(buffer_points(), {{5, 0.8f}, {7, 0}, {10, 1}, {12, 0}}, 0, 0, "x typed in the next row");
        // the bound it went past widens to the rounded extreme, the others stay
        double low = 0, high = 0;
        axis_range(&low, &high, 5, 12);
        EXPECT_EQ(lookup_edit.xmax, static_cast<float>(high));
        EXPECT_EQ(lookup_edit.xmin, 0.0f);
        EXPECT_EQ(lookup_edit.ymax, 1.0f);
        // a y past the last row's point is refused
        type_cell(d, first_y + 6, "3");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].find(GetResourceString(msg_lookup_no_point_in_row)), 0u) << boxes[0];
        EXPECT_EQ(item_text(d, first_y + 6), "");
        // a y that is no number shows the stored one again
        type_cell(d, first_y + 1, "abc");
        EXPECT_EQ(item_text(d, first_y + 1), "0");
        type_cell(d, first_y + 1, "0.5");
        EXPECT_EQ(buffer_points()[1].y, 0.5f);
        // the new-point row inserts before an equal x
        PelgorSetDlgItemText(d, new_x, "7");
        PelgorSetDlgItemText(d, new_y, "0.25");
        SendMessageEmulation(d, wm_command, static_cast<uint64_t>(new_y) | (focus_lost << 16), 0);
        expect_points(buffer_points(), {{5, 0.8f}, {7, 0.25f}, {7, 0.5f}, {10, 1}, {12, 0}}, 0, 0, "new point");
        EXPECT_EQ(item_text(d, new_x), "");
        // Enter moves on through the table instead of closing the dialog
        PelgorSetFocus(PelgorGetDlgItem(d, first_y + 10));
        click(d, 1);
        EXPECT_EQ(PelgorGetDlgCtrlID(PelgorGetFocus()), new_x);
        click(d, 1);
        EXPECT_EQ(PelgorGetDlgCtrlID(PelgorGetFocus()), new_y);
        PelgorSetFocus(PelgorGetDlgItem(d, first_x + 2));
        click(d, 1);
        EXPECT_EQ(PelgorGetDlgCtrlID(PelgorGetFocus()), first_y + 2);
        EXPECT_EQ(PelgorModalDialog, d);
        // OK needs two points
        click(d, clear_item);
        EXPECT_EQ(lookup_edit.count, 0);
        click(d, ok_item);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].find(GetResourceString(msg_lookup_dialog_too_few)), 0u) << boxes[1];
        EXPECT_EQ(PelgorModalDialog, d);
    });
    EXPECT_EQ(result, 0);
}

TEST_F(LookupDialog, TheScrollBarFollowsTheNumberOfPoints)
{
    on_effect([](PelgorHandle d) {
        PelgorHandle plot = PelgorGetDlgItem(d, plot_item);
        for (int i = 0; i < 8; i++) edit_lookup_point(plot, 0, 0, -1, 0, 11.0f + i, 0.5f);
        EXPECT_EQ(lookup_edit.count, 11);
        EXPECT_FALSE(item_enabled(d, scroll_item)) << "eleven points fit the table";
        edit_lookup_point(plot, 0, 0, -1, 0, 19, 0.5f);
        EXPECT_TRUE(item_enabled(d, scroll_item)) << "the twelfth does not";
        edit_lookup_point(plot, 0, 11, 1, 0, 0, 0);
        EXPECT_FALSE(item_enabled(d, scroll_item)) << "back to eleven";
        for (int i = 0; i < 5; i++) edit_lookup_point(plot, 0, 0, -1, 0, 20.0f + i, 0.5f);
        EXPECT_EQ(lookup_edit.count, 16);
        // the bar shows points 5 to 15
        for (int i = 0; i < 5; i++) SendMessageEmulation(d, wm_vscroll, 1, 0);
        EXPECT_EQ(lookup_dialog_state.first_row, 5);
        SendMessageEmulation(d, wm_vscroll, 1, 0);
        EXPECT_EQ(lookup_dialog_state.first_row, 5) << "no further than the last point";
        EXPECT_EQ(item_text(d, first_x), "13");
        // deleting the last point scrolls the table back by one
        edit_lookup_point(plot, 0, 15, 1, 0, 0, 0);
        EXPECT_EQ(lookup_dialog_state.first_row, 4);
        EXPECT_EQ(item_text(d, first_x), "12");
        EXPECT_EQ(item_text(d, first_x + 10), "23");
        SendMessageEmulation(d, wm_vscroll, 2, 0);
        EXPECT_EQ(lookup_dialog_state.first_row, 0);
        EXPECT_EQ(item_text(d, first_x), "0");
    });
}

TEST_F(LookupDialog, ABoundThatEmptiesTheRangeWaitsForItsPartner)
{
    on_effect([](PelgorHandle d) {
        combo_notice(d, x_min_item, "20", combo_text_changed);
        EXPECT_EQ(lookup_edit.xmin, 0.0f) << "20 does not fit below 10";
        combo_notice(d, x_min_item, "20", combo_focus_lost);
        EXPECT_EQ(item_text(d, x_min_item), "?20|10");
        EXPECT_EQ(lookup_edit.xmin, 0.0f);
        // each text that fits while typing takes effect at once
        combo_notice(d, x_max_item, "3", combo_text_changed);
        EXPECT_EQ(lookup_edit.xmax, 3.0f);
        EXPECT_EQ(lookup_edit.xmin, 0.0f);
        combo_notice(d, x_max_item, "30", combo_text_changed);
        EXPECT_EQ(lookup_edit.xmax, 30.0f);
        EXPECT_EQ(lookup_edit.xmin, 20.0f);
        EXPECT_EQ(item_text(d, x_min_item), "20");
        // Rescale snaps all four bounds to the points even when they lie inside
        combo_notice(d, y_max_item, "5", combo_text_changed);
        EXPECT_EQ(lookup_edit.ymax, 5.0f);
        click(d, rescale_item);
        double ymin = 0, ymax = 0;
        nice_axis_range(&ymin, &ymax, 0, 1);
        EXPECT_EQ(lookup_edit.xmin, 0.0f);
        EXPECT_EQ(lookup_edit.xmax, 10.0f);
        EXPECT_EQ(lookup_edit.ymin, static_cast<float>(ymin));
        EXPECT_EQ(lookup_edit.ymax, static_cast<float>(ymax));
        EXPECT_EQ(item_text(d, x_max_item), "10");
    });
}

TEST_F(LookupDialog, AShiftedBandZoomsTheXAxisAndAnUnclearClickDoesNothing)
{
    on_effect([](PelgorHandle d) {
        const plot_mouse mouse{PelgorGetDlgItem(d, plot_item)};
        const PelgorRect rect = lookup_plot_rect(mouse.plot);
        const float at_50 = lookup_x_value(rect, 50), at_100 = lookup_x_value(rect, 100);
        mouse.send(wm_left_down, 100, 40, 4);
        mouse.send(wm_mouse_move, 70, 40, 4);
        mouse.send(wm_mouse_move, 50, 40, 4);
        mouse.send(wm_left_up, 50, 40, 4);
        EXPECT_EQ(lookup_edit.xmin, at_50);
        EXPECT_EQ(lookup_edit.xmax, at_100);
        EXPECT_EQ(lookup_edit.count, 3) << "a band adds no point";
        // a click between two points of one column, on neither, cannot tell which was meant
        lookup_edit.xmin = 0;
        lookup_edit.xmax = 10;
        edit_lookup_point(mouse.plot, 0, 0, -1, 0, 5, 0.2f);
        ASSERT_EQ(lookup_edit.count, 4);
        mouse.click_at(5, 0.5f);
        expect_points(buffer_points(), {{0, 0}, {5, 0.2f}, {5, 0.8f}, {10, 1}}, 0, 0, "after the click between");
    });
}

TEST_F(LookupDialog, InSetUpTheLookupsWordOpensTheDialog)
{
    ASSERT_EQ(begin_simulation_setup(0, 0), 1);
    ASSERT_NE(run_ctx->sess_lookup_recs, nullptr);
    ASSERT_NE(run_ctx->sess_lookup_block, nullptr);
    tag_sketch_state *s = model_window_state(record);
    s->current_object = effect_word;
    const int64_t result = with_dialog([this] { return edit_variable_at_click(model_frame(record), record); },
                                       [](PelgorHandle d) {
                                           EXPECT_EQ(window_text(d), "Lookup - effect");
                                           plot_mouse{PelgorGetDlgItem(d, plot_item)}.click_at(2.5f, 0.5f);
                                           click(d, ok_item);
                                       });
    EXPECT_EQ(result, 1);
    ASSERT_EQ(stored().size(), 4u);
    EXPECT_NEAR(stored()[1].x, 2.5f, 0.1f);
    // the set-up's runs start from the session's copy, which has the point too
    const auto *rec = static_cast<const tag_lookup_rec *>(run_ctx->sess_lookup_recs) + index;
    ASSERT_EQ(lookup_point_count(rec), 4);
    const auto *data = reinterpret_cast<const float *>(*run_ctx->sess_lookup_block);
    EXPECT_NEAR(data[rec->x_offset + 1], 2.5f, 0.1f);
    EXPECT_EQ(end_simulation_mode(0), 1);
}

TEST_F(LookupDialog, ShowingTheBoundsChangesNone)
{
    with_dialog([] {
        lookup_to_text("e([(0,0)-(1.23456789,1)],(0,0),(1,1))", nullptr, nullptr, 0);
        return 0;
    }, [](PelgorHandle d) {
        EXPECT_EQ(item_text(d, x_max_item), "1.23457");
        EXPECT_EQ(lookup_edit.xmax, 1.23456789f) << "the shown text is no new bound";
    });
}

TEST_F(LookupDialog, AnEquationsLookupTextComesBackEdited)
{
    char *text = nullptr;
    with_dialog([&] {
        text = lookup_to_text("effect((0,0),(10,1))", nullptr, nullptr, 0);
        return 0;
    }, [](PelgorHandle d) {
        EXPECT_EQ(lookup_edit.count, 2);
        lookup_edit.xmin = 0;
        lookup_edit.xmax = 10;
        repaint_plot_for_test(d);
        plot_mouse{PelgorGetDlgItem(d, plot_item)}.click_at(5, 0.5f);
        click(d, ok_item);
    });
    ASSERT_NE(text, nullptr);
    const std::string written = text;
    EXPECT_EQ(written.rfind("effect ([(0,", 0), 0u) << written;
    EXPECT_NE(written.find("],(0,0),(5"), std::string::npos) << written;
    EXPECT_EQ(written.substr(written.size() - 10), "),(10,1) )") << written;
    // read back, the text holds the three points
    ASSERT_NE(lookup_to_text(text, nullptr, nullptr, 1), nullptr);
    EXPECT_EQ(lookup_edit.count, 3);
    // Cancel gives no text
    text = reinterpret_cast<char *>(1);
    with_dialog([&] {
        text = lookup_to_text("effect((0,0),(10,1))", nullptr, nullptr, 0);
        return 0;
    }, [](PelgorHandle d) { click(d, cancel_item); });
    EXPECT_EQ(text, nullptr);
}

// An editor that hands its lookup over hides while the dialog is up; the comment parts are
// fields then, and OK gives their texts back.
TEST_F(LookupDialog, AHostWindowHidesWhileItsLookupIsEditedAndComesBack)
{
    tag_lookup_edit_rec rec{};
    PelgorHandle host = model_frame(record);
    rec.host = host;
    ASSERT_TRUE(PelgorIsWindowVisible(host));
    char *text = nullptr;
    with_dialog([&] {
        text = lookup_to_text("effect([(0,0)-(10,1)],(0,0),(10,1))", &rec, nullptr, 0);
        return 0;
    }, [host](PelgorHandle d) {
        EXPECT_FALSE(PelgorIsWindowVisible(host));
        EXPECT_FALSE(PelgorIsWindowVisible(PelgorGetDlgItem(d, 814)));
        ASSERT_TRUE(PelgorIsWindowVisible(PelgorGetDlgItem(d, 815)));
        PelgorSetDlgItemText(d, 815, "typed description");
        click(d, ok_item);
    });
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(PelgorIsWindowVisible(host));
    ASSERT_NE(rec.labels[0], nullptr);
    EXPECT_STREQ(rec.labels[0], "typed description");
    // a dialog ended from outside its procedure (Escape in a field) shows the host again too
    with_dialog([&] {
        text = lookup_to_text("effect([(0,0)-(10,1)],(0,0),(10,1))", &rec, nullptr, 0);
        return 0;
    }, [](PelgorHandle d) { PelgorEndDialog(d, 0); });
    EXPECT_EQ(text, nullptr);
    EXPECT_TRUE(PelgorIsWindowVisible(host));
    lookup_edit.record = &rec;
    for (int i = 0; i < lookup_edit_label_count; i++) set_lookup_edit_label(nullptr, i);
    lookup_edit.record = nullptr;
}

TEST_F(LookupDialog, InTheLiveModeEditsReachTheRunAndResetGoesBackToItsStart)
{
    // the live run's start copy of the lookup table: the fixture's three points
    const tag_model_block *m = model_head(model);
    std::vector<unsigned char> start(static_cast<size_t>(m->lookup_count) * sizeof(tag_lookup_rec));
    std::memcpy(start.data(), m->lookup_records, start.size());
    tag_hblk_head **block = hblk_copy(m->run_structure);
    run_ctx->drevlism_start_tab_hndl = start.data();
    run_ctx->drevlin_start_lookup_block = block;
    set_live_state(live_on);
    const int64_t result = on_effect([this](PelgorHandle d) {
        EXPECT_EQ(item_text(d, ok_item), GetResourceString(msg_lookup_live_done));
        EXPECT_EQ(item_text(d, cancel_item), GetResourceString(msg_lookup_live_reset));
        plot_mouse{PelgorGetDlgItem(d, plot_item)}.click_at(2.5f, 0.5f);
        EXPECT_EQ(stored().size(), 4u) << "the running model takes the point at once";
        click(d, cancel_item);
        EXPECT_EQ(PelgorModalDialog, d) << "Reset keeps the dialog open";
        expect_points(buffer_points(), {{0, 0}, {5, 0.8f}, {10, 1}}, 0, 0, "after Reset");
        EXPECT_EQ(stored().size(), 3u);
        click(d, ok_item);
    });
    set_live_state(live_off);
    set_stop_request(0);
    run_ctx->drevlism_start_tab_hndl = nullptr;
    run_ctx->drevlin_start_lookup_block = nullptr;
    hblk_free(block);
    EXPECT_EQ(result, 1);
}

// The plot's segments clipped to the bounds, on a 100 by 100 plot of 0 to 10 by 0 to 1.
TEST(LookupPlot, SegmentsAreClippedToTheBounds)
{
    lookup_edit.xmin = 0;
    lookup_edit.xmax = 10;
    lookup_edit.ymin = 0;
    lookup_edit.ymax = 1;
    const PelgorRect rect{0, 0, 100, 100};
    struct row {
        int n;
        float x1, x2, y1, y2;
        int visible;
        int32_t sx, sy, ex, ey;
    } rows[] = {
        {1, 2, 4, 0.5f, 0.5f, 1, 20, 50, 40, 50},     // inside
        {2, 2, 4, 0.5f, 1.5f, 1, 20, 50, 30, 0},      // up through the top edge
        {3, 4, 6, 1.5f, 0.5f, 1, 50, 0, 60, 50},      // back in from above
        {4, 2, 4, 1.5f, 2.0f, 0, 0, 0, 0, 0},         // both above
        {5, -2, 2, 0.5f, 0.5f, 1, 0, 50, 20, 50},     // in from the left
        {6, 8, 12, 0.25f, 0.75f, 1, 80, 75, 100, 50},  // out at the right
    };
    for (const row &r : rows) {
        int32_t sx = -1, sy = -1, ex = -1, ey = -1;
        EXPECT_EQ(clip_lookup_segment(r.x1, r.x2, r.y1, r.y2, &rect, &sx, &sy, &ex, &ey), r.visible) << "row " << r.n;
        if (!r.visible) continue;
        EXPECT_EQ(sx, r.sx) << "row " << r.n;
        EXPECT_EQ(sy, r.sy) << "row " << r.n;
        EXPECT_EQ(ex, r.ex) << "row " << r.n;
        EXPECT_EQ(ey, r.ey) << "row " << r.n;
    }
}

}  // namespace
