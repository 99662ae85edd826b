// Where a text window without a place of its own goes, and which name a click in a text
// window's line picks out, without a display.
#include <gtest/gtest.h>

#include <string>

#include "gui/classic/outputs/output_windows.h"
#include "gui/classic/outputs/text_window.h"
#include "engine/runtime/language_file.h"

namespace {

struct placement_case {
    int row;
    int32_t x, y, w, h;        // asked for
    int32_t next_x, next_y;    // the default position before
    int32_t want_x, want_y;    // placed at
    int32_t want_next_x, want_next_y;
};

TEST(TextWindowPlacement, CascadesInTheAreaAndKeepsAskedPlacesOnTheScreen)
{
    // a 1440 x 900 screen whose container is 1400 x 800; frames 4 wide and 3 high
    const tag_text_window_placement screen{1400, 800, 1440, 900, 4, 3};
    const placement_case cases[] = {
        // the first without a place goes to the corner, the next twice the frame height
        // plus 15 to the right and twice the frame width plus 15 down
        {1, -1, -1, 600, 400, 0, 0, 0, 0, 21, 23},
        {2, -1, -1, 600, 400, 21, 23, 21, 23, 42, 46},
        // one that would cross the area's right or bottom edge starts again at the corner
        {3, -1, -1, 600, 400, 801, 10, 0, 0, 21, 23},
        {4, -1, -1, 600, 400, 10, 401, 0, 0, 21, 23},
        {5, -1, -1, 600, 400, 800, 400, 800, 400, 821, 423},
        // an asked place is kept 40 pixels inside the screen; the default stays
        {6, 5000, 5000, 600, 400, 21, 23, 1400, 860, 21, 23},
        {7, 100, 200, 600, 400, 21, 23, 100, 200, 21, 23},
        // only one coordinate given: the default position is taken
        {8, 100, -1, 600, 400, 0, 0, 0, 0, 21, 23},
    };
    for (const placement_case &c : cases) {
        int32_t x = c.x, y = c.y, nx = c.next_x, ny = c.next_y;
        place_text_window(screen, c.w, c.h, &x, &y, &nx, &ny);
        EXPECT_EQ(x, c.want_x) << "row " << c.row;
        EXPECT_EQ(y, c.want_y) << "row " << c.row;
        EXPECT_EQ(nx, c.want_next_x) << "row " << c.row;
        EXPECT_EQ(ny, c.want_next_y) << "row " << c.row;
    }
    // below a model window's tool bars: the free area's corner moves the default place only
    const tag_text_window_placement below_bars{1200, 700, 1440, 900, 4, 3, 50, 80};
    int32_t x = -1, y = -1, nx = 21, ny = 23;
    place_text_window(below_bars, 600, 400, &x, &y, &nx, &ny);
    EXPECT_EQ(x, 71);
    EXPECT_EQ(y, 103);
    x = 100, y = 200;
    place_text_window(below_bars, 600, 400, &x, &y, &nx, &ny);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
}

struct bounds_case {
    int row;
    const char *line;
    const char *at;  // the click lands on the first character of this text in line
    const char *want;
};

TEST(TextLineBounds, PicksTheNameUnderTheClick)
{
    ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);
    const bounds_case cases[] = {
        {1, "birth rate = 3", "rate", "birth rate"},
        {2, "x + birth rate * 2", "irth", "birth rate"},
        {3, "level\t12.5\tunits", "units", "units"},
        // a quoted name with an escaped quote, whole with its quotes
        {4, "a = \"odd \\\" name\" + b", "name", "\"odd \\\" name\""},
        // inside a subscript: the name with its bracketed subscript, commas included;
        // on the name part: the name alone
        {5, "cost[region,year] * 2", "year", "cost[region,year]"},
        {6, "cost[region,year] * 2", "ost", "cost"},
        {7, "see #a token# here", "token", "#a token#"},
    };
    for (const bounds_case &c : cases) {
        std::string line = c.line;
        auto position = static_cast<int32_t>(line.find(c.at));
        ASSERT_NE(position, -1) << "row " << c.row;
        int32_t start = -1, end = -1;
        text_line_bounds(line.c_str(), position, 0, &start, &end);
        ASSERT_LE(start, end) << "row " << c.row;
        EXPECT_EQ(line.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)), c.want) << "row " << c.row;
    }
}

}  // namespace
