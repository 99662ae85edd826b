// The colour button and its palette on real toolkit windows under a private X server: the
// palette's cells and where it opens, a click picking a colour for the button, releases
// that pick nothing, and the button telling its parent.
#include <gtest/gtest.h>
#include <wx/timer.h>

#include <functional>
#include <vector>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/colour_button.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/input.h"

using namespace winemu;
using namespace winemu_test;
using classic_test::save_screenshot;

namespace {

// Opens the colour palette from a real button, plays mouse and key messages into it and checks the
// colour the button ends up with. A click on the button runs the palette modally, so the test
// cannot continue after it; a timer started beforehand finds the open palette and acts on it from
// inside the modal loop. The outcome then shows in two places: the button's colour, read back by
// message, and the command the button sends its parent, whose procedure records it in this list.
// Two further tests check the palette's geometry by calculation alone, without a window.
std::vector<int64_t> commands_seen;

// Keeps the low word of the command, which carries the button's id (1754 here), and drops what the
// high word holds. The message still gets default processing.
int64_t parent_procedure(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (message == wm_command) commands_seen.push_back(static_cast<int64_t>(wparam & 0xFFFF));
    return PelgorDefWindowProc(window, message, wparam, lparam);
}

// Packs a position as mouse messages carry it: y above bit 16, x in the low 16 bits. (20, 5)
// becomes 5 * 65536 + 20 = 327700. The mask keeps a negative x from spilling into y.
int64_t point(int x, int y) { return (static_cast<int64_t>(y) << 16) | (x & 0xFFFF); }
// The centre of a cell in the palette's client area.
int64_t cell_centre(int cell) { return point(2 + (cell % 8) * 20 + 9, 2 + (cell / 8) * 14 + 6); }

// Gives each test a recording parent on the plain main frame and a colour button in it with the id
// 1754.
class ColourButton : public classic_test::MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // The base fixture registers just its own plain class, so the button's class has to be
        // registered before a button can be made.
        ASSERT_EQ(register_window_classes(), 1);
        static bool registered = false;
        if (!registered) {
            PelgorWindowClass parent_class{};
            parent_class.class_name = "colour_test_parent";
            parent_class.procedure = parent_procedure;
            ASSERT_EQ(PelgorRegisterClass(&parent_class), 1);
            registered = true;
        }
        parent = PelgorCreateWindow(0, "colour_test_parent", "", 0x50000000, 0, 0, 300, 200, main_frame, 0, nullptr,
                                    nullptr);
        ASSERT_NE(parent, nullptr);
        button = PelgorCreateWindow(0, classic_class_name(class_colorbutton), "", 0x50000000, 40, 40, 40, 20, parent,
                                    1754, nullptr, nullptr);
        ASSERT_NE(button, nullptr);
        // Emptied last, so that commands sent while the windows were being made do not count.
        commands_seen.clear();
    }
    void TearDown() override
    {
        PelgorDestroyWindow(parent);
        MainFrameTest::TearDown();
    }

    // Runs act on the open palette (its shell and the cells' window) once it has shown,
    // while what opened it runs modally.
    void while_open(const std::function<void(PelgorHandle shell, PelgorHandle cells)> &act, const std::function<void()> &open)
    {
        wxTimer driver;
        bool done = false;
        // The tick count rises only once the palette is up, because it is the last term of the
        // condition: five ticks pass and the sixth acts, giving it time to be drawn.
        driver.Bind(wxEVT_TIMER, [&, ticks = 0](wxTimerEvent &) mutable {
            PelgorHandle shell = PelgorModalDialog;
            if (done || !shell || !PelgorGetDlgItem(shell, 100) || ++ticks < 6) return;
            // Set before act runs, so that a tick arriving while act handles events does not start
            // it a second time.
            done = true;
            // Nothing closes the palette afterwards, so act itself has to end it; otherwise open
            // would not return.
            act(shell, PelgorGetDlgItem(shell, 100));
        });
        driver.Start(50);
        open();
        driver.Stop();
        // Fails the test when the palette never came up, where the colour checks alone might still
        // pass.
        EXPECT_TRUE(done);
    }
    // Returns only after the palette has closed again, so callers wrap it in while_open.
    void click_button()
    {
        SendMessageEmulation(button, wm_left_down, 1, point(5, 5));
        SendMessageEmulation(button, wm_left_up, 0, point(5, 5));
    }
    int32_t colour() { return static_cast<int32_t>(SendMessageEmulation(button, colour_button_get, 0, 0)); }

    PelgorHandle parent = nullptr, button = nullptr;
};

// Cells repeat every 20 by 14 pixels from (2, 2), with a swatch of 18 by 12 in each. Cell 0 thus
// covers x 2 to 19 and y 2 to 13, and x 20 and 21 are gap. The point (142, 100) is column 7 of row
// 7, so cell 7 * 8 + 7 = 63.
TEST(ColourPalette, CellsLieOnTheirSwatchesNotInTheGaps)
{
    struct row {
        int n, x, y, cell;
    } const rows[] = {
        {1, 2, 2, 0},     {2, 19, 13, 0},    {3, 20, 5, -1},  // the gap right of cell 0
        {4, 22, 2, 1},    {5, 5, 14, -1},    {6, 5, 16, 8},   // the gap below row 0, then row 1
        {7, 142, 100, 63}, {8, 160, 100, -1}, {9, 1, 5, -1},
        {10, 5, 114, -1},  {11, 170, 5, -1},  {12, 5, 111, 56},
    };
    for (const row &r : rows) EXPECT_EQ(palette_cell_at(r.x, r.y), r.cell) << "row " << r.n;
    EXPECT_EQ(palette_colour(0), colour_none);
    EXPECT_EQ(palette_colour(1), 0xFFFFFF);
    EXPECT_EQ(palette_colour(7), 0);
    EXPECT_EQ(palette_colour(48), 0xC0C0C0);  // a custom colour the settings do not give
}

// The palette is 162 by 114. Below the button its top is 200 + 20 - 4 = 216. With the button at
// 740 that would be 756, and 756 + 114 runs past 768, so it goes to 740 - 114 - 4 = 622. At x 900
// the right edge would be 1062, so the left edge moves back to 862.
TEST(ColourPalette, OpensBelowTheButtonElseAboveAndKeepsOnTheScreen)
{
    struct row {
        int n, x, y, height, above, left, top;
    } const rows[] = {
        {1, 100, 200, 20, 0, 100, 216},
        {2, 100, 200, 20, 1, 100, 200 - 114 - 4},
        {3, 100, 740, 20, 0, 100, 740 - 114 - 4},  // at the bottom edge it opens above
        {4, 900, 200, 20, 0, 1024 - 162, 216},      // at the right edge it moves left
    };
    for (const row &r : rows) {
        int32_t left = 0, top = 0;
        palette_origin(r.x, r.y, r.height, r.above, 1024, 768, &left, &top);
        EXPECT_EQ(left, r.left) << "row " << r.n;
        EXPECT_EQ(top, r.top) << "row " << r.n;
    }
}

TEST_F(ColourButton, AClickInThePalettePicksTheButtonsColour)
{
    // The flag lets cell 0 stand for no colour, which the last row relies on.
    SendMessageEmulation(button, colour_button_set, colour_button_allow_none, 0x0000FF);
    EXPECT_EQ(colour(), 0x0000FF);
    // The rows run in order on the same button, so a row that picks nothing expects the colour of
    // the last row that did pick.
    struct row {
        int n;
        std::function<void(PelgorHandle cells)> mouse;
        int32_t colour;
    } const rows[] = {
        {1, [](PelgorHandle c) {
             // Cell 26 is column 2 of row 3, so its centre is (2 + 40 + 9, 2 + 42 + 6) = (51, 50).
             SendMessageEmulation(c, wm_left_down, 1, cell_centre(26));
             SendMessageEmulation(c, wm_left_up, 0, cell_centre(26));
         }, palette_colour(26)},
        // released over a gap: nothing picked, the colour stays
        {2, [](PelgorHandle c) {
             SendMessageEmulation(c, wm_left_down, 1, cell_centre(3));
             // The move comes before the release, as with a real mouse, so the palette sees the
             // pointer leave the pressed cell.
             SendMessageEmulation(c, wm_mouse_move, 1, point(20, 5));
             SendMessageEmulation(c, wm_left_up, 0, point(20, 5));
         }, palette_colour(26)},
        // pressed on one cell, released on another: nothing either
        {3, [](PelgorHandle c) {
             SendMessageEmulation(c, wm_left_down, 1, cell_centre(3));
             SendMessageEmulation(c, wm_mouse_move, 1, cell_centre(4));
             SendMessageEmulation(c, wm_left_up, 0, cell_centre(4));
         }, palette_colour(26)},
        // away and back again picks the cell
        {4, [](PelgorHandle c) {
             SendMessageEmulation(c, wm_left_down, 1, cell_centre(3));
             SendMessageEmulation(c, wm_mouse_move, 1, cell_centre(4));
             SendMessageEmulation(c, wm_mouse_move, 1, cell_centre(3));
             SendMessageEmulation(c, wm_left_up, 0, cell_centre(3));
         }, palette_colour(3)},
        {5, [](PelgorHandle c) { SendMessageEmulation(c, wm_key_down, 283, 0); }, palette_colour(3)},
        {6, [](PelgorHandle c) {
             SendMessageEmulation(c, wm_left_down, 1, cell_centre(0));
             SendMessageEmulation(c, wm_left_up, 0, cell_centre(0));
         }, colour_none},
    };
    for (const row &r : rows) {
        // Cleared for each row, since the comparison below wants exactly one command per opening.
        commands_seen.clear();
        while_open(
            [&](PelgorHandle shell, PelgorHandle cells) {
                if (r.n == 1) save_screenshot(PelgorGetToolkitWindow(shell), "colour_palette.png");
                r.mouse(cells);
            },
            [&] { click_button(); });
        EXPECT_EQ(colour(), r.colour) << "row " << r.n;
        if (r.n == 1) {
            // Repaints the button at once, so the screenshot shows the new colour.
            PelgorUpdateWindow(button);
            save_screenshot(PelgorGetToolkitWindow(parent), "colour_button.png");
        }
        // The parent is told once even when nothing was picked, so the command alone does not mean
        // that the colour changed.
        EXPECT_EQ(commands_seen, std::vector<int64_t>{1754}) << "row " << r.n;
        // The pressed state must be gone once the palette has closed, whichever way it ended.
        EXPECT_EQ(PelgorGetWindowWord(button, 4) & colour_button_pressed, 0) << "row " << r.n;
    }
}

// The button is set without the flag that allows no colour, so cell 0 gives plain black. Starting
// from another colour makes the 0 at the end prove a pick.
TEST_F(ColourButton, CellZeroIsBlackUnlessNoColourIsAllowed)
{
    SendMessageEmulation(button, colour_button_set, colour_button_nearest, 0x00FFFF);
    while_open(
        [](PelgorHandle, PelgorHandle c) {
            SendMessageEmulation(c, wm_left_down, 1, cell_centre(0));
            SendMessageEmulation(c, wm_left_up, 0, cell_centre(0));
        },
        [&] { click_button(); });
    EXPECT_EQ(colour(), 0);
}

TEST_F(ColourButton, AtTheBottomOfTheScreenThePaletteOpensAbove)
{
    // Taken from the running screen rather than fixed, because the palette is placed against its
    // real height.
    const int32_t screen_height = PelgorGetSystemMetrics(17);
    PelgorRect shown{};
    int32_t result = 0;
    while_open(
        [&](PelgorHandle shell, PelgorHandle c) {
            // The rectangle can be read only while the palette is open, so it is kept for the
            // check after it has closed.
            PelgorGetWindowRect(shell, &shown);
            SendMessageEmulation(c, wm_key_down, 283, 0);
        },
        [&] { result = pick_colour(button, 50, screen_height - 20, 20, 0, 0, 0x0000FF); });
    // Leaving the palette by key gives a value of its own, not the colour that was passed in.
    EXPECT_EQ(result, colour_cancelled);
    // The button's top is at screen_height - 20, so the whole palette has to lie above it.
    EXPECT_LT(shown.bottom, screen_height - 20);
}

}  // namespace
