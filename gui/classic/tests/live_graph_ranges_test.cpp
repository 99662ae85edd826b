// Without a display: the value range a behaviour graph keeps between redraws (it grows at
// once, shrinks only when the data need much less room, flashes when it changes, obeys the
// units range and the fixed-scale modes), and the strip-graph page layout's request and
// scales, with the run labels of its constants list.
#include <gtest/gtest.h>

#include <string>

#include "gui/classic/main/behaviour_graphs.h"
#include "gui/classic/outputs/strip_graph_window.h"
#include "engine/runtime/gv.h"

namespace {

constexpr float none = static_cast<float>(missing_value);

tag_graph_range_rule rule(float factor, uint8_t include_zero, uint8_t scale_mode = 0)
{
    return tag_graph_range_rule{factor, include_zero, scale_mode, 1};
}

TEST(BehaviourGraphRange, FirstRangeFromTheData)
{
    struct {
        int row;
        double lo, hi;
        float units_lo, units_hi;
        tag_graph_range_rule rule;
        float want_lo, want_hi;
    } rows[] = {
        {1, 5, 5, none, none, rule(1, 0), 4.5f, 5.5f},    // flat: 0.9 and 1.1 times
        {2, 5, 5, none, none, rule(1, 1), 0.0f, 5.5f},    // with zero
        {3, 5, 5, none, none, rule(2, 1), 0.0f, 11.0f},   // widened by the factor
        {4, -3, -3, none, none, rule(1, 0), -3.1f, -2.9f},  // flat below zero: 0.1 either side
        {5, 0, 0, none, none, rule(1, 0), -0.1f, 0.1f},
        {6, 10, 20, none, none, rule(2, 0), 5.0f, 25.0f},  // padded by half the widening
        {7, -4, -2, none, none, rule(2, 1), -8.0f, 0.0f},  // zero taken in from below
        {8, 10, 50, 0.0f, 100.0f, rule(2, 1), 0.0f, 100.0f},  // a units range fixes the graph
        {9, 10, 150, 0.0f, 100.0f, rule(2, 1), 0.0f, 300.0f},  // data beyond the units range
    };
    for (const auto &r : rows) {
        tag_graph_range stored{0, 0};
        int flash = -1;
        tag_graph_range got = next_graph_range(r.lo, r.hi, r.units_lo, r.units_hi, 1, r.rule, &stored, &flash);
        EXPECT_FLOAT_EQ(got.min, r.want_lo) << "row " << r.row;
        EXPECT_FLOAT_EQ(got.max, r.want_hi) << "row " << r.row;
        EXPECT_FLOAT_EQ(stored.min, r.want_lo) << "row " << r.row;
        EXPECT_FLOAT_EQ(stored.max, r.want_hi) << "row " << r.row;
        EXPECT_EQ(flash, graph_flash_none) << "row " << r.row << ": nothing was stored before";
    }
}

TEST(BehaviourGraphRange, GrowsAtOnceAndShrinksOnlyWhenFarTooLarge)
{
    const tag_graph_range_rule r = rule(2, 1);
    struct {
        int row;
        double hi;
        float want_hi;
        int flash;
    } steps[] = {
        {1, 5, 10, graph_flash_none},     // first: 0..5 widened to 0..10
        {2, 4.5, 10, graph_flash_none},   // a little less room: the range stays
        {3, 11, 22, graph_flash_grown},   // past the kept maximum: grows at once, pink
        {4, 6, 22, graph_flash_none},     // 0..12 with the factor still needs 24: kept
        {5, 5, 10, graph_flash_shrunk},   // 0..10 needs 20 < 22: shrinks, light blue
        {6, 5, 10, graph_flash_none},
    };
    tag_graph_range stored{0, 0};
    for (const auto &s : steps) {
        int flash = -1;
        tag_graph_range got = next_graph_range(0, s.hi, none, none, 1, r, &stored, &flash);
        EXPECT_FLOAT_EQ(got.min, 0) << "step " << s.row;
        EXPECT_FLOAT_EQ(got.max, s.want_hi) << "step " << s.row;
        EXPECT_EQ(flash, s.flash) << "step " << s.row;
    }
}

TEST(BehaviourGraphRange, ModesAndTheUnflashedCases)
{
    // a fixed scale keeps a valid stored range even when the data outgrow it
    tag_graph_range stored{0, 10};
    int flash = -1;
    tag_graph_range got = next_graph_range(0, 50, none, none, 1, rule(2, 1, 1), &stored, &flash);
    EXPECT_FLOAT_EQ(got.max, 10);
    EXPECT_FLOAT_EQ(stored.max, 10);
    EXPECT_EQ(flash, graph_flash_none);

    // the reset mode drops the stored range first: the data's own range, no flash
    stored = {0, 10};
    got = next_graph_range(0, 50, none, none, 1, rule(2, 1, 255), &stored, &flash);
    EXPECT_FLOAT_EQ(got.max, 100);
    EXPECT_EQ(flash, graph_flash_none);

    // without a symbol the kept range also stays when the data shrink a lot
    stored = {0, 100};
    got = next_graph_range(0, 1, none, none, 0, rule(2, 1), &stored, &flash);
    EXPECT_FLOAT_EQ(got.max, 100);

    // with flashing off a rescale draws no tint
    stored = {0, 10};
    tag_graph_range_rule quiet = rule(2, 1);
    quiet.flash = 0;
    next_graph_range(0, 50, none, none, 1, quiet, &stored, &flash);
    EXPECT_EQ(flash, graph_flash_none);
    EXPECT_FLOAT_EQ(stored.max, 100);
}

TEST(BehaviourGraphRange, StoredRangesLiveUntilReset)
{
    reset_graph_ranges();
    tag_graph_range *a = stored_graph_range(7);
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->max, 0);
    a->max = 3;
    stored_graph_range(8)->max = 4;
    EXPECT_FLOAT_EQ(stored_graph_range(7)->max, 3);
    reset_graph_ranges();
    EXPECT_FLOAT_EQ(stored_graph_range(7)->max, 0);
}

TEST(StripGraphLayout, RequestAndScales)
{
    struct {
        int row;
        int32_t nT, nK, nR, h, s, w, area_w, area_h;
        int32_t want_height;
        float want_h_scale, want_v_scale;
    } rows[] = {
        // legend and strip captions 10 x (2 + 4 + 1), two strips of 100, the bottom line
        {1, 2, 0, 2, 10, 100, 300, 300, 280, 280, 1.0f, 1.0f},
        // only the plots shrink: (175 - 70 - 10) / (280 - 80)
        {2, 2, 0, 2, 10, 100, 300, 150, 175, 280, 0.5f, 95.0f / 200.0f},
        // constants only: caption 10, three constants of (2 + 1) lines of 14
        {3, 0, 3, 3, 10, 100, 300, 300, 146, 146, 1.0f, 1.0f},
        // strips and constants of three runs
        {4, 1, 2, 3, 10, 50, 200, 200, 1000, 60 + 50 + 10 + 2 * 3 * 14 + 10, 1.0f, 920.0f / 134.0f},
        // no room left for the plots
        {5, 2, 0, 2, 10, 100, 300, 300, 80, 280, 1.0f, 0.0f},
    };
    for (const auto &r : rows) {
        tag_strip_layout L = strip_layout_request(r.nT, r.nK, r.nR, r.h, r.s, r.w);
        EXPECT_EQ(L.request_width, r.w) << "row " << r.row;
        EXPECT_EQ(L.request_height, r.want_height) << "row " << r.row;
        strip_layout_scales(&L, r.nT, r.nK, r.h, r.area_w, r.area_h);
        EXPECT_FLOAT_EQ(L.horizontal_scale, r.want_h_scale) << "row " << r.row;
        EXPECT_FLOAT_EQ(L.vertical_scale, r.want_v_scale) << "row " << r.row;
    }
}

TEST(StripGraphLayout, LongRunNamesAreCutInTheConstantsList)
{
    const std::string sixty = "abcdefghij" + std::string(50, 'x');
    EXPECT_EQ(strip_run_label(sixty), "ac..." + std::string(45, 'x'));
    EXPECT_EQ(strip_run_label(std::string(50, 'y')), std::string(50, 'y'));
    EXPECT_EQ(strip_run_label("base"), "base");
}

}  // namespace
