// The classic main window and drawing contexts on real toolkit windows under a private X
// server: every class registered, the hidden main window with its parts, how it routes
// commands and serves a worker's request, fonts selected once and text measured.
#include <gtest/gtest.h>
#include <pthread.h>
#include <wx/app.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/classic_small_windows.h"
#include "gui/classic/shared/colour_button.h"
#include "gui/classic/main/sketch_shape_window.h"
#include "gui/classic/shared/draw_context.h"
#include "gui/classic/outputs/graphics_window.h"
#include "gui/classic/main/model_toolbar.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/sketch_drawing_window.h"
#include "gui/classic/main/status_bar.h"
#include "gui/classic/outputs/text_window.h"
#include "gui/classic/main/tool_palette.h"
#include "gui/classic/shared/tooltip_window.h"
#include "gui/classic/main/wip_window.h"
#include "gui/classic/outputs/wrapper_frame.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "engine/session/simulation_setup.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/tests/toolkit_event_loop.h"

using namespace winemu;
using namespace winemu_test;
using namespace std::chrono_literals;

namespace {

// Runs the classic main window on real toolkit windows and checks its class table, layout, command
// routing, window titles, drawing contexts and the calls it serves for worker threads. The fixture
// makes a fresh hidden main window for each test, so window state does not carry over, while
// registered classes and the engine's sync objects do. Messages are sent directly to a window
// procedure and their results compared. Work that another thread starts needs the event loop to
// turn, so those tests wait in run_until before they look at a result. Teardown waits for a
// running engine job, takes the windows down, then counts drawing contexts.
class ClassicMainWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { classic_test::start_window_engine(); }
    // Without a size make_main_window returns before it shows anything, which is why the main
    // window is still hidden in the tests.
    void SetUp() override { classic_test::make_main_window(); }
    void TearDown() override
    {
        // A command sent by a test can start an engine job on a worker; it has to end while the
        // windows it may call on still exist.
        EXPECT_TRUE(run_until([] { return !engine_job_running(); }));
        classic_test::take_down_main_window();
        // Counted after the windows are down, so a context that a test took and did not release
        // fails that very test.
        EXPECT_EQ(draw_contexts_in_use(), 0);
    }
};

// Commands the recording child received.
std::vector<uint64_t> child_commands;
// Stands in for a model's child window: it notes the whole wparam of a command and answers 77, so
// a caller can tell from the result alone that the command came this far. Other messages get
// default processing.
int64_t recording_child(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (message == wm_command) {
        child_commands.push_back(wparam);
        return 77;
    }
    return PelgorDefWindowProc(window, message, wparam, lparam);
}

TEST_F(ClassicMainWindow, EveryClassIsRegisteredAndTheMainWindowStaysHidden)
{
    for (int i = 0; i < classic_class_count; i++) {
        PelgorWindowClass info{};
        EXPECT_EQ(PelgorGetClassInfo(nullptr, classic_class_name(i), &info), 1) << classic_class_name(i);
    }
    EXPECT_STREQ(classic_class_name(class_text), "Pelgor_text");
    // The index one past the last class gives an empty name rather than a null pointer.
    EXPECT_STREQ(classic_class_name(classic_class_count), "");
    PelgorHandle main = classic_main_window();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(PelgorIsWindowVisible(main), 0);
    // The container counts as the main frame, although it is itself a child of the classic main
    // window.
    EXPECT_EQ(PelgorMainFrame(), classic_container_window());
    EXPECT_EQ(PelgorGetParent(classic_container_window()), main);
    ASSERT_NE(classic_tooltip_window(), nullptr);
    // the container fills the client area below the two-pixel rule
    PelgorSetWindowPos(main, nullptr, 0, 0, 400, 300, 0);
    // Sent by hand so that the container is laid out before the two rectangles are read, even
    // though the window is hidden.
    SendMessageEmulation(main, wm_size, 0, 0);
    PelgorRect client{}, inside{};
    PelgorGetClientRect(main, &client);
    PelgorGetClientRect(classic_container_window(), &inside);
    EXPECT_EQ(inside.right - inside.left, client.right - client.left);
    // A client area 300 high leaves the container 298, and the width is not reduced.
    EXPECT_EQ(inside.bottom - inside.top, client.bottom - client.top - 2);
    // a second registration is a no-op
    EXPECT_EQ(register_window_classes(), 1);
}

// Looks each class up by name and compares the procedure stored with it, so a class registered
// with its neighbour's procedure is caught. The number n only labels a row in a failure message;
// which selects the class.
TEST_F(ClassicMainWindow, EachClassIsRegisteredWithItsOwnProcedure)
{
    struct row {
        int n;
        int which;
        PelgorWindowProc procedure;
    } const rows[] = {
        {1, class_workbench, workbench_window_proc}, {2, class_wip, wip_window_proc},
        {3, class_container, container_window_proc}, {4, class_bottom, status_bar_proc},
        {5, class_tools, tool_palette_proc},         {6, class_divider, divider_window_proc},
        {7, class_sketch_parent, model_window_proc}, {8, class_sketch, sketch_window_proc},
        {9, class_toolbar, toolbar_proc},            {10, class_tooltip, tooltip_window_proc},
        {11, class_active_toolset, null_window_procedure}, {12, class_choice_toolset, null_window_procedure},
        {13, class_colorbutton, colour_button_window_proc}, {14, class_color, colour_palette_window_proc},
        {17, class_sketchshape, sketch_shape_window_proc},
        // built by a later window: default processing until then
        {15, class_text, text_window_proc},          {18, class_toolwrap, toolwrap_window_proc},
        {16, class_graphics, graphics_window_proc},
    };
    for (const row &r : rows) {
        PelgorWindowClass info{};
        ASSERT_EQ(PelgorGetClassInfo(nullptr, classic_class_name(r.which), &info), 1) << "row " << r.n;
        PelgorWindowProc registered = info.procedure;  // a packed field: compared by value
        EXPECT_EQ(registered, r.procedure) << "row " << r.n << " " << classic_class_name(r.which);
    }
    // the main window's tooltip window answers with the tooltip's procedure from the start
    EXPECT_EQ(PelgorWindowOf(classic_tooltip_window())->procedure, tooltip_window_proc);
}

// Puts a recording child into the container and sends commands to the main window. The main window
// is expected to judge a command by the low 16 bits of wparam, read as a signed number, and to
// pass it on below 500 with the child's answer as its own result.
TEST_F(ClassicMainWindow, CommandsGoToTheActiveChildBelow500)
{
    // The class outlives the test's windows, so the static flag keeps a repeated run in the same
    // process from registering it twice.
    static bool registered = false;
    if (!registered) {
        PelgorWindowClass record{};
        record.procedure = recording_child;
        record.class_name = "classic_test_child";
        ASSERT_EQ(PelgorRegisterClass(&record), 1);
        registered = true;
    }
    PelgorHandle child = PelgorCreateWindow(0, "classic_test_child", "child", 0x50000000, 0, 0, 100, 100,
                                            classic_container_window(), 0, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    // The list is shared by the whole program run, so entries from before this test are dropped.
    child_commands.clear();
    PelgorHandle main = classic_main_window();
    // For 0x10000 | 122 the low word is 122, so the child gets it; 0xFFFF reads as -1 and goes
    // there too, while 500 itself is already past the limit.
    struct row {
        int n;
        uint64_t wparam;
        int64_t result;
        bool reaches_child;
    } rows[] = {
        {1, 499, 77, true},
        {2, 522, 0, false},     // ignored
        {3, 500, 0, false},     // an engine command: never the child's
        {4, 0x10000 | 122, 77, true},  // the notification code in the high word does not count
        {5, 0xFFFF, 77, true},  // -1 as a signed 16-bit number is below 500
    };
    for (const row &r : rows) {
        // Growth of the list shows whether the child was reached, independently of the result,
        // since 0 could also come from a child.
        size_t before = child_commands.size();
        EXPECT_EQ(SendMessageEmulation(main, wm_command, r.wparam, 0), r.result) << "row " << r.n;
        EXPECT_EQ(child_commands.size() > before, r.reaches_child) << "row " << r.n;
        // an engine command's worker refuses the commands after it until it is done
        EXPECT_TRUE(run_until([] { return !engine_job_running(); })) << "row " << r.n;
    }
    // the container hands its commands to the main window
    EXPECT_EQ(SendMessageEmulation(classic_container_window(), wm_command, 7, 0), 77);
    PelgorDestroyWindow(child);
}

// A worker hands a call to the main thread and waits for its result. The test thread must keep the
// event loop turning meanwhile; joining the worker first would block the thread that has to serve
// it.
TEST_F(ClassicMainWindow, AWorkersRequestIsServedThroughTheMainWindow)
{
    // The call returns 42 or 0, so -1 can only mean that no answer has come yet.
    std::atomic<int64_t> result{-1};
    std::thread worker([&] {
        PelgorGuiRequest r;
        r.kind = 1000;
        // Gives 42 only if it really runs on the GUI thread; run on the worker it would give 0 and
        // fail the comparison below.
        r.call = [](PelgorGuiRequest *) -> int64_t { return on_gui_thread() ? 42 : 0; };
        result = MarshalGuiCall(&r);
    });
    EXPECT_TRUE(run_until([&] { return result.load() != -1; }));
    worker.join();
    EXPECT_EQ(result.load(), 42);
}

// A null model path must give a readable title. The parts are searched for with strstr, so their
// order and the text between them are left open.
TEST_F(ClassicMainWindow, TitleNamesAnUnnamedModel)
{
    char title[256];
    format_classic_title(title, sizeof title, nullptr, 0, nullptr, "Run1");
    EXPECT_NE(strstr(title, "Unnamed"), nullptr) << title;
    EXPECT_NE(strstr(title, "Run1"), nullptr) << title;
    format_classic_title(title, sizeof title, "/m/model.mdl", 0, "Graph", "Base");
    EXPECT_NE(strstr(title, "/m/model.mdl"), nullptr) << title;
    EXPECT_NE(strstr(title, "Graph"), nullptr) << title;
}

// Follows one context through a series of font selections, where 1 means a new font was made and 0
// that the current one was kept. Each call is judged against the state the call before it left, so
// the order of the calls matters.
TEST_F(ClassicMainWindow, FontsAreMadeOnceAndTextIsMeasuredOnTheDevice)
{
    tag_draw_context *c = get_window_context(classic_main_window(), nullptr, nullptr);
    ASSERT_NE(c, nullptr);
    yfont font{0x0000FF, 12, 0, "Pelgor Sans"};
    EXPECT_EQ(select_dc_font(c, &font, nullptr, 0, -1, 0, 0), 1);
    PelgorHandle made = c->font;
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(c->current_font.colour, 0x0000FF) << "-1 takes the record's colour";
    EXPECT_GT(c->char_height, 0);
    EXPECT_EQ(c->double_char_width, 2 * c->average_char_width);
    EXPECT_EQ(select_dc_font(c, &font, nullptr, 0, -1, 0, 0), 0) << "the same font again makes nothing";
    EXPECT_EQ(c->font, made);
    EXPECT_EQ(select_dc_font(c, &font, nullptr, 0, -1, 150, 0), 1) << "another scale makes a new font";
    EXPECT_EQ(select_dc_font(c, &font, nullptr, 0, -1, 150, 1), 1) << "dropping the scale is a change too";
    // Colour 0 is a real colour (black), unlike -1, which falls back to the font record.
    EXPECT_EQ(select_dc_font(c, &font, nullptr, 0, 0, 0, 0), 1);
    EXPECT_EQ(c->current_font.colour, 0) << "a colour argument is used unchanged";
    // the override's size replaces the record's only with its mask bit
    yfont big{0, 30, 0, "Other"};
    int small_height = c->char_height;
    // Size is the only thing that differs from the selection before; the face named in the
    // override is not taken, because the mask does not ask for it.
    EXPECT_EQ(select_dc_font(c, &font, &big, 0x08, 0, 0, 0), 1);
    EXPECT_GT(c->char_height, small_height);
    EXPECT_STREQ(c->current_font.face, "Pelgor Sans");

    EXPECT_EQ(text_width(c, nullptr), 0);
    int w = text_width(c, "W"), ww = text_width(c, "WW");
    EXPECT_GT(w, 0);
    // One pixel of slack allows for rounding in the measured widths.
    EXPECT_NEAR(ww, 2 * w, 1);
    // The result is an end position, not a width: it starts from the 10 passed in and adds the
    // text.
    EXPECT_EQ(text_extent_tabbed(c, 10, "WW", 2), 10 + ww);
    // The x lies far right of the text, so the index stops at the end of the first line: 3, not
    // the 10 characters of the whole string.
    EXPECT_EQ(char_index_at_x(c, "WWW\nWWWWWW", 100 * w), 3) << "only the first line counts";

    // a worker's selection is made on the main thread
    std::atomic<int> from_worker{-1};
    // The worker's call can finish only while this thread handles events, hence the wait before
    // the join.
    std::thread worker([&] { from_worker = select_dc_font(c, &big, nullptr, 0, -1, 0, 0); });
    EXPECT_TRUE(run_until([&] { return from_worker.load() != -1; }));
    worker.join();
    EXPECT_EQ(from_worker.load(), 1);
    EXPECT_STREQ(c->current_font.face, "Other");
    // Must come before teardown, which expects no context in use.
    release_draw_context(c);
}

}  // namespace
