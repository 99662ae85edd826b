// Live slider ranges from a constant's value and declared range, ranges of sliders that
// have none yet and of input-slider objects, track fractions and key steps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/files/live_sliders.h"
#include "engine/runtime/session_record.h"
#include "engine/files/model_file_open.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/session/session.h"
#include "engine/sketch/sketch_view.h"
#include "files_test_support.h"

namespace {

const float none = static_cast<float>(missing_value);

TEST(LiveSliders, RangeFromTheValueAndTheDeclaredRange)
{
    const struct {
        int row;
        double v;
        float min, max, step;
        tag_slider_range expected;
    } rows[] = {
        // without a declared range the track keeps the value's sign
        {1, 5, none, none, none, {0, 20, 0}},
        {2, 0, none, none, none, {0, 1, 0}},
        {3, -3, none, none, none, {-20, 0, 0}},
        {4, 100, none, none, none, {0, 200, 0}},
        {5, 0.25, none, none, none, {0, 2, 0}},
        {6, 0.03, none, none, none, {0, 0.2, 0}},  // a rate: never -1 to 2
        {7, -0.5, none, none, none, {-2, 0, 0}},
        {8, 5, 50, none, none, {50, 51, 0}},  // a minimum above the default maximum
        {9, 5, 0, 8, 0.5, {0, 8, 0.5}},
        {10, 5, -5, none, none, {-5, 20, 0}},  // a declared bound may cross 0
        {11, 5, none, none, 0, {0, 20, 0}},  // a step of 0 is no step
    };
    for (const auto &r : rows) {
        tag_slider_range got{};
        ASSERT_TRUE(default_slider_range(r.v, r.min, r.max, r.step, &got)) << "row " << r.row;
        EXPECT_EQ(got.minimum, r.expected.minimum) << "row " << r.row;
        EXPECT_EQ(got.maximum, r.expected.maximum) << "row " << r.row;
        EXPECT_EQ(got.step, r.expected.step) << "row " << r.row;
    }
    tag_slider_range untouched{1, 2, 3};
    EXPECT_FALSE(default_slider_range(missing_value, none, none, none, &untouched));
    EXPECT_EQ(untouched.maximum, 2);
}

TEST(LiveSliders, APowerOfTenHeldInSinglePrecisionSpansTwiceItself)
{
    // a model keeps 0.1 as the float 0.10000000149: the track still ends at 0.2, with the
    // value in its middle, for every power of ten a float holds, above 1 and below
    for (int k = -37; k <= 38; k++) {
        const double power = std::pow(10.0, k);
        const double held[] = {static_cast<float>(power), power, -static_cast<double>(static_cast<float>(power))};
        for (double v : held) {
            tag_slider_range got{};
            ASSERT_TRUE(default_slider_range(v, none, none, none, &got)) << "10^" << k;
            EXPECT_DOUBLE_EQ(v > 0 ? got.maximum : -got.minimum, 2 * power) << "10^" << k << " held as " << v;
        }
    }
    // just above a power the next one is taken, as before
    tag_slider_range above{};
    ASSERT_TRUE(default_slider_range(0.11, none, none, none, &above));
    EXPECT_EQ(above.maximum, 2);
}

TEST(LiveSliders, ValueAtAFractionOfTheTrack)
{
    const struct {
        int row;
        tag_slider_range range;
        double f, expected;
    } rows[] = {
        {1, {0, 10, 3}, 0.95, 9},   // 9.5 / 3 rounds to 3
        {2, {0, 10, 3}, 1.2, 10},   // 12 is cut to the maximum
        {3, {-0.3, 0.3, 0.1}, 0.5, 0},  // not a tiny number beside 0
        {4, {0, 10, 3}, -0.5, 0},   // left of the track
        {5, {-10, 20, 0}, -1, -10},
        {6, {-10, 20, 0}, 2, 20},
        {7, {-10, 20, 0}, 0.5, 5},
    };
    for (const auto &r : rows) EXPECT_EQ(slider_value_from_fraction(r.f, r.range), r.expected) << "row " << r.row;
}

TEST(LiveSliders, KeyStepsSnapToTheIncrement)
{
    const struct {
        int row;
        tag_slider_range range;
        double value;
        bool up;
        double expected;
    } rows[] = {
        {1, {0, 1, 0.1}, 0.35, false, 0.3},
        {2, {0, 1, 0.1}, 0.35, true, 0.4},
        {3, {0, 1, 0.1}, 0.3, false, 0.2},  // a value on a step moves a whole step
        {4, {0, 1, 0.1}, 0.3, true, 0.4},
        {5, {-0.296, 1, 0.1}, -0.096, true, 0},  // 0.004 is within a tenth of a step of 0
        {6, {0, 1, 0.1}, 0, false, 0},           // not below the minimum
        {7, {0, 1, 0.3}, 0.9, true, 1},          // 1.2 is cut to the maximum
        {8, {-10, 20, 0}, 5, true, 5.3},         // no increment: a hundredth of the range
        {9, {-10, 20, 0}, 5, false, 4.7},
        {10, {-10, 20, 0}, 0.31, false, 0},      // 0.01 is within a tenth of that of 0
        {11, {-10, 20, 0}, 19.9, true, 20},
        {12, {-10, 20, 0}, -9.9, false, -10},
    };
    for (const auto &r : rows) EXPECT_DOUBLE_EQ(slider_key_step(r.value, r.range, r.up), r.expected) << "row " << r.row;
}

TEST(LiveSliders, OnlyTheConstantCodeIsAConstant)
{
    const int32_t constant = CONSTANT, unchangeable = UNCHANGABLE_CONSTANT, level = LEVEL;
    EXPECT_TRUE(IsConstantTypeCode(&constant));
    EXPECT_FALSE(IsConstantTypeCode(&unchangeable));
    EXPECT_FALSE(IsConstantTypeCode(&level));
    EXPECT_FALSE(IsConstantTypeCode(nullptr));
}

// Constants with and without declared ranges, and an input-slider object on one of them.
class DeclaredRanges : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string path = folder.file("ranges.mdl");
        test_support::write_file(path, "{UTF-8}\n"
                                       "plain = 5\n\t~\twidget\n\t~\t\t|\n\n"
                                       "ranged = 5\n\t~\twidget [0,8,0.5]\n\t~\t\t|\n\n"
                                       "above = 5\n\t~\twidget [150,?]\n\t~\t\t|\n\n"
                                       "below = 5\n\t~\twidget [?,20]\n\t~\t\t|\n\n"
                                       "INITIAL TIME = 0\n\t~\tWeek\n\t~\t\t|\n\n"
                                       "FINAL TIME = 10\n\t~\tWeek\n\t~\t\t|\n\n"
                                       "TIME STEP = 1\n\t~\tWeek\n\t~\t\t|\n\n"
                                       "SAVEPER = TIME STEP\n\t~\tWeek\n\t~\t\t|\n");
        model = open_model_file(1, 0, path.data(), session_preferences());
        ASSERT_NE(model, nullptr);
    }
    void TearDown() override
    {
        // the opened model is the engine's current one: no later test may find it freed there
        session_forget_model(model);
        free_model(model, 0);
    }
    uint32_t symbol(const char *name)
    {
        std::string text = name;
        return find_symbol(model, text.data(), 0);
    }
    test_support::temp_folder folder{"slider_ranges"};
    files_test::keep_directory directory;
    model_hnd model = nullptr;
};

TEST_F(DeclaredRanges, ASliderWithoutARangeTakesTheVariables)
{
    const struct {
        int row;
        const char *name;
        tag_slider_range start, expected;
    } rows[] = {
        {1, "plain", {0, 0, 0}, {0, 100, 1}},
        {2, "ranged", {0, 0, 0}, {0, 8, 0.5}},
        {3, "above", {0, 0, 0}, {150, 151, 1}},  // the minimum lies above the default maximum
        {4, "below", {3, 3, 3}, {0, 20, 1}},     // all equal, not only all 0
        {5, "ranged", {0, 10, 1}, {0, 10, 1}},   // a slider with a range keeps it
        {6, "plain", {2, 2, 0}, {2, 2, 0}},      // two equal are not all three
        {7, "no such", {0, 0, 0}, {0, 0, 0}},    // no variable
    };
    for (const auto &r : rows) {
        tag_slider_range range = r.start;
        InitialiseSliderRange(model, symbol(r.name), &range);
        EXPECT_EQ(range.minimum, r.expected.minimum) << "row " << r.row;
        EXPECT_EQ(range.maximum, r.expected.maximum) << "row " << r.row;
        EXPECT_EQ(range.step, r.expected.step) << "row " << r.row;
    }
}

TEST_F(DeclaredRanges, AnInputSlidersTextComesBeforeTheDeclaredRange)
{
    const double none = missing_value;
    const struct {
        int row;
        const char *text;  // as the file holds it
        const char *reference;
        double value;
        tag_slider_range expected;
    } rows[] = {
        {1, "plain,0,10,1", "plain", 5, {0, 10, 1}},
        {2, "plain,,,", "plain", 5, {0, 20, 0}},  // empty fields: the default range of the value
        {3, "plain", "plain", 5, {0, 20, 0}},
        {4, "ranged,,,", "ranged", 5, {0, 8, 0.5}},   // the declared range where nothing is typed
        {5, "ranged,-4,,2", "ranged", 5, {-4, 8, 2}},
        {6, "plain,0,0,0", "plain", 5, {0, 20, 0}},  // the page's "default range": that of the value
        {10, "plain,0,0,0", "plain", 0.03, {0, 0.2, 0}},
        {11, "plain,2,2,2", "plain", 5, {0, 20, 0}},  // all three equal
        {7, "ranged,0,0,0", "ranged", 5, {0, 8, 0.5}},
        {8, "plain,30,10,x", "plain", 5, {30, 31, 0}},  // a maximum below the minimum
        {9, "plain,,,", "plain", none, {0, 1, 0}},      // no value: that of 0
    };
    for (const auto &r : rows) {
        const char *stored = encode_comment_reference(model, r.text);
        std::string reference;
        tag_typed_range typed{};
        EXPECT_TRUE(input_slider_text_read(model, stored, &reference, &typed)) << "row " << r.row;
        EXPECT_EQ(reference, r.reference) << "row " << r.row;
        tag_slider_range range = input_slider_range(model, symbol(r.reference), r.value, typed);
        EXPECT_EQ(range.minimum, r.expected.minimum) << "row " << r.row;
        EXPECT_EQ(range.maximum, r.expected.maximum) << "row " << r.row;
        EXPECT_EQ(range.step, r.expected.step) << "row " << r.row;
    }
    std::string reference;
    tag_typed_range typed{};
    EXPECT_FALSE(input_slider_text_read(model, nullptr, &reference, &typed));
    EXPECT_EQ(typed.minimum, none);
}

TEST(LiveSliders, TheTimeSliderRunsOverTheModelsTime)
{
    const double none = missing_value, bounds[3] = {0, 52, 0.25};
    const struct {
        int row;
        tag_typed_range typed;
        const double *bounds;
        tag_slider_range expected;
    } rows[] = {
        {1, {none, none, none}, bounds, {0, 52, 0.25}},
        {2, {10, none, 1}, bounds, {10, 52, 1}},
        {3, {none, none, none}, nullptr, {0, 1, 0}},  // no run buffers: 0, and an end above it
        {4, {60, none, none}, bounds, {60, 61, 0.25}},
    };
    for (const auto &r : rows) {
        tag_slider_range range = time_slider_range(r.typed, r.bounds);
        EXPECT_EQ(range.minimum, r.expected.minimum) << "row " << r.row;
        EXPECT_EQ(range.maximum, r.expected.maximum) << "row " << r.row;
        EXPECT_EQ(range.step, r.expected.step) << "row " << r.row;
    }
}

}  // namespace
