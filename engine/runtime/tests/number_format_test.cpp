#include "engine/runtime/number_format.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/runtime/gv.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

// Each test starts with the decimal point and "--" for missing values.
class NumberFormat : public ::testing::Test {
protected:
    setting_scope<uint8_t, set_blank_missing> blank{0};

    void SetUp() override { set_preference(&tag_engine_preferences::xls_options, 0, 0); }
    void TearDown() override { SetUp(); }
};

}  // namespace

TEST_F(NumberFormat, FormatNumberThroughFormats)
{
    struct {
        int row;
        const char *format;
        int mode;
        double value;
        const char *expected;
    } const cases[] = {
        {1, "%5.2f", 0, 3.14159, " 3.14"},
        {2, "$", 0, 1234567, "$1.235 M"},       // no conversion: a label before the compact form
        {3, "5.1f", 2, 3.14159, "  3.1"},       // mode 2 reads it as the part after "%"
        {4, "5.1f", 0, 3.14159, "5.1f3.142"},   // other modes take it as a label
        {5, "", 1, 2.5, "2.5"},
        {6, "", 0, 12346, "12,350"},
        {7, "Total %g units", 0, 0.1, "Total 0.1 units"},  // fed the single-precision value
        {8, "%%%g", 0, 1.5, "%1.5"},
        {9, "%lf", 0, 1.5, "1.500000"},
        {10, "%llf", 0, 1.5, "1.500000"},       // "ll" would misread the double
        {11, "%d", 0, 1.5, "%d1.5"},            // not f, F, g or G: a label
        // A second conversion would read an argument that is not there: never printed.
        {12, "%g %s", 0, 1.5, "%g %s1.5"},
        {13, "%g%n", 0, 1.5, "%g%n1.5"},
        {14, "%5.*f", 0, 1.5, "%5.*f1.5"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(format_number(c.format, c.mode, c.value), c.expected) << "row " << c.row;
}

TEST_F(NumberFormat, MissingValueIgnoresTheFormat)
{
    for (const char *format : {"", "%g", "$", "8.2f"}) {
        EXPECT_STREQ(format_number(format, 2, missing_value), "--") << format;
        EXPECT_STREQ(format_number(format, 2, (float)missing_value), "--") << format;
    }
    blank.set(1);
    EXPECT_STREQ(format_number("%g", 0, missing_value), " ");
    EXPECT_STREQ(format_number_short(1, nullptr, missing_value), " ");
}

TEST_F(NumberFormat, CompactForm)
{
    struct {
        int row;
        int group;
        double value;
        const char *expected;
    } const cases[] = {
        {1, 1, 1234567, "1.235 M"},
        {2, 1, 12346, "12,350"},      // four significant digits
        {3, 0, 12346, "12350"},
        {4, 1, 1234, "1234"},         // grouping starts at 10000
        {5, 1, 99999, "100,000"},     // rounding carries into the next digit
        {6, 1, 0.001234, ".00123"},   // at most five places
        {7, 1, 0.5, ".5"},
        {8, 1, -0.5, "-.5"},
        {9, 1, 2, "2"},
        {10, 1, -2.5e9, "-2.5 B"},
        {11, 1, 1.5e12, "1.5 T"},
        {12, 1, 5e15, "5000 T"},
        {13, 1, 1e16, "1.0e+16"},
        {14, 1, 0.00001234, "1.2e-5"},
        {15, 1, 1e20, "1.0e+20"},
        {16, 1, -1.5e-7, "-1.5e-7"},
        {17, 1, 0, "0"},
        {18, 1, 1e-40, "0"},          // below the smallest normal single-precision number
        {19, 1, 0.0001, ".0001"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(format_number_short(c.group, nullptr, c.value), c.expected) << "row " << c.row;
    EXPECT_STREQ(format_number_short(1, "x = ", 2), "x = 2");
}

TEST_F(NumberFormat, NumericHelpers)
{
    char text[64];
    group_thousands(text, 1000000);
    EXPECT_STREQ(text, "1,000,000");
    EXPECT_EQ(group_thousands(text, 999), 3);
    EXPECT_STREQ(text, "999");

    tag_number_parts parts;
    EXPECT_EQ(number_parts(&parts, -1234000), 0);
    EXPECT_EQ(parts.mantissa, 1234);
    EXPECT_EQ(parts.exponent, 6);
    format_3_significant(text, &parts);
    EXPECT_STREQ(text, "-1.23e+06");

    EXPECT_EQ(int_pow10(3), 1000);
    EXPECT_EQ(int_pow10(-1), 0);
    EXPECT_EQ(int_log10(999), 2);
    EXPECT_EQ(int_log10(1000), 3);
    EXPECT_EQ(int_log10(0), 0);
    EXPECT_DOUBLE_EQ(abs_value(-2.5), 2.5);

    // 2.345 is stored a little below itself; the nudge still rounds it up.
    EXPECT_DOUBLE_EQ(round_to_places(2, 2.345), 2.35);
    EXPECT_DOUBLE_EQ(round_to_places(0, 2.4), 2.0);
    EXPECT_DOUBLE_EQ(round_to_places_half_up(1, 0.25), 0.3);
    EXPECT_DOUBLE_EQ(round_to_places_half_up(0, -2.5), -2.0);
}

TEST_F(NumberFormat, DecimalsForAStep)
{
    struct {
        int row;
        double value, step;
        const char *expected;
    } const cases[] = {
        {1, 2, 0.25, "2"},
        {2, 2.25, 0.25, "2.25"},
        {3, 123456.7, 1, "123457"},   // above 100000: "%lg"
        {4, 1.5, 0.1, "1.50"},        // the remainder keeps its trailing zero
        {5, -2.25, 0.25, "-2.25"},
        {6, 0.05, 0.01, "0.050"},     // leading zeros of the remainder
        {7, 2.5, 0, "2.5"},           // no usable step: "%lg"
        {8, 2.5, -1, "2.5"},
        {9, 2.5, 1e-7, "2.5"},
        {10, 7, 10, "7"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(format_number_for_step(c.value, c.step), c.expected) << "row " << c.row;
}

TEST_F(NumberFormat, ParseTypedNumbers)
{
    struct {
        int row;
        const char *text;
        int result;
        double expected;
    } const cases[] = {
        {1, "1,234.5", 1, 1234.5},
        {2, "  2.5M  ", 1, 2500000},
        {3, "3TR", 1, 3 * 999999995904.0},
        {4, "7b", 1, 7e9},
        {5, "3T", 1, 3},             // only a last letter is a suffix; "T" ends the number
        {6, "abc", 0, missing_value},
        {7, "", 0, missing_value},
        {8, "   ", 0, missing_value},
        {9, "M", 0, missing_value},
        {10, "-4e2", 1, -400},
    };
    for (const auto &c : cases) {
        char text[32];
        strcpy(text, c.text);
        double out = 0;
        EXPECT_EQ(parse_number_field(text, &out, 0), c.result) << "row " << c.row;
        EXPECT_DOUBLE_EQ(out, c.expected) << "row " << c.row;
    }
}

TEST_F(NumberFormat, DecimalCommaSwapsPrintfOutputOnly)
{
    set_preference(&tag_engine_preferences::xls_options, 0, 1);
    EXPECT_STREQ(format_number("%g", 0, 1.5), "1,5");
    EXPECT_STREQ(format_number("", 0, 1.5), "1.5");
    EXPECT_STREQ(format_number("", 0, 12346), "12,350");
    EXPECT_STREQ(format_number_for_step(2.25, 0.25), "2,25");

    char swapped[] = "1,5";
    char kept[] = "1,5";
    double out = 0;
    EXPECT_EQ(parse_number_field(swapped, &out, 1), 1);
    EXPECT_DOUBLE_EQ(out, 1.5);
    EXPECT_EQ(parse_number_field(kept, &out, 0), 1);
    EXPECT_DOUBLE_EQ(out, 15);
}
