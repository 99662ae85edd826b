// The classic main window's routing, window layers and keys on real toolkit windows
// under a private X server: engine commands run on a worker and are refused while a job
// runs, windows are activated and cycled by layer, and the Control keys become commands.
#include <gtest/gtest.h>
#include <pthread.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/menu.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "gui/classic/main/classic_main_menus.h"
#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/classic_window_menu.h"
#include "engine/session/main_commands.h"
#include "gui/classic/main/window_layers.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/simulation_setup.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/menus.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/tests/toolkit_event_loop.h"

using namespace winemu;
using namespace winemu_test;
using namespace std::chrono_literals;

namespace {

// Written by the worker thread and read by the test's thread, hence atomic. Zero means that no
// layer has been shown since SetUp or the last reset.
std::atomic<int> layer_shown{0};
std::atomic<bool> shown_on_worker{false};
// The two recorders keep different things: recording_child stores the whole wParam, recording_main
// only its low 16 bits. SetUp empties both, so sizes count from the start of each test.
std::vector<uint64_t> child_commands, main_commands;
// The procedure that recording_main passes other messages on to. It must be set before
// recording_main is installed, which record_main_commands does in that order.
PelgorWindowProc main_procedure = nullptr;

int64_t recording_child(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (message == wm_command) {
        child_commands.push_back(wparam);
        // An unusual result, so that a test which sends a command to the main window can tell that
        // it was handed to this child and that the child's answer came back.
        return 77;
    }
    return PelgorDefWindowProc(window, message, wparam, lparam);
}

// Stands in front of the main window's procedure and notes the commands posted to it.
int64_t recording_main(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (message == wm_command) main_commands.push_back(wparam & 0xFFFF);
    // A command ends here with 0 and is not passed on, so the keys under test do not start the
    // real commands. Every other message still gets the main window's own handling.
    return message == wm_command ? 0 : main_procedure(window, message, wparam, lparam);
}

class ClassicRoad : public testing::Test {
protected:
    // The window class is registered once for the whole suite, while the main window is made anew
    // for each test in SetUp.
    static void SetUpTestSuite()
    {
        classic_test::start_window_engine();
        PelgorWindowClass record{};
        record.procedure = recording_child;
        record.class_name = "classic_road_child";
        ASSERT_EQ(PelgorRegisterClass(&record), 1);
    }
    void SetUp() override
    {
        classic_test::make_main_window();
        start_window_layers();
        tag_main_command_windows windows{};
        windows.show_window_layer = [](int layer) {
            // Stored before layer_shown on purpose: a test waits for layer_shown to become
            // non-zero and then reads this flag, which by then is certain to be set.
            shown_on_worker = !on_gui_thread();
            layer_shown = layer;
        };
        install_main_command_windows(windows);
        layer_shown = 0;
        child_commands.clear();
        main_commands.clear();
    }
    void TearDown() override
    {
        // The wait comes first, because a worker still running could call the command entries or
        // use the main window that the next two lines take away.
        EXPECT_TRUE(run_until([] { return !engine_job_running(); }));
        install_main_command_windows({});
        classic_test::take_down_main_window();
    }
    // Makes a child of the classic container window, with the class name as its title too. A
    // failed creation comes back as null, which callers check where they depend on it.
    PelgorHandle make(const char *class_name)
    {
        return PelgorCreateWindow(0, class_name, class_name, 0x50000000, 0, 0, 100, 100, classic_container_window(), 0,
                                  nullptr, nullptr);
    }
    // Call it once before restore_main. A second call in between would save recording_main as the
    // procedure to pass on to, and it would then call itself without end.
    void record_main_commands()
    {
        main_procedure = PelgorWindowOf(classic_main_window())->procedure;
        PelgorWindowOf(classic_main_window())->procedure = recording_main;
    }
    void restore_main()
    {
        PelgorWindowOf(classic_main_window())->procedure = main_procedure;
    }
};

TEST_F(ClassicRoad, EngineCommandsRunOnAWorkerAndWaitWhileAJobRuns)
{
    PelgorHandle child = make("classic_road_child");
    ASSERT_NE(child, nullptr);
    // With a recording child in front, the test can tell commands handed to the active window from
    // those the main window runs itself.
    bring_window_to_front(child, 0, 0);
    PelgorHandle main = classic_main_window();

    EXPECT_EQ(SendMessageEmulation(main, wm_command, 530, 0), 0) << "the result does not wait for the worker";
    ASSERT_TRUE(run_until([] { return layer_shown.load() != 0; }));
    EXPECT_EQ(layer_shown.load(), 3);
    EXPECT_TRUE(shown_on_worker.load());
    EXPECT_TRUE(child_commands.empty());
    // The real job must be over before the count is raised by hand below, or the two could not be
    // told apart.
    ASSERT_TRUE(run_until([] { return !engine_job_running(); }));

    // while a job runs, commands are dropped, unless they come with lParam -1
    layer_shown = 0;
    // Raising the count makes the engine look busy without a worker, so the refusals do not depend
    // on timing. The matching -1 below is needed, as TearDown waits for the engine to be idle.
    change_job_count(1);
    EXPECT_EQ(SendMessageEmulation(main, wm_command, 530, 0), 0);
    EXPECT_EQ(SendMessageEmulation(main, wm_command, 499, 0), 0);
    EXPECT_TRUE(child_commands.empty());
    // The same command that was just dropped now gets through: the low 32 bits of this lParam are
    // -1, and the child's 77 comes back as the result of the send.
    EXPECT_EQ(SendMessageEmulation(main, wm_command, 499, 0xFFFFFFFF), 77);
    change_job_count(-1);
    // The condition is never true, so this only runs the event loop for 50 ms, time for a wrongly
    // started worker to show a layer.
    run_until([] { return false; }, 50ms);
    EXPECT_EQ(layer_shown.load(), 0);
    // Of the two sends of 499 only the one with lParam -1 arrived.
    EXPECT_EQ(child_commands.size(), 1u);
    PelgorDestroyWindow(child);
}

// The window manager's close of the main window goes File > Exit's road: the Exit command
// on a worker (which ends the program through the classic windows' quit), and nothing at
// all while a job runs.
TEST_F(ClassicRoad, TheWindowManagersCloseIsTheExitCommand)
{
    constexpr uint32_t wm_close = 16;
    // Static, because the quit_program lambda captures nothing and can reach only variables that
    // are not automatic.
    static std::atomic<int> quits{0};
    static std::atomic<bool> quit_on_worker{false};
    tag_main_command_windows windows{};
    windows.quit_program = [] {
        // Set before the counter goes up, since the loop below waits on the counter.
        quit_on_worker = !on_gui_thread();
        quits++;
        return 0;  // a window refused: the program goes on
    };
    install_main_command_windows(windows);
    quits = 0;
    PelgorHandle main = classic_main_window();
    struct row {
        int n;
        uint32_t message;
        uint64_t wparam;
        bool busy;
        // The running total after the row, not the row's own count: the busy rows 1 and 2 leave it
        // at 0, row 3 makes it 1 and row 4 makes it 2.
        int quits;
    } rows[] = {{1, wm_sys_command, 0xF060, true, 0}, {2, wm_close, 0, true, 0}, {3, wm_sys_command, 0xF060, false, 1},
                {4, wm_close, 0, false, 2}};
    for (const row &r : rows) {
        if (r.busy) change_job_count(1);
        SendMessageEmulation(main, r.message, r.wparam, 0);
        // The count goes down again before the wait, whose condition needs an idle engine.
        if (r.busy) change_job_count(-1);
        run_until([&] { return quits.load() == r.quits && !engine_job_running(); });
        // In a busy row the wait above can end at once, as the total already matches. These 50 ms
        // let a quit that should not have happened turn up before the count is checked.
        run_until([] { return false; }, 50ms);
        EXPECT_EQ(quits.load(), r.quits) << "row " << r.n;
        // The quit was refused with 0, so the same main window must still stand.
        EXPECT_EQ(classic_main_window(), main) << "row " << r.n;
    }
    EXPECT_TRUE(quit_on_worker.load());
}

TEST_F(ClassicRoad, WindowsAreActivatedAndCycledInTheirLayers)
{
    PelgorHandle first = make("Pelgor_sketch_parent"), second = make("Pelgor_sketch_parent");
    PelgorHandle output = make("Pelgor_toolwrap"), panel = make("classic_road_child");
    ASSERT_TRUE(first && second && output && panel);
    // The layer follows from the window's class: the sketch parent is in 1, the tool wrap in 3,
    // and the test's own class, as an example of other windows, in 2.
    EXPECT_EQ(window_layer_of(first), 1);
    EXPECT_EQ(window_layer_of(output), 3);
    EXPECT_EQ(window_layer_of(panel), 2);

    EXPECT_EQ(bring_window_to_front(first, 0, 0), first);
    EXPECT_EQ(classic_active_window(), first);
    EXPECT_EQ(classic_current_layer(), 1);
    EXPECT_EQ(bring_window_to_front(first, 0, 0), first) << "already active: nothing changes";

    // cycling visits both model windows, and again
    PelgorHandle next = bring_window_to_front(first, 1, 0);
    EXPECT_EQ(next, second);
    EXPECT_EQ(bring_window_to_front(second, 1, 0), first);
    EXPECT_EQ(bring_window_to_front(first, 1, 0), second);

    EXPECT_EQ(bring_window_to_front(output, 0, 0), output);
    EXPECT_EQ(classic_current_layer(), 3);
    EXPECT_EQ(bring_window_to_front(panel, 0, 0), panel);
    EXPECT_EQ(classic_current_layer(), 2);
    // a child of a window activates that window
    PelgorHandle inner = PelgorCreateWindow(0, "classic_road_child", "", 0x50000000, 0, 0, 10, 10, first, 0, nullptr,
                                            nullptr);
    // The panel in layer 2 was active before this call. The inner window has the panel's class,
    // yet the layer becomes 1, because it is taken from the window that holds it.
    EXPECT_EQ(bring_window_to_front(inner, 0, 0), first);
    EXPECT_EQ(classic_current_layer(), 1);
    // the main window itself is not activated
    EXPECT_EQ(bring_window_to_front(classic_main_window(), 0, 0), nullptr);

    // the active window went away: another one comes forward
    PelgorDestroyWindow(first);
    EXPECT_EQ(classic_active_window(), nullptr);
    // Which of the three remaining windows comes forward is left open; the test asks only that
    // there is one.
    EXPECT_NE(bring_window_to_front(nullptr, 0, 0), nullptr);
    for (PelgorHandle w : {second, output, panel}) PelgorDestroyWindow(w);
}

struct key_case {
    int n;
    int code;          // the message's key
    bool control;
    uint64_t command;  // posted to the main window, 0 none
    // Whether the key-down message still reaches the child's own procedure after the main window's
    // keys were looked at.
    bool dispatched;
};

TEST_F(ClassicRoad, ControlKeysBecomeCommandsAndEscapeStopsARun)
{
    PelgorHandle child = make("classic_road_child");
    bring_window_to_front(child, 0, 0);
    record_main_commands();
    const key_case cases[] = {
        {1, 'O', true, 524, false},  {2, 'Q', true, 526, false}, {3, 'N', true, 523, false},
        {4, 'W', true, 0, false},    {5, 'U', true, 532, false}, {6, 'O', false, 0, true},
        {7, 368, false, 599, true},  // F1 asks for help and still reaches the window
    };
    for (const key_case &c : cases) {
        main_commands.clear();
        wxKeyEvent event(wxEVT_KEY_DOWN);
        // The Control state travels in the toolkit event that the message points to, not in
        // wParam, so each case needs its own event.
        event.SetControlDown(c.control);
        static bool reached;
        reached = false;
        // The child's procedure is swapped only for the pump of this one message and put back
        // before the posted messages are drained.
        PelgorWindowProc saved = PelgorWindowOf(child)->procedure;
        PelgorWindowOf(child)->procedure = [](PelgorHandle w, uint32_t m, uint64_t wp, int64_t lp) -> int64_t {
            if (m == wm_key_down) reached = true;
            return PelgorDefWindowProc(w, m, wp, lp);
        };
        PelgorMessage message{child, wm_key_down, static_cast<uint64_t>(c.code), 0, &event};
        PelgorPumpMessage(&message);
        PelgorWindowOf(child)->procedure = saved;
        // The commands are posted, so main_commands stays empty until the queue is drained;
        // checking earlier would miss them.
        PelgorDrainPostedMessages();
        EXPECT_EQ(reached, c.dispatched) << "case " << c.n;
        if (c.command) {
            // An assertion that stops the test, because the next line reads the first element.
            ASSERT_EQ(main_commands.size(), 1u) << "case " << c.n;
            EXPECT_EQ(main_commands[0], c.command) << "case " << c.n;
        } else {
            EXPECT_TRUE(main_commands.empty()) << "case " << c.n;
        }
    }

    // Ctrl+W closes the window in front itself: the main window's close is Close Model
    {
        static uint64_t command;
        command = 0;
        PelgorWindowProc saved = PelgorWindowOf(child)->procedure;
        PelgorWindowOf(child)->procedure = [](PelgorHandle w, uint32_t m, uint64_t wp, int64_t lp) -> int64_t {
            if (m == wm_command) command = wp;
            return PelgorDefWindowProc(w, m, wp, lp);
        };
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.SetControlDown(true);
        PelgorMessage message{child, wm_key_down, 'W', 0, &event};
        PelgorPumpMessage(&message);
        // Drained while the recording procedure is still in place, so that a command posted to the
        // child is noted as well as one sent directly.
        PelgorDrainPostedMessages();
        PelgorWindowOf(child)->procedure = saved;
        EXPECT_EQ(command, 492u);
    }

    // Escape while a simulation runs asks it to stop and goes no further
    uint8_t state = run_ctx->simulation_state;
    // The state is set by hand, with no simulation behind it. The old value is put back below
    // because run_ctx outlives this test.
    run_ctx->simulation_state = 5;
    // Cleared first, so that a non-zero request afterwards can only come from the Escape key.
    set_stop_request(0);
    wxKeyEvent escape(wxEVT_KEY_DOWN);
    PelgorMessage message{child, wm_key_down, 283, 0, &escape};
    PelgorPumpMessage(&message);
    EXPECT_NE(get_stop_request(), 0);
    run_ctx->simulation_state = state;
    // A request left standing would carry over into whatever runs next in this process.
    set_stop_request(0);
    restore_main();
    PelgorDestroyWindow(child);
}

TEST_F(ClassicRoad, ControlTabCyclesTheModelWindows)
{
    PelgorHandle first = make("Pelgor_sketch_parent"), second = make("Pelgor_sketch_parent");
    bring_window_to_front(first, 0, 0);
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.SetControlDown(true);
    PelgorMessage tab{first, wm_key_down, 265, 0, &event};
    PelgorPumpMessage(&tab);
    EXPECT_EQ(classic_active_window(), second);
    // The same message is used again, now addressed to the window that has just become active, as
    // a real key press would be. The second press wraps round to the first window.
    tab.window = second;
    PelgorPumpMessage(&tab);
    EXPECT_EQ(classic_active_window(), first);
    PelgorDestroyWindow(first);
    PelgorDestroyWindow(second);
}

TEST_F(ClassicRoad, TheWindowMenuListsWindowsAndBringsTheChosenOneForward)
{
    // The menus are loaded first, since the Window menu looked up next belongs to them.
    ASSERT_EQ(load_main_menus(classic_main_window()), 1);
    wxMenu *menu = PelgorToolkitMenu(classic_window_menu());
    ASSERT_NE(menu, nullptr);
    PelgorHandle windows[3];
    const char *titles[3] = {"first.mdl", "second.mdl", "third.mdl"};
    for (int i = 0; i < 3; i++) {
        windows[i] = make("Pelgor_sketch_parent");
        PelgorSetWindowText(windows[i], titles[i]);
        // Entries are numbered in the order they are added: the three windows get the items 552,
        // 553 and 554.
        add_window_menu_entry(windows[i], titles[i]);
    }
    ASSERT_NE(menu->FindItem(554), nullptr);
    EXPECT_EQ(menu->FindItem(554)->GetItemLabelText().utf8_string(), "third.mdl");
    EXPECT_EQ(choose_window_from_menu(553), 1);
    EXPECT_EQ(classic_active_window(), windows[1]);
    EXPECT_EQ(choose_window_from_menu(557), 0) << "no window has that item";

    // the items after a removed window move up one place
    EXPECT_EQ(remove_window_menu_entry(windows[0]), 1);
    // Removing a window that is no longer listed changes nothing and returns 0.
    EXPECT_EQ(remove_window_menu_entry(windows[0]), 0);
    EXPECT_EQ(menu->FindItem(552)->GetItemLabelText().utf8_string(), "second.mdl");
    EXPECT_EQ(menu->FindItem(553)->GetItemLabelText().utf8_string(), "third.mdl");
    EXPECT_EQ(menu->FindItem(554), nullptr);
    // Item 553 brought windows[1] forward before the removal and now brings windows[2], so the
    // choice follows the moved entries and not only their labels.
    EXPECT_EQ(choose_window_from_menu(553), 1);
    EXPECT_EQ(classic_active_window(), windows[2]);
    for (PelgorHandle w : windows) PelgorDestroyWindow(w);
}

TEST_F(ClassicRoad, ADividerDraggedBeyondItsEdgesTellsItsParentHowFar)
{
    static std::vector<int64_t> moves;
    moves.clear();
    PelgorHandle parent = make("classic_road_child");
    PelgorWindowOf(parent)->procedure = [](PelgorHandle w, uint32_t m, uint64_t wp, int64_t lp) -> int64_t {
        // The low word of wParam is the divider's id, 31, given when it was made below; lParam is
        // the signed distance beyond the edge.
        if (m == wm_command && (wp & 0xFFFF) == 31) moves.push_back(lp);
        return PelgorDefWindowProc(w, m, wp, lp);
    };
    PelgorHandle divider = PelgorCreateWindow(0, "Pelgor_divider", "", 0x50000000, 0, 40, 100, 6, parent, 31, nullptr,
                                              nullptr);
    ASSERT_NE(divider, nullptr);
    SendMessageEmulation(divider, wm_mouse_move, 0, pack_point(5, -9));  // not dragging yet
    EXPECT_TRUE(moves.empty());
    SendMessageEmulation(divider, wm_left_down, 1, pack_point(5, 3));
    PelgorRect client{};
    PelgorGetClientRect(divider, &client);
    // The height is read from the window instead of taken as the 6 it was created with, so the far
    // edge is right whatever the client area came out as.
    int32_t height = static_cast<int32_t>(client.bottom - client.top);
    SendMessageEmulation(divider, wm_mouse_move, 1, pack_point(5, -9));
    SendMessageEmulation(divider, wm_mouse_move, 1, pack_point(5, 2));  // inside: nothing
    // Beyond the far edge the distance counts from that edge: y is height + 12, so 12 is reported.
    // Above the top, y itself is the distance, so -9 is reported as it is.
    SendMessageEmulation(divider, wm_mouse_move, 1, pack_point(5, height + 12));
    SendMessageEmulation(divider, wm_left_up, 0, pack_point(5, height + 12));
    SendMessageEmulation(divider, wm_mouse_move, 0, pack_point(5, -20));  // released
    // Five moves were sent but only two count: those before the press, inside the divider and
    // after the release must tell the parent nothing.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0], -9);
    EXPECT_EQ(moves[1], 12);
    PelgorDestroyWindow(parent);
}

}  // namespace
