// Classic model windows on real toolkit windows under a private X server: a model opened
// from a worker gets its window inside the main window's container; the sketch scrolls and
// zooms by wheel, keys choose tools, change views and close; the toolbar simulates the run
// the command-line program makes and switches between its layouts; closing asks only after
// a change, saving writes a model that passes the command-line check, and a recovery copy
// comes at the autosave minute.
#include <gtest/gtest.h>
#include <wx/window.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <thread>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gui/classic/main/classic_main_menus.h"
#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/classic_road.h"
#include "engine/session/main_commands.h"
#include "gui/classic/main/window_layers.h"
#include "gui/classic/tests/classic_model_window_support.h"
#include "gui/classic/main/engine_hooks.h"
#include "gui/classic/main/toolbar_commands.h"
#include "gui/classic/main/model_toolbar.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_paint.h"
#include "gui/classic/main/model_window_save.h"
#include "gui/classic/main/model_window_title.h"
#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/shared/colour_button.h"
#include "gui/classic/main/model_window_keys.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/main/sketch_style_bar.h"
#include "gui/classic/main/status_bar.h"
#include "gui/classic/main/struxel_library.h"
#include "engine/runtime/hblk.h"
#include "engine/session/session.h"
#include "engine/sketch/sketch_origin.h"
#include "engine/sketch/sketch_selection_commands.h"
#include "engine/sketch/sketch_styles.h"
#include "engine/model/symbol_table.h"
#include "engine/model/tests/written_equations.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/menus.h"
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include "gui/classic/main/sketch_drawing_window.h"
#include "gui/classic/main/sketch_mouse.h"
#include "gui/classic/main/tool_palette.h"
#include "engine/files/files_services.h"
#include "engine/files/model_save.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/tools_services.h"
#include "engine/session/model_state.h"
#include "engine/session/simulation_setup.h"
#include "engine/sim/run_driver.h"
#include "engine/sketch/sketch_view_list.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/input.h"
#include "gui/winemu/message_box.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/tests/screen_colour.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "gui/winemu/window_record.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/pooled_preference.h"
#include "engine/runtime/tests/shared/set_preference.h"

using namespace winemu;
using namespace winemu_test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::string read_text(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int run_cli(const std::string &arguments)
{
    std::string command = std::string(PELGOR_CLI) + " " + arguments + " > /dev/null 2>&1";
    return std::system(command.c_str());
}

// The answers the message-box layer gives while a test runs, and the questions it saw.
int box_answer = 7;
int box_questions = 0;
int answer_box(const char *, const char *, int)
{
    box_questions++;
    return box_answer;
}

std::string status_text;

class ModelWindow : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        classic_test::start_model_windows(&saved_services, answer_box);
        gui_services.query_save_changes = classic_command_may_go_on;
        gui_services.save_all_changed_models = autosave_model_windows;
        gui_services.set_window_status_text = [](const char *text) { status_text = text ? text : ""; };
    }
    static void TearDownTestSuite() { classic_test::end_model_windows(saved_services); }
    void SetUp() override
    {
        box_answer = 7;
        box_questions = 0;
        folder = fs::temp_directory_path() / ("classic_model_" + std::to_string(getpid()) + "_" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        box_answer = 7;
        for (classic_window_rec *record : classic_model_windows()) destroy_model_window(record, 1);
        run_until([] { return !wxTheApp->HasPendingEvents(); }, 200ms);
        set_classic_simulation_state(classic_idle);
        reset_run_buffers();
        loaded_runs_unload_all(1);
        model_hnd left = session_model();
        session_use_model(nullptr);
        if (left) free_model(left, 0);
        fs::remove_all(folder);
    }

    // A copy of the two-stock model (two views, and more_views more) opened on a worker, as
    // the program opens a model; its window.
    classic_window_rec *open_copy(const std::string &name = "two_stocks.mdl", int more_views = 0)
    {
        fs::path path = folder / name;
        std::string text = read_text(fs::path(PELGOR_TESTDATA_DIR) / "models/gui_two_stocks.mdl");
        std::string views;
        for (int v = 0; v < more_views; v++) {
            views += "\\\\\\---/// Sketch information - do not modify anything except names\n";
            views += "V300  Do not put anything below this section - it will be ignored\n";
            views += "*View " + std::to_string(v + 3) + "\n";
            views += "$192-192-192,0,Courier|12|B|0-64-0|0-0-128|128-0-0|255-255-220|240-248-255|96,96,100,0\n";
            views += "12,1,0,900,700,40,20,0,3,0,0,-1,0,0,0,0,0,0,0,0,0\n";
        }
        // the views come before the settings section
        text.insert(text.find("///---\\\\\\"), views);
        std::ofstream(path, std::ios::binary) << text;
        size_t before = classic_model_windows().size();
        EXPECT_EQ(open_model_in_worker(1, -1, path.c_str()), 1);
        EXPECT_TRUE(run_until([&] { return classic_model_windows().size() > before && !engine_job_running(); }));
        for (classic_window_rec *record : classic_model_windows())
            if (model_file_path(model_window_state(record), nullptr) == path.string()) return record;
        return nullptr;
    }

    // Two copies open, the first active with run_name in its run-name field; its window, or
    // null after a failed assertion (the other window is other_window).
    classic_window_rec *open_two_with_first_active(const char *run_name, classic_window_rec **other_window)
    {
        classic_window_rec *record = open_copy();
        *other_window = open_copy("other.mdl");
        EXPECT_NE(record, nullptr);
        EXPECT_NE(*other_window, nullptr);
        if (!record || !*other_window) return nullptr;
        // the new window's activation by the toolkit comes first
        run_until([] { return false; }, 300ms);
        find_classic_model_window((folder / "two_stocks.mdl").c_str(), 0, 0);
        EXPECT_EQ(active_model_window(), record);
        PelgorSetWindowText(toolbar_field(toolbar_record_of(toolbar_of(record)), run_name_field_id), run_name);
        return record;
    }

    static PelgorHandle sketch_of(classic_window_rec *record)
    {
        return static_cast<PelgorHandle>(model_window_state(record)->sketch_child);
    }
    static PelgorHandle toolbar_of(classic_window_rec *record)
    {
        return static_cast<PelgorHandle>(model_window_state(record)->toolbar_window);
    }

    void key(PelgorHandle window, int code, bool control = false, bool shift = false)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetControlDown(control);
        event.SetRawControlDown(control);
        event.SetShiftDown(shift);
        PelgorKeyEvent(window, event, 0);
        run_until([] { return PelgorPostedMessageCount() == 0; }, 2000ms);
    }

    // A wheel turn through the layer's event builder; with a key held the message it builds
    // (the layer reads held keys from the keyboard itself).
    void wheel(PelgorHandle window, int rotation, bool control = false, bool shift = false)
    {
        if (control || shift) {
            uint64_t flags = (control ? 8 : 0) | (shift ? 4 : 0);
            SendMessageEmulation(window, wm_mouse_wheel, flags | ((static_cast<uint32_t>(rotation) & 0xFFFF) << 16), 0);
            return;
        }
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        PelgorWheelEvent(window, event);
    }

    // A click on the shown toolbar item whose command is command; false when not shown.
    bool click_toolbar(classic_window_rec *record, int16_t command)
    {
        tag_toolbar_record *toolbar = toolbar_record_of(toolbar_of(record));
        for (int i = 0; toolbar->shown[i]; i++) {
            if (toolbar->shown[i]->command != command) continue;
            for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
                wxMouseEvent event(type);
                event.m_x = toolbar->shown[i]->x + toolbar->shown[i]->width / 2;
                event.m_y = 2 + 10;
                event.m_leftDown = type == wxEVT_LEFT_DOWN;
                PelgorMouseEvent(toolbar_of(record), type == wxEVT_LEFT_DOWN ? wm_left_down : wm_left_up, event);
            }
            run_until([] { return !engine_job_running() && PelgorPostedMessageCount() == 0; });
            return true;
        }
        return false;
    }

    // A left press on palette entry n.
    static void click_palette(classic_window_rec *record, int n)
    {
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.m_x = 2 + n * palette_button_width + palette_button_width / 2;
        event.m_y = 12;
        event.m_leftDown = true;
        PelgorMouseEvent(static_cast<PelgorHandle>(model_window_state(record)->palette_window), wm_left_down, event);
    }

    static bool shows(classic_window_rec *record, int16_t command)
    {
        int16_t commands[toolbar_shown_max];
        int n = toolbar_shown_commands(toolbar_record_of(toolbar_of(record)), commands, toolbar_shown_max);
        for (int i = 0; i < n; i++)
            if (commands[i] == command) return true;
        return false;
    }

    void screenshot(const std::string &name) { classic_test::screenshot_screen(name); }

    // The colour on the screen at a client point of window, 0x00BBGGRR.
    static uint32_t screen_pixel(PelgorHandle window, int x, int y)
    {
        PelgorPoint p{x, y};
        PelgorClientToScreen(window, &p);
        const wxColour c = screen_colour(static_cast<int>(p.x), static_cast<int>(p.y));
        return static_cast<uint32_t>(c.Red()) | (static_cast<uint32_t>(c.Green()) << 8) |
               (static_cast<uint32_t>(c.Blue()) << 16);
    }

    fs::path folder;
    static tag_gui_services saved_services;
};

tag_gui_services ModelWindow::saved_services;

TEST_F(ModelWindow, OneWindowPerModelInsideTheContainer)
{
    classic_window_rec *first = open_copy("first.mdl");
    ASSERT_NE(first, nullptr);
    tag_sketch_state *s = model_window_state(first);
    EXPECT_EQ(PelgorGetParent(model_frame(first)), classic_container_window());
    EXPECT_EQ(session_model(), s->model);
    EXPECT_EQ(s->view_index, 0);
    EXPECT_EQ(s->ready, 1);
    EXPECT_EQ(SendMessageEmulation(model_frame(first), 2023, 0, 0), reinterpret_cast<int64_t>(&model_window_proc));
    // the children fill the frame: toolbar, palette, sketch, status bar from the top
    PelgorRect frame{}, sketch{};
    PelgorGetClientRect(model_frame(first), &frame);
    PelgorGetClientRect(sketch_of(first), &sketch);
    EXPECT_GT(sketch.right, 0);
    EXPECT_EQ(s->client_width, sketch.right);
    char title[512] = {};
    PelgorGetWindowText(model_frame(first), title, sizeof title);
    EXPECT_NE(std::string(title).find("first.mdl"), std::string::npos) << title;
    // the idle toolbar holds the run-name field with the model's run name
    EXPECT_TRUE(shows(first, 630));
    EXPECT_TRUE(shows(first, 629));
    EXPECT_FALSE(shows(first, 631));
    char run_name[256] = {};
    PelgorGetWindowText(toolbar_field(toolbar_record_of(toolbar_of(first)), run_name_field_id), run_name,
                        sizeof run_name);
    EXPECT_STRNE(run_name, "");
    // the view is painted on its background: the stock at (300, 220), half size 70 x 35,
    // outlined and filled unlike the empty sketch around it
    run_until([] { return false; }, 300ms);
    const uint32_t empty = screen_pixel(sketch_of(first), 700, 500);
    EXPECT_EQ(empty, sketch_background_colour(first) & 0xFFFFFFu);
    EXPECT_NE(screen_pixel(sketch_of(first), 230, 220), empty);
    EXPECT_NE(screen_pixel(sketch_of(first), 250, 200), empty);
    EXPECT_NE(screen_pixel(sketch_of(first), 250, 200), screen_pixel(sketch_of(first), 230, 220));
    screenshot("classic_model_window");

    classic_window_rec *second = open_copy("second.mdl");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(classic_model_windows().size(), 2u);
    EXPECT_EQ(active_model_window(), second);
    EXPECT_EQ(session_model(), model_window_state(second)->model);
    run_until([] { return false; }, 300ms);  // the toolkit's activation of the new window
    EXPECT_EQ(find_classic_model_window((folder / "first.mdl").c_str(), 0, 0), first);
    EXPECT_EQ(active_model_window(), first);
    EXPECT_EQ(session_model(), s->model);
    EXPECT_EQ(find_classic_model_window((folder / "none.mdl").c_str(), 0, 0), nullptr);
    screenshot("classic_two_model_windows");
}

// At the default size a model window stands wholly inside the container, its status bar at
// the bottom too, also in a main window no larger than a small screen's.
TEST_F(ModelWindow, TheDefaultSizeFitsInsideTheContainer)
{
    PelgorHandle main = classic_main_window();
    PelgorRect before{};
    PelgorGetWindowRect(main, &before);
    PelgorSetWindowPos(main, nullptr, 0, 0, 1000, 700, 0);
    SendMessageEmulation(main, wm_size, 0, 0);
    classic_window_rec *record = open_copy("small.mdl");
    ASSERT_NE(record, nullptr);
    PelgorRect area{}, outer{};
    PelgorGetClientRect(classic_container_window(), &area);
    PelgorGetWindowRect(model_frame(record), &outer);
    const int64_t origin = window_origin_in_parent(model_frame(record), classic_container_window());
    EXPECT_LE(((origin >> 16) & 0xFFFF) + outer.bottom - outer.top, area.bottom)
        << "the frame, " << outer.bottom - outer.top << " high, in a container " << area.bottom << " high";
    PelgorSetWindowPos(main, nullptr, 0, 0, static_cast<int32_t>(before.right - before.left),
                       static_cast<int32_t>(before.bottom - before.top), 0);
    SendMessageEmulation(main, wm_size, 0, 0);
}

// The model named at a classic start opens on a worker only once the event loop runs: the
// program's start still reads its settings after the engine has started, and those reads
// (the recent models, paths among them) go through the engine's line buffer, which holds
// the model text while the worker reads it.
TEST_F(ModelWindow, TheStartModelWaitsForTheStartsOwnSettingsReads)
{
    const fs::path path = folder / "model.mdl";
    fs::copy_file(fs::path(PELGOR_TESTDATA_DIR) / "models/gui_two_stocks.mdl", path);
    const tag_gui_services gui = gui_services;
    const tag_tools_services tools = tools_services;
    ASSERT_EQ(install_classic_road({}), 1);
    gui_services.open_startup_model(path.c_str(), 0);
    // the start's settings reads, before the event loop runs
    const auto reads_end = std::chrono::steady_clock::now() + 500ms;
    while (std::chrono::steady_clock::now() < reads_end) {
        snprintf(text_path.line_buffer, sizeof text_path.line_buffer, "%s", path.c_str());
        std::this_thread::yield();
    }
    EXPECT_FALSE(engine_job_running());
    EXPECT_TRUE(run_until([] { return !classic_model_windows().empty() && !engine_job_running(); }));
    gui_services = gui;
    tools_services = tools;
    install_main_command_windows({});
    EXPECT_EQ(box_questions, 0);
    ASSERT_EQ(classic_model_windows().size(), 1u);
    model_hnd model = model_window_state(classic_model_windows()[0])->model;
    for (std::string name : {"Water in Tank", "inflow"}) EXPECT_NE(find_symbol(model, name.data(), 0), 0u) << name;
}

TEST_F(ModelWindow, WheelScrollsByLinesAndZoomsAboutTheCentre)
{
    classic_window_rec *record = open_copy();
    ASSERT_NE(record, nullptr);
    tag_sketch_state *s = model_window_state(record);
    PelgorHandle sketch = sketch_of(record);
    int32_t h = sketch_scroll_step(1), w = sketch_scroll_step(0);
    // a view smaller than the window still scrolls from -2 to 2 steps
    EXPECT_LE(s->scroll_min_y, -2);
    EXPECT_GE(s->scroll_max_y, 2);
    struct row {
        int n;
        int rotation;
        bool shift;
        int32_t dx, dy;  // scroll steps
    } rows[] = {
        {1, 119, false, 0, -1},  // part of a notch is a line
        {2, -240, false, 0, 2},
        {3, -240, true, -2, 0},  // sideways with a key held
        {4, 120, true, 1, 0},
    };
    for (const row &r : rows) {
        s->scroll_x = s->scroll_y = 0;
        set_sketch_scroll_ranges(record, 0);
        wheel(sketch, r.rotation, false, r.shift);
        EXPECT_EQ(s->scroll_x, r.dx * w) << "row " << r.n;
        EXPECT_EQ(s->scroll_y, r.dy * h) << "row " << r.n;
    }
    // The centre kept depends on the client size, which the window manager may still be
    // settling: rows 6 and 7 fix it, at a centre whose sketch point rounds worst at 70
    // percent (404 + 40 and 334 + 30 are 444 and 364).
    const int32_t window_width = s->client_width, window_height = s->client_height;
    struct zoom_row {
        int n;
        int64_t from;
        int rotation;
        int64_t to;
        int32_t width, height;  // client size, 0 as the window has it
    } zooms[] = {
        {1, 100, 120, 110, 0, 0},  {2, 490, 120, 500, 0, 0},      {3, 500, 120, 500, 0, 0},
        {4, 10, -120, 10, 0, 0},   {5, 100, -360, 70, 0, 0},      {6, 100, -360, 70, 808, 668},
        {7, 100, 120, 110, 808, 668},
    };
    for (const zoom_row &z : zooms) {
        s->zoom = z.from;
        s->scroll_x = 40;
        s->scroll_y = 30;
        s->client_width = z.width ? z.width : window_width;
        s->client_height = z.height ? z.height : window_height;
        int32_t cx = s->client_width / 2, cy = s->client_height / 2, before_x, before_y, after_x, after_y;
        window_to_sketch(s, cx, cy, &before_x, &before_y);
        wheel(sketch, z.rotation, true);
        EXPECT_EQ(s->zoom, z.to) << "row " << z.n;
        window_to_sketch(s, cx, cy, &after_x, &after_y);
        EXPECT_NEAR(after_x, before_x, 1) << "row " << z.n;
        EXPECT_NEAR(after_y, before_y, 1) << "row " << z.n;
    }
    s->client_width = window_width;
    s->client_height = window_height;
    // Control held on the keyboard itself, as the layer reads it, and a turn of the wheel
    s->zoom = 100;
    ASSERT_EQ(std::system("xdotool keydown ctrl"), 0);
    run_until([] { return wxGetKeyState(WXK_CONTROL); });
    wheel(sketch, 120);
    std::system("xdotool keyup ctrl");
    run_until([] { return !wxGetKeyState(WXK_CONTROL); });
    EXPECT_EQ(s->zoom, 110);

    s->zoom = 100;
    s->scroll_x = s->scroll_y = 0;
    set_sketch_scroll_ranges(record, 0);
    // a page is the window's height in steps, less one
    SendMessageEmulation(sketch, wm_vscroll, 3, 0);
    int32_t pages = s->client_height / h - 1;
    EXPECT_EQ(s->scroll_y, std::min(pages, s->scroll_max_y) * h);
    screenshot("classic_sketch_scrolled");
}

// While the sketch's origin follows the scrolls, a sideways scroll edits the view, and the
// window's commit moves the drawing by the scroll offset and scrolls back to 0.
TEST_F(ModelWindow, ACommitAfterASidewaysScrollMovesTheDrawingByIt)
{
    classic_window_rec *record = open_copy();
    ASSERT_NE(record, nullptr);
    tag_sketch_state *s = model_window_state(record);
    // the sketch mode is this test's own: the preferences come back as the test ends
    const auto sketch_mode = [](uint8_t mode) {
        set_preference(&tag_engine_preferences::graphics_options, graphics_sketch_mode_byte, mode);
    };
    tag_sketch_window *w = model_window_sketch(record);
    ASSERT_NE(w, nullptr);
    s->zoom = 100;
    // only a sideways scroll while the origin follows the scrolls changes the view: any
    // code of the bar, one that scrolls nothing too
    const struct {
        uint8_t mode;
        uint32_t message;
        uint64_t code;
        bool changed;
    } rows[] = {
        {sketch_mode_origin_follows_scrolls, wm_hscroll, 1, true},
        {sketch_mode_origin_follows_scrolls, wm_hscroll, 9, true},
        {sketch_mode_origin_follows_scrolls, wm_vscroll, 1, false},
        {0, wm_hscroll, 1, false},
        {1, wm_hscroll, 1, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.mode) << " " << r.message << " " << r.code);
        sketch_mode(r.mode);
        w->view_changed = 0;
        SendMessageEmulation(sketch_of(record), r.message, r.code, 0);
        EXPECT_EQ(w->view_changed, r.changed ? 1 : 0);
        SendMessageEmulation(sketch_of(record), r.message, 0, 0);  // and back
    }

    sketch_mode(sketch_mode_origin_follows_scrolls);
    s->scroll_x = s->scroll_y = 0;
    set_sketch_scroll_ranges(record, 0);
    w->view_changed = 0;
    SendMessageEmulation(sketch_of(record), wm_hscroll, 1, 0);  // a line right
    const int32_t step = sketch_scroll_step(0);
    ASSERT_EQ(s->scroll_x, step);
    w = model_window_sketch(record);  // the window's scroll as the sketch has it now
    EXPECT_EQ(w->view_changed, 1);
    tag_node_object *first = sketch_node(sketch_window_view(w), 1);
    ASSERT_NE(first, nullptr);
    const int16_t x = first->x, y = first->y;
    sketch_window_commit(w, 0, 0);
    EXPECT_EQ(first->x, x - step);
    EXPECT_EQ(first->y, y);
    EXPECT_EQ(s->scroll_x, 0);
    EXPECT_EQ(w->scroll_x, 0);
}

TEST_F(ModelWindow, KeysChooseToolsChangeViewsAndClose)
{
    classic_window_rec *record = open_copy("views.mdl", 1);
    ASSERT_NE(record, nullptr);
    tag_sketch_state *s = model_window_state(record);
    ASSERT_EQ(model_head(s->model)->sketch_view_count, 3);
    PelgorHandle sketch = sketch_of(record);
    struct row {
        int n;
        int key;
        bool control;
        int palette, view;
    } rows[] = {
        {1, '3', false, 2, 0},          {2, WXK_RIGHT, false, 3, 0},   {3, WXK_LEFT, false, 2, 0},
        {4, 'C', false, 4, 0},          {5, WXK_ESCAPE, false, 0, 0},
        // every tool is chosen, the Equations tool (entry 9) and Reference Mode (11) too
        {6, '0', false, 9, 0},          {7, WXK_PAGEDOWN, false, 9, 1}, {8, WXK_PAGEDOWN, false, 9, 2},
        {9, WXK_PAGEDOWN, false, 9, 2}, {10, WXK_PAGEUP, false, 9, 1},  {11, WXK_F4, false, 9, 1},
        {12, WXK_ESCAPE, false, 0, 1},  {13, WXK_LEFT, false, 11, 1},   {14, WXK_LEFT, false, 10, 1},
        {15, WXK_LEFT, false, 9, 1},
    };
    for (const row &r : rows) {
        key(sketch, r.key, r.control);
        EXPECT_EQ(s->palette_tool, r.palette) << "row " << r.n;
        EXPECT_EQ(s->view_index, r.view) << "row " << r.n;
    }
    EXPECT_EQ(s->tool, palette_entry_tool(9));
    // the equation editor's tool switch, from a worker too
    std::atomic<int> switched{-1};
    std::thread worker([&] { switched = set_equations_tool(1, model_frame(record)); });
    EXPECT_TRUE(run_until([&] { return switched.load() != -1; }));
    worker.join();
    EXPECT_EQ(switched.load(), 1);
    EXPECT_EQ(s->tool, 7);
    EXPECT_EQ(set_equations_tool(0, model_frame(record)), 1);
    EXPECT_EQ(s->tool, 0);
    EXPECT_EQ(set_equations_tool(1, sketch), 0);  // not a model window
    char title[512] = {};
    PelgorGetWindowText(model_frame(record), title, sizeof title);
    EXPECT_NE(std::string(title).find("Notes"), std::string::npos) << title;
    // the zoom commands of the view menu: fixed percentages, and fitting the drawing
    struct zoom_row {
        int n;
        int32_t command;
        int64_t zoom;
    } zooms[] = {{1, 367, 200}, {2, 370, 50}, {3, 368, 100}, {4, 369, 75}};
    for (const zoom_row &z : zooms) {
        SendMessageEmulation(model_frame(record), wm_command, static_cast<uint64_t>(z.command), 0);
        EXPECT_EQ(s->zoom, z.zoom) << "row " << z.n;
    }
    SendMessageEmulation(model_frame(record), wm_command, 371, 0);
    int64_t fitted = s->zoom;
    EXPECT_LE(fitted, 100);
    SendMessageEmulation(model_frame(record), wm_command, 436, 0);
    EXPECT_EQ(s->zoom, fitted);
    // Ctrl+W closes an unchanged window without asking
    key(sketch, 'W', true);
    EXPECT_TRUE(classic_model_windows().empty());
    EXPECT_EQ(box_questions, 0);
}

TEST_F(ModelWindow, TheSketchsViewCommandsWorkOnTheWindowsView)
{
    classic_window_rec *record = open_copy("view_commands.mdl", 1);
    ASSERT_NE(record, nullptr);
    tag_sketch_state *s = model_window_state(record);
    PelgorHandle frame = model_frame(record);
    auto send = [&](int32_t command) { return SendMessageEmulation(frame, wm_command, static_cast<uint64_t>(command), 0); };
    EXPECT_EQ(model_window_changed(record), 0);
    // a new view is appended and shown, under its default name, and the model has changed
    EXPECT_EQ(send(322), 1);
    ASSERT_EQ(model_head(s->model)->sketch_view_count, 4);
    EXPECT_EQ(s->view_index, 3);
    EXPECT_EQ(model_window_changed(record), 1);
    char name[64] = {};
    sketch_view_default_name(3, name, sizeof name);
    char title[512] = {};
    PelgorGetWindowText(frame, title, sizeof title);
    EXPECT_NE(std::string(title).find(name), std::string::npos) << title;
    // previous and next view step through the views and stop at either end
    struct row {
        int n;
        int32_t command;
        int view;
    } const rows[] = {{1, 327, 2}, {2, 327, 1}, {3, 327, 0}, {4, 327, 0}, {5, 328, 1}};
    for (const row &r : rows) {
        EXPECT_EQ(send(r.command), 1) << "row " << r.n;
        EXPECT_EQ(s->view_index, r.view) << "row " << r.n;
        EXPECT_EQ(s->scroll_x, 0) << "row " << r.n;
    }
    // the reference-mode display is not the classic window's yet: refused, nothing changes
    EXPECT_EQ(send(430), 0);
    EXPECT_EQ(s->view_index, 1);
}

TEST_F(ModelWindow, KeysTypedOnTheFocusedSketchReachIt)
{
    classic_window_rec *record = open_copy("typed.mdl", 1);
    ASSERT_NE(record, nullptr);
    tag_sketch_state *s = model_window_state(record);
    PelgorHandle sketch = sketch_of(record);
    wxWindow *toolkit = PelgorWindowOf(sketch)->toolkit_window;
    PelgorSetFocus(sketch);
    ASSERT_TRUE(run_until([&] { return wxWindow::FindFocus() == toolkit; }));
    // real key presses on the X server, as a user types them
    struct row {
        int n;
        const char *key;
        int palette, view;
    } const rows[] = {
        {1, "Next", 0, 1}, {2, "Next", 0, 2}, {3, "Prior", 0, 1}, {4, "Right", 1, 1}, {5, "Right", 2, 1},
        {6, "Left", 1, 1}, {7, "4", 3, 1},
    };
    for (const row &r : rows) {
        std::string command = std::string("xdotool key ") + r.key;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        run_until([&] { return s->palette_tool == r.palette && s->view_index == r.view; });
        EXPECT_EQ(s->palette_tool, r.palette) << "row " << r.n;
        EXPECT_EQ(s->view_index, r.view) << "row " << r.n;
    }
    // a click on the palette chooses its tool; the keys still go to the sketch
    PelgorPoint entry{2 + 5 * palette_button_width + palette_button_width / 2, 12};
    PelgorClientToScreen(static_cast<PelgorHandle>(s->palette_window), &entry);
    std::string click = "xdotool mousemove " + std::to_string(entry.x) + " " + std::to_string(entry.y) + " click 1";
    ASSERT_EQ(std::system(click.c_str()), 0);
    ASSERT_TRUE(run_until([&] { return s->palette_tool == 5; }));
    ASSERT_EQ(std::system("xdotool key Right"), 0);
    run_until([&] { return s->palette_tool == 6; });
    EXPECT_EQ(s->palette_tool, 6);
    EXPECT_EQ(wxWindow::FindFocus(), toolkit);
}

TEST_F(ModelWindow, SimulateWritesTheRunTheCommandLineWrites)
{
    classic_window_rec *other_window = nullptr;
    classic_window_rec *record = open_two_with_first_active("classic", &other_window);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(click_toolbar(record, 630));
    fs::path run = folder / "classic.ydfx";
    ASSERT_TRUE(run_until([&] { return fs::exists(run) && !engine_job_running(); }));
    EXPECT_EQ(classic_simulation_state(), classic_idle);
    // the other window, hidden during the run, is back, and the window that ran stays active
    run_until([] { return false; }, 300ms);  // the toolkit's activations after the showing
    EXPECT_EQ(PelgorIsWindowVisible(model_frame(other_window)), 1);
    EXPECT_EQ(active_model_window(), record);

    fs::path other = folder / "cli";
    fs::create_directories(other);
    fs::copy_file(PELGOR_TESTDATA_DIR "/models/gui_two_stocks.mdl", other / "two_stocks.mdl");
    ASSERT_EQ(run_cli("run " + (other / "two_stocks.mdl").string() + " --run classic"), 0);
    ASSERT_EQ(run_cli("table " + run.string() + " " + (folder / "window.tab").string()), 0);
    ASSERT_EQ(run_cli("table " + (other / "classic.ydfx").string() + " " + (other / "cli.tab").string()), 0);
    std::string window_values = read_text(folder / "window.tab");
    EXPECT_FALSE(window_values.empty());
    EXPECT_EQ(window_values, read_text(other / "cli.tab"));
}

// The sensitivity and optimisation runs of the toolbar wait for a dialog first; the
// language file has none for them, so they start no run, and are no unknown command either:
// the other windows come back and the sketch returns to the pointer, as after a run.
TEST_F(ModelWindow, RunsThatWaitForADialogStartNoneWithoutIt)
{
    classic_window_rec *other_window = nullptr;
    classic_window_rec *record = open_two_with_first_active("asked", &other_window);
    ASSERT_NE(record, nullptr);
    tag_sketch_state *s = model_window_state(record);
    for (uint32_t command : {641u, 642u, 662u}) {
        click_palette(record, 5);
        ASSERT_NE(s->palette_tool, 0) << command;
        ASSERT_EQ(queue_main_command(command, 0, 0), 1) << command;
        EXPECT_TRUE(run_until([] { return !engine_job_running() && PelgorPostedMessageCount() == 0; }))
            << command;
        EXPECT_EQ(classic_simulation_state(), classic_idle) << command;
        EXPECT_EQ(PelgorIsWindowVisible(model_frame(other_window)), 1) << command;
        EXPECT_EQ(s->palette_tool, 0) << command;
    }
    EXPECT_FALSE(fs::exists(folder / "asked.ydfx"));
    EXPECT_EQ(box_questions, 0) << "no message about an unknown command";
}

TEST_F(ModelWindow, ReturnInTheRunNameFieldSimulates)
{
    classic_window_rec *record = open_copy();
    ASSERT_NE(record, nullptr);
    PelgorHandle field = toolbar_field(toolbar_record_of(toolbar_of(record)), run_name_field_id);
    PelgorSetWindowText(field, "by_key");
    PelgorMessage page{field, wm_key_down, 290, 0, nullptr};  // Page Down
    EXPECT_EQ(toolbar_field_key_hook(field, &page), 0);
    EXPECT_EQ(page.window, sketch_of(record));
    PelgorMessage other{sketch_of(record), wm_key_down, 269, 0, nullptr};
    EXPECT_EQ(toolbar_field_key_hook(field, &other), 0);
    PelgorMessage enter{field, wm_key_down, 269, 0, nullptr};  // Return
    EXPECT_EQ(toolbar_field_key_hook(field, &enter), 1);
    EXPECT_TRUE(run_until([&] { return fs::exists(folder / "by_key.ydfx") && !engine_job_running(); }));
}

TEST_F(ModelWindow, SetUpAndLiveSwitchTheToolbarAndStatusText)
{
    classic_window_rec *record = open_copy();
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(click_toolbar(record, 629));
    EXPECT_EQ(classic_simulation_state(), classic_setup);
    EXPECT_TRUE(shows(record, 643));   // the integration method
    EXPECT_TRUE(shows(record, 631));   // leave the set-up
    EXPECT_FALSE(shows(record, 629));
    EXPECT_EQ(status_text, GetResourceString(msg_status_setup));
    // the palette is greyed while a mode is on
    click_palette(record, 5);
    EXPECT_EQ(model_window_state(record)->palette_tool, 0);
    screenshot("classic_setup_toolbar");

    ASSERT_TRUE(click_toolbar(record, 645));
    EXPECT_EQ(classic_simulation_state(), classic_live);
    EXPECT_TRUE(shows(record, 649));
    EXPECT_TRUE(shows(record, 631));
    EXPECT_FALSE(shows(record, 630));
    EXPECT_EQ(status_text, GetResourceString(msg_status_live));
    // the system menu's close keeps the window while a mode is on
    SendMessageEmulation(model_frame(record), wm_sys_command, 0xF060, 0);
    EXPECT_EQ(classic_model_windows().size(), 1u);
    EXPECT_EQ(box_questions, 1);

    ASSERT_TRUE(click_toolbar(record, 631));
    EXPECT_EQ(classic_simulation_state(), classic_idle);
    EXPECT_TRUE(shows(record, 630));
    EXPECT_EQ(status_text, "");
    click_palette(record, 5);
    EXPECT_EQ(model_window_state(record)->palette_tool, 5);
    EXPECT_EQ(model_window_state(record)->tool, palette_entry_tool(5));

    // the same by keys on the sketch: Ctrl+E sets up, Ctrl+B toggles the live mode
    auto settle = [] { run_until([] { return !engine_job_running() && PelgorPostedMessageCount() == 0; }); };
    struct row {
        int n;
        int key;
        int state;
        int16_t shown;
    } rows[] = {{1, 'E', classic_setup, 643}, {2, 'E', classic_setup, 643}, {3, 'B', classic_live, 649},
                {4, 'B', classic_idle, 630}};
    for (const row &r : rows) {
        key(sketch_of(record), r.key, true);
        settle();
        EXPECT_EQ(classic_simulation_state(), r.state) << "row " << r.n;
        EXPECT_TRUE(shows(record, r.shown)) << "row " << r.n;
    }
}

// While a run is set up, a run name typed into the field that names an existing run file
// is pointed out in the tooltip beside the field; in idle it is not, and leaving the field
// takes the warning away.
TEST_F(ModelWindow, ARunNameOfAnExistingRunIsPointedOutWhileSettingUp)
{
    classic_window_rec *record = open_copy();
    ASSERT_NE(record, nullptr);
    std::ofstream(folder / "taken.ydfx", std::ios::binary) << "run";
    PelgorHandle field = toolbar_field(toolbar_record_of(toolbar_of(record)), run_name_field_id);
    auto *text = dynamic_cast<wxTextCtrl *>(PelgorGetToolkitWindow(field));
    ASSERT_NE(text, nullptr);
    PelgorHandle tip = classic_tooltip_window();
    ASSERT_NE(tip, nullptr);
    auto type = [&](const std::string &typed) {
        for (char c : typed) text->WriteText(wxString(c));
        run_until([] { return PelgorPostedMessageCount() == 0; }, 500ms);
    };
    auto tip_text = [&] {
        char shown[256] = "";
        PelgorGetWindowText(tip, shown, sizeof shown);
        return std::string(shown);
    };

    PelgorSetWindowText(field, "");
    type("taken");
    EXPECT_FALSE(PelgorIsWindowVisible(tip)) << "idle says nothing";

    ASSERT_TRUE(click_toolbar(record, 629));
    ASSERT_EQ(classic_simulation_state(), classic_setup);
    PelgorSetWindowText(field, "");
    type("take");
    EXPECT_FALSE(PelgorIsWindowVisible(tip)) << "no run of that name";
    type("n");
    ASSERT_TRUE(PelgorIsWindowVisible(tip));
    EXPECT_EQ(tip_text(), GetResourceString(msg_run_name_exists));
    // beside the field: its top at the field's bottom, its left within the field
    PelgorRect field_rect{}, tip_rect{};
    PelgorGetWindowRect(field, &field_rect);
    PelgorGetWindowRect(tip, &tip_rect);
    EXPECT_GE(tip_rect.top, field_rect.bottom - 1);
    EXPECT_LT(tip_rect.top, field_rect.bottom + 40);
    run_until([] { return false; }, 200ms);
    screenshot("classic_run_name_exists");
    type("2");
    EXPECT_FALSE(PelgorIsWindowVisible(tip)) << "taken2 names no run";
    text->Remove(text->GetLastPosition() - 1, text->GetLastPosition());
    run_until([] { return PelgorPostedMessageCount() == 0; }, 500ms);
    ASSERT_TRUE(PelgorIsWindowVisible(tip));
    // the field's notice that it lost the focus hides it (the focus itself wanders under
    // the test display)
    SendMessageEmulation(toolbar_of(record), wm_command, (512u << 16) | run_name_field_id, 0);
    EXPECT_FALSE(PelgorIsWindowVisible(tip));
    ASSERT_TRUE(click_toolbar(record, 631));
}

TEST_F(ModelWindow, CloseAsksOnlyAfterAChangeAndSavesACheckedModel)
{
    classic_window_rec *record = open_copy();
    ASSERT_NE(record, nullptr);
    fs::path path = folder / "two_stocks.mdl";
    std::string before = read_text(path);
    // a change: the integration method, stepped in the set-up toolbar
    ASSERT_TRUE(click_toolbar(record, 629));
    ASSERT_TRUE(click_toolbar(record, 643));
    ASSERT_TRUE(click_toolbar(record, 631));
    EXPECT_EQ(model_window_changed(record), 1);

    struct row {
        int n;
        int answer;
        bool closed;
        bool saved;
    } rows[] = {{1, 2, false, false}, {2, 6, true, true}};
    for (const row &r : rows) {
        box_answer = r.answer;
        box_questions = 0;
        key(sketch_of(record), 'W', true);
        EXPECT_EQ(box_questions, 1) << "row " << r.n;
        EXPECT_EQ(classic_model_windows().empty(), r.closed) << "row " << r.n;
        EXPECT_EQ(read_text(path) != before, r.saved) << "row " << r.n;
    }
    EXPECT_EQ(run_cli("check " + path.string()), 0);

    // opened again, it is unchanged: Ctrl+S saves, and closing asks nothing
    record = open_copy();
    ASSERT_NE(record, nullptr);
    key(sketch_of(record), 'S', true);
    EXPECT_EQ(run_cli("check " + path.string()), 0);
    box_questions = 0;
    key(sketch_of(record), 'W', true);
    EXPECT_EQ(box_questions, 0);
    EXPECT_TRUE(classic_model_windows().empty());
    // the frame's close box, with nothing running, is the close command
    record = open_copy();
    ASSERT_NE(record, nullptr);
    SendMessageEmulation(model_frame(record), wm_sys_command, 0xF060, 0);
    EXPECT_TRUE(classic_model_windows().empty());
    EXPECT_EQ(box_questions, 0);
}

// The system menu's maximise puts the frame over the whole container as a plain child.
TEST_F(ModelWindow, MaximiseFillsTheContainer)
{
    classic_window_rec *record = open_copy();
    ASSERT_NE(record, nullptr);
    PelgorHandle frame = model_frame(record);
    EXPECT_EQ(SendMessageEmulation(frame, wm_sys_command, 0xF030, 0), 0);
    run_until([] { return PelgorPostedMessageCount() == 0; });
    PelgorRect area{}, outer{};
    PelgorGetClientRect(classic_container_window(), &area);
    PelgorGetWindowRect(frame, &outer);
    EXPECT_EQ(outer.right - outer.left, area.right);
    EXPECT_EQ(outer.bottom - outer.top, area.bottom);
    EXPECT_EQ(window_origin_in_parent(frame, classic_container_window()), 0);
    EXPECT_EQ(PelgorGetWindowLong(frame, -16) & 0xFFFFFFFF, 0x54000000);
    SendMessageEmulation(frame, wm_sys_command, 0xF060, 0);
}

// New Model, Open, the recent models and the switch of windows ask the engine's check
// first: a changed model keeps its window then, so nothing is asked about saving it; only
// a simulation mode that is on refuses, and says why.
TEST_F(ModelWindow, TheCheckBeforeOpeningAsksNoSaveQuestion)
{
    classic_window_rec *record = open_copy();
    ASSERT_NE(record, nullptr);
    mark_model_window_changed(record);
    struct row {
        int n;
        int state;
        int ask;
        int go_on;
        int questions;
    } rows[] = {{1, classic_idle, 1, 1, 0}, {2, classic_idle, 0, 1, 0}, {3, classic_setup, 1, 0, 1},
                {4, classic_setup, 0, 1, 0}};
    for (const row &r : rows) {
        set_classic_simulation_state(r.state);
        box_questions = 0;
        EXPECT_EQ(query_save_changes(r.ask), r.go_on) << "row " << r.n;
        EXPECT_EQ(box_questions, r.questions) << "row " << r.n;
        EXPECT_EQ(model_window_changed(record), 1) << "row " << r.n;
    }
    set_classic_simulation_state(classic_idle);
}

TEST_F(ModelWindow, SaveUnderANewNameTakesTheName)
{
    classic_window_rec *record = open_copy();
    ASSERT_NE(record, nullptr);
    static std::string chosen;
    chosen = (folder / "renamed.mdl").string();
    std::optional<engine_test::saved_service_tables> tables(std::in_place);  // stand-ins until reset
    gui_services.prompt_file_name = [](const char *, const char *, int, int, int, int, int, int, const char *) {
        return chosen.empty() ? static_cast<char *>(nullptr) : chosen.data();
    };
    mark_model_window_changed(record);
    SendMessageEmulation(model_frame(record), wm_command, 494, 0);
    EXPECT_EQ(run_cli("check " + chosen), 0);
    EXPECT_EQ(model_file_path(model_window_state(record), nullptr), chosen);
    EXPECT_EQ(model_window_changed(record), 0);
    char title[512] = {};
    PelgorGetWindowText(model_frame(record), title, sizeof title);
    EXPECT_NE(std::string(title).find("renamed.mdl"), std::string::npos) << title;
    // a cancelled name saves nothing and keeps the window's name
    chosen.clear();
    mark_model_window_changed(record);
    SendMessageEmulation(model_frame(record), wm_command, 494, 0);
    EXPECT_EQ(model_window_changed(record), 1);
    EXPECT_EQ(model_file_path(model_window_state(record), nullptr), (folder / "renamed.mdl").string());
    tables.reset();
}

TEST_F(ModelWindow, RecoveryCopyAtTheAutosaveMinuteOnlyForAChangedModel)
{
    classic_window_rec *changed = open_copy("changed.mdl");
    classic_window_rec *kept = open_copy("kept.mdl");
    ASSERT_NE(changed, nullptr);
    ASSERT_NE(kept, nullptr);
    mark_model_window_changed(changed);
    int16_t saved_minutes = session_preferences().autobackup_minutes;
    set_preference(&tag_engine_preferences::autobackup_minutes, 2);
    autosave_minute();
    EXPECT_FALSE(fs::exists(folder / "changed.3ymfx"));  // one minute of two
    autosave_minute();
    set_preference(&tag_engine_preferences::autobackup_minutes, saved_minutes);
    EXPECT_TRUE(fs::exists(folder / "changed.3ymfx"));
    EXPECT_FALSE(fs::exists(folder / "kept.3ymfx"));
    // the copy goes with the window
    destroy_model_window(changed, 1);
    EXPECT_FALSE(fs::exists(folder / "changed.3ymfx"));
}

// The word transfer fraction (12) of a window, selected alone.
tag_node_object *select_transfer_fraction(classic_window_rec *record)
{
    tag_sketch_window *sketch = model_window_sketch(record);
    select_view_objects_of_kind(sketch_window_view(sketch), 0);
    view_object(sketch_window_view(sketch), 12)[3] |= object_state_selected;
    model_window_state(record)->selection_state = 1;
    return sketch_node(sketch_window_view(sketch), 12);
}

// A press and release on the bottom bar's button that sends command.
void click_style_button(classic_window_rec *record, int16_t command)
{
    auto bar = static_cast<PelgorHandle>(model_window_state(record)->status_window);
    tag_status_record *r = status_record_of(bar);
    for (int i = 0; r->current[i].id != 0; i++) {
        if (r->current[i].id != command) continue;
        const int64_t at = (r->current[i].x + r->current[i].width / 2) | (int64_t{5} << 16);
        SendMessageEmulation(bar, wm_left_down, 1, at);
        SendMessageEmulation(bar, wm_left_up, 0, at);
        return;
    }
    ADD_FAILURE() << "no button for " << command;
}

TEST_F(ModelWindow, TheStyleBarsItalicAndColourChangeTheSelectedWord)
{
    classic_window_rec *record = open_copy("style.mdl");
    ASSERT_NE(record, nullptr);
    tag_status_record *bar = status_record_of(static_cast<PelgorHandle>(model_window_state(record)->status_window));
    EXPECT_EQ(std::string(bar->name), "Water") << "the bar shows the view";
    EXPECT_EQ(std::string(bar->second), "Courier");
    EXPECT_EQ(std::string(bar->marks[0]), "B") << "the view's default font is bold";
    EXPECT_EQ(std::string(bar->marks[1]), "i");
    // a status text shown over the bar and taken away again gives the buttons back
    classic_status_text_entry("Opening the model");
    EXPECT_EQ(status_segment_count(bar), 1);
    classic_status_text_entry("");
    EXPECT_EQ(status_segment_count(bar), 19);

    // the face list offers what the screen can draw
    std::vector<std::string> faces = sketch_font_faces(model_window_sketch(record));
    EXPECT_FALSE(faces.empty());
    EXPECT_TRUE(std::is_sorted(faces.begin(), faces.end()));

    select_transfer_fraction(record);
    click_style_button(record, 336);
    tag_node_object *word = sketch_node(sketch_window_view(model_window_sketch(record)), 12);
    EXPECT_EQ(word->font.style & font_italic, font_italic);
    EXPECT_TRUE(word->extras & own_style);
    EXPECT_EQ(std::string(bar->marks[1]), "I") << "the bar shows the change";
    EXPECT_EQ(std::string(bar->state), std::to_string(word->x - word->width) + "," + std::to_string(word->y - word->height))
        << "and where the one selected word lies";

    // the colour button's palette opens above the bar; a click on a cell picks it
    wxTimer driver;
    bool picked = false;
    driver.Bind(wxEVT_TIMER, [&, ticks = 0](wxTimerEvent &) mutable {
        PelgorHandle shell = PelgorModalDialog;
        if (picked || !shell || !PelgorGetDlgItem(shell, 100) || ++ticks < 6) return;
        picked = true;
        PelgorHandle cells = PelgorGetDlgItem(shell, 100);
        const int64_t centre = (2 + (26 % 8) * 20 + 9) | (int64_t{2 + (26 / 8) * 14 + 6} << 16);
        SendMessageEmulation(cells, wm_left_down, 1, centre);
        SendMessageEmulation(cells, wm_left_up, 0, centre);
    });
    driver.Start(50);
    click_style_button(record, 332);
    driver.Stop();
    ASSERT_TRUE(picked);
    word = sketch_node(sketch_window_view(model_window_sketch(record)), 12);
    EXPECT_EQ(word->font.colour, palette_colour(26));
    EXPECT_TRUE(word->extras & own_font_colour);
    EXPECT_EQ(bar->colours[0], palette_colour(26));
    screenshot("style_bar");

    // the edit menu follows the undo list; undone, the word is as it was read
    auto undo_states = [record] {
        update_model_window_menus(record);
        wxMenu *menu = PelgorToolkitMenu(static_cast<PelgorHandle>(model_window_state(record)->edit_menu));
        return std::pair<bool, bool>(menu->FindItem(424)->IsEnabled(), menu->FindItem(425)->IsEnabled());
    };
    EXPECT_EQ(undo_states(), std::make_pair(true, false));
    key(sketch_of(record), 'Z', true);
    key(sketch_of(record), 'Z', true);
    word = sketch_node(sketch_window_view(model_window_sketch(record)), 12);
    EXPECT_FALSE(word->extras & (own_style | own_font_colour));
    EXPECT_EQ(undo_states(), std::make_pair(false, true));
}

// A click that selects an object with a style of its own shows that style in the style bar;
// the end of the selection gives the bar the view's style back.
TEST_F(ModelWindow, TheStyleBarFollowsAClickedObjectUntilTheSelectionEnds)
{
    classic_window_rec *record = open_copy();
    ASSERT_NE(record, nullptr);
    tag_sketch_state *s = model_window_state(record);
    tag_status_record *bar = status_record_of(static_cast<PelgorHandle>(s->status_window));
    auto click = [&](int x, int y) {
        int32_t wx = 0, wy = 0;
        sketch_to_window(s, x, y, &wx, &wy);
        const int64_t at = (static_cast<int64_t>(static_cast<uint16_t>(wy)) << 16) | static_cast<uint16_t>(wx);
        SendMessageEmulation(sketch_of(record), wm_left_down, 1, at);
        SendMessageEmulation(sketch_of(record), wm_left_up, 0, at);
        run_until([] { return PelgorPostedMessageCount() == 0; }, 500ms);
    };
    const auto shown = [bar] {
        return std::string(bar->second) + " " + bar->short_text + " " + bar->marks[0] + bar->marks[1];
    };
    const std::string view_style = shown();
    EXPECT_EQ(view_style.substr(0, 10), "Courier 12") << view_style;

    const int32_t view_colour = bar->colours[0];
    EXPECT_EQ(view_colour, 64 << 8);

    click(680, 390);  // the note, whose text colour is its own (its font the view's)
    EXPECT_EQ(s->selection_state, 1);
    EXPECT_EQ(bar->colours[0], 192);
    EXPECT_EQ(shown(), view_style);
    EXPECT_EQ(s->title_stale, 1);
    screenshot("style_bar_follows_click");

    click(900, 600);  // empty space
    EXPECT_EQ(s->selection_state, 0);
    EXPECT_EQ(bar->colours[0], view_colour);
    EXPECT_EQ(s->title_stale, 0);

    // a word without a style of its own: the bar keeps the view's
    click(475, 380);
    EXPECT_EQ(s->selection_state, 1);
    EXPECT_EQ(bar->colours[0], view_colour);
    EXPECT_EQ(s->title_stale, 0);
    click(900, 600);

    // an arrow with a colour of its own, clicked at its point with the tool that finds arrows
    for (int n = 0; n < palette_entry_count; n++)
        if (palette_entry_tool(n) == tool_pointer) select_palette_tool(record, n, 0);
    const tag_arrow_point at = arrow_points(sketch_arrow(sketch_window_view(model_window_sketch(record)), 18))[0];
    const int32_t view_arrow_colour = bar->colours[2];
    click(at.x, at.y);
    EXPECT_EQ(s->selection_state, 1);
    EXPECT_EQ(bar->colours[2], 128 << 8);
    EXPECT_EQ(s->title_stale, 1);
    click(900, 600);
    EXPECT_EQ(bar->colours[2], view_arrow_colour);
}

TEST_F(ModelWindow, CopyInOneWindowPastesTheStructureIntoAnother)
{
    classic_window_rec *from = open_copy("from.mdl");
    classic_window_rec *into = open_copy("into.mdl");
    ASSERT_NE(from, nullptr);
    ASSERT_NE(into, nullptr);
    model_hnd target = model_window_state(into)->model;
    std::string name = "transfer fraction 0";
    EXPECT_EQ(find_symbol(target, name.data(), 0), 0u);
    select_transfer_fraction(from);
    key(sketch_of(from), 'C', true);
    update_model_window_menus(into);
    wxMenuItem *paste = PelgorToolkitMenu(static_cast<PelgorHandle>(model_window_state(into)->edit_menu))->FindItem(490);
    ASSERT_NE(paste, nullptr);
    EXPECT_TRUE(paste->IsEnabled()) << "Paste is on in the other window";
    key(sketch_of(into), 'V', true);
    uint32_t pasted = find_symbol(target, name.data(), 0);
    ASSERT_NE(pasted, 0u) << "the name was taken in the target: a numbered copy";
    EXPECT_EQ(model_test::written_equations(target, pasted), "transfer fraction 0 = 0.1 ~ 1/Minute ~ |");
    tag_sketch_view *view = sketch_window_view(model_window_sketch(into));
    int selected = 0;
    for (int i = 1; i < view_record(view)->object_count; i++)
        if (const unsigned char *o = view_object(view, i); o && o[2] && (o[3] & object_state_selected)) selected++;
    EXPECT_EQ(selected, 1) << "the pasted word is the selection";
    // the source stays as it was; the target's undo takes the paste back
    EXPECT_EQ(find_symbol(model_window_state(from)->model, name.data(), 0), 0u);
    key(sketch_of(into), 'Z', true);
    target = model_window_state(into)->model;
    EXPECT_EQ(target, model_window_sketch(into)->model) << "the window follows the model the undo gave it";
    EXPECT_EQ(find_symbol(target, name.data(), 0), 0u);
    key(sketch_of(into), 'Y', true);
    EXPECT_NE(find_symbol(model_window_state(into)->model, name.data(), 0), 0u) << "and redo brings the copy back";
}

// What the struxel test's stand-ins saw.
int location_questions = 0;
std::string location_answer;
std::string listed_text;

// The bar's pop-ups at positions 1 to 3: a model window's Edit, View and Layout while it is
// in front, the main window's own once no model window is left.
std::vector<PelgorHandle> bar_popups()
{
    std::vector<PelgorHandle> popups;
    for (int position = 1; position <= 3; position++) popups.push_back(PelgorGetSubMenu(classic_menu_bar(), position));
    return popups;
}

std::vector<PelgorHandle> window_popups(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    return {static_cast<PelgorHandle>(s->edit_menu), static_cast<PelgorHandle>(s->view_menu),
            static_cast<PelgorHandle>(s->layout_menu)};
}

// The toolkit bar holds exactly the pop-ups the emulated bar lists, under their titles.
void expect_toolkit_bar_matches(const char *layout_title)
{
    wxMenuBar *bar = PelgorToolkitMenuBar(classic_menu_bar());
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(static_cast<int>(bar->GetMenuCount()), PelgorGetMenuItemCount(classic_menu_bar()));
    for (int position = 1; position <= 3; position++)
        EXPECT_EQ(bar->GetMenu(static_cast<size_t>(position)),
                  PelgorToolkitMenu(PelgorGetSubMenu(classic_menu_bar(), position)));
    EXPECT_EQ(bar->GetMenuLabelText(3).utf8_string(), layout_title);
}

bool enabled(PelgorHandle menu, int command)
{
    wxMenuItem *item = PelgorToolkitMenu(menu)->FindItem(command);
    return item && item->IsEnabled();
}

// An enabled item of a menu on the bar chosen: its command goes to the window in front, as
// the main window hands it on.
void choose(PelgorHandle menu, int command)
{
    ASSERT_TRUE(enabled(menu, command)) << command;
    SendMessageEmulation(model_frame(active_model_window()), wm_command, static_cast<uint64_t>(command), 0);
}

TEST_F(ModelWindow, TheWindowInFrontPutsItsOwnMenusOnTheMainBar)
{
    // the bar the classic start gives the main window (the windows' end takes it down)
    if (!classic_menu_bar()) {
        ASSERT_EQ(load_main_menus(classic_main_window()), 1);
    }
    const std::vector<PelgorHandle> own = bar_popups();
    classic_window_rec *first = open_copy("first.mdl");
    classic_window_rec *second = open_copy("second.mdl");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    run_until([] { return false; }, 300ms);
    for (classic_window_rec *front : {first, second, first}) {
        bring_window_to_front(model_frame(front), 0, -1);
        EXPECT_EQ(bar_popups(), window_popups(front));
        expect_toolkit_bar_matches("Layout");
    }

    // nothing selected: Layout selects by kind, which is when that is wanted, but sizes
    // and lines up nothing
    PelgorHandle edit = window_popups(first)[0], layout = window_popups(first)[2];
    SendMessageEmulation(model_frame(first), wm_init_menu_popup, 0, 0);
    EXPECT_TRUE(classic_menu_bar() && PelgorToolkitMenuBar(classic_menu_bar())->IsEnabledTop(3)) << "Layout";
    for (int command : {315, 346, 354, 426, 427, 428, 429, 431}) EXPECT_TRUE(enabled(layout, command)) << command;
    for (int command : {358, 363, 364, 375, 432}) EXPECT_FALSE(enabled(layout, command)) << command;
    EXPECT_TRUE(enabled(edit, 315));
    screenshot("classic_model_menus");

    // Edit > Select All, Layout > Select Levels: the two stocks; the one a shift-click adds
    // last is the anchor, and Layout > Align Centres lines the other up under it
    choose(edit, 315);
    SendMessageEmulation(model_frame(first), wm_init_menu_popup, 0, 0);
    EXPECT_TRUE(enabled(layout, 428));
    EXPECT_FALSE(enabled(layout, 375)) << "no anchor object yet";
    choose(layout, 428);
    model_window_state(first)->last_selected = 1;
    model_window_state(first)->sketch->last_selected = 1;
    SendMessageEmulation(model_frame(first), wm_init_menu_popup, 0, 0);
    ASSERT_TRUE(enabled(layout, 375));
    EXPECT_FALSE(enabled(layout, 381)) << "spacing needs three objects";
    choose(layout, 375);
    tag_sketch_view *view = sketch_window_view(model_window_sketch(first));
    EXPECT_EQ(sketch_node(view, 2)->x, 300) << "Water in Basin under Water in Tank";
    EXPECT_EQ(sketch_node(view, 12)->x, 475) << "a word not selected stays";
    SendMessageEmulation(model_frame(first), wm_init_menu_popup, 0, 0);
    ASSERT_TRUE(enabled(edit, 424));
    choose(edit, 424);
    view = sketch_window_view(model_window_sketch(first));
    EXPECT_EQ(sketch_node(view, 2)->x, 650);

    // the window in front closes first, then the other: the main window's own come back
    // (the handle table, checked at exit, shows nothing freed twice or left behind)
    destroy_model_window(first, 1);
    run_until([] { return !wxTheApp->HasPendingEvents(); }, 200ms);
    EXPECT_EQ(bar_popups(), window_popups(second)) << "the window left takes the closed one's place";
    expect_toolkit_bar_matches("Layout");
    destroy_model_window(second, 1);
    run_until([] { return !wxTheApp->HasPendingEvents(); }, 200ms);
    EXPECT_EQ(bar_popups(), own);
    expect_toolkit_bar_matches("Model");
}

TEST_F(ModelWindow, TheStruxelLibraryOpensOnceAndListsItsText)
{
    const fs::path library = folder / "library";
    fs::copy(fs::path(PELGOR_TESTDATA_DIR) / ".." / "data" / "struxels", library, fs::copy_options::recursive);
    std::ofstream(library / "Struxel.txt") << "Fragments to copy\nGoal seeking\n";
    const uint32_t saved_path = session_preferences().struxel_path;
    auto set_folder = [](const std::string &text) {
        set_pooled_preference(&tag_engine_preferences::struxel_path, text.c_str());
    };
    std::optional<engine_test::saved_service_tables> tables(std::in_place);  // stand-ins until reset
    location_questions = 0;
    gui_services.prompt_file_name = [](const char *, const char *, int, int, int, int, int, int, const char *) -> char * {
        location_questions++;
        return location_answer.empty() ? nullptr : location_answer.data();
    };
    gui_services.open_text_window = [](const char *title, int, int, int, int, int, const char *) -> void * {
        listed_text = std::string(title) + "\n";
        return &listed_text;
    };
    gui_services.textwin_write = [](int, void *, int, int, const char *text) {
        listed_text += text;
        return 1;
    };
    auto library_windows = [] {
        int n = 0;
        for (classic_window_rec *record : classic_model_windows()) n += model_window_state(record)->library_window;
        return n;
    };

    set_folder(library.string() + "/");
    open_struxel_library();
    EXPECT_EQ(library_windows(), 1);
    EXPECT_EQ(location_questions, 0) << "the library lies where the setting says";
    open_struxel_library();
    EXPECT_EQ(library_windows(), 1) << "an open library comes to the front";
    EXPECT_EQ(location_questions, 0) << "and nobody is asked where it is";
    screenshot("struxel_library");
    for (classic_window_rec *record : classic_model_windows()) destroy_model_window(record, 1);

    // without a folder the user is asked; a library file chosen stands for its folder
    set_folder("");
    location_answer = (library / "Struxel.mdl").string();
    open_struxel_library();
    EXPECT_EQ(location_questions, 1);
    EXPECT_EQ(library_windows(), 1);
    EXPECT_EQ(std::string(hblk_text(GV.engine_strings, session_preferences().struxel_path)), library.string() + "/");

    EXPECT_EQ(open_struxel_file("Struxel.mdl", "Struxel.mdl", 1), 1);
    EXPECT_NE(listed_text.find("Fragments to copy\nGoal seeking\n"), std::string::npos) << listed_text;
    EXPECT_EQ(open_struxel_file("missing.mdl", "missing.mdl", 0), 0) << "an unreadable library is reported";

    tables.reset();
    set_preference(&tag_engine_preferences::struxel_path, saved_path);
    location_answer.clear();
}

}  // namespace
