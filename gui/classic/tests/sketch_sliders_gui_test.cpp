// The sliders under the constants of a classic model window on real toolkit windows under a
// private X server: set-up gives each constant a slider; a drag, the slider keys and the
// settings dialog change the values the next run starts from; in live mode a drag
// simulates again and the stock's live values follow, in the sketch and in an open strip
// graph, and a re-run that fails names its cause in the status line; the toolbar's Run As makes one live run under a chosen name and gives the run-name
// field its old name back.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/combobox.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gui/classic/main/classic_live_link.h"
#include "gui/classic/outputs/graphics_window.h"
#include "gui/classic/main/io_object_controls.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/outputs/output_windows.h"
#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/main/sketch_paint_context.h"
#include "gui/classic/main/sketch_sliders.h"
#include "gui/classic/main/slider_control.h"
#include "gui/classic/dialogs/slider_settings_dialog.h"
#include "gui/classic/main/status_bar.h"
#include "gui/classic/outputs/strip_graph_window.h"
#include "gui/classic/tests/classic_model_window_support.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "gui/classic/main/toolbar_commands.h"
#include "gui/classic/main/window_layers.h"
#include "engine/files/classic_run_fields.h"
#include "engine/files/prompt_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/writer.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_ctx.h"
#include "engine/session/live_requests.h"
#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include "engine/sim/fp_trap.h"
#include "engine/sim/run_driver.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "gui/winemu/window_record.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/shared/set_preference.h"

using namespace winemu;
using namespace winemu_test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr int item_value = 1473, item_minimum = 1468, item_maximum = 1467, item_step = 1466;

std::string box_texts;
int answer_box(const char *text, const char *, int)
{
    box_texts += text ? text : "";
    box_texts += "\n";
    return 6;  // yes
}

int64_t slot_of(model_hnd model, const char *name)
{
    tag_model_block *head = model_head(model);
    for (int64_t s = 0; s < static_cast<int64_t>(head->level_slot_count + head->aux_slot_count); s++)
        if (const char *n = slot_display_name(model, s); n && std::string(n) == name) return s;
    return -1;
}

tag_sketch_slider *state(PelgorHandle slider)
{
    return reinterpret_cast<tag_sketch_slider *>(PelgorGetWindowLong(slider, 0));
}

// A classic model window over a copy of a fixture model, in set-up mode with its sliders.
class SliderWindows : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        classic_test::start_model_windows(&saved_services, answer_box);
        gui_services.message_box = answer_box;
        // the live mode's entries of the classic road
        gui_services.post_main_frame_message = classic_post_frame_message;
        gui_services.request_simulation = classic_request_simulation;
        install_classic_live_display();
    }
    static void TearDownTestSuite() { classic_test::end_model_windows(saved_services); }
    void open(const char *fixture)
    {
        box_texts.clear();
        folder = classic_test::make_test_folder("classic_sliders_");
        record = classic_test::open_model_copy(folder, fs::path(PELGOR_TESTDATA_DIR) / "models" / fixture, "sliders.mdl");
        ASSERT_NE(record, nullptr);
        model = model_window_state(record)->model;
        ASSERT_EQ(begin_simulation_setup(0, 0), 1);
        run_until([] { return false; }, 100ms);
    }
    void TearDown() override
    {
        if (classic_simulation_state() != classic_idle) {
            EXPECT_TRUE(on_worker([] { end_simulation_mode(0); }));
        }
        PelgorHandle all[8];
        EXPECT_EQ(sketch_slider_windows(record, all, 8), 0) << "leaving the mode takes the sliders away";
        classic_test::close_model_windows(folder);
    }
    // The slider of the named variable (null: none).
    PelgorHandle slider_of(const char *name)
    {
        PelgorHandle all[8];
        const int n = sketch_slider_windows(record, all, 8);
        for (int i = 0; i < n; i++)
            if (const char *text = symbol_name_text(model, state(all[i])->symbol); text && std::string(text) == name)
                return all[i];
        return nullptr;
    }

    double run_value(PelgorHandle slider) { return run_ctx->sess_vals[state(slider)->slot]; }

    // The slider's top in the sketch's client coordinates.
    int32_t top_of(PelgorHandle slider)
    {
        PelgorRect r{};
        PelgorGetWindowRect(slider, &r);
        PelgorPoint at{r.left, r.top};
        PelgorScreenToClient(static_cast<PelgorHandle>(model_window_state(record)->sketch_child), &at);
        return at.y;
    }
    // The font of the words of the view shown.
    const yfont *view_font() { return &view_record(sketch_state_view(model_window_state(record)))->font; }

    // A press on the value box, moves to x and a release.
    void drag(PelgorHandle slider, int32_t to_x)
    {
        const int32_t box = state(slider)->thumb * 15 / 40 + 6;
        auto at = [](int32_t x) { return static_cast<int64_t>((7 << 16) | x); };
        SendMessageEmulation(slider, wm_left_down, 1, at(box + 10));
        for (int32_t x = box + 10; x != to_x; x += to_x > x ? 1 : -1) SendMessageEmulation(slider, wm_mouse_move, 1, at(x));
        SendMessageEmulation(slider, wm_mouse_move, 1, at(to_x));
        SendMessageEmulation(slider, wm_left_up, 0, at(to_x));
    }

    static inline tag_gui_services saved_services{};
    fs::path folder;
    classic_window_rec *record = nullptr;
    model_hnd model = nullptr;
};

class SketchSliders : public SliderWindows {
protected:
    void SetUp() override
    {
        open("classic_sliders_io.mdl");
        PelgorHandle all[8];
        ASSERT_EQ(sketch_slider_windows(record, all, 8), 2) << "one slider under each of the two constants";
        inflow = slider_of("inflow rate");
        fraction = slider_of("transfer fraction");
        ASSERT_NE(inflow, nullptr);
        ASSERT_NE(fraction, nullptr);
    }

    PelgorHandle inflow = nullptr, fraction = nullptr;
};

TEST_F(SketchSliders, SetUpGivesConstantsSlidersWithTheirValues)
{
    tag_sketch_slider *s = state(inflow);
    EXPECT_EQ(s->value, 5);
    // 5 without a range of its own: 0 to twice the power of ten above it, as a toolkit slider
    EXPECT_EQ(s->minimum, 0);
    EXPECT_EQ(s->maximum, 20) << std::hexfloat << s->maximum;
    EXPECT_EQ(state(fraction)->minimum, 0);
    EXPECT_DOUBLE_EQ(state(fraction)->maximum, 0.2);
    EXPECT_EQ(s->thumb, static_cast<int32_t>(5 * 80 / s->maximum));
    EXPECT_DOUBLE_EQ(state(fraction)->value, static_cast<float>(0.1));
    // each sits under its word, centred on it
    PelgorRect r{};
    PelgorGetWindowRect(inflow, &r);
    EXPECT_EQ(r.right - r.left, sketch_slider_width);
    classic_test::screenshot_screen("classic_setup_sliders");
}

TEST_F(SketchSliders, DragAndKeysChangeTheValueTheRunStartsFrom)
{
    tag_sketch_slider *s = state(inflow);
    drag(inflow, 200);  // far past the end: the maximum
    EXPECT_EQ(s->value, s->maximum);
    EXPECT_EQ(run_value(inflow), s->maximum);
    EXPECT_EQ(s->thumb, sketch_slider_track);
    EXPECT_TRUE(s->focus) << "the slider worked last takes the keys";
    EXPECT_FALSE(state(fraction)->focus);

    // at the maximum a step up changes nothing; a step down goes a range / 80 down
    slider_keyboard_command(1);
    EXPECT_EQ(s->value, s->maximum);
    slider_keyboard_command(2);
    EXPECT_DOUBLE_EQ(s->value, s->maximum - static_cast<float>(s->maximum / 80));
    EXPECT_EQ(run_value(inflow), s->value);
    // reset: the model's own value
    slider_keyboard_command(0);
    EXPECT_EQ(s->value, 5);
    EXPECT_EQ(run_value(inflow), 5);
    // the toolbar's slider buttons do the same
    ASSERT_EQ(queue_main_command(650, 0, 0), 1);
    EXPECT_DOUBLE_EQ(s->value, 5 - static_cast<float>(s->maximum / 80));
    ASSERT_EQ(queue_main_command(649, 0, 0), 1);
    EXPECT_EQ(s->value, 5);

    // the focus goes round: with two sliders, next and previous both reach the other one
    slider_keyboard_command(-2);
    EXPECT_FALSE(s->focus);
    EXPECT_TRUE(state(fraction)->focus);
    slider_keyboard_command(-2);
    EXPECT_TRUE(s->focus);

    // a drag back to the start gives the minimum
    drag(inflow, 0);
    EXPECT_EQ(s->value, s->minimum);
    EXPECT_EQ(run_value(inflow), s->minimum);
}

TEST_F(SketchSliders, SettingsDialogRefusesBadRangesAndStoresGoodOnes)
{
    tag_sketch_slider *s = state(inflow);
    const int32_t errors = session_message_count(msg_box_error);
    auto run = classic_test::answer_dialog(item_value, [&] { return run_slider_settings(inflow); },
                                           [&](PelgorHandle dialog) {
        EXPECT_EQ(classic_test::item_text(dialog, item_value), "5");
        EXPECT_EQ(classic_test::item_text(dialog, item_step), "") << "no step: the field is empty";
        // minimum 5 and maximum 5: refused, the dialog stays
        classic_test::type(dialog, item_minimum, "5");
        classic_test::type(dialog, item_maximum, "5");
        classic_test::click(dialog, 1);
        EXPECT_EQ(PelgorModalDialog, dialog);
        EXPECT_EQ(session_message_count(msg_box_error), errors + 1) << "the refusal is told";
        // a step of 20 on 0..10: refused
        classic_test::type(dialog, item_minimum, "0");
        classic_test::type(dialog, item_maximum, "10");
        classic_test::type(dialog, item_step, "20");
        classic_test::click(dialog, 1);
        EXPECT_EQ(PelgorModalDialog, dialog);
        EXPECT_EQ(session_message_count(msg_box_error), errors + 2) << "the refusal is told";
        classic_test::type(dialog, item_step, "0.5");
        classic_test::type(dialog, item_value, "4");
        classic_test::click(dialog, 1);
    }, "classic_slider_settings.png");
    ASSERT_TRUE(run.seen);
    EXPECT_EQ(run.result, 2) << "a new value needs a run";
    EXPECT_EQ(s->minimum, 0);
    EXPECT_EQ(s->maximum, 10);
    EXPECT_EQ(s->step, 0.5);
    EXPECT_EQ(s->value, 4);
    EXPECT_EQ(run_value(inflow), 4);
    EXPECT_EQ(s->thumb, 32);

    // an empty step stores 0: the slider then moves freely
    run = classic_test::answer_dialog(item_value, [&] { return run_slider_settings(inflow); },
                                      [&](PelgorHandle dialog) {
        classic_test::type(dialog, item_step, "");
        classic_test::click(dialog, 1);
    });
    EXPECT_EQ(run.result, 1) << "the same value needs no run";
    EXPECT_EQ(s->step, 0);
}

// The model's input-slider object (on inflow rate, 0 to 20 by 1) carries a slider of its own.
TEST_F(SketchSliders, InputSliderObjectIsALiveControl)
{
    constexpr int object = 21;
    PelgorHandle control = io_object_control(record, object);
    ASSERT_NE(control, nullptr) << "set-up opens the input/output controls";
    EXPECT_EQ(io_control_state(record), 2);
    auto *s = reinterpret_cast<tag_slider_record *>(PelgorGetWindowLong(control, 0));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->slot, slot_of(model, "inflow rate"));
    EXPECT_FALSE(s->disabled);
    EXPECT_EQ(s->minimum, 0);
    EXPECT_EQ(s->maximum, 20);
    EXPECT_EQ(s->increment, 1);
    EXPECT_EQ(s->value, 5);

    // the thumb dragged past the end: the maximum, written where the run starts from
    auto at = [](int32_t x, int32_t y) { return static_cast<int64_t>((y << 16) | x); };
    const int32_t y = s->thumb_top + s->thumb_height / 2;
    SendMessageEmulation(control, wm_left_down, 1, at(s->thumb_left + 1, y));
    for (int32_t x = s->thumb_left + 1; x < s->track_left + s->track_width + 20; x += 3)
        SendMessageEmulation(control, wm_mouse_move, 1, at(x, y));
    SendMessageEmulation(control, wm_left_up, 0, at(s->track_left + s->track_width + 20, y));
    EXPECT_EQ(s->value, 20);
    EXPECT_EQ(run_ctx->sess_vals[s->slot], 20);
    EXPECT_EQ(s->thumb_left, s->track_left + s->track_width - s->thumb_width);

    // a value typed into its field; one above the maximum is held at it
    for (auto [typed, expected] : {std::pair{"7", 7.0}, std::pair{"35", 20.0}}) {
        PelgorSetWindowText(s->edit, typed);
        SendMessageEmulation(s->edit, em_set_modify, 1, 0);
        SendMessageEmulation(control, wm_command, slider_edit_id | (768u << 16), 0);
        EXPECT_EQ(run_ctx->sess_vals[s->slot], expected) << typed;
    }
    classic_test::screenshot_screen("classic_input_slider_object");

    // leaving the mode closes the controls
    EXPECT_TRUE(on_worker([] { end_simulation_mode(0); }));
    EXPECT_EQ(io_object_control(record, object), nullptr);
    EXPECT_EQ(io_control_state(record), 1);
}

// The input slider on inflow rate and the slider under its word show one value, whichever
// of them the value was set on: a field typed into, a drag, a key.
TEST_F(SketchSliders, BothSlidersOfAConstantShowOneValue)
{
    PelgorHandle control = io_object_control(record, 21);
    ASSERT_NE(control, nullptr);
    auto *input = reinterpret_cast<tag_slider_record *>(PelgorGetWindowLong(control, 0));
    tag_sketch_slider *word = state(inflow);
    ASSERT_EQ(input->slot, word->slot);

    PelgorSetWindowText(input->edit, "7");
    SendMessageEmulation(input->edit, em_set_modify, 1, 0);
    SendMessageEmulation(control, wm_command, slider_edit_id | (768u << 16), 0);
    EXPECT_EQ(run_value(inflow), 7);
    EXPECT_EQ(word->value, 7) << "the word's slider follows the field";
    EXPECT_EQ(word->thumb, slider_thumb_from_value(word));

    drag(inflow, 200);
    EXPECT_EQ(input->value, word->maximum) << "the input slider follows a drag under the word";
    slider_keyboard_command(2);
    EXPECT_EQ(input->value, word->value) << "and a key";
    EXPECT_EQ(input->value, run_value(inflow));
    classic_test::screenshot_screen("classic_sliders_one_value");
}

TEST_F(SketchSliders, LiveDragSimulatesAgain)
{
    const int64_t tank = slot_of(model, "Water in Tank");
    auto final_tank = [tank]() {
        float *times = nullptr, *values = nullptr;
        int32_t n = get_var_series(tank, &times, &values, -1, 0, nullptr);
        return n > 0 ? values[n - 1] : -1.0f;
    };
    // twice: a second live mode of the window works as the first
    for (int round = 0; round < 2; round++) {
        if (round == 1) {
            EXPECT_TRUE(on_worker([] { end_simulation_mode(0); }));
            ASSERT_EQ(begin_simulation_setup(0, 0), 1);
            PelgorHandle all[8];
            ASSERT_EQ(sketch_slider_windows(record, all, 8), 2);
            inflow = state(all[0])->slot == slot_of(model, "inflow rate") ? all[0] : all[1];
        }
        EXPECT_TRUE(on_worker([] { EXPECT_EQ(start_drevlin_mode(1), 1); }));
        ASSERT_EQ(session_live_state(), 2);
        const float before = final_tank();
        EXPECT_EQ(before, 50) << "round " << round << ": inflow 5 keeps the tank at 50";
        drag(inflow, 86);
        EXPECT_TRUE(run_until([&] { return final_tank() > before && !live_run_in_progress(); }, 20s))
            << "round " << round << ": a larger inflow rate fills the tank more: " << before << " then "
            << final_tank() << " flags " << live_flags();
        if (round == 0) classic_test::screenshot_screen("classic_live_after_drag");
    }
}

std::string offered_name;
int offered_mode = -1;

TEST_F(SketchSliders, RunAsWritesTheChosenRunAndGivesTheFieldItsNameBack)
{
    EXPECT_TRUE(on_worker([] { EXPECT_EQ(start_drevlin_mode(1), 1); }));
    ASSERT_EQ(session_live_state(), 2);
    PelgorHandle field = toolbar_field(current_toolbar(), run_name_field);
    ASSERT_NE(field, nullptr);
    char before[64] = "", after[64] = "";
    PelgorGetWindowText(field, before, sizeof before);
    ASSERT_STRNE(before, "");
    std::optional<engine_test::saved_service_tables> tables(std::in_place);  // stand-ins until reset
    const uint8_t asks = session_preferences().confirm_run_overwrite;
    set_preference(&tag_engine_preferences::confirm_run_overwrite, 1);
    gui_services.prompt_file_name = [](const char *, const char *name, int mode, int, int, int, int, int,
                                       const char *) -> char * {
        offered_name = name ? name : "";
        offered_mode = mode;
        static char chosen[] = "chosen.ydfx";
        return chosen;
    };
    const fs::path chosen = folder / "chosen.ydfx";
    ASSERT_FALSE(fs::exists(chosen));
    ASSERT_EQ(queue_main_command(651, 0, 0), 1);
    EXPECT_TRUE(run_until([&] { return fs::exists(chosen) && !engine_job_running() && !live_run_in_progress(); }, 20s));
    tables.reset();
    set_preference(&tag_engine_preferences::confirm_run_overwrite, asks);
    run_until([] { return false; }, 200ms);
    PelgorGetWindowText(field, after, sizeof after);
    EXPECT_STREQ(after, before) << "the field shows the old name once the run is over";
    EXPECT_EQ(offered_name, before) << "the prompt starts from the field's name";
    EXPECT_EQ(offered_mode, prompt_save_confirm) << "in the live mode the prompt asks before replacing a run";
    EXPECT_STREQ(run_request_text(model, model_run_request(model)->run_name), before);
    EXPECT_EQ(session_live_state(), 2) << "the live mode goes on";
}

// A strip graph open beside the model follows the live runs: its stock's curve is read anew
// after every live result, and it ends where the run leaves the stock.
TEST_F(SketchSliders, OpenStripGraphFollowsLiveRuns)
{
    const int64_t tank = slot_of(model, "Water in Tank");
    auto *page = new tag_strip_page{};
    page->title = "sliders: Strip Graph";
    page->run_names = {"sliders"};
    page->x_name = "Time";
    page->x_min = 0, page->x_max = 100;
    page->strip_names = {"Water in Tank"};
    page->y_min = {0};
    page->y_max = {1000};
    page->series = {tag_strip_series{{}, {}, 200}};
    page->live_slots = {tank + 1};
    page->strip_width = 120, page->strip_height = 40;
    page->y_divisions = 4, page->x_divisions = 5;
    for (int i = 0; i < 3; i++) {
        page->fonts[i].size = static_cast<int8_t>(12 - 2 * i);
        strcpy(page->fonts[i].face, "Pelgor Sans");
    }
    classic_window_rec *graph = new_strip_graph_record(page);
    ASSERT_EQ(open_strip_graph_page(graph), 1);
    release_output_record(graph, 0);
    const tag_strip_series &curve = strip_window_of(graph)->page->series[0];

    EXPECT_TRUE(on_worker([] { EXPECT_EQ(start_drevlin_mode(1), 1); }));
    ASSERT_EQ(session_live_state(), 2);
    EXPECT_TRUE(run_until([&] { return !curve.y.empty() && !live_run_in_progress(); }, 20s))
        << "the first live run reaches the open strip graph";
    drag(inflow, 86);
    float *times = nullptr, *values = nullptr;
    // the curve's last point lies where the run leaves the tank, on the strip's 0 to 1000
    auto last_point = [&] {
        int32_t n = get_var_series(tank, &times, &values, -1, 0, nullptr);
        return n > 0 ? values[n - 1] : -1.0f;
    };
    EXPECT_TRUE(run_until([&] { return last_point() > 50 && !live_run_in_progress(); }, 20s));
    run_until([] { return false; }, 300ms);
    ASSERT_FALSE(curve.y.empty());
    const float expected = 10000.0f * (1.0f - last_point() / 1000.0f);
    EXPECT_NEAR(curve.y.back(), expected, 60) << "the curve ends at the tank's new final value " << last_point();
    classic_test::screenshot_screen("classic_live_strip_graph");
    close_text_windows(1);
}

// The input slider's edit field: gaining the focus makes its slider the active one, a
// value typed beyond the range is held at the end of it, and in the field Page Down turns
// the sketch to the next view while other keys are the field's own.
TEST_F(SketchSliders, InputSliderFieldFocusNoticesAndKeys)
{
    PelgorHandle control = io_object_control(record, 21);
    ASSERT_NE(control, nullptr);
    auto *s = reinterpret_cast<tag_slider_record *>(PelgorGetWindowLong(control, 0));
    ASSERT_NE(s, nullptr);
    auto notify = [&](uint32_t code) { SendMessageEmulation(control, wm_command, slider_edit_id | (code << 16), 0); };
    // the classic message filter, which runs the field's key filter
    start_window_layers();
    struct pump_off {
        ~pump_off() { PelgorSetMessagePump(nullptr); }
    } off;
    s->active = 0;
    notify(256);
    EXPECT_TRUE(s->active) << "the field took the focus";

    // 1074 may put the value outside the range; leaving the field holds it at the end
    double beyond = 35;
    SendMessageEmulation(control, slider_msg_set_value, 0, reinterpret_cast<int64_t>(&beyond));
    EXPECT_EQ(s->value, 35);
    notify(512);
    EXPECT_EQ(s->value, 20);
    EXPECT_EQ(classic_test::item_text(control, slider_edit_id), "20");

    // keys in the field: Return leaves the typed text alone; Page Down changes the view
    tag_sketch_window *sketch = model_window_sketch(record);
    ASSERT_NE(sketch, nullptr);
    const int view = sketch->view_index;
    auto key = [&](uint64_t code) {
        PelgorMessage m{s->edit, wm_key_down, code, 0, nullptr};
        PelgorPumpMessage(&m);
        run_until([] { return false; }, 200ms);
    };
    PelgorSetWindowText(s->edit, "12");
    key(269);
    EXPECT_EQ(classic_test::item_text(control, slider_edit_id), "12");
    EXPECT_EQ(sketch->view_index, view);
    key(290);
    EXPECT_EQ(sketch->view_index, view + 1) << "Page Down in the field shows the next view";
    // the sliders follow the view: the second holds no constant and no input object
    PelgorHandle all[8];
    EXPECT_EQ(sketch_slider_windows(record, all, 8), 0);
    EXPECT_EQ(io_object_control(record, 21), nullptr);
    SendMessageEmulation(model_frame(record), wm_command, 327, 0);
    EXPECT_EQ(sketch->view_index, view);
    EXPECT_EQ(sketch_slider_windows(record, all, 8), 2) << "back on the first view its sliders come back";
    PelgorHandle again = io_object_control(record, 21);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(reinterpret_cast<tag_slider_record *>(PelgorGetWindowLong(again, 0))->value,
              run_ctx->sess_vals[slot_of(model, "inflow rate")])
        << "showing the value the run starts from";
}

// A model with the constants rate and other rate, an auxiliary, and an INITIAL value.
class SliderElements : public SliderWindows {
protected:
    void SetUp() override
    {
        open("classic_slider_initial.mdl");
        rate = slider_of("rate");
        ASSERT_NE(rate, nullptr);
    }
    PelgorHandle rate = nullptr;
};

constexpr int item_elements = 1470, item_title = 1472;

std::vector<std::string> list_entries(PelgorHandle dialog, int item)
{
    PelgorWindowRecord *w = PelgorWindowOf(PelgorGetDlgItem(dialog, item));
    auto *list = w ? dynamic_cast<wxComboBox *>(w->toolkit_window) : nullptr;
    std::vector<std::string> entries;
    // the emulation puts a blank before an entry that starts with a minus (a separator otherwise)
    for (unsigned i = 0; list && i < list->GetCount(); i++) entries.push_back(list->GetString(i).Trim(false).utf8_string());
    return entries;
}

void choose_entry(PelgorHandle dialog, int64_t entry)
{
    SendMessageEmulation(PelgorGetDlgItem(dialog, item_elements), cb_set_cur_sel, static_cast<uint64_t>(entry), 0);
    SendMessageEmulation(dialog, wm_command, item_elements | (1u << 16), 0);
}

int64_t chosen_entry(PelgorHandle dialog)
{
    return SendMessageEmulation(PelgorGetDlgItem(dialog, item_elements), cb_get_cur_sel, 0, 0);
}

// The engine checks no subscripted equations, so rate is given here the subscript record
// that an expanding engine makes for rate[region] over north, south and east, with slot
// types constant, constant and auxiliary; all is put back before the window closes.
TEST_F(SliderElements, SettingsListTheElementsAndSetTheChosenOne)
{
    // the range region: north, south, east, as the text reader keeps one
    auto add = [&](const char *name) {
        std::string text = name;
        return add_symbol(model, text.data(), 0, 0);
    };
    const uint32_t region = add("region"), elements[3] = {add("north"), add("south"), add("east")};
    {
        tag_hblk_head **heap = model_head(model)->equation_heap;
        const uint32_t eq = hblk_heap_alloc(heap, 20 + 12 * 4, 1, 0);
        auto *node = reinterpret_cast<tag_expr_node *>(hblk_bytes(heap, eq) + 20);
        node[0] = tag_expr_node{};
        node[0].code = FVAR, node[0].payload = region, node[0].next = 1;
        for (int i = 0; i < 3; i++) {
            node[1 + i] = tag_expr_node{};
            node[1 + i].code = NAME, node[1 + i].payload = elements[i], node[1 + i].next = i < 2 ? 1 : 0;
            sym_entry(model, elements[i])->type = FCONST;
        }
        sym_entry(model, region)->type = FVAR;
        sym_entry(model, region)->first_equation = eq;
    }
    tag_sym_entry *e = sym_entry(model, state(rate)->symbol);
    tag_model_block *head = model_head(model);
    const int64_t north = e->first_slot, south = north + 1, east = north + 2;
    ASSERT_EQ(state(rate)->slot, north);
    ASSERT_LT(east, static_cast<int64_t>(head->level_slot_count + head->aux_slot_count));
    tag_hblk_head **pool = head->record_pool;
    const uint32_t off = hblk_append(pool, sizeof(tag_sub_rec), 0);
    auto *record = reinterpret_cast<tag_sub_rec *>(hblk_ptr(pool, off));
    record->n_dims = 1;
    record->element_count = 3;
    record->ranges[0] = region;
    record->strides[0] = 1;
    const uint32_t scalar = e->subscripts;
    const uint8_t kept_types[2] = {head->slot_types[south], head->slot_types[east]};
    const double kept_values[2] = {run_ctx->sess_vals[south], head->value_vector[south]};
    e->subscripts = off;
    head->slot_types[south] = CONSTANT;
    head->slot_types[east] = AUXILIARY;
    run_ctx->sess_vals[south] = 2;
    struct put_back {
        std::function<void()> undo;
        ~put_back() { undo(); }
    } restore{[&] {
        e = sym_entry(model, state(rate) ? state(rate)->symbol : 0);
        if (e) e->subscripts = scalar;
        model_head(model)->slot_types[south] = kept_types[0];
        model_head(model)->slot_types[east] = kept_types[1];
        run_ctx->sess_vals[south] = kept_values[0];
        model_head(model)->value_vector[south] = kept_values[1];
        if (state(rate)) state(rate)->slot = north;
    }};

    auto run = classic_test::answer_dialog(item_value, [&] { return run_slider_settings(rate); },
                                           [&](PelgorHandle dialog) {
        EXPECT_EQ(list_entries(dialog, item_elements), (std::vector<std::string>{"[north]", "[south]", "-----"}));
        EXPECT_EQ(chosen_entry(dialog), 0);
        EXPECT_NE(classic_test::item_text(dialog, item_title).find("rate[north]"), std::string::npos);
        // the auxiliary element cannot be chosen
        choose_entry(dialog, 2);
        EXPECT_EQ(chosen_entry(dialog), 0);
        EXPECT_EQ(state(rate)->slot, north);
        // a value typed for north is kept there when south is chosen
        classic_test::type(dialog, item_value, "7");
        choose_entry(dialog, 1);
        EXPECT_EQ(model_head(model)->value_vector[north], 7);
        EXPECT_EQ(run_ctx->sess_vals[north], 7);
        EXPECT_EQ(classic_test::item_text(dialog, item_value), "2");
        EXPECT_NE(classic_test::item_text(dialog, item_title).find("rate[south]"), std::string::npos);
        classic_test::type(dialog, item_value, "4.5");
        classic_test::click(dialog, 1);
    }, "classic_slider_elements.png");
    ASSERT_TRUE(run.seen);
    EXPECT_EQ(run.result, 2);
    EXPECT_EQ(state(rate)->slot, south);
    EXPECT_EQ(run_ctx->sess_vals[south], 4.5);
    EXPECT_EQ(state(rate)->value, 4.5);

    // a value typed for south, north chosen, then Cancel: the slider shows south again,
    // with the value carried over to it; OK with nothing changed asks for no run
    run = classic_test::answer_dialog(item_value, [&] { return run_slider_settings(rate); },
                                      [&](PelgorHandle dialog) {
        EXPECT_EQ(chosen_entry(dialog), 1) << "the list opens on the element the slider shows";
        classic_test::type(dialog, item_value, "6");
        choose_entry(dialog, 0);
        EXPECT_EQ(state(rate)->slot, north);
        classic_test::click(dialog, 2);
    });
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(state(rate)->slot, south);
    EXPECT_EQ(state(rate)->value, 6);
    EXPECT_EQ(run_ctx->sess_vals[south], 6);
    run = classic_test::answer_dialog(item_value, [&] { return run_slider_settings(rate); },
                                      [&](PelgorHandle dialog) { classic_test::click(dialog, 1); });
    EXPECT_EQ(run.result, 1);
}

// The list is hidden for a variable without subscripts.
TEST_F(SketchSliders, SettingsOfAPlainConstantHideTheElementList)
{
    auto run = classic_test::answer_dialog(item_value, [&] { return run_slider_settings(inflow); },
                                           [&](PelgorHandle dialog) {
        EXPECT_FALSE(PelgorIsWindowVisible(PelgorGetDlgItem(dialog, 1470)));
        classic_test::click(dialog, 2);
    });
    EXPECT_TRUE(run.seen);
}

// A slider sits under its word's box, and under the last line of a name that wraps onto
// more lines than the box holds (the name is centred on the word and reaches below the
// box), so that the slider covers none of the name. gui_inventory.mdl: "production rate"
// and "shipping time" take two lines in boxes of one line's height.
class SliderPlaces : public SliderWindows {
protected:
    void SetUp() override { open("gui_inventory.mdl"); }
};

TEST_F(SliderPlaces, SlidersLeaveTwoLineNamesUncovered)
{
    ASSERT_EQ(model_window_state(record)->zoom, 100);
    int width = 0, line = 0;
    ASSERT_EQ(measure_sketch_words(view_font(), "production", &width, &line), 1);
    ASSERT_GT(2 * line, 22) << "two lines are taller than the words' boxes";
    struct word { const char *name; int32_t y, half_width; };
    for (const word &w : {word{"production rate", 330, 55}, word{"shipping time", 330, 50}}) {
        SCOPED_TRACE(w.name);
        PelgorHandle slider = slider_of(w.name);
        ASSERT_NE(slider, nullptr);
        int name_width = 0;
        measure_sketch_words(view_font(), w.name, &name_width, nullptr);
        ASSERT_GT(name_width, 2 * w.half_width) << "the name wraps in its box";
        // two lines centred on the word end a line's height below its centre
        EXPECT_EQ(top_of(slider), w.y + line - static_cast<int32_t>(model_window_state(record)->scroll_y));
    }
    classic_test::screenshot_screen("classic_sliders_under_two_line_names");
}

// A name that fits its box leaves the slider at the box's bottom.
TEST_F(SketchSliders, SliderOfANameThatFitsSitsAtTheBoxBottom)
{
    // inflow rate: centre y 380, half height 20
    EXPECT_EQ(top_of(inflow), 380 + 20 - static_cast<int32_t>(model_window_state(record)->scroll_y));
}

// Only constants get sliders: the model's live option bit 0x04 (set in the file) gives
// constants behaviour graphs and leaves the INITIAL value and the auxiliary without one.
TEST_F(SliderElements, InitialValuesGetNoSlidersWhateverTheLiveOption)
{
    ASSERT_TRUE(model_head(model)->byte_269 & 0x04) << "the option is set in the model file";
    EXPECT_EQ(slider_of("start level"), nullptr);
    EXPECT_EQ(slider_of("share"), nullptr);
    EXPECT_NE(slider_of("other rate"), nullptr);
}

// A live re-run stopped by a floating-point error names the variable and TIME in the
// model window's status line, after its first fields, and makes the variable the
// workbench variable; the next good run takes the text away and the live mode's own text
// comes back. gui_fault.mdl: ratio = 10 / divisor, so divisor 0 fails at TIME 0.
class LiveFault : public SliderWindows {
protected:
    void SetUp() override { open("gui_fault.mdl"); }
    // The text over the status line's bar and whether the first fields stay beside it.
    std::pair<std::string, bool> status_line()
    {
        tag_status_record *r = status_record_of(static_cast<PelgorHandle>(model_window_state(record)->status_window));
        if (!r || !r->current || r->current != r->custom.data() || r->custom_text.empty()) return {"", false};
        return {r->custom_text.data(), r->custom.size() == 5};
    }
};

TEST_F(LiveFault, StatusLineNamesTheFailureUntilAGoodRun)
{
    PelgorHandle divisor = slider_of("divisor");
    ASSERT_NE(divisor, nullptr);
    on_worker([] { EXPECT_EQ(start_drevlin_mode(1), 1); });
    ASSERT_EQ(session_live_state(), 2);
    EXPECT_TRUE(run_until([] { return !live_run_in_progress(); }, 20s));
    run_until([] { return false; }, 200ms);
    const auto live = status_line();
    EXPECT_FALSE(live.second) << live.first;

    drag(divisor, 0);
    EXPECT_EQ(state(divisor)->value, 0);
    const std::string expected = "Floating point error computing ratio at time 0";
    // the moves' runs are at level 0, which leaves the workbench alone; the run the
    // release asks for makes ratio the workbench variable
    EXPECT_TRUE(run_until(
        [&] {
            return status_line().first == expected && std::string(format_workbench_variable(-1)) == "ratio" &&
                   !live_run_in_progress();
        },
        20s))
        << "shown: " << status_line().first << ", workbench " << format_workbench_variable(-1);
    EXPECT_TRUE(status_line().second) << "the text stands after the first three fields";
    classic_test::screenshot_screen("classic_live_fault_status");

    drag(divisor, 200);  // past the end: the maximum, 20
    EXPECT_EQ(state(divisor)->value, 20);
    EXPECT_TRUE(run_until([&] { return status_line() == live && !live_run_in_progress(); }, 20s))
        << "shown: " << status_line().first;
    EXPECT_STREQ(run_error_text(), "");
}
}  // namespace
