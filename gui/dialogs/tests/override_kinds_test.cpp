// The kinds of a live override: the numbers proposed when a kind is chosen, the checks
// whose message the panel shows, and how a field's text is read.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/sim/test_inputs.h"
#include "gui/dialogs/override_kinds.h"
#include "gui/app_support/override_messages.h"

namespace {

tag_override_basis basis(bool has_series, double v)
{
    // INITIAL TIME 0, FINAL TIME 100, TIME STEP 1; the run shown from 0 to 50
    return {0, 100, 1, 0, 50, has_series, v, -10, 20};
}

TEST(OverrideKinds, TheRowsMakeThirtyOneFieldsInChoiceOrder)
{
    int fields = 0;
    for (int item = 1; item < n_override_kinds; item++) {
        EXPECT_EQ(override_first_field(item), fields) << item;
        EXPECT_EQ(override_item_of_function(override_kind(item).function), item);
        fields += override_kind(item).n_rows;
    }
    EXPECT_EQ(fields, n_override_fields);
    EXPECT_EQ(override_item_of_function(0), 0);
    EXPECT_EQ(override_item_of_function(12345), 0);
    // the exponential kinds skip entry number 1
    EXPECT_EQ(override_kind(4).rows[1].entry, 2);
    EXPECT_EQ(override_kind(5).rows[2].entry, 3);
}

TEST(OverrideKinds, Defaults)
{
    struct row {
        int line, item;
        bool series;
        double v;
        double expected[4];
    };
    const row rows[] = {
        {1, 2, true, 4, {4, 4.4, 10, 0}},             // the step at a tenth of the run
        {2, 2, false, 0, {0, 100, 10, 0}},            // S + (E - S) / 5 of the shown run
        {3, 9, true, 0, {10, -10, 0, 10}},            // a square wave around 0
        {4, 9, true, 5, {4.5, 5.5, 0, 10}},
        {5, 7, true, 0.5, {0.5, 1, 10, 1}},           // pulse value 1 inside 0 to 1
        {6, 7, true, 3, {3, 6, 10, 1}},
        {7, 7, true, -2, {-2, -4, 10, 1}},
        {8, 7, false, 0, {0, 2, 10, 1}},
        {9, 1, true, 7, {-10, 20, 0, 0}},             // the slider range proposed
        {10, 3, true, 3, {3, 6, 0, 100}},
        {11, 4, false, 0, {1, 0, 2, 0}},              // initial value, start, percentage
        {12, 5, true, 8, {8, 0, 2, 0}},
        {13, 6, false, 0, {0, 10, 0, 10}},
        {14, 8, true, 2, {2, 4, 10, 10}},
    };
    for (const row &r : rows) {
        double out[4] = {-1, -1, -1, -1};
        override_defaults(r.item, basis(r.series, r.v), out);
        for (int k = 0; k < override_kind(r.item).n_rows; k++) EXPECT_DOUBLE_EQ(out[k], r.expected[k]) << "row " << r.line << " number " << k;
    }
    // a run of ten steps of 2: the step never comes before one TIME STEP
    double out[4];
    override_defaults(2, {0, 10, 2, 0, 10, true, 1, 0, 1}, out);
    EXPECT_DOUBLE_EQ(out[2], 2);
}

TEST(OverrideKinds, ChecksNameTheFirstFailureAndBlockNothing)
{
    struct row {
        int line;
        uint32_t function;
        double p[4];
        long expected;
    };
    const row rows[] = {
        {1, test_input_growth, {1, 0, -5, 2}, key_ovr_check_before_start},
        {2, test_input_growth, {1, 0, 5, 150}, key_ovr_check_growth_too_fast},
        {3, test_input_growth, {1, 0, 5, -1}, key_ovr_check_negative_growth},
        {4, test_input_decay, {1, 0, 5, 150}, 0},  // a decline has no upper limit
        {5, test_input_decay, {1, 0, 5, -1}, key_ovr_check_negative_decline},
        {6, test_input_decay, {1, 0, 500, -1}, key_ovr_check_after_end},
        {7, test_input_slider, {3, 3, 0, 0}, key_ovr_check_range},
        {8, test_input_slider, {3, 4, 0, 0}, 0},
        {9, test_input_step, {0, 1, 101, 0}, key_ovr_check_after_end},
        {10, test_input_step, {0, 1, 100, 0}, 0},  // at FINAL TIME still acts
        {11, test_input_pulse, {0, 1, 10, -1}, key_ovr_check_pulse_width},
        {12, test_input_pulse, {0, 1, -1, -1}, key_ovr_check_pulse_before},
        {13, test_input_ramp, {0, 1, -50, 500}, 0},
        {14, test_input_square, {0, 1, -50, -5}, 0},
    };
    for (const row &r : rows) EXPECT_EQ(override_check(r.function, r.p, 0, 100), r.expected) << "row " << r.line;
}

TEST(OverrideKinds, AFieldCountsByItsLeadingNumber)
{
    struct row {
        const char *text;
        bool read;
        double value;
    };
    const row rows[] = {{"12.5", true, 12.5},  {"12abc", true, 12}, {" -3e2", true, -300}, {"+4", true, 4},
                        {"", false, 0},        {"-", false, 0},     {"abc", false, 0},     {"1e999", false, 0},
                        {"inf", false, 0},     {"nan", false, 0},   {".5", true, 0.5},     {"1,5", true, 1}};
    for (const row &r : rows) {
        double v = 77;
        EXPECT_EQ(read_override_number(r.text, &v), r.read) << r.text;
        EXPECT_EQ(v, r.read ? r.value : 77) << r.text;
    }
    EXPECT_EQ(format_override_number(4.4), "4.4");
    EXPECT_EQ(format_override_number(1.0 / 3), "0.333333");
}

}  // namespace
