// The dark-appearance rule and the helpers that turn black colour words white.
#include <gtest/gtest.h>

#include "engine/runtime/gv.h"
#include "gui/output/dark_mode.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

TEST(DarkMode, OnlyTheNewGuiIsEverDark)
{
    EXPECT_TRUE(dark_mode_from(true, true));
    EXPECT_FALSE(dark_mode_from(false, true));
    EXPECT_FALSE(dark_mode_from(true, false));
    uint8_t saved = session_preferences().toolkit_gui;
    set_preference(&tag_engine_preferences::toolkit_gui, 0);
    EXPECT_FALSE(IsDarkMode());
    int32_t black = 0;
    EXPECT_EQ(ForceWhiteInDarkMode(&black, 1), 0);
    EXPECT_EQ(black, 0);
    set_preference(&tag_engine_preferences::toolkit_gui, saved);
}

TEST(DarkMode, ForceWhite)
{
    struct row {
        int n;
        int32_t word;
        bool force, dark;
        int32_t after;
        int result;
    } rows[] = {
        {1, 0, false, true, 0xFFFFFF, 1},   {2, 0xFF, false, true, 0xFF, 0},
        {3, 0xFF, true, true, 0xFFFFFF, 1}, {4, 0, true, false, 0, 0},
    };
    for (const row &r : rows) {
        int32_t word = r.word;
        EXPECT_EQ(force_white(&word, r.force, r.dark), r.result) << "row " << r.n;
        EXPECT_EQ(word, r.after) << "row " << r.n;
    }
}

}  // namespace
