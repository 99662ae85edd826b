// The test-input dialog on a real classic model window under a private X server: in live
// mode a double click on a variable opens it for the variable's slot; a constant starts as
// a step and any other variable as a slider, both over the slider range; OK stores the
// test input the next live run evaluates, Cancel stores nothing, and turning the test
// input off keeps its parameters. With a real live run the stocks show their behaviour in
// their boxes, and a step set in the dialog changes what the next live run makes; a live
// re-run stopped by a floating-point error tints the boxes until one gets through.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/timer.h>

#include <wx/image.h>
#include <wx/utils.h>

#include <filesystem>
#include <functional>
#include <string>

#include "gui/classic/main/behaviour_graphs.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/dialogs/object_dialogs.h"
#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/main/sketch_painter.h"
#include "gui/classic/dialogs/test_input_dialog.h"
#include "gui/classic/tests/classic_model_window_support.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "engine/files/live_overrides.h"
#include "engine/files/selected_slot.h"
#include "engine/model/writer.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/live_requests.h"
#include "engine/session/session.h"
#include "engine/session/simulate_command.h"
#include "engine/session/value_caches.h"
#include "engine/sim/test_inputs.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_window.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "engine/runtime/tests/shared/set_preference.h"

using namespace winemu;
using namespace winemu_test;
using classic_test::item_enabled;
using classic_test::item_text;
namespace fs = std::filesystem;

namespace {

int answer_box(const char *, const char *, int) { return 1; }

// Words of the fixture's first view.
constexpr int stock_word = 1, constant_word = 15;

class TestInputDialog : public testing::Test {
protected:
    static void SetUpTestSuite() { classic_test::start_model_windows(&saved_services, answer_box, 1300, 1000); }
    static void TearDownTestSuite() { classic_test::end_model_windows(saved_services); }
    void SetUp() override
    {
        folder = classic_test::make_test_folder("classic_test_input_");
        record = classic_test::open_model_copy(folder, fs::path(PELGOR_TESTDATA_DIR) / "models/gui_two_stocks.mdl",
                                               "two_stocks.mdl");
        ASSERT_NE(model_window_sketch(record), nullptr);
        live_overrides_clear();
        set_hold_levels(0);
        run_ctx->initial_time = 0;
        run_ctx->final_time = 30;
        set_classic_simulation_state(classic_live);
    }
    void TearDown() override
    {
        set_classic_simulation_state(classic_idle);
        live_overrides_clear();
        set_hold_levels(0);
        classic_test::close_model_windows(folder);
    }

    model_hnd model() { return model_window_state(record)->model; }
    const tag_node_object *word(int index) { return sketch_node(sketch_window_view(model_window_sketch(record)), index); }
    int64_t slot_of(int index)
    {
        int64_t slot = 0;
        selected_value_slot(model(), static_cast<uint32_t>(word(index)->reference), &slot, nullptr);
        return slot;
    }

    // A double click on word index; act runs on the dialog once it is drawn and gives the
    // command that ends it. Whether the dialog was seen.
    bool double_click(int index, const std::function<int(PelgorHandle)> &act, const char *shot = nullptr)
    {
        model_window_state(record)->current_object = static_cast<int16_t>(index);
        wxTimer driver;
        bool acted = false;
        int ticks = 0;
        driver.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
            PelgorHandle dialog = PelgorModalDialog ? PelgorModalDialog : PelgorNativeModalOwner;
            if (acted || !dialog || !PelgorGetDlgItem(dialog, ti_override)) return;
            if (++ticks < 4) return;
            acted = true;
            if (shot) classic_test::save_screenshot(PelgorGetToolkitWindow(dialog), shot);
            SendMessageEmulation(dialog, wm_command, static_cast<uint64_t>(act(dialog)), 0);
        });
        driver.Start(50);
        open_object_dialog(static_cast<PelgorHandle>(model_window_state(record)->sketch_child), 0, 0, 0);
        driver.Stop();
        return acted;
    }

    classic_window_rec *record = nullptr;
    fs::path folder;
    static tag_gui_services saved_services;
};
tag_gui_services TestInputDialog::saved_services;

TEST_F(TestInputDialog, AConstantStartsAsAStepAndOkStoresIt)
{
    std::string title, p0, p1, p2, label2;
    bool step_checked = false, p3_hidden = false, others_enabled = false;
    ASSERT_TRUE(double_click(
        constant_word,
        [&](PelgorHandle dialog) {
            title = item_text(dialog, ti_title);
            step_checked = PelgorIsDlgButtonChecked(dialog, test_input_step) == 1;
            others_enabled = item_enabled(dialog, test_input_pulse) && item_enabled(dialog, ti_p0);
            p0 = item_text(dialog, ti_p0), p1 = item_text(dialog, ti_p1), p2 = item_text(dialog, ti_p2);
            label2 = item_text(dialog, ti_label_p2);
            wxWindow *field = PelgorGetToolkitWindow(PelgorGetDlgItem(dialog, ti_p3));
            p3_hidden = field && !field->IsShown();
            PelgorSetDlgItemText(dialog, ti_p0, "1");
            PelgorSetDlgItemText(dialog, ti_p1, "2");
            PelgorSetDlgItemText(dialog, ti_p2, "10");
            PelgorCheckDlgButton(dialog, ti_hold_levels, 1);
            return 1;
        },
        "test_input_dialog.png"));
    EXPECT_EQ(title, std::string(GetResourceString(msg_ti_for)) + "inflow rate");
    EXPECT_TRUE(step_checked);
    EXPECT_TRUE(others_enabled);
    // with no live value yet the slider range is 0 to 100; a step starts a fifth into the run
    EXPECT_EQ(p0, "0");
    EXPECT_EQ(p1, "100");
    EXPECT_EQ(p2, "6");
    EXPECT_EQ(label2, GetResourceString(msg_ti_step_time));
    EXPECT_TRUE(p3_hidden);

    tag_test_input_entry entry{};
    ASSERT_TRUE(live_override_get(slot_of(constant_word), &entry));
    EXPECT_EQ(entry.function, test_input_step);
    EXPECT_EQ(entry.p[0], 1);
    EXPECT_EQ(entry.p[1], 2);
    EXPECT_EQ(entry.p[2], 10);
    EXPECT_EQ(get_hold_levels(), 1);
    // what a live run makes of it: 1 before time 10, 2 from 10 on
    EXPECT_EQ(test_input_value(&entry, tag_test_time{9.5, 9.75, 9.25, 0}, 5, 5), 1);
    EXPECT_EQ(test_input_value(&entry, tag_test_time{10, 10.25, 9.75, 0}, 5, 5), 2);
}

TEST_F(TestInputDialog, OtherVariablesStartAsASliderAndFunctionsBringTheirDefaults)
{
    bool slider_checked = false;
    std::string ramp_p2, ramp_p3, ramp_label0;
    bool ramp_p3_shown = false;
    ASSERT_TRUE(double_click(stock_word, [&](PelgorHandle dialog) {
        slider_checked = PelgorIsDlgButtonChecked(dialog, test_input_slider) == 1;
        classic_test::click(dialog, test_input_slider, 0);
        classic_test::click(dialog, test_input_ramp, 1);
        ramp_p2 = item_text(dialog, ti_p2), ramp_p3 = item_text(dialog, ti_p3);
        ramp_label0 = item_text(dialog, ti_label_p0);
        wxWindow *field = PelgorGetToolkitWindow(PelgorGetDlgItem(dialog, ti_p3));
        ramp_p3_shown = field && field->IsShown();
        return 2;
    }));
    EXPECT_TRUE(slider_checked);
    EXPECT_EQ(ramp_p2, "0");
    EXPECT_EQ(ramp_p3, "30");
    EXPECT_EQ(ramp_label0, GetResourceString(msg_ti_value_before));
    EXPECT_TRUE(ramp_p3_shown);
    tag_test_input_entry entry{};
    EXPECT_FALSE(live_override_get(slot_of(stock_word), &entry)) << "Cancel stores nothing";
}

TEST_F(TestInputDialog, TurnedOffTheEntryKeepsItsParameters)
{
    ASSERT_TRUE(double_click(constant_word, [](PelgorHandle dialog) {
        classic_test::click(dialog, test_input_step, 0);
        classic_test::click(dialog, test_input_pulse, 1);
        PelgorSetDlgItemText(dialog, ti_p2, "5");
        PelgorSetDlgItemText(dialog, ti_p3, "abc");  // not a number: the default 0
        return 1;
    }));
    tag_test_input_entry entry{};
    ASSERT_TRUE(live_override_get(slot_of(constant_word), &entry));
    EXPECT_EQ(entry.function, test_input_pulse);
    EXPECT_EQ(entry.p[3], 0);

    bool fields_disabled = false, hold_enabled = false;
    std::string shown_p2;
    ASSERT_TRUE(double_click(constant_word, [&](PelgorHandle dialog) {
        shown_p2 = item_text(dialog, ti_p2);
        classic_test::click(dialog, ti_override, 0);
        fields_disabled = !item_enabled(dialog, ti_p0) && !item_enabled(dialog, test_input_step);
        hold_enabled = item_enabled(dialog, ti_hold_levels);
        return 1;
    }));
    EXPECT_EQ(shown_p2, "5") << "an entry shows what it stores";
    EXPECT_TRUE(fields_disabled);
    EXPECT_TRUE(hold_enabled);
    ASSERT_TRUE(live_override_get(slot_of(constant_word), &entry));
    EXPECT_EQ(entry.function, 0u);
    EXPECT_EQ(entry.p[2], 5);
    EXPECT_EQ(live_overrides_in_force(), 0);
}

TEST_F(TestInputDialog, OutsideLiveModeADoubleClickOpensTheWordsOwnDialog)
{
    set_classic_simulation_state(classic_idle);
    bool seen = false;
    wxTimer driver;
    driver.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        PelgorHandle dialog = PelgorModalDialog ? PelgorModalDialog : PelgorNativeModalOwner;
        if (!dialog) return;
        seen = seen || PelgorGetDlgItem(dialog, ti_override) != nullptr;
        SendMessageEmulation(dialog, wm_command, 2, 0);
    });
    driver.Start(50);
    model_window_state(record)->current_object = static_cast<int16_t>(constant_word);
    open_object_dialog(static_cast<PelgorHandle>(model_window_state(record)->sketch_child), 0, 0, 0);
    driver.Stop();
    EXPECT_FALSE(seen);
}

// A live request made from another thread, as the live worker's callers make them; the
// main thread keeps serving its windows meanwhile.
void live_request(int32_t code)
{
    on_worker([code] { request_simulation(code, nullptr, nullptr, -1); });
}

// Stops the live mode and drops what it showed.
void end_live_mode()
{
    live_request(live_code_stop);
    EXPECT_EQ(wait_live_worker_ended(5000), 1);
    series_cache_reset(nullptr, -1, 2);
    run_ctx->live_index = -1;
    reset_display_values(-1, values_drop, 0);
    take_live_flags(0);
}

// The last value of slot in the live dataset; the missing value when there is none.
float last_live_value(int64_t slot)
{
    float *times = nullptr, *values = nullptr;
    int32_t n = get_var_series(slot, &times, &values, -1, 0, nullptr);
    return n > 0 && values ? values[n - 1] : static_cast<float>(missing_value);
}

TEST_F(TestInputDialog, ALiveRunDrawsBehaviourAndTakesTheStep)
{
    session_use_model(model());
    // the graph-scaling settings as the engine starts with them
    set_preference(&tag_engine_preferences::sketch_graph_include_zero, 1);
    set_preference(&tag_engine_preferences::sketch_graph_flash_rescale, 1);
    set_preference(&tag_engine_preferences::sketch_graph_scale_hold, 0);
    set_preference(&tag_engine_preferences::sketch_graph_margin_factor, 2.0f);
    reset_graph_ranges();
    ASSERT_EQ(start_simulation_command(sim_command_simulate, 0, 1, 0), 1);
    live_request(live_code_start);
    ASSERT_EQ(session_live_state(), 2) << live_flags();
    const int64_t tank = slot_of(stock_word);
    const float before = last_live_value(tank);
    ASSERT_NE(before, static_cast<float>(missing_value));

    // the stock's box shows its level line in the first run's colour, in the range it keeps
    classic_test::canvas c(900, 600, *wxWHITE);
    tag_sketch_state *s = model_window_state(record);
    s->scroll_x = s->scroll_y = 0;
    s->zoom = 100;
    paint_sketch_window(record, c.context, nullptr);
    wxImage image = c.image("behaviour_graphs.png");
    const tag_node_object *box = word(stock_word);
    int blue = 0;
    for (int y = box->y - box->height; y <= box->y + box->height; y++)
        for (int x = box->x - box->width; x <= box->x + box->width; x++)
            if (image.GetBlue(x, y) - std::max(image.GetRed(x, y), image.GetGreen(x, y)) > 60) blue++;
    EXPECT_GT(blue, 20) << "the tank's curve in its box";
    const tag_graph_range kept = *stored_graph_range(tank);
    EXPECT_GT(kept.max, kept.min);
    EXPECT_FLOAT_EQ(kept.min, 0) << "the range takes zero in";
    EXPECT_FLOAT_EQ(kept.max, 110) << "50 flat: 55 at the top, doubled";
    // the variable's tooltip draws the same series in the same range, with its labels
    {
        classic_test::canvas tip(300, 200, *wxWHITE);
        const tag_tooltip_value value{model(), static_cast<uint32_t>(word(stock_word)->reference), tank};
        draw_variable_graph(&value, nullptr, tip.context, nullptr, 0, 0, 0, 300, 200, 1, 0);
        wxImage drawn = tip.image("behaviour_tooltip.png");
        int curve = 0, text = 0;
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 300; x++) {
                const int r = drawn.GetRed(x, y), g = drawn.GetGreen(x, y), b = drawn.GetBlue(x, y);
                curve += b - std::max(r, g) > 60 ? 1 : 0;
                text += r + g + b < 200 ? 1 : 0;
            }
        EXPECT_GT(curve, 100);
        EXPECT_GT(text, 20) << "title and range labels";
        EXPECT_FLOAT_EQ(stored_graph_range(tank)->min, kept.min);
        EXPECT_FLOAT_EQ(stored_graph_range(tank)->max, kept.max);
    }

    // a step of the inflow rate from 5 to 0 at time 0: the tank only drains
    ASSERT_TRUE(double_click(constant_word, [](PelgorHandle dialog) {
        PelgorSetDlgItemText(dialog, ti_p0, "5");
        PelgorSetDlgItemText(dialog, ti_p1, "0");
        PelgorSetDlgItemText(dialog, ti_p2, "0");
        return 1;
    }));
    live_request(0);
    // the tank held its 50 litres (inflow 5 = a tenth of 50 out); without inflow it drains
    EXPECT_FLOAT_EQ(before, 50);
    EXPECT_LT(last_live_value(tank), 5);

    end_live_mode();
}

// The pixels inside the box of a sketch word of window as the X server shows them: how
// many are tinted yellow (a translucent
// 255, 255, 128 over the words' pale 255, 255, 220 fill).
int yellow_pixels(classic_window_rec *window, const tag_node_object *word)
{
    auto sketch = static_cast<PelgorHandle>(model_window_state(window)->sketch_child);
    PelgorPoint corner{static_cast<int32_t>(word->x - word->width + 3), static_cast<int32_t>(word->y - word->height + 3)};
    PelgorClientToScreen(sketch, &corner);
    const int width = static_cast<int>(2 * word->width - 6), height = static_cast<int>(2 * word->height - 6);
    const wxImage image = winemu_test::screen_image(wxRect(corner.x, corner.y, width, height));
    if (!image.IsOk()) return -1;
    int n = 0;
    for (int y = 0; y < image.GetHeight(); y++)
        for (int x = 0; x < image.GetWidth(); x++)
            if (image.GetRed(x, y) > 220 && image.GetGreen(x, y) > 220 && image.GetBlue(x, y) < 200) n++;
    return n;
}

TEST_F(TestInputDialog, ALiveRunStoppedByAFaultTintsTheBehaviourGraphs)
{
    // Level = INTEG(10 / divisor, 0): a divisor of 0 stops the run at its first step
    classic_window_rec *fault =
        classic_test::open_model_copy(folder, fs::path(PELGOR_TESTDATA_DIR) / "models/gui_fault.mdl", "fault.mdl");
    ASSERT_NE(fault, nullptr);
    ASSERT_NE(fault, record);
    tag_sketch_state *s = model_window_state(fault);
    s->scroll_x = s->scroll_y = 0;
    s->zoom = 100;
    session_use_model(s->model);
    ASSERT_EQ(start_simulation_command(sim_command_simulate, 0, 1, 0), 1);
    live_request(live_code_start);
    ASSERT_EQ(session_live_state(), 2) << live_flags();
    tag_sketch_view *view = sketch_window_view(model_window_sketch(fault));
    const tag_node_object *level = sketch_node(view, 1);
    int64_t divisor_slot = -1;
    tag_model_block *head = model_head(s->model);
    for (int64_t slot = 0; slot < static_cast<int64_t>(head->level_slot_count + head->aux_slot_count); slot++)
        if (std::string(slot_display_name(s->model, slot)) == "divisor") divisor_slot = slot;
    ASSERT_GT(divisor_slot, 0);
    // the sketch is drawn anew after every live result; what the screen shows then
    auto tinted = [&](bool expected) {
        return run_until([&] { return (yellow_pixels(fault, level) > 400) == expected; }, std::chrono::seconds(10));
    };
    EXPECT_TRUE(tinted(false)) << "a live run that got through tints nothing";

    // the main frame redraws the sketch once a live run's results are in (message 1026),
    // after the run has set the error flag; this fixture has no main-frame handler for it
    auto sketch_shows_results = [&] {
        PelgorInvalidateRect(static_cast<PelgorHandle>(model_window_state(fault)->sketch_child), nullptr, 0);
    };
    run_ctx->sess_vals[divisor_slot] = 0;
    live_request(1);
    EXPECT_TRUE(live_graph_error());
    sketch_shows_results();
    EXPECT_TRUE(tinted(true)) << "the stopped run's graph is tinted";
    classic_test::screenshot_screen("classic_live_graph_error");

    run_ctx->sess_vals[divisor_slot] = 4;
    live_request(1);
    EXPECT_FALSE(live_graph_error());
    sketch_shows_results();
    EXPECT_TRUE(tinted(false)) << "the next run that gets through takes the tint away";
    classic_test::screenshot_screen("classic_live_graph_error_gone");

    end_live_mode();
}

}  // namespace
