// Classic text windows in their wrapper frames on real toolkit windows under a private X
// server: opening and listing, text written from a worker while the window paints,
// scrolling, the name selection and copy, the title bar's buttons and maximising, closing
// in bulk, a re-run tool's window taken over, and the log view.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include <atomic>
#include <functional>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "gui/classic/main/classic_main_menus.h"
#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/classic_road.h"
#include "gui/classic/main/classic_window_menu.h"
#include "gui/classic/shared/draw_context.h"
#include "gui/classic/outputs/graphics_window.h"
#include "engine/session/main_commands.h"
#include "gui/classic/outputs/output_windows.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "gui/classic/outputs/text_window.h"
#include "gui/classic/main/window_layers.h"
#include "gui/classic/outputs/wrapper_frame.h"
#include "gui/classic/outputs/zoomed_output.h"
#include "engine/model/model_block.h"
#include "engine/model/model_check.h"
#include "engine/model/parse_driver.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/log_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/tools_services.h"
#include "engine/session/message_routing.h"
#include "engine/session/session.h"
#include "engine/analysis/tool_registry.h"
#include "gui/winemu/clipboard.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/menus.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "gui/winemu/window_record.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/setting_scope.h"

using namespace winemu;
using namespace winemu_test;
using namespace std::chrono_literals;

namespace {

// Command numbers the tests send with wm_command to the output's own window, not to its wrapper.
// cmd_stay marks the window as staying, after which cmd_close leaves it open.
constexpr uint64_t cmd_stay = 122, cmd_copy = 489, cmd_close = 492;

// The engine starts once for the suite, while the main window, its layers and its menus are made
// and taken down around each test. Tests that look up menu item 552 rely on this, since they
// expect the first output they open to get that item.
class OutputWindows : public testing::Test {
protected:
    static void SetUpTestSuite() { classic_test::start_window_engine(); }
    void SetUp() override
    {
        // The main window comes first because the menus are loaded into the window that
        // classic_main_window() then returns.
        classic_test::make_main_window(1000, 700);
        start_window_layers();
        load_main_menus(classic_main_window());
    }
    // Closes with 1, the forced form, so windows a test left marked as staying go too. Events
    // still queued are handled before the main window they may refer to is taken down.
    void TearDown() override
    {
        close_text_windows(1);
        // The result is not checked: the wait ends as soon as the queue is empty, or after 200 ms
        // with events still coming, and the teardown goes on either way.
        run_until([] { return !wxTheApp->HasPendingEvents(); }, 200ms);
        classic_test::take_down_main_window();
        // A test that takes a draw context and does not release it fails here, after its own
        // checks have passed.
        EXPECT_EQ(draw_contexts_in_use(), 0);
    }
    // The handles come from a live record. Tests that close a window take its handle first and ask
    // alive() about it afterwards, because the record may be gone by then.
    static PelgorHandle window_of(classic_window_rec *r) { return static_cast<PelgorHandle>(r->window); }
    static PelgorHandle wrapper_of(classic_window_rec *r) { return PelgorGetParent(window_of(r)); }
    // Copies exactly t->used bytes and so does not depend on a terminating zero; a window without
    // a buffer yet gives an empty string. It takes no paint lock, so tests with a worker call it
    // once that worker has joined.
    static std::string text_of(classic_window_rec *r)
    {
        tag_text_window_part *t = text_part(r);
        return t->buffer ? std::string(t->buffer, static_cast<size_t>(t->used)) : "";
    }
    // Splits at newlines and keeps empty lines. Text after the last newline is dropped: "a\n\nb"
    // gives "a" and "", without "b".
    static std::vector<std::string> lines_of(classic_window_rec *r)
    {
        std::vector<std::string> lines;
        std::string text = text_of(r);
        // The end of the line is found in the loop's condition, and from then steps one past that
        // newline; the loop stops at the first search that finds no newline.
        for (size_t from = 0, to; (to = text.find('\n', from)) != std::string::npos; from = to + 1)
            lines.push_back(text.substr(from, to - from));
        return lines;
    }
    // The condition never holds, so this runs the event loop for the full 150 ms. It gives paints
    // and posted work time to happen where a test has no state of its own to wait for.
    static void settle() { run_until([] { return false; }, 150ms); }
    // A left click on a client point of window (down and up).
    static void click(PelgorHandle window, int32_t x, int32_t y, uint32_t down = wm_left_down)
    {
        // Passing wm_left_double as down sends a double click by itself, without the single click
        // that comes before it in real use. The 1 says that the left button is held, and the point
        // is in client pixels of window.
        SendMessageEmulation(window, down, 1, pack_point(x, y));
        SendMessageEmulation(window, wm_left_up, 0, pack_point(x, y));
        settle();
    }
    // Gives an empty string both when the clipboard cannot be opened and when it holds no text in
    // this format, so comparing with the expected text fails in either case. The text is copied
    // into the string before the clipboard is closed.
    static std::string clipboard_text()
    {
        std::string text;
        if (!PelgorOpenClipboard(nullptr)) return text;
        if (PelgorHandle block = PelgorGetClipboardData(clipboard_unicode_text))
            text = static_cast<const char *>(PelgorGlobalLock(block));
        PelgorCloseClipboard();
        return text;
    }
    // A closed window may have no record left behind its handle, or still have one marked
    // destroyed until it is cleaned up; both count as closed.
    static bool alive(PelgorHandle window) { return PelgorWindowOf(window) && !PelgorWindowOf(window)->destroyed; }
};

TEST_F(OutputWindows, TextWindowSitsInAWrapperListedInTheWindowMenu)
{
    // 420 by 160 is the size of the output itself, and the wrapper grows around it. The two -1
    // leave the position to the window code.
    classic_window_rec *r = open_classic_text_window("Report of widgets", -1, -1, 420, 160, 0, nullptr);
    ASSERT_NE(r, nullptr);
    // The record is still busy while text is being written to it; the paint lock is refused once
    // busy is clear, unless it is forced.
    EXPECT_EQ(r->busy, 1);
    EXPECT_EQ(r->print_page, print_text_page);
    EXPECT_EQ(output_record_of_window(window_of(r)), r);
    ASSERT_TRUE(is_wrapper_frame(wrapper_of(r)));
    EXPECT_EQ(PelgorGetParent(wrapper_of(r)), classic_container_window());
    EXPECT_EQ(classic_active_window(), wrapper_of(r));
    // A newline is added just where the text does not end in one: this write stores its two lines
    // unchanged, while the empty string that follows becomes one empty line. That is why the
    // expected text ends in two newlines.
    classic_textwin_write(-1, r, 0, 2, "stock\t10\twidgets\nflow\t2.5\twidgets/Month\n");
    classic_textwin_write(-1, r, 0, 2, "");
    EXPECT_EQ(text_of(r), "stock\t10\twidgets\nflow\t2.5\twidgets/Month\n\n");

    // the output takes the wrapper's client below the 15-pixel title bar
    PelgorRect place{};
    EXPECT_EQ(window_client_size(r, &place), 1);
    EXPECT_EQ(place.right - place.left, 420);
    EXPECT_EQ(place.bottom - place.top, 160);

    wxMenu *menu = PelgorToolkitMenu(classic_window_menu());
    ASSERT_NE(menu, nullptr);
    wxMenuItem *item = menu->FindItem(552);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabelText().utf8_string(), "Report of widgets");
    settle();
    classic_test::save_screenshot(PelgorGetToolkitWindow(classic_main_window()), "text_window_in_wrapper.png");

    // The close command is sent, not posted, and no event loop runs before the next check, so the
    // menu item has to be gone when the command returns.
    SendMessageEmulation(window_of(r), wm_command, cmd_close, 0);
    EXPECT_EQ(menu->FindItem(552), nullptr);
}

TEST_F(OutputWindows, WorkerWritesWhileTheWindowPaintsAndNoLineIsLost)
{
    classic_window_rec *r = open_classic_text_window("Worker listing", -1, -1, 400, 200, 0, nullptr);
    ASSERT_NE(r, nullptr);
    PelgorHandle window = window_of(r);
    // The worker writes two lines a call and counts up by two, so this number must be even; 3000
    // lines take 1500 calls.
    constexpr int lines = 3000;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < lines; i += 2) {
            std::string two = "line " + std::to_string(i) + "\nline " + std::to_string(i + 1) + "\n";
            // A result above 0 means that the text was stored. The third argument is 1 here and
            // the view ends on the last page, whereas the scrolling test writes with 0 and its
            // view stays at row 0.
            EXPECT_GT(classic_textwin_write(-1, r, 1, 2, two.c_str()), 0) << i;
        }
        done = true;
    });
    // Forces whole repaints on the main thread for as long as the worker writes, so that both
    // compete for the paint lock. The 2 ms of event loop between them let queued requests be
    // handled.
    while (!done) {
        PelgorInvalidateRect(window, nullptr, 0);
        PelgorUpdateWindowNow(window);
        run_until([] { return false; }, 2ms);
    }
    // The join comes before the checks that read the buffer, so it no longer changes under them.
    // It also has to come before an ASSERT could leave the test, as destroying a thread that is
    // still joinable ends the program.
    worker.join();
    EXPECT_TRUE(run_until([&] { return text_part(r)->repaint_pending == 0; }));
    std::string want;
    for (int i = 0; i < lines; i++) want += "line " + std::to_string(i) + "\n";
    // Comparing the whole text catches a line that is lost, doubled, out of order or broken in
    // two, which the line count alone would not.
    EXPECT_EQ(text_of(r), want);
    EXPECT_EQ(text_part(r)->lines, lines);
    // the last paint followed the end: the last page shows
    tag_text_window_part *t = text_part(r);
    ASSERT_GT(r->page_lines, 0);
    EXPECT_EQ(std::string(t->buffer + t->top, strcspn(t->buffer + t->top, "\n")),
              "line " + std::to_string(lines - r->page_lines));
}

TEST_F(OutputWindows, APaintGivesWayToAWriterAndAWriterGivesUpAfterItsTimeOut)
{
    classic_window_rec *r = open_classic_text_window("Held", -1, -1, 300, 120, 0, nullptr);
    ASSERT_NE(r, nullptr);
    classic_textwin_write(-1, r, 0, 2, "first");
    settle();
    // Counts the steps shared by the threads: 1 when the holder has the lock, 2 when the main
    // thread has painted, 3 when the writer has given up and the holder may let go.
    std::atomic<int> stage{0};
    // The lock has to be held by another thread: it is recursive, so a paint on the main thread
    // would simply get it again if the main thread held it.
    std::thread holder([&] {
        ASSERT_EQ(lock_window_paint(r, 1000, 0), 1);
        stage = 1;
        // held until the main thread has painted and a writer has given up
        for (int i = 0; i < 1000 && stage < 3; i++) std::this_thread::sleep_for(10ms);
        // Reached at stage 3, or after 1000 naps of 10 ms, so a failing test cannot hold the lock
        // for ever. The writer has to give up within those ten seconds, or it would get the lock
        // after all and its write would succeed.
        unlock_window_paint(r);
    });
    ASSERT_TRUE(run_until([&] { return stage == 1; }));
    // the paint does not wait for the holder: it returns and asks for another paint
    PelgorInvalidateRect(window_of(r), nullptr, 0);
    // Paints before it returns. If the paint waited for the lock, it would be stuck until the
    // holder's naps ran out, since stage 3 is set further down on this same thread.
    PelgorUpdateWindowNow(window_of(r));
    stage = 2;
    int written = -1;
    std::thread writer([&] { written = classic_textwin_write(-1, r, 0, 2, "second"); });
    writer.join();
    // 0 means that nothing was stored, which the text below confirms: "second" does not appear in
    // it.
    EXPECT_EQ(written, 0);
    stage = 3;
    holder.join();
    EXPECT_EQ(text_of(r), "first\n");
    EXPECT_GT(classic_textwin_write(-1, r, 0, 2, "third"), 0);
    // The paint that was put off has to be made up for once the lock is free; a request dropped
    // for good would leave repaint_pending set and let this wait run out.
    EXPECT_TRUE(run_until([&] { return text_part(r)->repaint_pending == 0; }));
    EXPECT_EQ(text_of(r), "first\nthird\n");
}

TEST_F(OutputWindows, ScrollingByPagesLinesKeysAndTheWheel)
{
    classic_window_rec *r = open_classic_text_window("Long", -1, -1, 300, 150, 0, nullptr);
    ASSERT_NE(r, nullptr);
    PelgorHandle window = window_of(r), wrapper = wrapper_of(r);
    for (int i = 0; i < 100; i++) classic_textwin_write(-1, r, 0, 2, ("row " + std::to_string(i)).c_str());
    settle();
    tag_text_window_part *t = text_part(r);
    const int32_t page = r->page_lines;
    // With at least three lines a page, the sixty page requests below are enough to run past both
    // ends of the hundred rows.
    ASSERT_GT(page, 2);
    auto top_line = [&] { return std::string(t->buffer + t->top, strcspn(t->buffer + t->top, "\n")); };
    EXPECT_EQ(top_line(), "row 0");
    // Scroll code 3 is a page down and 2, used further on, a page up. Requests after the end is
    // reached must change nothing: with 9 lines a page the position stops at 91, so rows 91 to 99
    // fill the window.
    for (int i = 0; i < 60; i++) SendMessageEmulation(window, wm_vscroll, 3, 0);
    // page down near the end shows exactly the last page
    EXPECT_EQ(t->vertical_position, 100 - page);
    EXPECT_EQ(top_line(), "row " + std::to_string(100 - page));
    for (int i = 0; i < 60; i++) SendMessageEmulation(window, wm_vscroll, 2, 0);
    EXPECT_EQ(top_line(), "row 0");
    // the arrow keys reach the output through the wrapper; a line up at the top stays
    SendMessageEmulation(window, wm_key_down, 296, 0);
    EXPECT_EQ(top_line(), "row 1");
    SendMessageEmulation(window, wm_key_down, 294, 0);
    SendMessageEmulation(window, wm_key_down, 294, 0);
    EXPECT_EQ(top_line(), "row 0");
    // each 120 units of a turn, or part of them, are one step: downwards for a negative turn
    SendMessageEmulation(wrapper, wm_mouse_wheel, static_cast<uint64_t>(static_cast<uint16_t>(-240)) << 16, 0);
    EXPECT_EQ(top_line(), "row 2");
    // The turn travels as a signed 16-bit number in the high half of the parameter. Casting to
    // uint16_t first keeps the sign from spreading into the bits above: -100 becomes 0xFF9C and is
    // sent as 0xFF9C0000. Though less than 120, it moves a full line, from row 2 to row 3.
    SendMessageEmulation(wrapper, wm_mouse_wheel, static_cast<uint64_t>(static_cast<uint16_t>(-100)) << 16, 0);
    EXPECT_EQ(top_line(), "row 3");
    SendMessageEmulation(wrapper, wm_mouse_wheel, static_cast<uint64_t>(120) << 16, 0);
    EXPECT_EQ(top_line(), "row 2");
}

TEST_F(OutputWindows, AClickSelectsTheNameAndCopyTakesTheSelectionOrTheWholeText)
{
    classic_window_rec *r = open_classic_text_window("Names", -1, -1, 500, 150, 0, nullptr);
    ASSERT_NE(r, nullptr);
    PelgorHandle window = window_of(r);
    const std::string line = "x = birth rate[north,south] * 2";
    classic_textwin_write(-1, r, 0, 2, "header");
    classic_textwin_write(-1, r, 0, 2, line.c_str());
    settle();
    // nothing selected: the whole text
    SendMessageEmulation(window, wm_command, cmd_copy, 0);
    EXPECT_EQ(clipboard_text(), "header\n" + line + "\n");

    // the middle of a character on the second line, measured in the window's font
    tag_draw_context *context = get_window_context(window, nullptr, nullptr);
    ASSERT_NE(context, nullptr);
    select_dc_font(context, nullptr, nullptr, 0, -1, 0, 1);
    // Averages the text widths before and after the character where at begins, which gives its
    // middle; for "ate" that is the a at index 11, between the widths of 11 and 12 characters. One
    // and a half character heights down is the middle of the second line. The string at must occur
    // in line.
    auto point_of = [&](const char *at) {
        auto i = static_cast<int32_t>(line.find(at));
        int32_t x = (text_width(context, line.substr(0, static_cast<size_t>(i)).c_str()) +
                     text_width(context, line.substr(0, static_cast<size_t>(i) + 1).c_str())) /
                    2;
        return std::pair<int32_t, int32_t>(x, context->char_height + context->char_height / 2);
    };
    auto on_rate = point_of("ate"), in_subscript = point_of("outh");
    // The context goes back before the clicks start, and TearDown counts those still in use.
    release_draw_context(context);

    click(window, on_rate.first, on_rate.second);
    SendMessageEmulation(window, wm_command, cmd_copy, 0);
    // The blank inside "birth rate" does not end the name, whereas the equals sign before it and
    // the bracket after it do.
    EXPECT_EQ(clipboard_text(), "birth rate");
    click(window, in_subscript.first, in_subscript.second);
    SendMessageEmulation(window, wm_command, cmd_copy, 0);
    // A click inside the brackets takes the name together with its whole subscript list, not just
    // the subscript under the pointer. It also replaces the earlier selection.
    EXPECT_EQ(clipboard_text(), "birth rate[north,south]");
    settle();
    classic_test::save_screenshot(PelgorGetToolkitWindow(classic_main_window()), "text_window_selection.png");
}

TEST_F(OutputWindows, TheMenusSaveCommandsWriteTheWholeTextAndLeaveTheStayFlag)
{
    classic_window_rec *r = open_classic_text_window("Saved", -1, -1, 400, 120, 0, nullptr);
    ASSERT_NE(r, nullptr);
    classic_textwin_write(-1, r, 0, 2, "first line");
    classic_textwin_write(-1, r, 0, 2, "second line");
    settle();
    // 487 Save and 493, the main menu's "Save Output As" while an output is in front
    static std::string asked;
    test_support::temp_folder folder("text_save_commands");
    engine_test::saved_service_tables tables;  // the stand-ins below go with the test
    // The lambda captures nothing, so the path reaches it through the static string asked. The
    // pointer it returns refers to that string's own storage, so asked must not change while the
    // command runs.
    gui_services.prompt_file_name = [](const char *, const char *, int, int, int, int, int, int, const char *) {
        return const_cast<char *>(asked.c_str());
    };
    for (uint64_t command : {487u, 493u}) {
        // Each command writes to a file of its own, so the check for 493 cannot pass on what 487
        // wrote.
        asked = folder.file("saved_" + std::to_string(command) + ".txt");
        SendMessageEmulation(window_of(r), wm_command, command, 0);
        EXPECT_EQ(classic_test::read_text(asked), "first line\nsecond line\n") << command;
        EXPECT_EQ(r->stay, 0) << command;
    }
}

// The output sits inside the wrapper's sizing edge; a press on the title bar's caption
// takes the wrapper to move it, one on an edge or near a bottom corner to resize it, one
// on a title button or the output neither.
TEST_F(OutputWindows, TheFrameIsDraggedByItsCaptionAndItsEdges)
{
    classic_window_rec *r = open_classic_text_window("Frame", 40, 30, 360, 140, 0, nullptr);
    ASSERT_NE(r, nullptr);
    PelgorHandle window = window_of(r), wrapper = wrapper_of(r);
    PelgorRect client{}, inner{};
    PelgorGetClientRect(wrapper, &client);
    PelgorGetClientRect(window, &inner);
    EXPECT_EQ(window_origin_in_parent(window, wrapper), pack_point(wrapper_sizing_edge, wrapper_title_height));
    EXPECT_EQ(inner.right, 360);
    EXPECT_EQ(inner.bottom, 140);
    // The width has a sizing edge on both sides, but the height has one at the bottom alone: at
    // the top the title bar takes that place.
    EXPECT_EQ(client.right, 360 + 2 * wrapper_sizing_edge);
    EXPECT_EQ(client.bottom, 140 + wrapper_title_height + wrapper_sizing_edge);

    // The wrapper's size by the sums above, for an edge of 4 and a title bar of 15: 360 + 8 is 368
    // and 140 + 15 + 4 is 159.
    const int32_t w = 368, h = 159, e = wrapper_sizing_edge;
    // Points are client pixels of the wrapper, so w - 1 and h - 1 are the last ones inside, while
    // w, h and -1 are outside and give 0. The corners reach further than the edge is thick: {w -
    // 10, h - 2} lies on the bottom edge, ten pixels from the right, and still sizes both ways.
    // {e, 60} is the output's first column.
    struct {
        PelgorPoint at;
        int expected;
    } cases[] = {
        {{100, 7}, drag_move},   {{w - 40, 14}, drag_move},      {{7, 7}, 0},          {{w - 7, 7}, 0},
        {{w - 20, 7}, 0},        {{100, 60}, 0},                 {{0, 60}, drag_left}, {{w - 1, 60}, drag_right},
        {{100, h - 1}, drag_bottom}, {{w - 1, h - 1}, drag_right | drag_bottom},
        {{w - 10, h - 2}, drag_right | drag_bottom}, {{1, h - 10}, drag_left | drag_bottom},
        {{e, 60}, 0},            {{w, 60}, 0},                   {{100, h}, 0},        {{-1, 60}, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(frame_drag_at(w, h, c.at, e, 5), c.expected) << c.at.x << "," << c.at.y;
    // without a sizing edge only the caption drags
    EXPECT_EQ(frame_drag_at(w, h, {0, 60}, 0, 5), 0);
    EXPECT_EQ(frame_drag_at(w, h, {100, h - 1}, 0, 5), 0);
    SendMessageEmulation(window, wm_command, 492, 0);
}

TEST_F(OutputWindows, TitleBarButtonsCloseKeepAndMaximise)
{
    classic_window_rec *r = open_classic_text_window("Buttons", 40, 30, 360, 140, 0, nullptr);
    ASSERT_NE(r, nullptr);
    PelgorHandle window = window_of(r), wrapper = wrapper_of(r);
    PelgorRect client{};
    PelgorGetClientRect(wrapper, &client);
    const auto width = static_cast<int32_t>(client.right);
    // The buttons on the right are found by their distance from the wrapper's width, the one on
    // the left from 0. 8, at width - 7, is the close square clicked below. 0 means no button, as
    // on the caption at x 100 or at y 20, below the bar.
    EXPECT_EQ(title_button_at(width, {width - 7, 7}, 5), 8);
    EXPECT_EQ(title_button_at(width, {width - 20, 7}, 5), 7);
    EXPECT_EQ(title_button_at(width, {7, 7}, 5), 2);
    EXPECT_EQ(title_button_at(width, {100, 7}, 5), 0);
    EXPECT_EQ(title_button_at(width, {7, 20}, 5), 0);

    // the stay button keeps the window when its close square is clicked
    click(wrapper, 22, 7);
    EXPECT_EQ(r->stay, 1);
    click(wrapper, width - 7, 7);
    // The close click was handled but refused because stay is set. The flag is a toggle, so the
    // same button has to be clicked again before the window can close.
    EXPECT_TRUE(alive(window));
    // and the same button, now clearing the flag, lets it close
    click(wrapper, 22, 7);
    EXPECT_EQ(r->stay, 0);

    // a double click in the title bar maximises from x 76 on, and restores again
    int64_t before = window_origin_in_parent(wrapper, classic_container_window());
    // The size and the position in the container are noted now, to be compared once the window is
    // restored.
    PelgorRect outer{};
    PelgorGetWindowRect(wrapper, &outer);
    click(wrapper, 75, 7, wm_left_double);
    EXPECT_FALSE(wrapper_maximised());
    click(wrapper, 76, 7, wm_left_double);
    EXPECT_TRUE(wrapper_maximised());
    PelgorRect area{}, now{};
    PelgorGetClientRect(classic_container_window(), &area);
    PelgorGetWindowRect(wrapper, &now);
    // A client rectangle starts at 0, 0, so area's right and bottom are already its width and
    // height, while now is in screen coordinates and needs the differences.
    EXPECT_EQ(now.right - now.left, area.right);
    EXPECT_EQ(now.bottom - now.top, area.bottom);
    // maximised, the wrapper has no frame: the output fills it below the title bar
    EXPECT_EQ(window_origin_in_parent(window, wrapper), pack_point(0, wrapper_title_height));
    // With a sizing edge of 0 the caption still gives drag_move. The function works on the sizes
    // passed to it, so the width taken before maximising will do here.
    EXPECT_EQ(frame_drag_at(width, 300, {100, 7}, 0, 5), drag_move);
    settle();
    classic_test::save_screenshot(PelgorGetToolkitWindow(classic_main_window()), "text_window_maximised.png");
    click(wrapper, 76, 7, wm_left_double);
    EXPECT_FALSE(wrapper_maximised());
    PelgorGetWindowRect(wrapper, &now);
    EXPECT_EQ(window_origin_in_parent(wrapper, classic_container_window()), before);
    EXPECT_EQ(now.right - now.left, outer.right - outer.left);
    EXPECT_EQ(window_origin_in_parent(window, wrapper), pack_point(wrapper_sizing_edge, wrapper_title_height));

    // width is right again for finding the close square because the wrapper has its old size back;
    // while maximised, the square was at another x.
    click(wrapper, width - 7, 7);
    EXPECT_FALSE(alive(window));
    // Closing the output takes its wrapper along, so no empty frame is left in the container.
    EXPECT_FALSE(alive(wrapper));
}

// The zoomed-output dialog takes the next output into a wrapper that fills it; a key on
// the output, a click in the wrapper or the program's quit on that output ends the
// dialog, and the program goes on.
TEST_F(OutputWindows, TheZoomedOutputFillsItsDialogUntilAKeyOrAClickEndsIt)
{
    auto key_on = [](PelgorHandle window) { SendMessageEmulation(window, wm_key_down, 'A', 0); };
    auto click_on = [](PelgorHandle window) {
        SendMessageEmulation(window, wm_left_down, 1, pack_point(200, 7));
        SendMessageEmulation(window, wm_left_up, 0, pack_point(200, 7));
    };
    // Each row is one way to end the dialog, run against a fresh dialog and output. end gets both
    // windows because some rows act on the output and others on its wrapper.
    struct row {
        const char *how;
        bool graphics;  // a graphics output, else a text window
        std::function<void(PelgorHandle output, PelgorHandle wrapper)> end;
    } rows[] = {
        {"a key on the text output", false, [&](PelgorHandle output, PelgorHandle) { key_on(output); }},
        {"a key on the wrapper", false, [&](PelgorHandle, PelgorHandle wrapper) { key_on(wrapper); }},
        {"a click in the title bar", false, [&](PelgorHandle, PelgorHandle wrapper) { click_on(wrapper); }},
        {"quitting on the output", false,
         [](PelgorHandle output, PelgorHandle) { EXPECT_EQ(quit_program(output, 0), 1); }},
        {"a key on the graphics output", true, [&](PelgorHandle output, PelgorHandle) { key_on(output); }},
        {"a click on the graphics output", true, [&](PelgorHandle output, PelgorHandle) { click_on(output); }},
    };
    bool first = true;
    for (const row &r : rows) {
        SCOPED_TRACE(r.how);
        // Compared while the dialog is up: the output shown there must not be counted among the
        // container's wrapped outputs.
        const size_t wrapped_before = wrapped_output_records().size();
        classic_window_rec *shown = nullptr;
        bool ended = false;
        int late_ticks = 0;
        // run_zoomed_output returns after the dialog has ended, so what happens while it is open
        // has to be checked and driven from a timer inside the dialog's own event loop.
        wxTimer driver;
        driver.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
            // Guards against a hang: if the dialog is still open more than 20 ticks after the
            // ending input, about a second at 50 ms a tick, the test fails and closes the dialog
            // itself.
            if (ended && zoomed_output_dialog() && ++late_ticks > 20) {
                ADD_FAILURE() << "the dialog stayed open";
                PelgorEndDialog(zoomed_output_dialog(), 0);
                return;
            }
            PelgorHandle output = zoomed_output_window();
            if (ended || !output) return;
            // Set before the checks, because settle() below runs the event loop and this timer can
            // fire again inside it; the second call must not repeat the checks or the ending
            // input.
            ended = true;
            PelgorHandle wrapper = PelgorGetParent(output);
            EXPECT_TRUE(is_wrapper_frame(wrapper));
            EXPECT_EQ(PelgorGetParent(wrapper), zoomed_output_dialog());
            char title[64] = "";
            PelgorGetWindowText(wrapper, title, sizeof title);
            EXPECT_STREQ(title, "Zoomed output");
            PelgorRect dialog_rect{}, wrapper_rect{}, wrapper_client{}, output_client{};
            PelgorGetWindowRect(zoomed_output_dialog(), &dialog_rect);
            PelgorGetWindowRect(wrapper, &wrapper_rect);
            PelgorGetClientRect(wrapper, &wrapper_client);
            PelgorGetClientRect(output, &output_client);
            EXPECT_EQ(wrapper_rect.right - wrapper_rect.left, dialog_rect.right - dialog_rect.left);
            // Inside the dialog the wrapper has no sizing edge, as when maximised: the output
            // starts at x 0 right below the title bar and takes up the rest.
            EXPECT_EQ(window_origin_in_parent(output, wrapper), pack_point(0, wrapper_title_height));
            EXPECT_EQ(output_client.right, wrapper_client.right);
            EXPECT_EQ(output_client.bottom, wrapper_client.bottom - wrapper_title_height);
            EXPECT_EQ(wrapped_output_records().size(), wrapped_before) << "nothing new in the container";
            if (first) {
                settle();
                classic_test::save_screenshot(PelgorGetToolkitWindow(zoomed_output_dialog()), "zoomed_output.png");
            }
            r.end(output, wrapper);
        });
        driver.Start(50);
        // The callback opens the output while the dialog is the place for new ones, which is how
        // an ordinary open call ends up inside it. An ASSERT in here leaves the callback, not the
        // test.
        const int64_t result = run_zoomed_output([&] {
            if (r.graphics) {
                shown = new_graphics_record("Plot", nullptr, nullptr);
                ASSERT_EQ(open_graphics_output(shown, nullptr, -1, -1, 300, 200), 1);
            } else {
                shown = open_classic_text_window("Stocks of widgets", -1, -1, 300, 100, 0, nullptr);
                ASSERT_NE(shown, nullptr);
                classic_textwin_write(-1, shown, 0, 2, "stock\t10\twidgets\nflow\t2.5\twidgets/Month\n");
            }
            // The same release serves both kinds of record. The output stays on show after it,
            // until the row's key, click or quit.
            release_text_window(shown, 0);
        });
        driver.Stop();
        EXPECT_TRUE(ended);
        // The ending input must give 1; the guard above ends the dialog with 0, which sets the two
        // apart.
        EXPECT_EQ(result, 1);
        EXPECT_EQ(zoomed_output_dialog(), nullptr);
        EXPECT_EQ(zoomed_output_window(), nullptr);
        EXPECT_TRUE(alive(classic_main_window())) << "only the dialog ended";
        first = false;
    }
    // with the dialog gone, outputs go into the container again
    classic_window_rec *after = open_classic_text_window("After", -1, -1, 200, 80, 0, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(PelgorGetParent(wrapper_of(after)), classic_container_window());
}

TEST_F(OutputWindows, ClosingInBulkKeepsStayingWindowsUnlessForced)
{
    classic_window_rec *kept = open_classic_text_window("Kept", -1, -1, 200, 100, 0, nullptr);
    classic_window_rec *other = open_classic_text_window("Other", -1, -1, 200, 100, 0, nullptr);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(other, nullptr);
    // Both handles are taken before anything is closed, since the later checks can no longer go
    // through the records.
    PelgorHandle kept_window = window_of(kept), other_window = window_of(other);
    SendMessageEmulation(kept_window, wm_command, cmd_stay, 0);
    // a staying window ignores its close
    SendMessageEmulation(kept_window, wm_command, cmd_close, 0);
    EXPECT_TRUE(alive(kept_window));
    // With 0 the staying window is passed over; the call with 1 below closes it despite its flag.
    close_text_windows(0);
    EXPECT_TRUE(alive(kept_window));
    EXPECT_FALSE(alive(other_window));
    close_text_windows(1);
    EXPECT_FALSE(alive(kept_window));
}

TEST_F(OutputWindows, ARerunToolTakesOverItsOpenWindow)
{
    tool_hnd tool = tool_new(find_analysis_tool_type("Document"), nullptr);
    ASSERT_NE(tool, nullptr);
    // Names the tool that the next text window belongs to, so it has to come before the open call;
    // it is set again before the second one. The open then stores its record in the tool's output.
    set_rerun_tool_output(tool);
    classic_window_rec *first = open_classic_text_window("Document", -1, -1, 300, 120, 0, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tool_record(tool)->output, first);
    classic_textwin_write(-1, first, 0, 2, "old text");
    // Only the handle is kept for later, because the second open replaces the record behind this
    // window.
    PelgorHandle window = window_of(first);
    first->stay = 1;

    set_rerun_tool_output(tool);
    classic_window_rec *second = open_classic_text_window("Document again", -1, -1, 300, 120, 0, nullptr);
    ASSERT_NE(second, nullptr);
    // The window stays the same while its record is new; the stay flag set on the first record
    // must be found on the second, and the title must be the new one.
    EXPECT_EQ(window_of(second), window);
    EXPECT_EQ(output_record_of_window(window), second);
    EXPECT_EQ(second->stay, 1);
    EXPECT_EQ(tool_record(tool)->output, second);
    char title[64] = "";
    PelgorGetWindowText(wrapper_of(second), title, sizeof title);
    EXPECT_STREQ(title, "Document again");
    // the old record is gone: writing to it reaches no window
    EXPECT_EQ(classic_textwin_write(-1, second, 0, 2, "new text"), 9);
    // The write counted 9: the eight characters of "new text" and the newline added to it. "old
    // text" went with the first record, so the window holds the new line alone.
    EXPECT_EQ(text_of(second), "new text\n");
    // A staying window ignores its close command, so the flag taken over from the first record has
    // to be cleared first.
    second->stay = 0;
    SendMessageEmulation(window, wm_command, cmd_close, 0);
    EXPECT_FALSE(alive(window));
    tool_free(tool);
}

TEST_F(OutputWindows, TheLogViewShowsTheLogFileAndKeepsItsPlace)
{
    log_file_control(log_create);
    ASSERT_NE(GV.log_file, nullptr);
    // Written through stdio, which buffers, so the log is released before its lines are read back.
    fprintf(GV.log_file, "first logged line\nsecond logged line\n");
    log_file_control(log_release);
    // The expected text is built from the log file itself, so other lines in the log do no harm.
    // The search for the second logged line below makes sure that the test's own text is among
    // them.
    std::vector<std::string> lines;
    ASSERT_TRUE(log_file_read_lines(&lines));

    show_file_in_text_window(0, 60, 50, 400, 150);
    PelgorHandle container = classic_container_window();
    // Goes down the window tree, since the call gives no record back: the container's last child
    // is the wrapper just opened, and that wrapper's first child is the output.
    classic_window_rec *view = output_record_of_window(PelgorWindowOf(PelgorWindowOf(container)->last_child)->first_child);
    ASSERT_NE(view, nullptr);
    std::string want;
    for (const std::string &l : lines) want += l + "\n";
    EXPECT_EQ(text_of(view), want);
    EXPECT_NE(want.find("second logged line\n"), std::string::npos);
    // shown again, it is the same window
    show_file_in_text_window(0, -1, -1, -1, -1);
    EXPECT_EQ(output_record_of_window(PelgorWindowOf(PelgorWindowOf(container)->last_child)->first_child), view);
    // Measured while the window is open; after the close the record can no longer be asked.
    PelgorRect before{};
    window_client_size(view, &before);
    SendMessageEmulation(window_of(view), wm_command, cmd_close, 0);
    settle();

    // opened again where it was closed
    show_file_in_text_window(0, -1, -1, -1, -1);
    classic_window_rec *again = output_record_of_window(PelgorWindowOf(PelgorWindowOf(container)->last_child)->first_child);
    ASSERT_NE(again, nullptr);
    PelgorRect after{};
    window_client_size(again, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

// The classic road's service entries over the table, as a classic start puts them; the
// tables and the main commands' windows as they were afterwards.
struct classic_road_scope {
    classic_road_scope() { EXPECT_EQ(install_classic_road({}), 1); }
    ~classic_road_scope()
    {
        // Copies both tables back whole, which also undoes entries that a test changed itself
        // while the scope was alive.
        gui_services = gui;
        tools_services = tools;
        install_main_command_windows({});
    }
    // Member initialisers run before the constructor's body, so these copies are taken before
    // install_classic_road changes the tables. Copies made after that call would put the changed
    // entries back instead of the earlier ones.
    tag_gui_services gui = gui_services;
    tag_tools_services tools = tools_services;
};

// The record of the text window in the container's wrapper titled title; null when none.
classic_window_rec *text_window_titled(const char *title)
{
    // Goes through all children of the container, because they can include windows that are no
    // wrappers and destroyed ones that are still linked in. If two wrappers share a title, the
    // first with a record is returned.
    for (PelgorHandle w = PelgorWindowOf(classic_container_window())->first_child; w;
         w = PelgorWindowOf(w)->next_sibling) {
        char text[256] = "";
        PelgorGetWindowText(w, text, sizeof text);
        if (PelgorWindowOf(w)->destroyed || !is_wrapper_frame(w) || strcmp(text, title) != 0) continue;
        if (classic_window_rec *r = output_record_of_window(PelgorWindowOf(w)->first_child)) return r;
    }
    return nullptr;
}

TEST_F(OutputWindows, TheEnginesMessagesGoToTheClassicMessageWindow)
{
    classic_road_scope road;
    // Declared after road, so it is destroyed first and the batch setting goes back while the
    // classic services are still in place.
    setting_scope<intptr_t, set_report_batch> batch(-1);  // as a run reports
    set_report_window_title("Run of widgets");
    std::atomic<bool> done{false};
    std::thread worker([&] {
        report(0, msg_error, "%s", "the first fault");
        report(0, msg_warning, "%s", "a warning");
        done = true;
    });
    // The main thread runs its event loop until the worker is done, so that what the worker needs
    // from it, such as opening the window, can be served. Joining at once could leave both threads
    // waiting for each other.
    EXPECT_TRUE(run_until([&] { return done.load(); }));
    worker.join();
    classic_window_rec *r = classic_message_window();
    ASSERT_NE(r, nullptr);
    // The message window, the window found by its title and the session's report context must all
    // be the same record.
    EXPECT_EQ(r, text_window_titled("Run of widgets"));
    EXPECT_EQ(session_report_context(), r);
    wxMenu *menu = PelgorToolkitMenu(classic_window_menu());
    ASSERT_NE(menu, nullptr);
    wxMenuItem *item = menu->FindItem(552);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabelText().utf8_string(), "Run of widgets");
    // the main window's title after the run leaves the message window in front its own
    {
        model_hnd kept = session_model();
        session_use_model(new_model("widgets.mdl", 1, 0));
        classic_main_window_title("second");
        char caption[256] = "";
        PelgorGetWindowText(wrapper_of(r), caption, sizeof caption);
        EXPECT_STREQ(caption, "Run of widgets");
        // session_model() is still the model made for this block, so it is freed before kept is
        // made current again. The other way round, kept would be freed.
        free_model(session_model(), 0);
        session_use_model(kept);
    }
    // each message is a line that starts with its prefix (the report ends it its own way)
    auto starts = [](const std::vector<std::string> &lines, std::vector<std::string> want) {
        // The counts must agree, so one line too many fails as well. rfind with position 0 looks
        // at the start of the line alone, which leaves open what follows the expected text.
        if (lines.size() != want.size()) return false;
        for (size_t i = 0; i < want.size(); i++)
            if (lines[i].rfind(want[i], 0) != 0) return false;
        return true;
    };
    // The prefixes are asked for rather than written out, so the checks do not depend on their
    // wording.
    const std::string error = report_prefix(msg_error, 0), warning = report_prefix(msg_warning, 0);
    EXPECT_PRED2(starts, lines_of(r), (std::vector<std::string>{error + "the first fault", warning + "a warning"}));

    // the run ends; outside a run the same window takes the message
    set_report_context(nullptr);
    batch.set(0);
    report(0, msg_error, "%s", "a check fault");
    // The window opened by the run is used again although the report context was cleared, and no
    // second one appears.
    EXPECT_EQ(classic_message_window(), r);
    EXPECT_PRED2(starts, lines_of(r),
                 (std::vector<std::string>{error + "the first fault", warning + "a warning", error + "a check fault"}));
    settle();
    classic_test::save_screenshot(PelgorGetToolkitWindow(classic_main_window()), "message_window.png");

    // closed, a message outside a run opens none (the log has it); the next message of a
    // run opens a new one, and a command's echo stays out of it
    SendMessageEmulation(window_of(r), wm_command, cmd_close, 0);
    settle();
    EXPECT_EQ(classic_message_window(), nullptr);
    EXPECT_EQ(session_report_context(), nullptr);
    report(0, msg_error, "%s", "outside, after the close");
    EXPECT_EQ(classic_message_window(), nullptr);
    // Without a title of its own, the next message window gets the untitled caption from the
    // language file, by which it is looked up below.
    set_report_window_title(nullptr);
    batch.set(-1);
    report(subkind_command, msg_info, "%s", "SIMULATE>RUNNAME|again");
    EXPECT_EQ(classic_message_window(), nullptr) << "a command's echo opens no window";
    report(0, msg_error, "%s", "after the close");
    classic_window_rec *again = text_window_titled(GetResourceString(msg_message_window_untitled));
    ASSERT_NE(again, nullptr);
    // A single line: neither the message reported outside the run nor the command's echo was kept
    // for the new window.
    EXPECT_PRED2(starts, lines_of(again), std::vector<std::string>{error + "after the close"});
    // This window has to go first, as the search below looks for the same title and should find
    // nothing.
    SendMessageEmulation(window_of(again), wm_command, cmd_close, 0);
    settle();

    // with message output off no window opens
    set_report_context(reinterpret_cast<void *>(intptr_t{-1}));
    report(0, msg_error, "%s", "unseen");
    EXPECT_EQ(text_window_titled(GetResourceString(msg_message_window_untitled)), nullptr);
    // Cleared so that message output is not left off for the tests that follow.
    set_report_context(nullptr);
}

TEST_F(OutputWindows, TheEquationOfAReportedMessageIsListedInTheMessageWindow)
{
    classic_road_scope road;
    test_support::temp_folder folder("message_listing");
    const std::string path = folder.file("ratio.mdl");
    {
        // The stream lives in a block of its own, which closes the file and writes out its buffer
        // before the model is loaded from it.
        std::ofstream out(path);
        out << "{UTF-8}\nratio = stock / divisor\n\t~\tDmnl\n\t~\t\t|\n\nstock = 4\n\t~\tDmnl\n\t~\t\t|\n\n"
               "divisor = 2\n\t~\tDmnl\n\t~\t\t|\n\n";
    }
    int result = 0;
    const model_hnd kept = session_model();  // loading makes the model current
    model_hnd model = load_model_equations(path.c_str(), &result);
    ASSERT_NE(model, nullptr);
    char name[] = "ratio";
    const tag_sym_entry *e = sym_entry(model, find_symbol(model, name, 0));
    ASSERT_NE(e, nullptr);
    setting_scope<intptr_t, set_report_batch> batch(-1);
    report(0, msg_error, "%s", "ratio is wrong");
    // The message comes first because it opens the window; the equation listed next then has a
    // window to go to.
    classic_window_rec *r = classic_message_window();
    ASSERT_NE(r, nullptr);
    // as the engine lists the equation a message is about
    dump_node_tree(model, equation_head(model, e->first_equation));
    const std::vector<std::string> lines = lines_of(r);
    // Two lines: the message, then the equation on one line. This has to be an ASSERT, since
    // lines[1] is read right after it.
    ASSERT_EQ(lines.size(), 2u) << text_of(r);
    EXPECT_NE(lines[1].find("ratio"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("stock / divisor"), std::string::npos) << lines[1];
    free_model(model, 0);
    // The loaded model is freed first and the earlier one is made current again last, so the
    // session does not keep pointing at a freed model.
    session_use_model(kept);
}

TEST_F(OutputWindows, AReportWindowShowsItsLinesAndTheMessagesOfItsRun)
{
    classic_road_scope road;
    // as the model tests write their report: a window from the text-window service, its
    // lines through the output channel, from a worker
    void *report_window = gui_services.open_text_window("Test report", -1, -1, -1, -1, 0, "Test report");
    auto *r = static_cast<classic_window_rec *>(report_window);
    // The service gives back an untyped pointer, so the cast is checked against the record found
    // by the window's title.
    ASSERT_EQ(r, text_window_titled("Test report"));
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // Two routes lead to the same window: the report context carries what report() writes, and
        // the output destination carries what docprintf writes. The test needs both, to see their
        // lines in the order they were made.
        set_report_context(report_window);
        set_output_destination(512, 512, 0, output_to_gui_window, report_window, nullptr);
        docprintf("%s", "Testing holds");
        docprint_end_line(0);
        report(0, msg_info, "%s", "holds fails at 3");
        docprintf("%s", "1 of 1 failed");
        docprint_end_line(0);
        // Both routes are taken off the window before the worker ends, because TearDown closes
        // that window and later output must not go to its record.
        set_output_destination(512, 512, 1, output_to_nowhere, nullptr, nullptr);
        set_report_context(nullptr);
        done = true;
    });
    EXPECT_TRUE(run_until([&] { return done.load(); }));
    worker.join();
    const std::vector<std::string> lines = lines_of(r);
    ASSERT_EQ(lines.size(), 3u) << text_of(r);
    EXPECT_EQ(lines[0], "Testing holds");
    // Just the line from report() carries a message prefix; the docprintf lines on either side are
    // stored as written.
    EXPECT_EQ(lines[1].rfind(std::string(report_prefix(msg_info, 0)) + "holds fails at 3", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "1 of 1 failed");
    EXPECT_TRUE(run_until([&] { return text_part(r)->repaint_pending == 0; }));
    EXPECT_EQ(text_part(r)->top, 0) << "the window shows its first line";
    settle();
    classic_test::save_screenshot(PelgorGetToolkitWindow(classic_main_window()), "report_window.png");
}

TEST_F(OutputWindows, ControlTabBringsEachOutputForwardAndSendsTheOneLeftBehindTheOthers)
{
    // three text windows cascading down and to the right, each title bar over the one before
    classic_window_rec *r[3];
    PelgorHandle wrapper[3];
    for (int i = 0; i < 3; i++) {
        r[i] = open_classic_text_window("Stacked", -1, -1, 300, 160, 0, nullptr);
        ASSERT_NE(r[i], nullptr);
        wrapper[i] = wrapper_of(r[i]);
    }
    // Lists the container's children from front to back: 5 asks for the first child, which is the
    // one in front, and 2 for the next one behind it. The layer test keeps the wrappers and leaves
    // out other children.
    auto order = [] {
        std::vector<PelgorHandle> out;
        for (PelgorHandle c = PelgorGetWindowRelative(classic_container_window(), 5); c; c = PelgorGetWindowRelative(c, 2))
            if (window_layer_of(c) == 3) out.push_back(c);
        return out;
    };
    EXPECT_EQ(order(), (std::vector<PelgorHandle>{wrapper[2], wrapper[1], wrapper[0]}));
    EXPECT_EQ(classic_active_window(), wrapper[2]);
    // where the second one's title bar lies over the first one's text, and a point of the
    // first one's text that nothing covers
    settle();
    const wxRect first = PelgorGetToolkitWindow(wrapper[0])->GetScreenRect();
    const wxRect second = PelgorGetToolkitWindow(wrapper[1])->GetScreenRect();
    // over lies 7 pixels down in the second title bar, and alone is 12 pixels in from the first
    // window's bottom left corner. The assert below checks that over is more than 20 pixels down
    // the first window, and so clear of that window's own 15-pixel title bar.
    const wxPoint over(second.x + 150, second.y + 7), alone(first.x + 12, first.GetBottom() - 12);
    ASSERT_LT(first.y + 20, over.y) << "the second title bar lies over the first one's text";
    auto control_tab = [] {
        // Looked up on each call, because each switch makes another wrapper the active one. The
        // key goes straight to that window's event handler, so the test does not depend on the X
        // server's keyboard focus.
        wxWindow *focused = PelgorGetToolkitWindow(classic_active_window());
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_TAB;
        key.SetControlDown(true);
        key.SetEventObject(focused);
        focused->GetEventHandler()->ProcessEvent(key);
        settle();
    };
    // each Control+Tab brings the next one forward and puts the one left at the back
    const struct {
        int n, active;
        // Front to back, as indices into wrapper. The window in front goes to the back each time:
        // 2,1,0 becomes 1,0,2, then 0,2,1, and the third step is back at 2,1,0.
        int order[3];
    } steps[] = {
        {1, 1, {1, 0, 2}},
        {2, 0, {0, 2, 1}},
        {3, 2, {2, 1, 0}},
    };
    for (const auto &s : steps) {
        control_tab();
        EXPECT_EQ(classic_active_window(), wrapper[s.active]) << "step " << s.n;
        EXPECT_EQ(order(), (std::vector<PelgorHandle>{wrapper[s.order[0]], wrapper[s.order[1]], wrapper[s.order[2]]}))
            << "step " << s.n;
        if (s.active == 0) {
            // the first one in front is drawn over the second one's title bar
            EXPECT_TRUE(run_until([&] { return screen_colour(over) == screen_colour(alone); })) << "step " << s.n;
            classic_test::save_screenshot(PelgorGetToolkitWindow(classic_main_window()), "control_tab_first_in_front.png");
        } else {
            // In steps 1 and 3 the second window lies before the first, so over does not show the
            // first one's plain text background. The wait is there because the repaint can come
            // after the switch.
            EXPECT_TRUE(run_until([&] { return screen_colour(over) != screen_colour(alone); })) << "step " << s.n;
        }
    }
}

}  // namespace
