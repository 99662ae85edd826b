// Object sizes by kind and shape, label wrapping and extents, with text measured through
// the GUI service table (the headless estimate: 7.2 units a character, rounded down over a
// whole text, and 14 a line at the view's 12-point font).
#include "engine/sketch/sketch_sizes.h"

#include <gtest/gtest.h>

#include "engine/runtime/gui_services.h"
#include "sketch_test_support.h"

namespace {

using sketch_test::model_file;

const char *const equations =
    "Stock = INTEG(Rate, 1) ~~|\n"
    "Rate = 0.1 ~~|\n"
    "a rather long variable name here = 1 ~~|\n";

// Half sizes 0 everywhere: every size is worked out.
const char *const objects =
    "10,1,Stock,100,100,0,0,3,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,2,Rate,200,100,0,0,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,3,a rather long variable name here,300,100,0,0,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "11,4,44,400,200,0,0,1,3,0,0,1,0,0,0,0,0,0,0,0,0\n"
    "11,5,44,400,300,0,0,2,3,0,0,1,0,0,0,0,0,0,0,0,0\n"
    "12,6,48,480,200,0,0,0,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
    "10,7,Rate,200,200,0,0,2,2,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,8,Stock,100,300,0,0,72,2,0,0,0,0,0,0,0,0,0,0,0,0\n";

TEST(SketchSizes, ByKindAndShape)
{
    model_file m(equations, objects);
    ASSERT_NE(m.edit.view, nullptr);
    struct row {
        int object;
        int width, height;
    } rows[] = {
        {1, 80, 40},  // box without a size: the default box
        {2, 33, 17},  // boxed word, short label: text width + 5, line height + 3
        {3, 98, 42},  // label wider than 120: wrapped over three lines, widest 92
        {4, 16, 12},  // valve shapes 1 and 3 lie flat
        {5, 12, 16},  // other valve shapes stand
        {6, 51, 30},  // the cloud
        {7, 40, 40},  // round shape without a size
        {8, 80, 40},  // shape follows the type: a level is a box
    };
    for (const row &r : rows) {
        int w = 0, h = 0;
        ASSERT_EQ(sketch_object_size(&m.edit, r.object, 0, &w, &h), 1) << r.object;
        EXPECT_EQ(w, r.width) << r.object;
        EXPECT_EQ(h, r.height) << r.object;
    }
    EXPECT_EQ(sketch_node(m.edit.view, 8)->shape, 0x43);
    ASSERT_EQ(size_sketch_object(&m.edit, 2, 0), 1);
    EXPECT_EQ(sketch_node(m.edit.view, 2)->width, 16);
    EXPECT_EQ(sketch_node(m.edit.view, 2)->height, 8);
    // a stored size now stands for the boxed word
    int w = 0, h = 0;
    sketch_object_size(&m.edit, 2, 0, &w, &h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(sketch_object_size(&m.edit, 99, 0, &w, &h), 0);
}

// Opening a view sizes only the objects that need it: one without a stored size, or one
// whose shape follows a type that now takes another shape; a stored size stands.
TEST(SketchSizes, OnlyObjectsWithoutASizeOfTheirOwnNeedSizing)
{
    model_file m(equations, objects);
    ASSERT_NE(m.edit.view, nullptr);
    EXPECT_EQ(sketch_object_needs_size(&m.edit, 7), 1);  // round, no size yet
    sketch_node(m.edit.view, 7)->width = 45;
    sketch_node(m.edit.view, 7)->height = 20;
    EXPECT_EQ(sketch_object_needs_size(&m.edit, 7), 0);  // 45 by 20 stays, though round
    sketch_node(m.edit.view, 8)->width = 40;  // a level word still of the boxed-word shape
    EXPECT_EQ(sketch_object_needs_size(&m.edit, 8), 1);
    ASSERT_EQ(size_sketch_object(&m.edit, 8, 0), 1);
    EXPECT_EQ(sketch_node(m.edit.view, 8)->shape, 0x43);
    EXPECT_EQ(sketch_object_needs_size(&m.edit, 8), 0);
    EXPECT_EQ(sketch_object_needs_size(&m.edit, 99), 0);
}

void wide_measure(const yfont *, const char *text, int *width, int *line_height)
{
    *width = 20 * static_cast<int>(strlen(text));
    *line_height = 10;
}

TEST(SketchSizes, TextIsMeasuredThroughTheServiceTable)
{
    model_file m(equations, objects);
    tag_gui_services gui{};
    gui.measure_sketch_text = wide_measure;
    services_scope<tag_gui_services> scope(gui);
    int w = 0, h = 0;
    sketch_object_size(&m.edit, 2, 0, &w, &h);
    EXPECT_EQ(w, 85);
    EXPECT_EQ(h, 13);
}

TEST(SketchSizes, LabelsWithoutBlanksSplitAtCapitals)
{
    int w = 0, h = 0;
    yfont font{};
    font.size = 10;  // 6 units a character, 12 a line
    fit_label_box(&font, "OneWord", &w, &h);
    EXPECT_GT(h, 0);
    // one word that cannot be split: the default box width, as many lines as it needs
    fit_label_box(&font, "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", &w, &h);
    EXPECT_EQ(w, 80);
    EXPECT_EQ(h, (312 / 80 + 1) * 12 + 3);
    // capitals split it: the box is narrower than the text
    fit_label_box(&font, "BirthRateOfTheWholePopulationOfTheCountry", &w, &h);
    EXPECT_LT(w, 41 * 6);
    EXPECT_GE(h, 24);
}

TEST(SketchSizes, ExtentsGrowToIncludeObjects)
{
    tag_sketch_extents e;
    EXPECT_EQ(extend_sketch_extents(&e, 100, 50, 10, 5), 1);
    EXPECT_EQ(e.min_x, 90);
    EXPECT_EQ(e.max_y, 55);
    EXPECT_EQ(extend_sketch_extents(&e, 95, 50, 1, 1), 0);  // inside: unchanged
    EXPECT_EQ(extend_sketch_extents(&e, -20, 50, 1, 1), 1);
    EXPECT_EQ(e.min_x, -21);
    EXPECT_EQ(e.max_x, 110);
}

}  // namespace
