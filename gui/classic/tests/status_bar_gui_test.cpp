// The status bar of model windows and its choice pop-ups on real toolkit windows under a
// private X server: the segments' layout, status texts and the default segments coming
// back, button segments sending their command, tooltips, the owner-drawn colour pop-up and
// the text pop-up whose choice reaches its owner later.
#include <gtest/gtest.h>
#include <wx/dcscreen.h>
#include <wx/dcmemory.h>
#include <wx/listbox.h>
#include <wx/timer.h>
#include <wx/vlbox.h>

#include <atomic>
#include <vector>

#include "gui/classic/shared/draw_context.h"
#include "gui/classic/shared/framed_item.h"
#include "gui/classic/main/status_bar.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/bitmaps.h"
#include "gui/winemu/gdi_objects.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/input.h"
#include "gui/winemu/listbox_dialog.h"
#include "gui/winemu/toolkit_windows.h"

using namespace winemu;
using namespace winemu_test;
using classic_test::save_screenshot;
using namespace std::chrono_literals;

namespace {

// Holds the (wparam, lparam) pairs of the commands sent to the test owner window, in order of
// arrival. It outlives a test, so it has to be emptied before a new count begins.
std::vector<std::pair<uint64_t, int64_t>> commands_seen;

// Records a command and answers 0 without passing it on. Other messages take the default road, so
// the owner otherwise behaves as an ordinary window.
int64_t owner_procedure(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (message == wm_command) {
        commands_seen.emplace_back(wparam, lparam);
        return 0;
    }
    return PelgorDefWindowProc(window, message, wparam, lparam);
}

// Gives a test a fresh owner window that records commands. Bars and pop-ups are made against that
// owner, so what a control sends can be read from commands_seen.
class StatusBar : public classic_test::MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // The window classes outlast a test, so they are registered once per process. A failed
        // ASSERT leaves SetUp before the flag is set, and the next test then tries again.
        static bool registered = false;
        if (!registered) {
            PelgorWindowClass bar{};
            bar.class_name = "Pelgor_bottom";
            bar.procedure = status_bar_proc;
            bar.window_extra = 8;
            ASSERT_EQ(PelgorRegisterClass(&bar), 1);
            PelgorWindowClass owner{};
            owner.class_name = "status_test_owner";
            owner.procedure = owner_procedure;
            ASSERT_EQ(PelgorRegisterClass(&owner), 1);
            registered = true;
        }
        commands_seen.clear();
        PelgorShowWindow(main_frame, 0);  // it would stand over the model window on the screen
        owner = PelgorCreateWindow(0, "status_test_owner", "model", 0x10000000, 40, 40, 1000, 400, nullptr, 0, nullptr,
                                   nullptr);
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override
    {
        PelgorDestroyWindow(owner);
        MainFrameTest::TearDown();
    }
    // Makes a bar 18 pixels high at y 300 of the owner and sends it its size by hand: width in the
    // low 16 bits, height above them, so 900 by 18 is 1180548. The caller destroys the bar.
    PelgorHandle make_bar(int width)
    {
        PelgorHandle bar = PelgorCreateWindow(0, "Pelgor_bottom", "", 0x50000000, 0, 300, width, 18, owner, 0, nullptr,
                                              nullptr);
        SendMessageEmulation(bar, wm_size, 0, width | (18 << 16));
        return bar;
    }
    PelgorHandle owner = nullptr;
};

// Packs a point as mouse messages carry it: x in the low 16 bits, y in the next 16. The masks keep
// a negative x from spilling into y: at(-1, 5) is 0x0005FFFF.
int64_t at(int x, int y) { return (x & 0xFFFF) | (static_cast<int64_t>(y & 0xFFFF) << 16); }

TEST_F(StatusBar, TheStretchSegmentTakesWhatTheOthersLeaveWithinLimits)
{
    // the fixed segments are 803 pixels together
    struct row {
        // The expected stretch is the bar width less 803, held between 60 and 200: 300 would leave
        // less than nothing and gives 60, 903 leaves exactly 100, and 1600 would leave 797 and
        // gives 200.
        int n, bar_width, stretch;
    } rows[] = {{1, 300, 60}, {2, 903, 100}, {3, 1600, 200}};
    for (const row &r : rows) {
        PelgorHandle bar = make_bar(r.bar_width);
        tag_status_record *s = status_record_of(bar);
        ASSERT_NE(s, nullptr);
        // Has to stop the test on failure, since the loop below reads segments up to index 18.
        ASSERT_EQ(status_segment_count(s), 19) << "row " << r.n;
        EXPECT_EQ(s->current[1].id, 326);
        EXPECT_EQ(s->current[1].width, r.stretch) << "row " << r.n;
        // Starts at 1 because segment 0 has no left neighbour. Each start must equal the previous
        // end, so neither a gap nor an overlap passes.
        for (int i = 1; i < 19; i++)
            EXPECT_EQ(s->current[i].x, s->current[i - 1].x + s->current[i - 1].width) << "row " << r.n << " " << i;
        PelgorDestroyWindow(bar);
    }
}

TEST_F(StatusBar, StatusTextsReplaceTheSegmentsAndTheDefaultsComeBack)
{
    PelgorHandle bar = make_bar(900);
    tag_status_record *s = status_record_of(bar);
    snprintf(s->name, sizeof s->name, "%s", "Population");
    s->colours[0] = 0x0000FF;
    s->colours[1] = 0x00FF00;
    s->colours[2] = 0xFF0000;
    PelgorInvalidateRect(bar, nullptr, 1);
    // The condition never holds, so this is a plain wait of 300 ms in which the event loop can
    // deliver the paint before the picture is taken.
    run_until([] { return false; }, 300ms);
    save_screenshot(PelgorGetToolkitWindow(bar), "status_bar_segments.png");
    // the bar's paint ends its paint context, whose drawing then reaches the screen
    EXPECT_EQ(PelgorWindowOf(bar)->paint_dc, nullptr);

    // The second argument picks what the text does to the segments: 2 with a text keeps three
    // defaults before it, 1 without a text empties the bar, 2 without a text restores all 19, and
    // 0 with a text leaves that text alone across the bar.
    set_window_status_text(s, 2, "Simulating", 0);
    ASSERT_EQ(status_segment_count(s), 4) << "three default segments, then the text";
    EXPECT_STREQ(s->current[3].content, "Simulating");
    EXPECT_EQ(s->current[3].x, s->defaults[2].x + s->defaults[2].width);
    EXPECT_EQ(s->current[3].x + s->current[3].width, 900) << "to the bar's right edge";

    set_window_status_text(s, 1, nullptr, 0);
    EXPECT_EQ(status_segment_count(s), 0) << "no text at all: an empty bar";
    set_window_status_text(s, 2, nullptr, 0);
    EXPECT_EQ(status_segment_count(s), 19);

    set_window_status_text(s, 0, "Saved", -1);
    ASSERT_EQ(status_segment_count(s), 1);
    EXPECT_EQ(s->current[0].width, 900);
    run_until([] { return false; }, 200ms);
    save_screenshot(PelgorGetToolkitWindow(bar), "status_bar_text.png");
    // Nothing is called to restore the segments here; the event loop has to run for them to
    // return. The 200 ms wait above is short enough for the picture to still show the text.
    EXPECT_TRUE(run_until([&] { return status_segment_count(s) == 19; })) << "back after a second";
    PelgorDestroyWindow(bar);
}

TEST_F(StatusBar, AButtonSegmentSendsItsCommandOnlyWhenReleasedOverIt)
{
    PelgorHandle bar = make_bar(900);
    tag_status_record *s = status_record_of(bar);
    int x = s->current[0].x + 5;  // the first segment: command 327
    SendMessageEmulation(bar, wm_left_down, 1, at(x, 5));
    SendMessageEmulation(bar, wm_mouse_move, 1, at(x + 300, 5));
    SendMessageEmulation(bar, wm_left_up, 0, at(x + 300, 5));
    EXPECT_TRUE(commands_seen.empty()) << "moved off before the release";

    // Leaving the segment does not end the press: coming back with the button still down and
    // releasing there sends the command, once.
    SendMessageEmulation(bar, wm_left_down, 1, at(x, 5));
    SendMessageEmulation(bar, wm_mouse_move, 1, at(x + 300, 5));
    SendMessageEmulation(bar, wm_mouse_move, 1, at(x + 1, 6));
    SendMessageEmulation(bar, wm_left_up, 0, at(x + 1, 6));
    ASSERT_EQ(commands_seen.size(), 1u);
    EXPECT_EQ(commands_seen[0].first, 327u);

    // a passive segment sends nothing; the tooltip of a button comes from its message
    SendMessageEmulation(bar, wm_left_down, 1, at(s->current[17].x + 3, 5));
    SendMessageEmulation(bar, wm_left_up, 0, at(s->current[17].x + 3, 5));
    // The list was not cleared since the button's press, so a count still at 1 means the passive
    // segment added nothing.
    EXPECT_EQ(commands_seen.size(), 1u);
    tag_status_tooltip_query query{};
    // The index in the query counts from 1: asking for 2 is answered with the position of
    // current[1]. The reply is written into the same structure, whose address travels in lparam.
    query.index = 2;
    EXPECT_EQ(SendMessageEmulation(bar, 1073, 0, reinterpret_cast<int64_t>(&query)), 1);
    EXPECT_EQ(query.found, 1);
    EXPECT_EQ(query.x, s->current[1].x);
    EXPECT_STREQ(query.text, GetResourceString(2050));
    PelgorDestroyWindow(bar);
}

TEST_F(StatusBar, TheColourPopUpDrawsItsSwatchesAndGivesThePickedOne)
{
    const int32_t colours[] = {0x0000FF, 0x00C000, 0xFF0000, 0x00FFFF};
    struct row {
        int n;
        int count;
        int owner_height;
        bool scrolls;
    } rows[] = {{1, 4, 400, false}, {2, 4, 90, true}};
    for (const row &r : rows) {
        PelgorSetWindowPos(owner, nullptr, 0, 0, 1000, r.owner_height, 2);
        set_popup_place(100, 60);
        // Starting at -1 makes the checks below fail if the timer never got to the open pop-up.
        int count_shown = -1, width_shown = -1;
        wxTimer driver;
        // show_choice_popup does not return until a choice is made, so the choice has to come from
        // a timer running inside it. Ticks count from when the pop-up and its list exist; the
        // tenth acts, about half a second later, which leaves time for painting.
        driver.Bind(wxEVT_TIMER, [&, ticks = 0](wxTimerEvent &) mutable {
            PelgorHandle popup = PelgorModalDialog;
            if (!popup || !PelgorGetDlgItem(popup, 100) || ++ticks < 10) return;
            PelgorHandle list = PelgorGetDlgItem(popup, 100);
            count_shown = static_cast<int>(SendMessageEmulation(list, lb_get_count, 0, 0));
            PelgorRect rect{};
            PelgorGetWindowRect(popup, &rect);
            width_shown = static_cast<int>(rect.right - rect.left);
            if (r.n == 1) save_screenshot(PelgorGetToolkitWindow(popup), "colour_popup.png");
            SendMessageEmulation(list, lb_set_cur_sel, 2, 0);
            // Setting the selection by message does not notify the parent, so the notification is
            // sent by hand: code 1 in the high word and the list's id 100 in the low word,
            // together 65636.
            SendMessageEmulation(popup, wm_command, (1u << 16) | 100, 0);
        });
        driver.Start(50);
        int32_t chosen = show_choice_popup(owner, nullptr, nullptr, colours, r.count, 0, 0);
        driver.Stop();
        EXPECT_EQ(chosen, 2) << "row " << r.n;
        EXPECT_EQ(count_shown, r.count + 1) << "row " << r.n << ": the colours and the no-colour item";
        // Four colours and the extra item make five rows. They fit under an owner 400 high, giving
        // the bare width of 60; at 90 they do not, and the width grows by that of a scroll bar.
        EXPECT_EQ(width_shown, 60 + (r.scrolls ? PelgorGetSystemMetrics(2) : 0)) << "row " << r.n;
    }
}

TEST_F(StatusBar, TheTextPopUpReturnsAtOnceAndTheChoiceReachesTheOwnerLater)
{
    const char *texts[] = {"Solid", "Dashed", "Dotted"};
    set_popup_place(100, 60);
    enum way { click, enter, escape, focus_lost };
    struct row {
        int n;
        way how;
        bool sends;
    } rows[] = {{1, click, true}, {2, enter, true}, {3, escape, false}, {4, focus_lost, false}};
    for (const row &r : rows) {
        commands_seen.clear();
        size_t before = wxTopLevelWindows.size();
        // The immediate -1 is not a cancelled choice: the result comes later as command 341 to the
        // owner, with the chosen index in lparam.
        EXPECT_EQ(show_choice_list_popup(owner, nullptr, texts, nullptr, 3, 1, 341), -1) << "row " << r.n;
        ASSERT_EQ(wxTopLevelWindows.size(), before + 1) << "row " << r.n;
        auto *popup = dynamic_cast<wxPelgorListboxDialog *>(wxTopLevelWindows.GetLast()->GetData());
        ASSERT_NE(popup, nullptr) << "row " << r.n;
        run_until([] { return false; }, 200ms);
        EXPECT_TRUE(popup->IsShown());
        EXPECT_EQ(popup->list()->GetCount(), 3u);
        EXPECT_EQ(popup->list()->GetSelection(), 1) << "row " << r.n;
        if (r.n == 1) {
            // sized: the list keeps its inset by the borders
            popup->SetSize(300, 200);
            wxPoint inset = popup->list()->GetPosition();
            EXPECT_EQ(inset.x, PelgorGetSystemMetrics(5));
            EXPECT_EQ(inset.y, PelgorGetSystemMetrics(6));
            popup->Raise();
            run_until([] { return false; }, 200ms);
            save_screenshot(popup, "text_popup.png");
        }
        // Moves away from the initial selection 1, so a reported 2 must be the current selection.
        // Setting it from code raises no event; the pop-up stays open until one of the events
        // below.
        popup->list()->SetSelection(2);
        if (r.how == click) {
            // The events are built here and handed straight to the list, so the test does not
            // depend on the real pointer or keyboard focus. They are handled before the call
            // returns, and the outcome can be checked at once.
            wxMouseEvent up(wxEVT_LEFT_UP);
            up.SetEventObject(popup->list());
            popup->list()->ProcessWindowEvent(up);
        } else if (r.how == enter || r.how == escape) {
            wxKeyEvent key(wxEVT_CHAR_HOOK);
            key.m_keyCode = r.how == enter ? WXK_RETURN : WXK_ESCAPE;
            key.SetEventObject(popup->list());
            popup->list()->ProcessWindowEvent(key);
        } else {
            wxFocusEvent lost(wxEVT_KILL_FOCUS);
            lost.SetEventObject(popup->list());
            popup->list()->ProcessWindowEvent(lost);
        }
        EXPECT_FALSE(popup->IsShown()) << "row " << r.n;
        if (r.sends) {
            ASSERT_EQ(commands_seen.size(), 1u) << "row " << r.n;
            EXPECT_EQ(commands_seen[0].first, 341u);
            EXPECT_EQ(commands_seen[0].second, 2);
        } else {
            EXPECT_TRUE(commands_seen.empty()) << "row " << r.n;
        }
    }
}

// A framed item drawn into a bitmap, read back pixel by pixel.
struct framed_canvas {
    // Members are initialised in the order they are declared, and each needs the ones before it:
    // the bitmap needs the dc, and the context should find the bitmap already selected. Keep this
    // order.
    PelgorHandle dc = PelgorCreateCompatibleDC(nullptr);
    PelgorHandle bitmap = PelgorCreateCompatibleBitmap(dc, 40, 30);
    PelgorHandle old = PelgorSelectObject(dc, bitmap);
    tag_draw_context *context = get_window_context(nullptr, dc, nullptr);
    framed_canvas()
    {
        // Magenta marks untouched pixels, as no item drawn here uses it. The brush is taken out of
        // the dc before it is deleted, because a selected object must not be deleted.
        PelgorHandle magenta = PelgorCreateSolidBrush(0x00FF00FF);
        PelgorHandle was = PelgorSelectObject(dc, magenta);
        PelgorPatBlt(dc, 0, 0, 40, 30, 0x00F00021);
        PelgorSelectObject(dc, was);
        PelgorDeleteObject(magenta);
    }
    ~framed_canvas()
    {
        // Undoes the set-up in reverse: the context goes while its dc still exists, and the bitmap
        // is deselected before it is deleted.
        release_draw_context(context);
        PelgorSelectObject(dc, old);
        PelgorDeleteObject(bitmap);
        PelgorDeleteDC(dc);
    }
    // Takes the bitmap out of the dc while its pixels are read, then selects it again so that
    // drawing can go on. Red is the lowest byte of the result: 0x000080FF means red 255, green
    // 128, blue 0.
    uint32_t at(int x, int y)
    {
        PelgorSelectObject(dc, old);
        wxImage image = PelgorRecordAs<PelgorBitmapRecord>(bitmap, kind_bitmap)->bitmap->ConvertToImage();
        PelgorSelectObject(dc, bitmap);
        return image.GetRed(x, y) | (image.GetGreen(x, y) << 8) | (image.GetBlue(x, y) << 16);
    }
};

TEST_F(StatusBar, FramedItemsDrawTheirFrameAndSwatchByState)
{
    constexpr uint32_t magenta = 0x00FF00FF, black = 0, white = 0x00FFFFFF, swatch = 0x000080FF;
    struct row {
        int n;
        int state;
        int64_t content;
        uint32_t top, bottom, inner, offset;  // pixels at (5, 2), (5, 21), (2, 2) and (3, 3)
    } rows[] = {
        {1, 0, swatch, white, black, swatch, swatch},  // raised: the swatch from x + 1, y + 1
        {2, 1, swatch, black, white, 0, swatch},       // pressed: one further in; (2, 2) is the shadow
        {3, 0, framed_nothing, magenta, magenta, magenta, magenta},
        {4, -1, swatch, magenta, magenta, swatch, swatch},  // flat: no frame at all
    };
    for (const row &r : rows) {
        // A new canvas per row brings back the magenta ground; otherwise the rows expecting
        // untouched pixels would see the drawing of an earlier one.
        framed_canvas canvas;
        ASSERT_NE(canvas.context, nullptr);
        tag_framed_item item{};
        item.content = r.content;
        item.content_kind = framed_swatch;
        // The item covers x 1 to 20 and y 2 to 21, so (5, 2) lies on its top edge and (5, 21) on
        // its bottom edge.
        draw_framed_item(canvas.context, 1, 2, 20, 20, r.state, &item, item_engine_control);
        EXPECT_EQ(canvas.at(5, 2), r.top) << "row " << r.n;
        EXPECT_EQ(canvas.at(5, 21), r.bottom) << "row " << r.n;
        // Reads one pixel in from the top left corner, (1 + 1, 2 + 1). The pressed row's inner
        // value is not compared; there it is enough that the swatch has not reached this pixel.
        if (r.n != 2) EXPECT_EQ(canvas.at(2, 3), r.inner) << "row " << r.n;
        else EXPECT_NE(canvas.at(2, 3), swatch) << "row " << r.n;
        EXPECT_EQ(canvas.at(4, 5), r.offset) << "row " << r.n;
    }
}

}  // namespace
