// The laid-out text window on real toolkit windows under a private X server: its class
// comes with its procedure, it keeps the font it is given, its text breaks where a reader
// expects (blanks and underscores, inner capitals, between characters, at most 32 lines),
// and the lines are drawn centred, repainted when the text changes.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <string>
#include <vector>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/ctext_window.h"
#include "gui/classic/shared/draw_context.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "gui/classic/shared/text_block_layout.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/tests/toolkit_event_loop.h"

using namespace winemu;
using namespace winemu_test;
using classic_test::save_screenshot;
using namespace std::chrono_literals;

namespace {

// Runs the text window class two ways: through a real child window, whose pixels are read back
// from the screen, and through direct calls to the line breaker. The fixture gives each test a
// fresh 160 by 100 window inside the main frame. Tests set a text or font, call settle so that
// painting can happen, then judge the result from inked_bands. Drawing contexts come from a shared
// pool, so a context not given back by the painting or by a test shows up in TearDown.
constexpr uint32_t child_visible = 0x50000000;

class LaidOutText : public classic_test::MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ASSERT_EQ(register_window_classes(), 1);
        window = PelgorCreateWindow(0, "Pelgor_ctext", "", child_visible, 20, 20, 160, 100, main_frame, 0, nullptr,
                                    nullptr);
        ASSERT_NE(window, nullptr);
    }
    // The child goes before the frame that holds it. The pool is counted last, so contexts taken
    // while the windows are being destroyed are counted as well.
    void TearDown() override
    {
        PelgorDestroyWindow(window);
        MainFrameTest::TearDown();
        EXPECT_EQ(draw_contexts_in_use(), 0);
    }

    // Rows of the window's client area that hold ink (dark pixels), as bands of adjacent
    // rows; for each band the first and last inked column.
    struct band {
        // All four are inclusive: a band one row high has top equal to bottom.
        int top, bottom, left, right;
    };
    std::vector<band> inked_bands()
    {
        PelgorRect client{};
        PelgorGetClientRect(window, &client);
        const wxPoint origin = PelgorGetToolkitWindow(window)->ClientToScreen(wxPoint(0, 0));
        const int w = static_cast<int>(client.right), h = static_cast<int>(client.bottom);
        // The picture is cut from the screen, not from the window, hence the origin in screen
        // coordinates; whatever is on top of the window would be read too.
        const wxImage image = winemu_test::screen_image(wxRect(origin, wxSize(w, h)));
        if (!image.IsOk() || image.GetWidth() != w || image.GetHeight() != h) {
            ADD_FAILURE() << "no picture of the window";
            // An empty result alone would look like a blank window, so the failure is recorded
            // first.
            return {};
        }
        std::vector<band> bands;
        bool in_band = false;
        for (int y = 0; y < h; y++) {
            int left = -1, right = -1;
            for (int x = 0; x < w; x++) {
                // Ink means a channel sum below 300 out of 765: grey 99 (297) counts, grey 128
                // (384) does not, which leaves out the pale edges of smoothed letters.
                if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) >= 300) continue;
                if (left < 0) left = x;
                right = x;
            }
            // One blank row ends a band, so lines of text whose ink shares or touches rows would
            // count as a single band.
            if (left < 0) {
                in_band = false;
                continue;
            }
            if (!in_band) bands.push_back({y, y, left, right});
            band &b = bands.back();
            b.bottom = y, b.left = std::min(b.left, left), b.right = std::max(b.right, right);
            in_band = true;
        }
        return bands;
    }
    // The condition never holds, so events are handled for the full 300 ms instead of stopping
    // early.
    void settle() { run_until([] { return false; }, 300ms); }

    PelgorHandle window = nullptr;
    test_support::temp_folder folder{"ctext"};
};

TEST_F(LaidOutText, TheClassHasItsProcedureAndTheWindowKeepsTheFontItIsGiven)
{
    PelgorWindowClass info{};
    ASSERT_EQ(PelgorGetClassInfo(nullptr, "Pelgor_ctext", &info), 1);
    EXPECT_EQ(info.procedure, ctext_window_proc);
    // The window keeps its font handle in its extra data at offset 0.
    EXPECT_EQ(reinterpret_cast<PelgorHandle>(PelgorGetWindowLong(window, 0)), PelgorGetStockObject(13))
        << "the system font after creation";
    PelgorLogFont spec{};
    spec.height = -20;
    spec.weight = 700;
    strcpy(spec.face_name, "Sans");
    PelgorHandle font = PelgorCreateFontIndirect(&spec);
    ASSERT_NE(font, nullptr);
    // The final 0 is the message's redraw flag, so the test asks for the repaint itself below.
    EXPECT_EQ(SendMessageEmulation(window, wm_set_font, reinterpret_cast<uint64_t>(font), 0), 0);
    EXPECT_EQ(reinterpret_cast<PelgorHandle>(PelgorGetWindowLong(window, 0)), font);
    // it paints in that font and gives the device its own back
    PelgorSetWindowText(window, "Stock");
    PelgorInvalidateRect(window, nullptr, 1);
    settle();
    std::vector<band> bands = inked_bands();
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_GE(bands[0].bottom - bands[0].top, 10) << "the 20-pixel bold font, not the small system font";
    // The window lets go of the font before it is deleted, so it is not left holding a dead
    // handle.
    SendMessageEmulation(window, wm_set_font, 0, 0);
    PelgorDeleteObject(font);
}

TEST_F(LaidOutText, TextBreaksAtBlanksAndUnderscoresThenCapitalsThenCharacters)
{
    tag_draw_context *context = get_window_context(window, nullptr, nullptr);
    ASSERT_NE(context, nullptr);
    // Widths measured here must be in the font the line breaker measures with, so both use this
    // context.
    PelgorSelectObject(context->drawing_device, PelgorGetStockObject(13));
    auto width_of = [&](const char *text) { return text_width(context, text); };
    // a box this wide shows text up to and including piece, and not one character more
    auto box_for = [&](const char *piece) { return (width_of(piece) + 1) * 25 / 24 + 1; };
    // Forty words at one per line exceed the line limit, so the surplus must be dropped. The
    // string has to outlive rows, which keeps only a pointer to its characters.
    std::string many;
    for (int i = 0; i < 40; i++) many += "a ";
    // The break falls at the last place that fits, not the first. A blank or underscore at the
    // break disappears, while a capital starts the next line; an empty text gives no lines at all.
    struct row {
        int n;
        const char *text;
        int width, height;
        std::vector<std::wstring> lines;
    } rows[] = {
        {1, "Birth rate", width_of("Birth rate") + 4, 100, {L"Birth rate"}},
        {2, "average_birth_rate", box_for("average_birth"), 200, {L"average_birth", L"rate"}},
        {3, "new customers per month", box_for("new customers"), 200, {L"new customers", L"per month"}},
        {4, "AverageBirthRate", box_for("AverageBirth"), 200, {L"AverageBirth", L"Rate"}},
        {5, "WW", 3, 200, {L"W", L"W"}},  // one character wider than the box still shows
        {6, many.c_str(), box_for("a"), 2000, std::vector<std::wstring>(text_block_max_lines, L"a")},
        {7, "", 100, 100, {}},
    };
    // A mismatch does not end the test, so the other rows still run and the context is released.
    for (const row &r : rows)
        EXPECT_EQ(text_block_lines(context, r.text, r.width, r.height), r.lines) << "row " << r.n;
    release_draw_context(context);
}

TEST_F(LaidOutText, LinesAreDrawnCentredAndTheWindowRepaintsWhenItsTextChanges)
{
    settle();
    EXPECT_TRUE(inked_bands().empty()) << "an empty text draws nothing";

    PelgorSetWindowText(window, "The inflow of new customers per month");
    settle();
    save_screenshot(PelgorGetToolkitWindow(window), "ctext_wrapped.png");
    std::vector<band> bands = inked_bands();
    ASSERT_GE(bands.size(), 2u) << "wider than the window: wrapped";
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    for (const band &b : bands) {
        // The last column is client.right - 1: in a client 160 wide, ink in columns 30 to 129
        // leaves 30 on both sides.
        const int left_gap = b.left, right_gap = static_cast<int>(client.right) - 1 - b.right;
        EXPECT_LE(std::abs(left_gap - right_gap), 3)
            << "centred across, band at " << b.top << ": " << left_gap << " and " << right_gap;
    }
    const int above = bands.front().top, below = static_cast<int>(client.bottom) - 1 - bands.back().bottom;
    // Looser than the check across, because ink does not fill its line: a last line without
    // descenders leaves extra blank rows below.
    EXPECT_LE(std::abs(above - below), 6) << "the block centred down";

    PelgorSetWindowText(window, "Sales");
    settle();
    bands = inked_bands();
    ASSERT_EQ(bands.size(), 1u) << "the new text alone, the old one erased";
    // Text drawn from the left edge would fail here, as would remains of the longer old line in
    // the same rows.
    EXPECT_GT(bands[0].left, 40);
}

}  // namespace
