// The classic tooltip window on real toolkit windows under a private X server: it shows
// after the mouse rests on an object, not before; a target with nothing to say leaves it
// hidden; an explicit text shows at once; hiding takes it away.
#include <gtest/gtest.h>

#include "gui/classic/tests/classic_test_windows.h"
#include "gui/classic/shared/tooltip_window.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/geometry.h"

using namespace winemu;
using namespace winemu_test;
using classic_test::save_screenshot;
using namespace std::chrono_literals;

namespace {

int64_t target_procedure(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (message == wm_tooltip_query) {
        auto *query = reinterpret_cast<tag_tooltip_query *>(lparam);
        query->text = query->object == 5 ? "Population: the number of people" : "";
        return 1;
    }
    return PelgorDefWindowProc(window, message, wparam, lparam);
}

class Tooltip : public classic_test::MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        static bool registered = false;
        if (!registered) {
            PelgorWindowClass target_class{};
            target_class.class_name = "tooltip_test_target";
            target_class.procedure = target_procedure;
            ASSERT_EQ(PelgorRegisterClass(&target_class), 1);
            PelgorWindowClass tip{};
            tip.class_name = "Pelgor_tooltip";
            tip.procedure = tooltip_window_proc;
            ASSERT_EQ(PelgorRegisterClass(&tip), 1);
            registered = true;
        }
        PelgorShowWindow(main_frame, 0);
        // the target covers the screen, so the pointer rests on it wherever it is
        target = PelgorCreateWindow(0, "tooltip_test_target", "sketch", 0x10000000, 0, 0, 1600, 1200, nullptr, 0,
                                    nullptr, nullptr);
        ASSERT_NE(target, nullptr);
        set_tooltip_delay(300);
    }
    void TearDown() override
    {
        hide_tooltip(1);
        if (tooltip_window()) PelgorDestroyWindow(tooltip_window());
        PelgorDestroyWindow(target);
        MainFrameTest::TearDown();
    }
    PelgorHandle target = nullptr;
};

TEST_F(Tooltip, ItShowsOnlyAfterTheMouseRestedOnAnObject)
{
    update_sketch_tooltip(target, 5, 1);
    EXPECT_EQ(tooltip_state(), 1) << "the delay runs";
    run_until([] { return false; }, 150ms);
    EXPECT_EQ(tooltip_state(), 1) << "nothing before the delay has passed";
    ASSERT_TRUE(run_until([] { return tooltip_state() == 3; }));
    PelgorHandle tip = tooltip_window();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(PelgorIsWindowVisible(tip));
    char text[128] = {};
    PelgorGetWindowText(tip, text, sizeof text);
    EXPECT_STREQ(text, "Population: the number of people");
    PelgorPoint cursor{};
    PelgorGetCursorPos(&cursor);
    PelgorRect r{};
    PelgorGetWindowRect(tip, &r);
    EXPECT_GT(r.top, cursor.y) << "below the pointer";
    run_until([] { return false; }, 200ms);
    save_screenshot(PelgorGetToolkitWindow(tip), "tooltip.png");

    // moving to an object with nothing to say hides it until the mouse leaves the target
    update_sketch_tooltip(target, 6, 1);
    EXPECT_EQ(tooltip_state(), 2);
    EXPECT_FALSE(PelgorIsWindowVisible(tip));
    hide_tooltip(1);
    EXPECT_EQ(tooltip_state(), 0);
}

TEST_F(Tooltip, AnExplicitTextShowsAtOnceAndHidingTakesItAway)
{
    update_sketch_tooltip(target, 5, 1);  // makes the window
    hide_tooltip(1);
    PelgorHandle tip = tooltip_window();
    ASSERT_NE(tip, nullptr);
    show_tooltip(tip, target, 0, "The run name is in use");
    EXPECT_EQ(tooltip_state(), 4);
    EXPECT_TRUE(PelgorIsWindowVisible(tip));
    hide_tooltip(0);
    EXPECT_EQ(tooltip_state(), 0);
    EXPECT_FALSE(PelgorIsWindowVisible(tip));
}

}  // namespace
