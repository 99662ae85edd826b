// The client size of a new tool graph window from the tool's size option, the metric
// setting and the display, without a display.
#include "gui/output/tool_graphs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ToolGraphs, ClientSizeFollowsTheSizeOptionWithinTheDisplay)
{
    struct row {
        int option;
        float width, height;
        bool metric;
        wxSize display, expect;
    };
    const wxSize big(4000, 3000), small(1000, 800);
    const std::vector<row> cases = {
        {0, 16, 12, true, big, wxSize(453, 340)},     // 1 centimetres
        {0, 16, 12, false, big, wxSize(1152, 864)},   // 2 inches
        {0, 16, 12, false, small, wxSize(950, 760)},  // 3 at most 95 % of the display
        {0, 0.3f, 5, false, big, wxSize(432, 288)},   // 4 a side not above 0.4: 6 x 4 inches
        {0, 1, 1, true, big, wxSize(432, 288)},       // 5 1 cm is not above 0.4 inch
        {1, 0, 0, false, big, wxSize(288, 216)},      // 6
        {2, 0, 0, false, big, wxSize(432, 288)},      // 7
        {3, 0, 0, false, big, wxSize(576, 432)},      // 8
        {4, 0, 0, false, small, wxSize(950, 760)},    // 9 the largest allowed
        {-1, 0, 0, false, big, wxSize(432, 288)},     // 10 negative: any other value
        {9, 0, 0, false, big, wxSize(432, 288)},      // 11
    };
    for (size_t i = 0; i < cases.size(); i++) {
        const row &c = cases[i];
        EXPECT_EQ(GraphWindowClientSize(c.option, c.width, c.height, c.metric, c.display), c.expect) << "row " << i + 1;
    }
}

}  // namespace
