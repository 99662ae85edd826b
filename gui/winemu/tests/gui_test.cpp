// The emulation layer on real toolkit windows under a private X server: window creation,
// events turned into messages, the default procedure, standard controls, drawing
// contexts, message boxes served to worker threads, and an empty handle table at exit.
#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <pthread.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/dcmemory.h>
#include <wx/rawbmp.h>
#include <wx/settings.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "fake_windows.h"
#include "picture_fixtures.h"
#include "gui/winemu/resources.h"
#include "gui/winemu/bitmaps.h"
#include "gui/winemu/clipboard.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/platform.h"
#include "gui/winemu/printing.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/gdi_objects.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/input.h"
#include "gui/winemu/layer.h"
#include "gui/winemu/menus.h"
#include "gui/winemu/message_box.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/scrolling.h"
#include "gui/winemu/toolkit_windows.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/tests/screenshots.h"
#include "gui/winemu/tests/toolkit_event_loop.h"

using namespace winemu;
using namespace winemu_test;
using namespace std::chrono_literals;

namespace {

// Drives the layer on live toolkit windows and judges it by the messages that reach
// recording_procedure, by the window records, by the toolkit's own objects and by pixels on the
// screen. The tests run on the Windows fixture or on OwnerDrawn, which extends it: a fresh main
// frame and an empty message list for each test, and no mapped window left afterwards. Events are
// handed straight to ProcessWindowEvent, or real ones are awaited with run_until. A modal box
// blocks the test that opens it, so a timer started beforehand acts and ends the box from inside
// its loop.
constexpr uint64_t ws_child = 0x40000000, ws_visible = 0x10000000, ws_caption = 0xC00000, ws_vscroll = 0x200000;

// Picks one window's messages out of the shared list in order of arrival, so front() is the first
// message the window received.
std::vector<uint32_t> numbers_for(PelgorHandle window)
{
    std::vector<uint32_t> out;
    for (const auto &m : recorded()) {
        if (m.window == window) out.push_back(m.message);
    }
    return out;
}

// Answers the latest match, or null if there is none. The pointer leads into the shared vector,
// which a further message may reallocate, so read it before the next event is sent.
const recorded_message *last_of(PelgorHandle window, uint32_t message)
{
    const recorded_message *found = nullptr;
    for (const auto &m : recorded()) {
        if (m.window == window && m.message == message) found = &m;
    }
    return found;
}

// The window class is registered once for the suite; the main frame, the message list and the
// request slots are set up anew for each test. Windows made under the main frame may be left to
// TearDown, which destroys the frame with its children.
class Windows : public testing::Test {
protected:
    // Runs for this suite and again through OwnerDrawn, so registering the same class name a
    // second time must answer 1 as well.
    static void SetUpTestSuite()
    {
        PelgorWindowClass record{};
        record.procedure = recording_procedure;
        record.class_name = "test_recorder";
        ASSERT_EQ(PelgorRegisterClass(&record), 1);
    }
    void SetUp() override
    {
        // Cleared before the frame is made, so that the list begins with the frame's own creation
        // messages. Tests that want only later messages clear it once more.
        recorded().clear();
        main_frame = PelgorCreateWindow(0, "test_recorder", "main", ws_visible, 0, 0, 300, 200, nullptr, 0, nullptr,
                                        nullptr);
        ASSERT_NE(main_frame, nullptr);
        PelgorSetMainFrame(main_frame);
        // Worker threads hand their calls to the main thread through these slots; the tests with a
        // worker depend on them being open.
        PelgorOpenRequestSlots();
    }
    void TearDown() override
    {
        // Unset first, so that the layer does not hold the handle of a window that is being
        // destroyed as its main frame.
        PelgorSetMainFrame(nullptr);
        PelgorDestroyWindow(main_frame);
        // The toolkit may finish deleting windows from its event loop, so it gets up to 200 ms
        // before the remaining windows are counted.
        run_until([] { return !wxTheApp->HasPendingEvents(); }, 200ms);
        // What remains are the shared stock objects.
        EXPECT_EQ(PelgorMappedWindowCount(), 0);
        // The entries name windows that no longer exist, and destroying the frame has added more
        // of them.
        recorded().clear();
    }
    // Makes a visible child at (10, 10) of 120 by 80, under the main frame if no parent is given.
    // The answer can be null, as for a refused style, so a test that goes on to use the window
    // should know that its class and style are accepted.
    PelgorHandle child(const char *class_name, uint64_t style, int64_t id, PelgorHandle parent = nullptr,
                       const char *name = "")
    {
        return PelgorCreateWindow(0, class_name, name, style | ws_child | ws_visible, 10, 10, 120, 80,
                                  parent ? parent : main_frame, id, nullptr, nullptr);
    }
    PelgorHandle main_frame = nullptr;
};

TEST_F(Windows, CreationSendsCreateFirstAndPlacesTopLevelWindowsBelowTheMenuBar)
{
    EXPECT_EQ(numbers_for(main_frame).front(), wm_create);
    PelgorWindowRecord *w = PelgorWindowOf(main_frame);
    ASSERT_NE(w->toolkit_window, nullptr);
    // The way back from a toolkit window to its handle must end at the handle that made it.
    EXPECT_EQ(PelgorFindHandleForWindow(w->toolkit_window, nullptr, 0), main_frame);
    EXPECT_EQ(w->class_number, 9u);
    wxRect area = wxGetClientDisplayRect();
    // With default_position and sizes of 0 the window takes the width and height of the display
    // area, while its top is set to menu_bar_height to leave the menu bar free.
    PelgorHandle placed = PelgorCreateWindow(0, "test_recorder", "", 0, default_position, 0, 0, 0, nullptr, 0,
                                             nullptr, nullptr);
    PelgorWindowRecord *p = PelgorWindowOf(placed);
    EXPECT_EQ(p->width, area.width);
    EXPECT_EQ(p->height, area.height);
    wxPoint at = p->toolkit_window->GetPosition();
    EXPECT_EQ(at.y, menu_bar_height);
    EXPECT_EQ(PelgorDestroyWindow(placed), 1);
}

TEST_F(Windows, ClassAndStyleChooseTheToolkitControl)
{
    PelgorHandle button = child("Button", 0, 11);
    // The record holds the size really used, 120 + 6, so code that lays out buttons must read it
    // back rather than rely on the width it asked for.
    EXPECT_EQ(PelgorWindowOf(button)->width, 126) << "push buttons are 6 wider";
    EXPECT_NE(dynamic_cast<wxButton *>(PelgorGetToolkitWindow(button)), nullptr);
    // Class and style are the same for these two; the control id makes the difference. 1086 gives
    // a list with check boxes and 1085 a plain list box, so changing a list's id can change its
    // toolkit class.
    PelgorHandle checks = child("Listbox", 0x8, 1086);
    PelgorHandle multiple = child("Listbox", 0x8, 1085);
    EXPECT_NE(dynamic_cast<PelgorCheckListBox *>(PelgorGetToolkitWindow(checks)), nullptr);
    EXPECT_NE(dynamic_cast<PelgorListBox *>(PelgorGetToolkitWindow(multiple)), nullptr);
    // This class gets a handle and a record but no toolkit window. Code that asks for the toolkit
    // window must be ready for null, yet the handle is destroyed like any other.
    PelgorHandle picture = child("Bitmap", 0, 0);
    EXPECT_EQ(PelgorGetToolkitWindow(picture), nullptr);
    EXPECT_EQ(child("Scrollbar", 0x10, 3), nullptr) << "refused style";
    char name[16];
    // The answer is the length without the closing zero: 7 for "Listbox".
    EXPECT_EQ(PelgorGetClassName(checks, name, sizeof name), 7);
    EXPECT_STREQ(name, "Listbox");
    EXPECT_EQ(PelgorDestroyWindow(picture), 1);
}

TEST_F(Windows, DestroyingAWindowSendsDestroyToItThenToItsChildrenInOrder)
{
    PelgorHandle parent = child("test_recorder", 0, 1);
    PelgorHandle first = child("test_recorder", 0, 2, parent);
    PelgorHandle second = child("test_recorder", 0, 3, parent);
    // Drops the creation messages of the three windows, so that the order read below comes from
    // the destruction alone.
    recorded().clear();
    EXPECT_EQ(PelgorDestroyWindow(parent), 1);
    std::vector<PelgorHandle> order;
    for (const auto &m : recorded()) {
        if (m.message == wm_destroy) order.push_back(m.window);
    }
    // When the parent hears wm_destroy its children have not been told yet; they follow in the
    // order they were made.
    EXPECT_EQ(order, (std::vector<PelgorHandle>{parent, first, second}));
    // The destroyed window must also be unlinked from its parent, or a later walk through the
    // children would meet a dead handle.
    EXPECT_EQ(PelgorWindowOf(main_frame)->first_child, nullptr);
    EXPECT_EQ(PelgorIsWindow(first), 0);
}

// The events are built by hand and given to ProcessWindowEvent, which runs the handlers before it
// returns, so each message can be read at once without turning the event loop.
TEST_F(Windows, ToolkitEventsArriveAsMessages)
{
    PelgorHandle pane = child("test_recorder", ws_vscroll, 5);
    wxWindow *tw = PelgorGetToolkitWindow(pane);

    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    // The rotation fills the upper 16 bits of wparam, where -120 becomes 65536 - 120 = 65416. In
    // lparam y is the upper half and x the lower, hence 20 * 65536 + 10.
    wheel.m_wheelRotation = -120;
    wheel.SetPosition(wxPoint(10, 20));
    wheel.SetEventObject(tw);
    tw->ProcessWindowEvent(wheel);
    const recorded_message *m = last_of(pane, wm_mouse_wheel);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->wparam >> 16, 65416u);
    EXPECT_EQ(m->lparam, 20 * 65536 + 10);

    // Position 150, page 10, range 100 to 200. The toolkit bar starts at 0 and so stands at 150 -
    // 100 = 50, the position the line event below carries. The message must add the minimum again:
    // 1 in the lower half of wparam and 150 in the upper.
    PelgorSetScrollInfo(pane, 1, 150, 10, 100, 200, 1);
    EXPECT_EQ(PelgorGetScrollPos(pane, 1), 150);
    wxScrollWinEvent line(wxEVT_SCROLLWIN_LINEDOWN, 50, wxVERTICAL);
    line.SetEventObject(tw);
    tw->ProcessWindowEvent(line);
    m = last_of(pane, wm_vscroll);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->wparam, 1u + 150u * 65536u);
    EXPECT_EQ(m->lparam, 0);

    wxCommandEvent menu(wxEVT_MENU, 600);
    menu.SetEventObject(tw);
    tw->ProcessWindowEvent(menu);
    m = last_of(main_frame, wm_command);
    ASSERT_NE(m, nullptr) << "menu commands go to the main frame";
    EXPECT_EQ(m->wparam, 600u);
    // The toolkit has its own number for this entry; the main frame must receive the program's
    // number for it, 518.
    wxCommandEvent about(wxEVT_MENU, wxID_ABOUT);
    tw->ProcessWindowEvent(about);
    EXPECT_EQ(last_of(main_frame, wm_command)->wparam, 518u);

    // A letter arrives with its character code, 65 for A, while the toolkit's code for escape is
    // translated and arrives as 283.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'A';
    tw->ProcessWindowEvent(key);
    m = last_of(pane, wm_key_down);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->wparam, 65u);
    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    tw->ProcessWindowEvent(escape);
    EXPECT_EQ(last_of(pane, wm_key_down)->wparam, 283u);
}

// A press at a client point of a plain child window, as the X server delivers it.
void click_at(PelgorHandle window, int32_t x, int32_t y)
{
    // xdotool works in screen coordinates, so the client point is converted in place first. Its
    // command returns before the press has been handled; callers wait for the effect with
    // run_until.
    PelgorPoint p{x, y};
    PelgorClientToScreen(window, &p);
    std::string command = "xdotool mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1";
    // A failed assertion leaves only this helper. The caller goes on and then fails at its own
    // wait.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST_F(Windows, AClickLeavesTheFocusWhereItWasUnlessTheProcedureTakesIt)
{
    // The two siblings stand side by side, from x 10 to 110 and from 150 to 250, so a press meant
    // for one cannot land on the other.
    PelgorHandle focused = PelgorCreateWindow(0, "test_recorder", "", ws_child | ws_visible, 10, 10, 100, 80,
                                              main_frame, 1, nullptr, nullptr);
    PelgorHandle clicked = PelgorCreateWindow(0, "test_recorder", "", ws_child | ws_visible, 150, 10, 100, 80,
                                              main_frame, 2, nullptr, nullptr);
    // The condition never holds: this just lets the loop run for 200 ms, so that the windows are
    // on the screen before the focus and real clicks are tried.
    run_until([] { return false; }, 200ms);
    PelgorSetFocus(focused);
    ASSERT_TRUE(run_until([&] { return PelgorGetFocus() == focused; }));
    // the keys of the window that has the focus stay its own when another window is pressed
    click_at(clicked, 30, 30);
    ASSERT_TRUE(run_until([&] { return last_of(clicked, wm_left_down) != nullptr; }));
    // The press has arrived, but a change of focus might still follow it. The extra 100 ms give
    // such a change time to show before the focus is checked.
    run_until([] { return false; }, 100ms);
    EXPECT_EQ(PelgorGetFocus(), focused);
    // a procedure that takes the focus on a press has it
    PelgorWindowOf(clicked)->procedure = [](PelgorHandle w, uint32_t m, uint64_t wp, int64_t lp) -> int64_t {
        // Takes the focus while the press is being handled, then records the message as before.
        if (m == wm_left_down) PelgorSetFocus(w);
        return recording_procedure(w, m, wp, lp);
    };
    // away from the first press, so that it is no double click
    click_at(clicked, 70, 60);
    EXPECT_TRUE(run_until([&] { return PelgorGetFocus() == clicked; }));
    PelgorWindowOf(clicked)->procedure = recording_procedure;
}

TEST_F(Windows, TheCloseBoxAsksTheProcedureAndTheWindowStays)
{
    // Close() is only a request here: it reaches the procedure as wm_sys_command with
    // sys_command_close. The recorder does nothing about it, so the window must still exist; a
    // procedure that wants to close has to destroy the window itself.
    wxWindow *tw = PelgorGetToolkitWindow(main_frame);
    tw->Close();
    const recorded_message *m = last_of(main_frame, wm_sys_command);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->wparam, sys_command_close);
    EXPECT_EQ(PelgorIsWindow(main_frame), 1);
}

TEST_F(Windows, AButtonClickReachesTheProcedureOfItsParent)
{
    // Pane and main frame record into the same list under their own handles, so the test can tell
    // which of them got the command. It must be the button's direct parent, with the button's id
    // as wparam.
    PelgorHandle pane = child("test_recorder", 0, 5);
    PelgorHandle button = child("Button", 0, 42, pane);
    wxCommandEvent click(wxEVT_BUTTON, 42);
    click.SetEventObject(PelgorGetToolkitWindow(button));
    PelgorGetToolkitWindow(button)->ProcessWindowEvent(click);
    const recorded_message *m = last_of(pane, wm_command);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->wparam, 42u);
    EXPECT_EQ(last_of(main_frame, wm_command), nullptr) << "the frame never sees it";
}

TEST_F(Windows, ReturnInADialogClicksItsDefaultButtonAndTooltipsComeAndGo)
{
    PelgorHandle dialog = PelgorCreateDialogWindow(-1, main_frame, recording_procedure, 0xC00000, "d", 0, 0, 200, 100, 2);
    PelgorHandle button = child("Button", 1, 9, dialog);  // style 1: the default button
    wxWindow *tw = PelgorGetToolkitWindow(dialog);
    wxKeyEvent enter(wxEVT_CHAR);
    // The key goes to the dialog, not to the button. The dialog has to find its default button
    // itself and then send the command with that button's id, 9, as a click would.
    enter.m_keyCode = WXK_RETURN;
    enter.SetEventObject(tw);
    tw->ProcessWindowEvent(enter);
    const recorded_message *m = last_of(dialog, wm_command);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->wparam, 9u);

    PelgorSetWindowToolTip(button, "tip");
    ASSERT_NE(PelgorGetToolkitWindow(button)->GetToolTip(), nullptr);
    EXPECT_EQ(PelgorGetToolkitWindow(button)->GetToolTipText(), wxString::FromUTF8("tip"));
    // An empty text takes the tooltip object away instead of leaving one with no text.
    PelgorSetWindowToolTip(button, "");
    EXPECT_EQ(PelgorGetToolkitWindow(button)->GetToolTip(), nullptr);
    PelgorDestroyWindow(dialog);
}

// Destroys its window from inside a command. The next test uses it so that a button is destroyed
// while its own click event is still running.
int64_t destroy_on_command(PelgorHandle window, uint32_t message, uint64_t, int64_t)
{
    if (message == wm_command) PelgorDestroyWindow(window);
    return 0;
}

TEST_F(Windows, AButtonWhoseClickDestroysItsDialogOutlivesItsOwnEvent)
{
    PelgorHandle dialog = PelgorCreateDialogWindow(-1, main_frame, destroy_on_command, 0xC00000, "d", 0, 0, 200, 100, 1);
    PelgorHandle button = child("Button", 0, 8, dialog);
    wxWindow *tw = PelgorGetToolkitWindow(button);
    wxCommandEvent click(wxEVT_BUTTON, 8);
    click.SetEventObject(tw);
    // By the time this returns both handles must be dead, although the toolkit is still inside the
    // button's handler during the destruction. The toolkit objects may therefore go later, from
    // wxPendingDelete, and the last line waits for that list to empty. Deleting them at once would
    // pull the button from under its running event.
    tw->ProcessWindowEvent(click);
    EXPECT_EQ(PelgorIsWindow(dialog), 0);
    EXPECT_EQ(PelgorIsWindow(button), 0);
    EXPECT_TRUE(run_until([] { return wxPendingDelete.IsEmpty(); }));
}

TEST_F(Windows, DefaultProcedureTextMessages)
{
    PelgorHandle label = child("Static", 0, 7, nullptr, "abc");
    char buffer[10];
    // Filled with x, so that a missing closing zero would spoil the string comparison instead of
    // passing unnoticed.
    memset(buffer, 'x', sizeof buffer);
    // A size of 2 has room for one character and the zero, so "a" is stored, and the answer here
    // is 2. With 10 the whole text fits and the answer is its length, 3.
    EXPECT_EQ(SendMessageEmulation(label, wm_get_text, 2, reinterpret_cast<int64_t>(buffer)), 2);
    EXPECT_STREQ(buffer, "a");
    EXPECT_EQ(SendMessageEmulation(label, wm_get_text, 10, reinterpret_cast<int64_t>(buffer)), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(PelgorGetWindowTextLength(label), 3);

    // A dialog's procedure answering 0 leaves the title to the default procedure.
    PelgorHandle dialog = PelgorCreateDialogWindow(-1, main_frame, recording_procedure, 0xC00000, "old", 0, 0, 100, 80, 2);
    PelgorSetWindowText(dialog, "new title");
    EXPECT_EQ(PelgorWindowOf(dialog)->toolkit_window->GetLabel(), wxString::FromUTF8("new title"));
    PelgorDestroyWindow(dialog);
}

TEST_F(Windows, ListAndComboTextsAreCutToTheCallersBuffer)
{
    PelgorHandle list = child("Listbox", 0, 20);
    SendMessageEmulation(list, lb_add_string, 0, reinterpret_cast<int64_t>("a long item"));
    char small[5];
    memset(small, 'x', sizeof small);
    // The answer is the full length, 11, although just 4 bytes and the zero fit into 5. A caller
    // can see from it that the text was cut.
    EXPECT_EQ(PelgorListBoxGetText(list, 0, small, sizeof small), 11);
    EXPECT_STREQ(small, "a lo");
    char whole[32];
    PelgorListBoxGetText(list, 0, whole, sizeof whole);
    EXPECT_STREQ(whole, "a long item");

    PelgorHandle combo = child("Combobox", 0x2 | 0x100, 21);  // editable, sorted
    std::vector<int64_t> at;
    // Each answer is the sorted place at the moment of adding: "b" goes to 0, "a" before it to 0,
    // and the second "b" behind the first to 2. A later insertion can shift an earlier answer, so
    // these places are not lasting item numbers.
    for (const char *t : {"b", "a", "b"}) at.push_back(SendMessageEmulation(combo, cb_add_string, 0, reinterpret_cast<int64_t>(t)));
    EXPECT_EQ(at, (std::vector<int64_t>{0, 0, 2}));
    SendMessageEmulation(combo, wm_set_text, 0, reinterpret_cast<int64_t>("\xC3\xA9t\xC3\xA9"));
    // The text has 5 bytes: two for the accented letter, one for t and two more. Four bytes hold 3
    // and the zero, which ends the copy after the t.
    char cut[4];
    EXPECT_EQ(PelgorComboBoxGetText(combo, cut, sizeof cut), 3);
    EXPECT_STREQ(cut, "\xC3\xA9t") << "never a half character";

    PelgorHandle edit = child("Edit", 0, 22);
    SendMessageEmulation(edit, wm_set_text, 0, reinterpret_cast<int64_t>("\xC3\xA9x"));
    // Callers count bytes, the toolkit counts characters. The accented letter fills bytes 0 and 1,
    // so bytes 2 to 3 are the x, which the toolkit knows as characters 1 to 2. Reading back gives
    // bytes again, with the start in the lower 16 bits and the end in the upper.
    SendMessageEmulation(edit, em_set_sel, 2, 3);
    long from = 0, to = 0;
    dynamic_cast<wxTextCtrl *>(PelgorGetToolkitWindow(edit))->GetSelection(&from, &to);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 2);
    EXPECT_EQ(SendMessageEmulation(edit, em_get_sel, 0, 0), 2 | (3 << 16));
}

// Dialog fitting rescales every combo box from this rectangle: a plain one must answer too.
TEST_F(Windows, ComboBoxesOfEveryKindTellTheirClosedRectangle)
{
    // The three styles give the fixed, the editable and the owner-drawn combo box, as in the other
    // tests of this file.
    for (uint64_t style : {uint64_t{0x3}, uint64_t{0x2}, uint64_t{0x20 | 0x3}}) {
        SCOPED_TRACE(style);
        PelgorHandle combo = child("Combobox", style, 41);
        // The message fills four 64-bit values: left, top, right, bottom. Just the differences are
        // compared, so the test does not depend on where the box stands.
        int64_t rect[4] = {};
        EXPECT_EQ(SendMessageEmulation(combo, cb_get_dropped_control_rect, 0, reinterpret_cast<int64_t>(rect)), 1);
        const wxSize size = PelgorGetToolkitWindow(combo)->GetSize();
        // A box without a real size would make the two comparisons below meaningless.
        EXPECT_GT(size.x, 1);
        EXPECT_EQ(rect[2] - rect[0], size.x);
        EXPECT_EQ(rect[3] - rect[1], size.y);
        PelgorDestroyWindow(combo);
    }
}

// What an owner of owner-drawn controls was asked: each draw with the handle it was given
// and the toolkit context behind it at that moment.
struct owner_draw_seen {
    int64_t control_id, item, action, state;
    int64_t left, top, right, bottom;
    uint64_t data;
    // Kept as a number to be compared with PelgorItemDrawDC() later. The toolkit context has to be
    // noted during the draw, because the record behind the handle is emptied after the paint.
    uint64_t dc_handle;
    wxDC *toolkit_dc;
};
std::vector<owner_draw_seen> &draws_seen()
{
    // A window procedure is a plain function with no place for a test's own state, so the draws
    // are collected here; OwnerDrawn::SetUp empties the list.
    static std::vector<owner_draw_seen> seen;
    return seen;
}

// Measures item n of word w as 10 + w high and 40 + w wide; records every draw.
int64_t owner_drawer(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    // Message 44 asks for an item's size. lparam leads to 32-bit numbers: r[2] is the item, r[3]
    // and r[4] take the width and height, and the item's 64-bit word begins at r[5]. A word of 20
    // gives 60 wide and 30 high.
    if (message == 44) {
        auto *r = reinterpret_cast<uint32_t *>(lparam);
        uint64_t word = 0;
        // The word begins at byte 20, which is no multiple of 8, so it is copied out instead of
        // being read through a 64-bit pointer.
        memcpy(&word, r + 5, sizeof word);
        EXPECT_EQ(r[2], wparam);
        r[3] = static_cast<uint32_t>(40 + word);
        r[4] = static_cast<uint32_t>(10 + word);
        return 1;
    }
    // Message 43 asks for a draw. Five 32-bit numbers come first, then six 64-bit words from byte
    // 20, so the item's data begins at byte 20 + 48 = 68, which is r[17].
    if (message == 43) {
        auto *r = reinterpret_cast<const uint32_t *>(lparam);
        uint64_t words[6];
        memcpy(words, r + 5, sizeof words);  // item window, DC, left, top, right, bottom (4-byte packed)
        uint64_t data = 0;
        memcpy(&data, r + 17, sizeof data);
        // Looked up now because the handle has a toolkit context behind it just for the length of
        // the draw. A handle without a record is noted as a null context.
        PelgorDCRecord *dc = PelgorDCOf(reinterpret_cast<PelgorHandle>(words[1]));
        draws_seen().push_back({r[1], r[2], r[3], r[4], static_cast<int64_t>(words[2]), static_cast<int64_t>(words[3]),
                                static_cast<int64_t>(words[4]), static_cast<int64_t>(words[5]), data, words[1],
                                dc ? dc->dc : nullptr});
        return 1;
    }
    return PelgorDefWindowProc(window, message, wparam, lparam);
}

// Adds a second top-level window whose procedure answers the measure and draw requests. A control
// must be made with owner as its parent to be drawn by it; child() without a parent would put it
// under the main frame, whose procedure merely records.
class OwnerDrawn : public Windows {
protected:
    static void SetUpTestSuite()
    {
        // This function hides the one of the base class, so the recorder class has to be
        // registered from here. Windows::SetUp could not make its main frame without it.
        Windows::SetUpTestSuite();
        PelgorWindowClass record{};
        record.procedure = owner_drawer;
        record.class_name = "test_owner_drawer";
        ASSERT_EQ(PelgorRegisterClass(&record), 1);
    }
    void SetUp() override
    {
        Windows::SetUp();
        draws_seen().clear();
        owner = PelgorCreateWindow(0, "test_owner_drawer", "owner", ws_visible, 0, 0, 300, 240, nullptr, 0, nullptr,
                                   nullptr);
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override
    {
        // Must go before the base runs its TearDown, which expects that no mapped window is left.
        PelgorDestroyWindow(owner);
        Windows::TearDown();
    }
    // The draws of item n since from.
    std::vector<owner_draw_seen> DrawsOf(int64_t n, size_t from = 0)
    {
        std::vector<owner_draw_seen> out;
        for (size_t i = from; i < draws_seen().size(); i++)
            if (draws_seen()[i].item == n) out.push_back(draws_seen()[i]);
        return out;
    }
    PelgorHandle owner = nullptr;
};

TEST_F(OwnerDrawn, TheListAsksItsOwnerToMeasureAndDrawEachItem)
{
    PelgorHandle handle = PelgorCreateWindow(0, "Listbox", "", 0x10 | ws_child | ws_visible, 10, 10, 200, 200, owner,
                                             31, nullptr, nullptr);
    ASSERT_NE(handle, nullptr);
    auto *list = dynamic_cast<PelgorUDListBox *>(PelgorGetToolkitWindow(handle));
    ASSERT_NE(list, nullptr);
    // In an owner-drawn list lparam is the item's data and not the address of a text. The words 5,
    // 20 and 7 are measured as 15, 30 and 17 high, so the third row begins at 15 + 30 = 45.
    for (int64_t word : {5, 20, 7}) SendMessageEmulation(handle, lb_add_string, 0, word);
    // the heights the owner wrote are the rows' heights
    EXPECT_EQ(list->GetItemRect(0).height, 15);
    EXPECT_EQ(list->GetItemRect(1).height, 30);
    EXPECT_EQ(list->GetItemRect(2).y, 45);

    // Asks for a paint and then waits for the last row, so that row 1, painted before it, is there
    // to be read.
    list->Refresh();
    list->Update();
    ASSERT_TRUE(run_until([&] { return !DrawsOf(2).empty(); }));
    const owner_draw_seen first = DrawsOf(1).front();
    EXPECT_EQ(first.control_id, 31);
    EXPECT_EQ(first.action, 1);
    EXPECT_EQ(first.state, 0);
    EXPECT_EQ(first.data, 20u);
    const wxRect rect = list->GetItemRect(1);
    EXPECT_EQ(first.top, rect.y);
    EXPECT_EQ(first.bottom - first.top, 30) << "bottom is top + height";
    EXPECT_EQ(first.right - first.left, rect.width) << "right is left + width";
    EXPECT_NE(first.toolkit_dc, nullptr);

    // a second paint hands the same handle, now over the toolkit context of that paint
    const size_t before = draws_seen().size();
    list->Refresh();
    list->Update();
    ASSERT_TRUE(run_until([&] { return !DrawsOf(1, before).empty(); }));
    const owner_draw_seen again = DrawsOf(1, before).front();
    // One handle serves every paint and gets that paint's toolkit context put behind it. Between
    // paints it is empty, so an owner must not keep it for drawing outside a draw message.
    EXPECT_EQ(again.dc_handle, first.dc_handle);
    EXPECT_EQ(again.dc_handle, reinterpret_cast<uint64_t>(PelgorItemDrawDC()));
    EXPECT_EQ(PelgorDCOf(PelgorItemDrawDC())->dc, nullptr) << "no context is kept past its paint";
    save_screenshot(PelgorGetToolkitWindow(owner), "owner-drawn-list.png");
    PelgorDestroyWindow(handle);
}

TEST_F(OwnerDrawn, TheComboAsksForHeightsWidthsAndItsShownItem)
{
    PelgorHandle handle = PelgorCreateWindow(0, "Combobox", "", 0x20 | 0x3 | ws_child | ws_visible, 10, 10, 200, 30,
                                             owner, 32, nullptr, nullptr);
    ASSERT_NE(handle, nullptr);
    auto *combo = dynamic_cast<PelgorUDComboBox *>(PelgorGetToolkitWindow(handle));
    ASSERT_NE(combo, nullptr);
    // The words 3 and 60 are measured as 43 and 100 wide, which makes item 1 the widest.
    for (int64_t word : {3, 60}) SendMessageEmulation(handle, cb_add_string, 0, word);
    // the widths the owner wrote come back from the toolkit's measure
    EXPECT_EQ(combo->GetWidestItemWidth(), 100);
    EXPECT_EQ(combo->GetWidestItem(), 1);

    // The selected item is the one shown in the closed box, so the owner is asked to draw it
    // although the list is never opened.
    SendMessageEmulation(handle, cb_set_cur_sel, 1, 0);
    combo->Refresh();
    combo->Update();
    ASSERT_TRUE(run_until([&] { return !DrawsOf(1).empty(); }));
    EXPECT_EQ(DrawsOf(1).front().data, 60u);
    EXPECT_EQ(DrawsOf(1).front().control_id, 32);
    PelgorDestroyWindow(handle);
}

TEST_F(OwnerDrawn, ClearingAFixedComboKeepsItsText)
{
    PelgorHandle handle = child("Combobox", 0x3, 33);
    auto *combo = dynamic_cast<PelgorNoEditComboBox *>(PelgorGetToolkitWindow(handle));
    ASSERT_NE(combo, nullptr);
    for (const char *t : {"first", "second"}) SendMessageEmulation(handle, cb_add_string, 0, reinterpret_cast<int64_t>(t));
    SendMessageEmulation(handle, cb_set_cur_sel, 1, 0);
    ASSERT_EQ(combo->GetValue(), wxS("second"));
    // Only the entries go. The text shown in a fixed combo box is therefore no proof that an entry
    // with that text still exists.
    combo->Clear();
    EXPECT_EQ(combo->GetCount(), 0u);
    EXPECT_EQ(combo->GetValue(), wxS("second"));
    PelgorDestroyWindow(handle);
}

TEST_F(Windows, GreyedTextHasItsOwnColourBesideButtonText)
{
    // greyed labels (palette tools that cannot be chosen, a busy window's palette) must not
    // come out black
    const wxColour toolkit = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    // Colours are packed with red in the lowest byte, then green, then blue, which is why the
    // toolkit colour is put together that way for the comparison.
    const uint32_t grey = PelgorGetSysColor(17);
    EXPECT_EQ(grey, toolkit.Red() | (toolkit.Green() << 8) | (toolkit.Blue() << 16));
    EXPECT_NE(grey, PelgorGetSysColor(18));
}

TEST_F(Windows, DrawingContextsAreSharedPerWindowAndStockObjectsComeBackFirst)
{
    PelgorHandle pane = child("test_recorder", 0, 5);
    // Both calls give the same handle, but each counts. The first release leaves it usable for the
    // other holder, and only the second, further down, ends it; every PelgorGetDC needs its own
    // release.
    PelgorHandle dc = PelgorGetDC(pane);
    EXPECT_EQ(PelgorGetDC(pane), dc);
    EXPECT_EQ(PelgorReleaseDC(pane, dc), 1);
    EXPECT_NE(PelgorDCOf(dc), nullptr) << "still out once";
    PelgorHandle pen = PelgorCreatePen(0, 0, 0x0000FF);
    // Selecting answers the object that was selected before. A new context starts with stock pen 7
    // and stock brush 4, so these come back first.
    EXPECT_EQ(PelgorSelectObject(dc, pen), PelgorGetStockObject(7));
    PelgorHandle brush = PelgorCreateSolidBrush(0x00FF00);
    EXPECT_EQ(PelgorSelectObject(dc, brush), PelgorGetStockObject(4));
    // A pen asked for with width 0 is made one wide.
    EXPECT_EQ(PelgorRecordAs<PelgorPenRecord>(pen, kind_pen)->pen->GetWidth(), 1);
    EXPECT_EQ(PelgorRectangle(dc, 1, 1, 20, 20), 1);
    EXPECT_EQ(PelgorPolyline(dc, nullptr, 1), 0);
    PelgorReleaseDC(pane, dc);
    EXPECT_EQ(PelgorDCOf(dc), nullptr);
    // Deleting a stock object reports success but leaves the record in place, since others share
    // it. Code may thus pass whatever a selection gave back to PelgorDeleteObject.
    EXPECT_EQ(PelgorDeleteObject(PelgorGetStockObject(7)), 1);
    EXPECT_NE(PelgorRecordOf(PelgorGetStockObject(7)), nullptr);
    // Both are still selected when the context goes, so they are deleted after it and not before.
    PelgorDeleteObject(pen);
    PelgorDeleteObject(brush);

    // A negative height is in pixels and is converted through the resolution: 13 * 72 / 144 = 6.5,
    // cut to 6. A positive height is taken as points whatever the resolution, and 0 gives 10.
    EXPECT_EQ(PelgorFontPointSize(-13, 72), 13);
    EXPECT_EQ(PelgorFontPointSize(-13, 144), 6);
    EXPECT_EQ(PelgorFontPointSize(12, 144), 12);
    EXPECT_EQ(PelgorFontPointSize(0, 96), 10);
    PelgorLogFont lf{};
    lf.height = 12;
    lf.weight = 700;
    PelgorHandle font = PelgorCreateFontIndirect(&lf);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(PelgorToolkitFont(font).GetWeight(), wxFONTWEIGHT_BOLD);
    // A null window asks for the context of the screen, and the same null is passed when it is
    // released.
    PelgorHandle screen = PelgorGetDC(nullptr);
    PelgorSelectObject(screen, font);
    PelgorTextMetrics tm{};
    EXPECT_EQ(PelgorGetTextMetrics(screen, &tm), 1);
    EXPECT_GT(tm.average_char_width, 0);
    EXPECT_EQ(tm.ascent + tm.descent, tm.height);

    // Tabbed lines: a tab always advances to the next stop; hit tests find the nearest boundary.
    int32_t char_width = PelgorTabbedTextWidth(screen, "M", 1, 0);
    ASSERT_GT(char_width, 0);
    // Stops lie eight character widths apart. In "M\tM" the first letter ends at one width, the
    // tab moves on to the stop and the second letter ends one width after it.
    int32_t stop = 8 * char_width;
    EXPECT_EQ(PelgorTabbedTextWidth(screen, "M\tM", 3, stop), stop + char_width);
    EXPECT_EQ(PelgorTabbedTextWidth(screen, "M\tM", 3, 0), char_width) << "without a tab width the line ends at its tab";
    EXPECT_EQ(PelgorTabbedTextHitTest(screen, "MM", 2, 0, stop), 0);
    // At 1.25 widths the boundary after the first letter is nearer than the one at 2, so the
    // answer is 1. The next line hits beyond the end of the text and gets its whole length, 3.
    EXPECT_EQ(PelgorTabbedTextHitTest(screen, "MMM", 3, char_width + char_width / 4, stop), 1);
    EXPECT_EQ(PelgorTabbedTextHitTest(screen, "MMM", 3, 3 * char_width + 50, stop), 3);
    // The boundaries lie at one width, at the stop, and at one and two widths after the stop. A
    // point one pixel past the third of them is nearest to it, and M, tab and M are before it, so
    // the answer is 3.
    EXPECT_EQ(PelgorTabbedTextHitTest(screen, "M\tMM", 4, stop + char_width + 1, stop), 3);
    EXPECT_EQ(PelgorTabbedTextHitTest(screen, "\xC3\xA9\xC3\xA9", 4, char_width * 2, stop), 4) << "bytes, not characters";
    PelgorReleaseDC(nullptr, screen);
    PelgorDeleteObject(font);
}

// The menus are changed through the layer's handles and read back from the toolkit's objects,
// which shows that both sides are kept in step.
TEST_F(Windows, MenusMirrorTheirEntriesOntoToolkitMenus)
{
    PelgorHandle bar = PelgorCreateMenu(1);
    PelgorHandle file = PelgorCreatePopupMenu();
    EXPECT_EQ(PelgorAppendMenu(file, 0, 0, "&Open\tCtrl+O"), 1);
    EXPECT_EQ(PelgorAppendMenu(file, 0, 526, "E&xit"), 1);
    // With menu_popup the number argument is not a command id but the handle of the sub-menu,
    // which from here on belongs to the bar. The label reaches the toolkit bar as "Window".
    EXPECT_EQ(PelgorAppendMenu(bar, menu_popup, reinterpret_cast<uint64_t>(file), "&Windows"), 1);
    EXPECT_EQ(PelgorToolkitMenuBar(bar)->GetMenuLabelText(0), wxString::FromUTF8("Window"));
    wxMenuItem *open = PelgorToolkitMenu(file)->FindItemByPosition(0);
    EXPECT_EQ(open->GetId(), 499) << "id 0 becomes 499";
    // Command 526 becomes the toolkit's own exit entry, so its toolkit id differs from the one it
    // was appended with.
    EXPECT_EQ(PelgorToolkitMenu(file)->FindItemByPosition(1)->GetId(), wxID_EXIT);
    // The entry was appended with id 0 but must be addressed by the id that replaced it.
    EXPECT_EQ(PelgorCheckMenuItem(file, 499, menu_checked), 1);
    EXPECT_TRUE(PelgorToolkitMenu(file)->FindItemByPosition(0)->IsChecked());
    // With menu_by_position the 1 is an index, the second entry, and not a command id.
    EXPECT_EQ(PelgorEnableMenuItem(file, 1, menu_by_position | menu_grayed), 1);
    EXPECT_FALSE(PelgorToolkitMenu(file)->FindItemByPosition(1)->IsEnabled());
    EXPECT_EQ(PelgorModifyMenu(file, 0, menu_by_position, 5, "x"), 0);
    EXPECT_EQ(PelgorGetSubMenu(bar, 0), file);
    // Frees the whole tree. The handles of the sub-menus are dead afterwards and must not be
    // destroyed a second time.
    EXPECT_EQ(PelgorDestroyMenu(bar), 1);
    EXPECT_EQ(PelgorRecordOf(file), nullptr) << "sub-menus go with their bar";
}

TEST_F(Windows, WindowMenuCommandsKeepTheLabelTheyWereFirstInsertedWith)
{
    // The first label given for 502 is remembered; neither the second append nor the text passed
    // to AddPelgorWindowMenuItem replaces it. 600 is not one of the window commands and takes the
    // text it is given. On the way to the toolkit the ampersand is dropped and Ctrl+T turns into
    // ctrl-T.
    PelgorHandle menu = PelgorCreatePopupMenu();
    PelgorAppendMenu(menu, 0, 502, "&Tile\tCtrl+T");
    PelgorAppendMenu(menu, 0, 502, "Tile again");
    PelgorAppendMenu(menu, 0, 600, "Not a window command");
    wxMenu toolkit;
    AddPelgorWindowMenuItem(502, &toolkit, "unused");
    AddPelgorWindowMenuItem(600, &toolkit, "given");
    EXPECT_EQ(toolkit.FindItemByPosition(0)->GetItemLabel(), wxString::FromUTF8("Tile\tctrl-T"));
    EXPECT_EQ(toolkit.FindItemByPosition(1)->GetItemLabel(), wxString::FromUTF8("given"));
    PelgorDestroyMenu(menu);
}

// A menu resource compiled by the language file compiler (testdata/resources).
TEST_F(Windows, MenuResourcesBuildNestedMenusWithTheirFlags)
{
    std::vector<uint8_t> file;
    FILE *f = fopen(PELGOR_RESOURCE_FIXTURE, "rb");
    ASSERT_NE(f, nullptr);
    uint8_t buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) file.insert(file.end(), buffer, buffer + n);
    fclose(f);
    tag_language_file_header h{};
    memcpy(&h, file.data(), sizeof h);
    // The source holds the header and the tables in memory, with one 4-byte offset for each string
    // and each resource. Everything behind them is fetched through the read function.
    size_t tables = sizeof h + 4 * (static_cast<size_t>(h.string_count) + static_cast<size_t>(h.resource_count));
    // Captures nothing; the file's bytes come in through the context pointer. The size is compared
    // with what is left after the offset, because offset + size could overflow and pass the check.
    auto read = [](void *context, uint64_t offset, void *out, size_t size) {
        auto *bytes = static_cast<std::vector<uint8_t> *>(context);
        if (offset > bytes->size() || size > bytes->size() - offset) return false;
        memcpy(out, bytes->data() + offset, size);
        return true;
    };
    PelgorResourceSource source{file.data(), tables, read, &file};
    PelgorSetResourceSource(&source);
    // loaded on the main thread, then by a worker, whose menu is built on the main thread
    for (bool worker : {false, true}) {
        SCOPED_TRACE(worker ? "worker" : "main thread");
        std::atomic<PelgorHandle> bar{nullptr};
        std::atomic<bool> done{false};
        std::thread loader;
        if (worker) {
            // The load blocks this worker until the main thread has built the menu. The main
            // thread must therefore keep its loop going in run_until; joining at once would leave
            // both waiting for each other.
            loader = std::thread([&] {
                EXPECT_FALSE(on_gui_thread());
                bar = PelgorLoadMenuResource(4, 1);
                done = true;
            });
            bool finished = run_until([&] { return done.load(); });
            // If the load did not finish, closing the slots lets the waiting worker go. Otherwise
            // the join below would hang the whole test run.
            if (!finished) PelgorCloseRequestSlots();
            loader.join();
            ASSERT_TRUE(finished);
        } else {
            bar = PelgorLoadMenuResource(4, 1);
        }
        ASSERT_NE(bar.load(), nullptr);
        ASSERT_EQ(PelgorGetMenuItemCount(bar), 1);
        PelgorHandle file_menu = PelgorGetSubMenu(bar, 0);
        // The fixture's one top menu begins with 100, a separator and a sub-menu that holds the
        // grayed 101; the checked 102 is looked up by its id.
        ASSERT_EQ(PelgorGetMenuItemCount(file_menu), 4);
        wxMenu *toolkit = PelgorToolkitMenu(file_menu);
        EXPECT_EQ(toolkit->FindItemByPosition(0)->GetId(), 100);
        EXPECT_TRUE(toolkit->FindItemByPosition(1)->IsSeparator());
        PelgorHandle recent = PelgorGetSubMenu(file_menu, 2);
        ASSERT_NE(recent, nullptr);
        EXPECT_FALSE(PelgorToolkitMenu(recent)->FindItem(101)->IsEnabled()) << "grayed";
        EXPECT_TRUE(toolkit->FindItem(102)->IsChecked());
        PelgorDestroyMenu(bar);
    }
    // The source and the bytes it reads are local to this test, so the layer must let go of them
    // before they disappear.
    PelgorSetResourceSource(nullptr);
}

TEST_F(Windows, CursorsFromBitPlanesAndSharedStockCursors)
{
    // Stock cursors are shared: two loads give one handle, and destroying it is refused with 0. A
    // cursor made from bit planes belongs to its maker and is destroyed with 1.
    EXPECT_EQ(PelgorLoadStockCursor(nullptr, cursor_arrow), PelgorLoadStockCursor(nullptr, cursor_arrow));
    EXPECT_EQ(PelgorLoadStockCursor(nullptr, 5020), nullptr);
    uint8_t mask[16 * 4], image[16 * 4];
    memset(mask, 0xFF, sizeof mask);
    memset(image, 0, sizeof image);
    mask[0] = 0;
    PelgorHandle cursor = PelgorCreateCursor(nullptr, 3, 4, 16, 16, mask, image);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(PelgorDestroyCursor(PelgorLoadStockCursor(nullptr, cursor_arrow)), 0);
    EXPECT_EQ(PelgorDestroyCursor(cursor), 1);
}

TEST_F(Windows, PictureResourcesBecomeHandles)
{
    std::vector<uint8_t> b = bitmap_24();
    PelgorHandle bitmap = PelgorBitmapFromData(b.data(), b.size());
    ASSERT_NE(bitmap, nullptr);
    auto *r = PelgorRecordAs<PelgorBitmapRecord>(bitmap, kind_bitmap);
    EXPECT_EQ(r->descriptor.width, 2);
    int64_t bytes_per_row = r->description.bytes_per_row;  // a packed field: read by copy
    // Rows of a 24-bit bitmap are padded to a multiple of four bytes: 2 pixels * 3 bytes = 6
    // becomes 8.
    EXPECT_EQ(bytes_per_row, 8);
    EXPECT_TRUE(r->bitmap->IsOk());
    EXPECT_EQ(PelgorDeleteObject(bitmap), 1);

    std::vector<uint8_t> icons = group(1, {{16, 16, 1, 4, group_picture(16, 4, 0x11, 0x80)}});
    PelgorHandle icon = PelgorIconFromGroup(icons.data(), icons.size());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(PelgorDestroyIcon(icon), 1);
    std::vector<uint8_t> one_bit = group(1, {{16, 16, 1, 1, group_picture(16, 1, 0x11, 0x80)}});
    EXPECT_EQ(PelgorIconFromGroup(one_bit.data(), one_bit.size()), nullptr) << "only 1-bit images";

    // The group has a 16 by 16 and a 32 by 32 picture and gives a cursor. The group below with
    // just the smaller one is refused, so it is the 32 by 32 picture that is needed.
    std::vector<uint8_t> cursors = group(2, {{16, 16, 1, 2, group_picture(16, 1, 0, 0xFF)},
                                             {32, 32, 5, 6, group_picture(32, 1, 0xF0, 0x0F)}});
    PelgorHandle cursor = PelgorCursorFromGroup(cursors.data(), cursors.size());
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(PelgorDestroyCursor(cursor), 1);
    std::vector<uint8_t> small = group(2, {{16, 16, 1, 2, group_picture(16, 1, 0, 0xFF)}});
    EXPECT_EQ(PelgorCursorFromGroup(small.data(), small.size()), nullptr);
    // A number that names no cursor falls back to the shared arrow instead of null, so callers
    // always have something to set in this case, but they do not own it.
    EXPECT_EQ(PelgorSafeLoadCursor(-1), PelgorLoadStockCursor(nullptr, cursor_arrow));
}

TEST_F(Windows, ProgramCursorsComeFromTheArchiveEachTimeAsANewHandle)
{
    EXPECT_STREQ(PelgorProgramCursorFile(5002), "arrow.cur");
    EXPECT_STREQ(PelgorProgramCursorFile(5053), "IBEAM.CUR");
    EXPECT_EQ(PelgorProgramCursorFile(5020), nullptr);
    EXPECT_EQ(wxLoadCursor(nullptr, 5002), nullptr) << "no archive: the stock cursor of a program id is none";
    // Plays the archive: it has arrow.cur and answers false for other names, which must end in a
    // null cursor and not in a fallback.
    PelgorSetCursorFileLoader([](const char *file, wxCursor *cursor) {
        if (strcmp(file, "arrow.cur") != 0) return false;
        *cursor = wxCursor(wxCURSOR_HAND);
        return true;
    });
    // Unlike stock cursors these are not shared. Each load makes a handle that its caller has to
    // destroy, including the standard arrow below once it comes from the archive.
    PelgorHandle first = wxLoadCursor(nullptr, 5002), second = wxLoadCursor(nullptr, 5002);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(wxLoadCursor(nullptr, 5004), nullptr) << "a file the archive does not have";
    EXPECT_EQ(wxLoadCursor(nullptr, 5020), nullptr);
    PelgorHandle standard = PelgorSafeLoadCursor(cursor_arrow);
    EXPECT_NE(standard, PelgorLoadStockCursor(nullptr, cursor_arrow)) << "the archive's arrow";
    for (PelgorHandle h : {first, second, standard}) EXPECT_EQ(PelgorDestroyCursor(h), 1);
    // The loader is global. Left in place, it would change the cursors that later tests load.
    PelgorSetCursorFileLoader(nullptr);
}

TEST_F(Windows, ClipboardTextGoesOutAndComesBackAsUtf8CutAtItsZero)
{
    ASSERT_EQ(PelgorOpenClipboard(main_frame), 1);
    EXPECT_EQ(PelgorEmptyClipboard(), 1);
    PelgorHandle block = PelgorGlobalAlloc(0, 4);
    memcpy(PelgorGlobalLock(block), "ab", 3);
    // The handle to use from now on is the one answered here, so it replaces the old one; the
    // bytes are also locked again rather than written through an earlier pointer.
    block = PelgorGlobalReAlloc(block, 16, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(PelgorGlobalSize(block), 16u);
    // Ten bytes: a, b, two for the accented letter, a zero, "tail" and the closing zero. What
    // stands behind the first zero must not come back from the clipboard.
    memcpy(PelgorGlobalLock(block), "ab\xC3\xA9\0tail", 10);
    // From here on the block is left to the clipboard, and the test does not free it. It is set
    // under the Unicode format and read back under the plain text format, and both carry UTF-8.
    EXPECT_EQ(PelgorSetClipboardData(clipboard_unicode_text, block), 1);
    EXPECT_EQ(PelgorSetClipboardData(clipboard_picture, nullptr), 0);
    PelgorHandle first = PelgorGetClipboardData(clipboard_text);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(static_cast<const char *>(PelgorGlobalLock(first)), "ab\xC3\xA9");
    PelgorHandle second = PelgorGetClipboardData(clipboard_text);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(PelgorGetClipboardData(clipboard_picture), nullptr);
    EXPECT_EQ(PelgorCloseClipboard(), 1);
    // Nothing is open any more, so a second close answers 0.
    EXPECT_EQ(PelgorCloseClipboard(), 0);
}

TEST_F(Windows, BlockTransfersDrawIntoTheBitmapOfAMemoryDC)
{
    PelgorHandle target_bitmap = PelgorCreateCompatibleBitmap(nullptr, 4, 4);
    PelgorHandle source_bitmap = PelgorCreateCompatibleBitmap(nullptr, 4, 4);
    {
        // In a block of its own, so that this context lets go of the bitmap before the layer
        // selects it. The toolkit allows a bitmap in just one memory context at a time.
        wxMemoryDC paint(*PelgorRecordAs<PelgorBitmapRecord>(source_bitmap, kind_bitmap)->bitmap);
        paint.SetBackground(*wxRED_BRUSH);
        paint.Clear();
    }
    PelgorHandle target = PelgorCreateCompatibleDC(nullptr), source = PelgorCreateCompatibleDC(nullptr);
    EXPECT_EQ(PelgorSelectObject(target, target_bitmap), nullptr) << "the first bitmap has no predecessor";
    PelgorSelectObject(source, source_bitmap);
    // The order matters: the fill turns all 4 by 4 pixels black, then the copy puts 2 by 2 red
    // ones on top. Pixel (1, 1) lies inside the copied part and (3, 3) outside it.
    EXPECT_EQ(PelgorPatBlt(target, 0, 0, 4, 4, 0x000042), 1);
    EXPECT_EQ(PelgorBitBlt(target, 0, 0, 2, 2, source, 0, 0, 0xCC0020), 1);
    wxImage result = PelgorRecordAs<PelgorBitmapRecord>(target_bitmap, kind_bitmap)->bitmap->ConvertToImage();
    EXPECT_EQ(result.GetRed(1, 1), 255);
    EXPECT_EQ(result.GetRed(3, 3), 0) << "outside the copied area the black fill stays";
    uint8_t description[44];
    EXPECT_EQ(PelgorGetObject(target_bitmap, 100, description), 1);
    // A drawing context is not an object that can be described, so the answer is 0.
    EXPECT_EQ(PelgorGetObject(target, 8, description), 0);
    // The contexts go first, as the bitmaps are still selected into them.
    PelgorDeleteDC(target);
    PelgorDeleteDC(source);
    PelgorDeleteObject(target_bitmap);
    PelgorDeleteObject(source_bitmap);
}

// A template in a resource source of its own: a group box, a list box of the same
// height, a check box and a group of two radio buttons.
struct template_file {
    // file is the complete resource file, while image holds its header and offset tables, the part
    // a source keeps in memory. read serves the rest from file, so this object must outlive its
    // use as a source.
    std::vector<uint8_t> file, image;
    template_file()
    {
        std::vector<uint8_t> data;
        // The template starts with its style and its rectangle in dialog units. The closing 5 is
        // the number of controls, which has to match the calls of control() below.
        put32(data, 0xC00000);
        for (int16_t v : {10, 10, 200, 100}) put16(data, static_cast<uint16_t>(v));
        put16(data, 0);
        put16(data, 5);
        // Appends one control in the order the template stores it: style, id, x, y, width, height,
        // and near the end the byte that chooses its class. x 4 and width 60 are the same for all
        // five.
        auto control = [&](uint32_t style, int32_t id, int16_t y, int16_t height, int8_t code) {
            put32(data, style);
            put32(data, static_cast<uint32_t>(id));
            for (int16_t v : {int16_t(4), y, int16_t(60), height}) put16(data, static_cast<uint16_t>(v));
            put16(data, 0);
            data.push_back(static_cast<uint8_t>(code));
            data.push_back(0);
        };
        control(7 | 0x10000000, 11, 20, 40, 1);   // group box
        control(0x10000000, 12, 20, 40, 4);       // list box
        control(3 | 0x10000000, 13, 70, 10, 1);   // check box
        control(9 | 0x10020000, 14, 82, 10, 1);   // radio buttons, the first starting the group
        control(9 | 0x10000000, 15, 94, 10, 1);
        tag_language_file_header h{};
        h.string_count = 1;
        h.resource_count = 10;
        // Room for 11 offsets, one string and ten resources, all zero at first. Just the last one,
        // for template 9, is filled in below, so asking for template 8 finds nothing, which the
        // dialog test relies on.
        file.resize(sizeof h + 4 * 11);
        memcpy(file.data(), &h, sizeof h);
        // Taken before anything is appended, so it points to the resource's leading numbers: its
        // type, its size and the check word.
        auto offset = static_cast<uint32_t>(file.size());
        memcpy(file.data() + sizeof h + 4 + 4 * 9, &offset, 4);  // template 9
        put32(file, resource_dialog);
        put32(file, static_cast<uint32_t>(data.size()));
        put32(file, resource_check_word);
        file.insert(file.end(), data.begin(), data.end());
        image.assign(file.begin(), file.begin() + static_cast<long>(sizeof h + 4 * 11));
    }
    static bool read(void *context, uint64_t offset, void *buffer, size_t n)
    {
        auto *self = static_cast<template_file *>(context);
        if (offset > self->file.size() || n > self->file.size() - offset) return false;
        memcpy(buffer, self->file.data() + offset, n);
        return true;
    }
};

// Height and y of the group box, then of the list box, as measured while the dialog exists. They
// live outside the test because the dialog and its controls are gone when they are compared.
std::vector<std::pair<int32_t, int32_t>> built_heights;
// At wm_init_dialog the controls already exist, so they can be measured and checked here, before
// the timer of the test looks at them. The list is cleared first because the test opens the dialog
// three times and expects two entries.
int64_t template_procedure(PelgorHandle dialog, uint32_t message, uint64_t, int64_t)
{
    if (message == wm_init_dialog) {
        built_heights.clear();
        for (int32_t id : {11, 12}) {
            PelgorWindowRecord *w = PelgorWindowOf(PelgorGetDlgItem(dialog, id));
            built_heights.emplace_back(w->height, w->toolkit_window->GetPosition().y);
        }
        PelgorCheckDlgButton(dialog, 13, 1);
        PelgorCheckDlgButton(dialog, 15, 1);
    }
    return 0;
}

TEST_F(Windows, TemplatesBuildDialogBoxesInDialogUnits)
{
    template_file f;
    PelgorResourceSource source{f.image.data(), f.image.size(), template_file::read, &f};
    PelgorSetResourceSource(&source);
    // The upper half is the height unit, 16, and the lower half the width unit, 8. A height of 40
    // dialog units thus becomes 40 * 16 / 8 = 80 pixels.
    PelgorSetDialogBaseUnits((16 << 16) | 8);
    // An ending normally comes back as it was given, as 42 and 5102 do, while wxID_OK is turned
    // into 1.
    for (int64_t ending : {int64_t(42), int64_t(wxID_OK), int64_t(5102)}) {
        wxTimer closer;
        bool checked = false, radio_checked = false, radio_moved = false;
        // PelgorDialogBox returns only once the dialog has ended, so checking and ending happen
        // here, inside its loop. A tick that comes before the dialog exists does nothing.
        closer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
            if (!PelgorModalDialog) return;
            checked = PelgorIsDlgButtonChecked(PelgorModalDialog, 13) == 1;
            radio_checked = PelgorIsDlgButtonChecked(PelgorModalDialog, 15) == 1 &&
                            PelgorIsDlgButtonChecked(PelgorModalDialog, 14) == 0;
            // checking one radio button of a group unchecks the others
            EXPECT_EQ(PelgorCheckDlgButton(PelgorModalDialog, 14, 1), 0);
            radio_moved = PelgorIsDlgButtonChecked(PelgorModalDialog, 15) == 0;
            if (ending == 42) save_screenshot(PelgorGetToolkitWindow(PelgorModalDialog), "template_dialog.png");
            PelgorEndDialog(PelgorModalDialog, ending);
        });
        closer.Start(200);
        int64_t result = PelgorDialogBox(9, nullptr, template_procedure, 0);
        closer.Stop();
        EXPECT_EQ(result, ending == wxID_OK ? 1 : ending);
        EXPECT_TRUE(checked);
        EXPECT_TRUE(radio_checked);
        EXPECT_TRUE(radio_moved);
    }
    ASSERT_EQ(built_heights.size(), 2u);
    // Both controls have height 40 and y 20 in the template. The group box comes to 40 * 26 / 8 +
    // 8 = 138 pixels against the list box's 80, and it starts 8 pixels higher.
    EXPECT_EQ(built_heights[0].first, 40 * 26 / 8 + 8) << "group boxes are taller";
    EXPECT_EQ(built_heights[1].first, 40 * 16 / 8);
    EXPECT_EQ(built_heights[1].second - built_heights[0].second, 8) << "and moved up by half a y unit";
    EXPECT_EQ(PelgorDialogBox(8, nullptr, template_procedure, 0), 0) << "no template";
    // Setting a control that does not exist answers -1, but asking for its state answers 0, the
    // same as for an unchecked one.
    EXPECT_EQ(PelgorCheckDlgButton(main_frame, 99, 1), -1);
    EXPECT_EQ(PelgorIsDlgButtonChecked(main_frame, 99), 0);
    PelgorSetResourceSource(nullptr);
    // The base units are global and would reach the dialogs of later tests.
    PelgorSetDialogBaseUnits(0);
}

TEST_F(Windows, PrintingKeepsOneSetOfPrintDataAndRefusesOtherDCs)
{
    char buffer[64] = "unchanged";
    // A section other than "windows" answers 0 and leaves the buffer alone; not even the default
    // "x" is copied into it.
    EXPECT_EQ(PelgorGetProfileString("PrinterPorts", "device", "x", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "unchanged");
    EXPECT_EQ(PelgorGetProfileString("windows", "device", "x", buffer, sizeof buffer), 1);
    EXPECT_EQ(strchr(buffer, ','), nullptr);
    // the list is the one default printer the profile names, "%" and all
    const std::string profile = buffer;
    EXPECT_EQ(PelgorPrinterCount(), 1);
    char listed[100] = "was here 100%";
    EXPECT_EQ(PelgorPrinterName(0, listed, sizeof listed), static_cast<int32_t>(profile.size()));
    EXPECT_EQ(listed, profile);
    // There is one printer, so index 1 is past the end. The buffer then keeps its text, and the
    // answer is the length of that text: 9 for "kept 100%". A positive answer alone does not mean
    // that a name was stored.
    strcpy(listed, "kept 100%");
    EXPECT_EQ(PelgorPrinterName(1, listed, sizeof listed), 9) << "past the list the buffer stays";
    EXPECT_STREQ(listed, "kept 100%");
    PelgorHandle window_dc = PelgorGetDC(main_frame);
    // The context of a window has no print job behind it, so starting a page on it is refused.
    EXPECT_EQ(PelgorStartPage(window_dc), 0);
    PelgorReleaseDC(main_frame, window_dc);
    // the orientation a first print asks for holds for its printer DC
    EXPECT_EQ(PelgorPrintDlg(nullptr, 1), 1);
    EXPECT_TRUE(PelgorPrintLandscape());
    PelgorHandle printer = PelgorCreatePrinterDC(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(printer, nullptr);
    // Making the printer context must not put the orientation back, since both work on the same
    // print data.
    EXPECT_TRUE(PelgorPrintLandscape());
    EXPECT_EQ(PelgorGetDeviceCaps(printer, 88), PelgorScreenPpiX()) << "pages are laid out in screen units";
    EXPECT_EQ(PelgorDeleteDC(printer), 1);
    // 150 letters, a dash and a 7 make 152 characters, and none may be cut. The result is
    // allocated for the caller, who frees it.
    char *long_text = utils_format("%s-%d", std::string(150, 'a').c_str(), 7);
    EXPECT_EQ(strlen(long_text), 152u);
    free(long_text);
}

// The window that had the focus before the print dialog is not given it back once it was
// closed while the dialog was open: the dialog's own loop has deleted it by then.
TEST_F(Windows, ThePrintDialogGivesNoFocusBackToAWindowClosedWhileItWasOpen)
{
    PelgorHandle focused =
        PelgorCreateWindow(0, "test_recorder", "focused", ws_visible, 40, 40, 200, 120, nullptr, 0, nullptr, nullptr);
    ASSERT_NE(focused, nullptr);
    wxWindow *toolkit = PelgorGetToolkitWindow(focused);
    toolkit->SetFocus();
    // The focus has to be there before the print dialog opens. Otherwise there would be no window
    // to give it back to, and the test would prove nothing.
    ASSERT_TRUE(run_until([&] { return wxWindow::FindFocus() == toolkit; }));
    // the desktop's own print dialog: closed on the tick after the window, as a user would
    bool closed = false;
    wxTimer driver;
    driver.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        // The dialog is GTK's own and has no handle in the layer, so it is found by its type name
        // among the top-level windows. The first tick that sees it destroys the focused window,
        // and the next one cancels the dialog.
        GList *windows = gtk_window_list_toplevels();
        for (GList *w = windows; w; w = w->next) {
            if (strcmp(G_OBJECT_TYPE_NAME(w->data), "GtkPrintUnixDialog") != 0 || !gtk_widget_get_visible(GTK_WIDGET(w->data)))
                continue;
            if (closed) gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_CANCEL);
            else PelgorDestroyWindow(focused);
            closed = true;
        }
        // The list belongs to the caller but the windows in it do not, so just the list is freed.
        g_list_free(windows);
    });
    driver.Start(50);
    // Blocks until the driver cancels the dialog, which gives 0. Handing the focus back would fall
    // into the end of this very call, after the window has gone.
    EXPECT_EQ(PelgorPrintDlg(main_frame, 0), 0);
    driver.Stop();
    // Shows that the driver really met the dialog, so the test cannot pass without having closed
    // the window.
    EXPECT_TRUE(closed);
}

// Records each notification's code as wparam and its sender's id as lparam, with no window. It
// answers 1 only to code -552, and that answer refuses the page change. The negative code is
// stored unsigned, and the test casts it back.
int64_t refuse_page_changes(PelgorHandle, uint32_t message, uint64_t, int64_t lparam)
{
    if (message != wm_notify) return 0;
    auto *header = reinterpret_cast<PelgorNotifyHeader *>(lparam);
    recorded().push_back({nullptr, wm_notify, static_cast<uint64_t>(header->code), header->id_from});
    return header->code == -552 ? 1 : 0;
}

TEST_F(Windows, NotebooksPageByEntryAndAskTheirParentBeforeAChange)
{
    PelgorHandle pane = child("test_recorder", 0, 5);
    PelgorHandle tabs = child("vtab_control", 0, 77, pane);
    PelgorTabItem item{1, 0, 0, "first"};
    EXPECT_EQ(SendMessageEmulation(tabs, wm_tab_adjust_rect, 0, 0), 0) << "no page yet";
    SendMessageEmulation(tabs, wm_tab_insert_item, 0, reinterpret_cast<int64_t>(&item));
    item.text = "second";
    SendMessageEmulation(tabs, wm_tab_insert_item, 1, reinterpret_cast<int64_t>(&item));
    EXPECT_EQ(SendMessageEmulation(tabs, wm_tab_set_cur_sel, 1, 0), 1);
    EXPECT_EQ(SendMessageEmulation(tabs, wm_tab_get_cur_sel, 0, 0), 1);
    // Filled with -1, so that a left edge of 0 shows the rectangle was really written. Before the
    // first page was inserted the same message answered 0.
    PelgorRect page{-1, -1, -1, -1};
    EXPECT_EQ(SendMessageEmulation(tabs, wm_tab_adjust_rect, 0, reinterpret_cast<int64_t>(&page)), 1);
    EXPECT_EQ(page.left, 0);

    PelgorSetWindowLong(pane, -4, reinterpret_cast<int64_t>(&refuse_page_changes));
    // Inserting and selecting pages above may have left messages; the test wants exactly the one
    // that its event causes.
    recorded().clear();
    auto *book = dynamic_cast<PelgorNotebookWindow *>(PelgorGetToolkitWindow(tabs));
    // The constructor takes the new page first and the old one second, so this asks whether page 1
    // may be left for page 0. The parent's answer must come back as a veto on the event.
    wxBookCtrlEvent changing(wxEVT_NOTEBOOK_PAGE_CHANGING, book->GetId(), 0, 1);
    changing.SetEventObject(book);
    book->ProcessWindowEvent(changing);
    EXPECT_FALSE(changing.IsAllowed()) << "the parent answered 1";
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(static_cast<int64_t>(recorded()[0].wparam), -552);
    EXPECT_EQ(recorded()[0].lparam, 77);
}

TEST_F(Windows, ANarrowNotebookShowsAWindowOfEntriesWithArrowTabs)
{
    PelgorHandle pane = child("test_recorder", 0, 5);
    // Made directly and not through child(), because the test needs a width of 220, where some but
    // not all of the ten labels fit.
    PelgorHandle tabs = PelgorCreateWindow(0, "vtab_control", "", ws_child | ws_visible, 0, 0, 220, 100, pane, 78,
                                           nullptr, nullptr);
    auto *book = dynamic_cast<PelgorNotebookWindow *>(PelgorGetToolkitWindow(tabs));
    ASSERT_NE(book, nullptr);
    PelgorTabItem item{1, 0, 0, nullptr};
    const char *labels[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa"};
    for (int i = 0; i < 10; ++i) {
        item.text = labels[i];
        SendMessageEmulation(tabs, wm_tab_insert_item, static_cast<uint64_t>(i), reinterpret_cast<int64_t>(&item));
    }
    // Entries are what callers have inserted; pages are the tabs shown at the moment, arrow tabs
    // included. The layer's messages count entries, so the two numbers must not be mixed.
    EXPECT_EQ(book->EntryCount(), 10);
    EXPECT_LT(book->GetPageCount(), 10u) << "ten labels do not fit 220 pixels";
    EXPECT_NE(book->RightLimit(), 0) << "a > tab for the hidden entries on the right";

    // Entry 9 was hidden, so selecting it moves the shown window to the right. Page 0 is then the
    // "<" tab, which stands for the entry just before the first shown one.
    SendMessageEmulation(tabs, wm_tab_set_cur_sel, 9, 0);
    EXPECT_EQ(SendMessageEmulation(tabs, wm_tab_get_cur_sel, 0, 0), 9);
    EXPECT_GT(book->FirstShownEntry(), 0);
    EXPECT_EQ(book->GetPageText(0), wxString::FromUTF8("<"));
    int first = book->FirstShownEntry();
    EXPECT_EQ(book->GetPage(0), book->GetEntryPage(first - 1)) << "the < tab carries the entry before the window";
    // Page and entry numbers differ once the window has moved, so the two are compared by the
    // window they carry.
    EXPECT_EQ(book->GetPage(static_cast<size_t>(book->GetSelection())), book->GetEntryPage(9));

    // Choosing "<" shows the entry it stands for, selected, with the window moved left.
    book->ChangeSelection(static_cast<size_t>(first - 1));
    // The chosen entry is now an ordinary selected tab and no longer hidden behind the arrow.
    EXPECT_EQ(book->GetEntrySelection(), first - 1);
    EXPECT_LT(book->FirstShownEntry(), first);
    EXPECT_EQ(book->GetPage(static_cast<size_t>(book->GetSelection())), book->GetEntryPage(first - 1));
}

// Set by the procedure below, so that the test can still ask about the window after the dialog has
// ended.
PelgorHandle extra_window = nullptr;
// The array is null for dialogs without extra windows, hence the check. The procedure puts the
// window into the array and does not destroy it itself: the dialog box releases it at its end.
int64_t procedure_with_extra_window(PelgorHandle dialog, uint32_t message, uint64_t, int64_t)
{
    if (message == wm_init_dialog && PelgorDialogExtraWindows) {
        PelgorDialogExtraWindows[0] = PelgorCreateWindow(0, "test_recorder", "", ws_child | ws_visible, 0, 0, 50, 50,
                                                         dialog, 0, nullptr, nullptr);
        extra_window = PelgorDialogExtraWindows[0];
    }
    return 0;
}

TEST_F(Windows, ADialogBoxReleasesItsExtraWindowWhenItEnds)
{
    template_file f;
    PelgorResourceSource source{f.image.data(), f.image.size(), template_file::read, &f};
    PelgorSetResourceSource(&source);
    wxTimer closer;
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        if (PelgorModalDialog) PelgorEndDialog(PelgorModalDialog, 3);
    });
    closer.Start(20);
    extra_window = nullptr;
    // The last argument is 1 here and 0 in the template test; the procedure finds the array for
    // extra windows set.
    EXPECT_EQ(PelgorDialogBox(9, nullptr, procedure_with_extra_window, 1), 3);
    closer.Stop();
    // Without this check the next one could pass for a window that was never made.
    ASSERT_NE(extra_window, nullptr);
    EXPECT_EQ(PelgorIsWindow(extra_window), 0);
    EXPECT_EQ(PelgorDialogExtraWindows, nullptr);
    PelgorSetResourceSource(nullptr);
}

TEST_F(Windows, AnAlertAnswersOneForItsFirstButtonOnly)
{
    // The answer tells just whether the first button was pressed. Cancel gives 2 in sets 3 and 5,
    // where another button comes first, but 1 in set 2.
    struct row {
        int set, pressed, expected;
    } rows[] = {{1, wxID_OK, 1}, {3, wxID_CANCEL, 2}, {4, wxID_YES, 1}, {5, wxID_CANCEL, 2}, {2, wxID_CANCEL, 1}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        wxTimer presser;
        int pressed = rows[i].pressed;
        presser.Bind(wxEVT_TIMER, [pressed](wxTimerEvent &) {
            // The alert hands out no handle, so the timer looks through the toolkit's top-level
            // windows and ends whichever dialog is modal with the button of this row.
            for (wxWindow *w : wxTopLevelWindows) {
                auto *dialog = dynamic_cast<wxDialog *>(w);
                if (dialog && dialog->IsModal()) dialog->EndModal(pressed);
            }
        });
        presser.Start(30);
        EXPECT_EQ(MacMessageBox("Title", "Text", rows[i].set), rows[i].expected) << "row " << i;
        presser.Stop();
    }
}

// A window off the screen takes no capture, so no record of one outlives its release: a
// modal dialog later tells nobody that the mouse was taken from it.
TEST_F(Windows, AWindowOffTheScreenLeavesNoCaptureForAModalDialogToTakeBack)
{
    // Made without ws_visible: it has a toolkit window, but that window is not on the screen.
    PelgorHandle hidden = PelgorCreateWindow(0, "test_recorder", "hidden", 0, 0, 0, 100, 80, nullptr, 0, nullptr,
                                             nullptr);
    ASSERT_NE(hidden, nullptr);
    // Counts how often the toolkit tells the hidden window that its capture was taken. If a
    // capture were still on record when the modal alert opens, the window would be told.
    int lost = 0;
    PelgorWindowOf(hidden)->toolkit_window->Bind(wxEVT_MOUSE_CAPTURE_LOST, [&](wxMouseCaptureLostEvent &) { lost++; });
    // Null means that no window held the capture before.
    EXPECT_EQ(PelgorSetCapture(hidden), nullptr);
    PelgorReleaseCapture();
    wxTimer presser;
    presser.Bind(wxEVT_TIMER, [](wxTimerEvent &) {
        for (wxWindow *w : wxTopLevelWindows) {
            auto *dialog = dynamic_cast<wxDialog *>(w);
            if (dialog && dialog->IsModal()) dialog->EndModal(wxID_OK);
        }
    });
    presser.Start(30);
    EXPECT_EQ(MacMessageBox("Title", "Text", 1), 1);
    presser.Stop();
    EXPECT_EQ(lost, 0);
    PelgorDestroyWindow(hidden);
}

// A message box shown for a worker, while another worker's request arrives behind it
// and must be served before the box closes.
TEST_F(Windows, AWorkersMessageBoxRunsOnTheMainThreadAndALaterRequestIsServedBehindIt)
{
    // Written by the workers and read by the main thread, hence atomic; -1 stands for no answer
    // yet.
    std::atomic<int> box_result{-1};
    std::atomic<int64_t> later_result{-1};
    PelgorHandle box = nullptr;
    wxString title;
    // Drives the box from inside its modal loop: a later request, then the answer No.
    wxTimer driver;
    int step = 0, ticks = 0;
    std::thread later;
    driver.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        // Step 0 waits until the box is up, notes its handle and title, and starts the second
        // worker. That worker's request can be served only if the box's own modal loop serves
        // requests too.
        if (step == 0 && PelgorModalDialog) {
            box = PelgorModalDialog;
            title = PelgorWindowOf(box)->toolkit_window->GetLabel();
            later = std::thread([&] {
                PelgorGuiRequest request;
                request.kind = 201;
                request.args[0] = 31;
                // Runs on the main thread and hands the first argument back, so a result of 31
                // shows that the request made the whole round trip.
                request.call = [](PelgorGuiRequest *r) { return static_cast<int64_t>(r->args[0]); };
                later_result = MarshalGuiCall(&request);
            });
            step = 1;
        } else if (step == 1 && later_result.load() != -1 && ++ticks > 10) {
            // Reached when the second answer is in and more than ten further ticks have passed,
            // about 200 ms, which leaves time for the box to be painted before the screenshot. No
            // is then pressed from inside the modal loop.
            save_screenshot(PelgorWindowOf(box)->toolkit_window, "message_box.png");
            wxCommandEvent no(wxEVT_BUTTON, wxID_NO);
            PelgorWindowOf(box)->toolkit_window->ProcessWindowEvent(no);
            step = 2;
        }
    });
    driver.Start(20);
    // Asked from a worker, which blocks until the box is answered, while the main thread stays in
    // run_until and shows the box.
    std::thread asker([&] { box_result = PelgorMessageBox("Go on?", "Question", 0x24); });
    bool answered = run_until([&] { return box_result.load() != -1; });
    driver.Stop();
    // If no answer came, closing the slots lets the workers go so that both joins return. The
    // assertion comes after the joins, since leaving the test with an unjoined thread would end
    // the program.
    if (!answered) PelgorCloseRequestSlots();
    asker.join();
    if (later.joinable()) later.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(title, wxString::FromUTF8("Question"));
    EXPECT_EQ(later_result.load(), 31);
    // The toolkit's wxID_NO comes back to the worker as 7, the Win32 number for No.
    EXPECT_EQ(box_result.load(), 7);
    EXPECT_EQ(PelgorIsWindow(box), 0);
}

TEST_F(Windows, GeometryAndWindowValues)
{
    PelgorHandle pane = child("test_recorder", 0, 5);
    EXPECT_EQ(PelgorSetWindowPos(pane, nullptr, 1, 2, 3, 4, 3), 1);
    EXPECT_EQ(PelgorWindowOf(pane)->width, 120) << "flags 3 change nothing";
    // Index -12 is the control's id. Setting it answers the former value, here the 5 the pane was
    // made with.
    EXPECT_EQ(PelgorSetWindowLong(pane, -12, 7), 5);
    EXPECT_EQ(PelgorGetWindowLong(pane, -12), 7);
    // Indexes from 0 up are places in the window's own data. The value at 8 is kept, whereas at 13
    // nothing is stored and both calls answer 0, so 0 does not tell a refusal from an empty value.
    EXPECT_EQ(PelgorSetWindowLong(pane, 8, 1234), 0);
    EXPECT_EQ(PelgorGetWindowLong(pane, 8), 1234);
    EXPECT_EQ(PelgorSetWindowLong(pane, 13, 99), 0) << "would pass the end of the window data";
    EXPECT_EQ(PelgorGetWindowLong(pane, 13), 0);
    PelgorHandle combo = child("Combobox", 0, 6);
    // The height given for a combo box, 200, is not the height of its closed box: the window
    // rectangle answers 24.
    PelgorSetWindowPos(combo, nullptr, 0, 0, 100, 200, 2);
    PelgorRect r{};
    PelgorGetWindowRect(combo, &r);
    EXPECT_EQ(r.bottom - r.top, 24);
}

// Counts the toolkit's critical messages (its checks of the calls it is given) while it
// lives; they are not printed meanwhile.
class toolkit_criticals {
public:
    // Replaces GTK's handler for critical messages and gives it the address of count_. The object
    // must therefore stay in place while it lives, and the destructor removes the handler before
    // the counter goes.
    toolkit_criticals() : id_(g_log_set_handler("Gtk", G_LOG_LEVEL_CRITICAL, count_one, &count_)) {}
    ~toolkit_criticals() { g_log_remove_handler("Gtk", id_); }
    int count() const { return count_; }

private:
    static void count_one(const gchar *, GLogLevelFlags, const gchar *, gpointer counter) { ++*static_cast<int *>(counter); }
    // Declared before id_, so it is 0 before the initialiser of id_ installs the handler that
    // counts into it.
    int count_ = 0;
    guint id_;
};

// A size below 0 makes an empty window, as the window system does; a whole-window scroll
// carries the children along, the hidden ones too, without the toolkit objecting to either.
TEST_F(Windows, NegativeSizesAndScrollingPastHiddenChildrenAreTakenQuietly)
{
    // In place before the first window is made, so that creation and hiding are watched as well.
    toolkit_criticals criticals;
    PelgorHandle pane = child("test_recorder", 0, 9);
    PelgorHandle shown = child("test_recorder", 0, 10, pane);
    PelgorHandle hidden = child("test_recorder", 0, 11, pane);
    PelgorShowWindow(hidden, 0);
    // The toolkit does part of its work, such as layout, from its event loop. Its complaints may
    // come only then, so pending events are worked off after each group of calls.
    run_until([] { return !wxTheApp->HasPendingEvents(); }, 500ms);

    EXPECT_EQ(PelgorSetWindowPos(shown, nullptr, 5, 5, -20, -3, 0), 1);
    EXPECT_EQ(PelgorWindowOf(shown)->width, 0);
    EXPECT_EQ(PelgorWindowOf(shown)->height, 0);
    // Gives the window a size again and puts it back at (10, 10), where the hidden one still
    // stands. After a scroll by -12 both are expected at y = 10 - 12 = -2.
    PelgorSetWindowPos(shown, nullptr, 10, 10, 40, 20, 0);
    run_until([] { return !wxTheApp->HasPendingEvents(); }, 500ms);

    EXPECT_EQ(PelgorScrollWindow(pane, 0, -12, nullptr, nullptr), 1);
    run_until([] { return !wxTheApp->HasPendingEvents(); }, 500ms);
    EXPECT_EQ(PelgorGetToolkitWindow(shown)->GetPosition(), wxPoint(10, -2));
    EXPECT_EQ(PelgorGetToolkitWindow(hidden)->GetPosition(), wxPoint(10, -2));
    EXPECT_EQ(criticals.count(), 0);
}

TEST_F(Windows, KeepingThePositionResizesInPlace)
{
    PelgorHandle pane = child("test_recorder", 0, 7);
    PelgorHandle inner = child("test_recorder", 0, 8, pane);
    for (PelgorHandle window : {pane, inner}) {
        wxWindow *shown = PelgorGetToolkitWindow(window);
        const wxPoint before = shown->GetPosition();
        // The flag makes 50 and 60 meaningless; only the size 90 by 70 may take effect. This is
        // tried for a child of the main frame and for a grandchild, whose positions count from
        // different parents.
        EXPECT_EQ(PelgorSetWindowPos(window, nullptr, 50, 60, 90, 70, swp_keep_position), 1);
        EXPECT_EQ(shown->GetPosition(), before) << (window == pane ? "a child of the main frame" : "a grandchild");
        EXPECT_EQ(shown->GetSize(), wxSize(90, 70));
    }
}

// A window that paints its client area in the colour held in its window value 0.
int64_t painted_procedure(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (message != wm_paint) return PelgorDefWindowProc(window, message, wparam, lparam);
    PelgorPaintStruct paint{};
    PelgorHandle dc = PelgorBeginPaint(window, &paint);
    PelgorRect r{};
    PelgorGetClientRect(window, &r);
    // Read again at each paint, so a colour set after creation shows as soon as the window is
    // painted.
    PelgorHandle brush = PelgorCreateSolidBrush(static_cast<uint32_t>(PelgorGetWindowLong(window, 0)));
    PelgorHandle old_brush = PelgorSelectObject(dc, brush);
    PelgorHandle old_pen = PelgorSelectObject(dc, PelgorGetStockObject(8));  // no pen
    // One more than the client size in both directions, so that the fill reaches the last column
    // and row without an outline.
    PelgorRectangle(dc, 0, 0, static_cast<int32_t>(r.right) + 1, static_cast<int32_t>(r.bottom) + 1);
    // The former objects go back before the brush is deleted, so the context never holds a deleted
    // brush.
    PelgorSelectObject(dc, old_pen);
    PelgorSelectObject(dc, old_brush);
    PelgorDeleteObject(brush);
    PelgorEndPaint(window, dc);
    return 0;
}

TEST_F(Windows, TheInsertAfterHandleRestacksSiblingsInTheListAndOnScreen)
{
    PelgorWindowClass painted{};
    painted.procedure = painted_procedure;
    painted.class_name = "test_painted";
    ASSERT_EQ(PelgorRegisterClass(&painted), 1);
    PelgorHandle parent = main_frame;
    // three overlapping windows, red, green and blue, all over the point (70, 50)
    const uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000};
    PelgorHandle a = nullptr, b = nullptr, c = nullptr;
    PelgorHandle *made[] = {&a, &b, &c};
    for (int i = 0; i < 3; i++) {
        *made[i] = PelgorCreateWindow(0, "test_painted", "", ws_child | ws_visible, 10 + 20 * i, 10 + 10 * i, 120, 80,
                                      parent, 0, nullptr, nullptr);
        // The colour can be set only after creation. The checks below therefore wait for the
        // screen to show it.
        PelgorSetWindowLong(*made[i], 0, colours[i]);
    }
    // Walks the records from the first child, relation 5, along the next siblings, relation 2,
    // down to the last.
    auto all_children = [parent] {
        std::vector<PelgorHandle> out;
        for (PelgorHandle w = PelgorGetWindowRelative(parent, 5); w; w = PelgorGetWindowRelative(w, 2)) out.push_back(w);
        return out;
    };
    // The parent gets another child later on; keeping just the three painted windows lets the rows
    // compare their order alone.
    auto order = [&] {
        std::vector<PelgorHandle> out;
        for (PelgorHandle w : all_children())
            if (w == a || w == b || w == c) out.push_back(w);
        return out;
    };
    ASSERT_EQ(order(), (std::vector<PelgorHandle>{a, b, c})) << "a new child goes below its siblings";
    auto on_top = [parent](PelgorHandle expected) {
        uint32_t want = static_cast<uint32_t>(PelgorGetWindowLong(expected, 0));
        // The point lies inside all three windows, so its colour tells which one is drawn on top.
        // It is polled, because the painting follows the restacking later.
        wxPoint at = PelgorGetToolkitWindow(parent)->ClientToScreen(wxPoint(70, 50));
        return run_until([&] { return screen_colour(at) == want; });
    };
    constexpr uint32_t keep_place = swp_keep_size | swp_keep_position;
    const auto bottom = reinterpret_cast<PelgorHandle>(insert_bottom);
    PelgorHandle other = child("test_recorder", 0, 2);
    // A child of a different parent, used in row 6 as a window that is no sibling of b.
    PelgorHandle elsewhere = PelgorCreateWindow(0, "test_recorder", "", ws_child, 0, 0, 10, 10, other, 0, nullptr, nullptr);
    // Each row starts from the order the row before it left, so the rows cannot be moved or
    // dropped alone. Row 2 turns c, a, b into a, b, c, and row 3 then puts a directly below b,
    // which gives b, a, c.
    struct row {
        int n;
        PelgorHandle window, insert_after;
        uint32_t flags;
        std::vector<PelgorHandle> want;
    } rows[] = {
        {1, c, nullptr, keep_place, {c, a, b}},
        {2, c, bottom, keep_place, {a, b, c}},
        {3, a, b, keep_place, {b, a, c}},
        {4, c, reinterpret_cast<PelgorHandle>(insert_topmost), keep_place, {c, b, a}},
        {5, b, b, keep_place, {c, b, a}},          // below itself: no change
        {6, b, elsewhere, keep_place, {c, b, a}},  // below a stranger: no change
        {7, a, nullptr, keep_place | swp_keep_order, {c, b, a}},
        {8, a, c, swp_keep_size, {c, a, b}},  // moved and restacked at once
    };
    for (const row &r : rows) {
        // The position (10, 10) counts in row 8 alone, the one without swp_keep_position. It is
        // where a was made, so a still covers the tested point.
        EXPECT_EQ(PelgorSetWindowPos(r.window, r.insert_after, 10, 10, 0, 0, r.flags), 1) << "row " << r.n;
        EXPECT_EQ(order(), r.want) << "row " << r.n;
        // The parent stores its last child apart from the links between siblings, so each move has
        // to keep both right.
        EXPECT_EQ(PelgorWindowOf(parent)->last_child, all_children().back()) << "row " << r.n;
        EXPECT_TRUE(on_top(r.want.front())) << "row " << r.n << ": the first child is drawn on top";
    }
    // children of other windows keep the order they were made in
    PelgorHandle later = PelgorCreateWindow(0, "test_recorder", "", ws_child, 0, 0, 10, 10, other, 0, nullptr, nullptr);
    PelgorSetWindowPos(later, nullptr, 0, 0, 0, 0, keep_place);
    // Null asked for the top, as in row 1, yet here the older child stays first.
    EXPECT_EQ(PelgorGetWindowRelative(other, 5), elsewhere);
    PelgorDestroyWindow(a);
    EXPECT_EQ(order(), (std::vector<PelgorHandle>{c, b}));
    EXPECT_TRUE(PelgorUnregisterClass("test_painted"));
}

// A window behind another, hidden and shown again, stays behind it for the mouse too: the
// toolkit brings a window it shows to the top of its siblings for the mouse while it goes on
// drawing it in its place, so the window drawn in front lost its clicks to it.
TEST_F(Windows, AWindowShownAgainStaysBehindTheWindowInFrontForTheMouse)
{
    // the later one is drawn in front
    PelgorHandle back = child("test_recorder", 0, 1);
    PelgorHandle front = child("test_recorder", 0, 2);
    run_until([] { return false; }, 100ms);
    // Reads GDK's windows underneath the toolkit, because their order decides who gets the mouse
    // and the toolkit gives no view of it.
    auto gdk_of = [](PelgorHandle w) { return gtk_widget_get_window(PelgorGetToolkitWindow(w)->GetHandle()); };
    // the place of each among its siblings for the mouse, the top first
    auto mouse_order = [&] {
        std::vector<PelgorHandle> out;
        // This list belongs to GDK and is not freed, unlike the list of top-level windows in the
        // print dialog test.
        for (GList *n = gdk_window_peek_children(gdk_window_get_parent(gdk_of(front))); n; n = n->next)
            for (PelgorHandle w : {front, back})
                if (n->data == gdk_of(w)) out.push_back(w);
        return out;
    };
    const std::vector<PelgorHandle> stacked = mouse_order();
    ASSERT_EQ(stacked.size(), 2u);
    // First shows that mouse_order() notices a raise at all; an order that never changed would let
    // the real check pass for nothing. Raising the front window then restores the order from
    // before.
    gdk_window_raise(gdk_of(back));
    ASSERT_NE(mouse_order(), stacked) << "a raise changes the order read";
    gdk_window_raise(gdk_of(front));
    ASSERT_EQ(mouse_order(), stacked);
    PelgorShowWindow(back, 0);
    PelgorShowWindow(back, 5);
    EXPECT_EQ(mouse_order(), stacked) << "shown again, the window behind came to the top for the mouse";
}

// Two overlapping windows with frames, either one in front: the one in front covers the
// frame of the one behind, and its own frame is drawn over the one behind.
TEST_F(Windows, AWindowInFrontCoversTheFrameOfTheWindowBehindIt)
{
    constexpr uint64_t ws_border = 0x800000;
    PelgorWindowClass painted{};
    painted.procedure = painted_procedure;
    painted.class_name = "test_framed";
    ASSERT_EQ(PelgorRegisterClass(&painted), 1);
    // the window behind reaches into the one in front from the top left
    PelgorHandle front = PelgorCreateWindow(0, "test_framed", "", ws_child | ws_visible | ws_border, 60, 50, 120, 80,
                                            main_frame, 0, nullptr, nullptr);
    PelgorHandle back = PelgorCreateWindow(0, "test_framed", "", ws_child | ws_visible | ws_border, 20, 20, 120, 80,
                                           main_frame, 0, nullptr, nullptr);
    PelgorSetWindowLong(front, 0, 0x00FF00);
    PelgorSetWindowLong(back, 0, 0x0000FF);
    for (PelgorHandle w : {front, back}) {
        // A frame of one pixel on each side is taken off: 120 - 2 = 118 and 80 - 2 = 78.
        PelgorRect client{};
        PelgorGetClientRect(w, &client);
        EXPECT_EQ(client.right, 118) << "the frame lies outside the client area";
        EXPECT_EQ(client.bottom, 78);
    }
    // The client area on the screen, without the frame. window_on_screen gives the rectangle with
    // the frame, so the frame's lines lie between the two.
    auto client_on_screen = [](PelgorHandle w) {
        PelgorPoint origin{0, 0};
        PelgorClientToScreen(w, &origin);
        PelgorWindowRecord *r = PelgorWindowOf(w);
        return wxRect(static_cast<int>(origin.x), static_cast<int>(origin.y), r->client_width, r->client_height);
    };
    auto window_on_screen = [](PelgorHandle w) {
        PelgorRect r{};
        PelgorGetWindowRect(w, &r);
        return wxRect(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right - r.left),
                      static_cast<int>(r.bottom - r.top));
    };
    // whether every pixel of the area, with its place on the screen, passes
    auto all_pixels = [](const wxRect &area, const std::function<bool(uint32_t, wxPoint)> &holds) {
        // The whole area is read at once, row by row: pixel i lies at column i % width and row i /
        // width. An empty reading counts as a failure, since otherwise "every pixel" would hold
        // for no pixels.
        std::vector<uint32_t> pixels = screen_colours(area);
        if (pixels.empty()) return false;
        for (size_t i = 0; i < pixels.size(); i++) {
            wxPoint at(area.x + static_cast<int>(i) % area.width, area.y + static_cast<int>(i) / area.width);
            if (!holds(pixels[i], at)) return false;
        }
        return true;
    };
    // the four lines, one pixel wide, of a window's frame
    auto frame_lines = [](const wxRect &r) {
        // GetBottom() and GetRight() are the last row and column inside the rectangle, so the
        // lines lie within the window; the corners are tested twice.
        return std::vector<wxRect>{{r.x, r.y, r.width, 1}, {r.x, r.GetBottom(), r.width, 1},
                                   {r.x, r.y, 1, r.height}, {r.GetRight(), r.y, 1, r.height}};
    };
    auto check = [&](PelgorHandle top, PelgorHandle below, const char *shot) {
        uint32_t top_colour = static_cast<uint32_t>(PelgorGetWindowLong(top, 0));
        uint32_t below_colour = static_cast<uint32_t>(PelgorGetWindowLong(below, 0));
        // The client area in front is waited for, up to 2 seconds, until it has one colour
        // throughout. The frame lines are read after that without waiting, as the painting has
        // then been done. Frames are tested by not having either fill colour, so the test does not
        // depend on the frame's own colour.
        wxRect inside = client_on_screen(top), outside = window_on_screen(top);
        EXPECT_TRUE(run_until([&] { return all_pixels(inside, [&](uint32_t p, wxPoint) { return p == top_colour; }); },
                              2000ms))
            << shot << ": no line of the frame behind crosses the client area in front";
        // the frame in front is drawn over the client behind
        for (const wxRect &line : frame_lines(outside))
            EXPECT_TRUE(all_pixels(line, [&](uint32_t p, wxPoint) { return p != top_colour && p != below_colour; }))
                << shot << ": the frame in front";
        // the frame behind shows where nothing is in front of it
        for (const wxRect &line : frame_lines(window_on_screen(below)))
            EXPECT_TRUE(all_pixels(line, [&](uint32_t p, wxPoint at) { return outside.Contains(at) || p != below_colour; }))
                << shot << ": the frame behind";
        save_screenshot(PelgorGetToolkitWindow(main_frame), shot);
    };
    // the screen takes the list's order at the first restacking
    PelgorSetWindowPos(front, nullptr, 0, 0, 0, 0, swp_keep_size | swp_keep_position);
    check(front, back, "framed_front_first.png");
    PelgorSetWindowPos(back, nullptr, 0, 0, 0, 0, swp_keep_size | swp_keep_position);
    check(back, front, "framed_back_raised.png");
    // Now back is in front and keeps its place because of swp_keep_order; front merely takes a new
    // size, from which the frame is again taken off: 100 - 2 = 98 and 70 - 2 = 68.
    PelgorSetWindowPos(front, nullptr, 0, 0, 100, 70, swp_keep_position | swp_keep_order);
    PelgorRect resized{};
    PelgorGetClientRect(front, &resized);
    EXPECT_EQ(resized.right, 98) << "a new size keeps the frame outside the client area";
    EXPECT_EQ(resized.bottom, 68);
    // Both windows go before their class is unregistered.
    PelgorDestroyWindow(front);
    PelgorDestroyWindow(back);
    EXPECT_TRUE(PelgorUnregisterClass("test_framed"));
}

}  // namespace
