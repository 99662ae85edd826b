// Graph values: x divisions of ranges, cumulative and stacked series, a group's y range
// and the line at zero.
#include "engine/analysis/graph_scaling.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/report.h"

namespace {

TEST(GraphScaling, XDivisions)
{
    struct row {
        double x0, x1;
        int divisions;
    };
    const row rows[] = {{0, 100, 20}, {0, 12, 12}, {0, 3, 15}, {0, 37, 37}, {0, 41, 4},
                        {5, 5, 4},    {0, 20000, 4}, {0, 0.5, 5}};
    for (const row &r : rows) EXPECT_EQ(graph_x_divisions(r.x0, r.x1), r.divisions) << r.x0 << " to " << r.x1;
}

TEST(GraphScaling, CumulativeAndStacked)
{
    std::vector<float> t = {0, 1, 2, 3}, a = {2, 2, 2, 2};
    tag_graph_series s{t.data(), a.data(), 4};
    cumulate_series(&s);
    EXPECT_EQ(a, (std::vector<float>{0, 2, 4, 6}));

    std::vector<float> b = {1, 1, 1, 1}, c = {5, 5, 5, 5};
    std::vector<float> a2 = {1, 2, 3, 4};
    tag_graph_series group[3] = {{t.data(), a2.data(), 4}, {t.data(), b.data(), 4}, {t.data(), c.data(), 4}};
    // A stack limit of 2 leaves the third series alone.
    ASSERT_EQ(stack_series(group, 3, 2, "g"), 1);
    EXPECT_EQ(b, (std::vector<float>{2, 3, 4, 5}));
    EXPECT_EQ(c, (std::vector<float>{5, 5, 5, 5}));

    // Different time steps: message 697 and nothing changed.
    model_test::start_model_layer();
    set_quiet_messages(0);  // the refusal is read from the messages
    take_delivered_messages();
    std::vector<float> t2 = {0, 2, 4, 6}, d = {1, 1, 1, 1};
    tag_graph_series bad[2] = {{t.data(), a2.data(), 4}, {t2.data(), d.data(), 4}};
    EXPECT_EQ(stack_series(bad, 2, 0, "units"), -1);
    EXPECT_EQ(d, (std::vector<float>{1, 1, 1, 1}));
    auto messages = take_delivered_messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, msg_box_error);
    EXPECT_NE(messages[0].text.find("units"), std::string::npos);
}

TEST(GraphScaling, GroupRangeAndZeroLine)
{
    std::vector<float> t = {0, 1, 2}, v = {-5, 15, 3};
    tag_graph_series s{t.data(), v.data(), 3};
    double low = FLT_MAX, high = -FLT_MAX;
    group_y_range(&s, 1, 0, 2, 1, &low, &high);
    EXPECT_EQ(low, -5);
    EXPECT_EQ(high, 15);
    // The line at 0 of a range -5 to 15 lies three quarters down.
    EXPECT_EQ(graph_value_line(0, low, high), 7500);
    EXPECT_EQ(graph_value_line(20, low, high), 0);
    // A series reaching past the x range counts only its points inside it: -5 alone, whose
    // equal bounds are widened to a readable range around it.
    low = FLT_MAX;
    high = -FLT_MAX;
    group_y_range(&s, 1, 0, 0.5, 1, &low, &high);
    EXPECT_LE(low, -5);
    EXPECT_GE(high, -5);
    EXPECT_LT(low, high);
    EXPECT_LT(high, 15);
    std::vector<float> missing = {static_cast<float>(missing_value), static_cast<float>(missing_value), 0};
    tag_graph_series none{t.data(), missing.data(), 2};
    low = FLT_MAX;
    high = -FLT_MAX;
    group_y_range(&none, 1, 0, 2, 2, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100);
    // Given bounds the values stay inside are kept as they are, unrounded.
    std::vector<float> inside = {2, 8, 5};
    tag_graph_series in{t.data(), inside.data(), 3};
    low = 0.5;
    high = 9.5;
    group_y_range(&in, 1, 0, 2, 2, &low, &high);
    EXPECT_EQ(low, 0.5);
    EXPECT_EQ(high, 9.5);
}

}  // namespace
