// Tool button sizes for the icon settings, worked out by hand.
#include "engine/session/tool_button_metrics.h"

#include <gtest/gtest.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

TEST(ToolButtonMetrics, SizesFollowTheIconSettings)
{
    struct row {
        int n;
        int size, labels, old_icons;
        int width, height, label_line;
    } rows[] = {
        {1, 2, 0, 1, 15, 16, 9},   // the defaults: old icons whatever the labels
        {2, 2, 1, 1, 15, 16, 9},
        {3, 4, 1, 0, 81, 54, 54},  // 48 pixels: 48 x 1.7 = 81.6, 48 + 6
        {4, 4, 0, 0, 48, 48, 48},
        {5, 0, 1, 0, 27, 22, 22},  // 16 x 1.7 = 27.2
        {6, 9, 0, 0, 32, 32, 32},  // an unknown index is 32 pixels
        {7, -1, 0, 0, 32, 32, 32},
    };
    tag_engine_preferences saved = session_preferences();
    for (const row &r : rows) {
        set_preference(&tag_engine_preferences::icon_size, r.size);
        set_preference(&tag_engine_preferences::icon_labels, r.labels);
        set_preference(&tag_engine_preferences::use_old_icons, r.old_icons);
        EXPECT_EQ(compute_tool_button_metrics(), 1);
        const tag_tool_button_metrics &m = tool_button_metrics;
        EXPECT_EQ(m.button_width, r.width) << "row " << r.n;
        EXPECT_EQ(m.button_height, r.height) << "row " << r.n;
        EXPECT_EQ(m.label_line_height, r.label_line) << "row " << r.n;
        EXPECT_EQ(m.frame_width, r.width + 7) << "row " << r.n;
        EXPECT_EQ(m.wide_frame_width, r.width + 13) << "row " << r.n;
        EXPECT_EQ(m.padded_height, r.height + 11) << "row " << r.n;
        if (r.old_icons) {
            EXPECT_EQ(m.labels, 0) << "row " << r.n;
        }
    }
    put_back_preferences(saved);
}

TEST(ToolButtonMetrics, WorkingCopiesStayWhenTheSettingsChange)
{
    tag_engine_preferences saved = session_preferences();
    set_icon_defaults();
    EXPECT_EQ(session_preferences().icon_size, 2);
    EXPECT_EQ(session_preferences().icon_labels, 0);
    EXPECT_EQ(session_preferences().use_old_icons, 1);
    compute_tool_button_metrics();
    set_preference(&tag_engine_preferences::use_old_icons, 0);
    set_preference(&tag_engine_preferences::icon_size, 6);
    EXPECT_EQ(tool_button_metrics.button_width, 15);
    EXPECT_EQ(tool_button_metrics.icon_size_index, 2);
    put_back_preferences(saved);
}

}  // namespace
