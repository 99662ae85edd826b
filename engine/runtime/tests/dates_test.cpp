/*
 * Checks day numbers, the conversion of dates to and from model time in a given unit, the picture
 * format for dates, and the linear time basis with its labels. Day numbers are the common ground:
 * they start at 0 for 1 January of year 0, and their remainder by 7 is the weekday, with Sunday as
 * 0. The failure cases compare message counts before and after, so messages from earlier tests do
 * not disturb them.
 */
#include "engine/runtime/dates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/runtime/gv.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"

TEST(Dates, DayNumbersAndWeekdays)
{
    EXPECT_EQ(day_number(2024, 1, 1), 739250);
    EXPECT_EQ(739250 % 7, 1);  // a Monday
    EXPECT_EQ(day_number(2000, 3, 1), 730544);
    EXPECT_EQ(730544 % 7, 3);  // a Wednesday
    // Year 0 has 365 days here, not the 366 of a leap year, as the next line shows; the weekday
    // remainders depend on this origin.
    EXPECT_EQ(day_number(0, 1, 1), 0);
    EXPECT_EQ(day_number(1, 1, 1), 365);
    EXPECT_EQ(day_number(2024, 13, 1), day_number(2024, 12, 1));  // no read past the table

    struct {
        int row;
        int32_t year, month, day;
    } const dates[] = {
        {1, 2000, 2, 29}, {2, 2024, 2, 29}, {3, 2024, 1, 1}, {4, 2023, 12, 31},
        {5, 1900, 3, 1},  {6, 2000, 12, 31}, {7, 1600, 2, 29},
    };
    for (const auto &d : dates) {
        int32_t y, m, dd;
        date_from_day_number(day_number(d.year, d.month, d.day), &y, &m, &dd);
        EXPECT_EQ(y, d.year) << "row " << d.row;
        EXPECT_EQ(m, d.month) << "row " << d.row;
        EXPECT_EQ(dd, d.day) << "row " << d.row;
    }
    // Every day of four centuries, leap days and century years included, comes back.
    for (int32_t n = day_number(1899, 1, 1); n < day_number(2301, 1, 1); n++) {
        int32_t y, m, d;
        date_from_day_number(n, &y, &m, &d);
        // Stops at the first mismatch, as a fault in the leap rule could otherwise report many
        // thousands of days.
        ASSERT_EQ(day_number(y, m, d), n) << y << "-" << m << "-" << d;
    }
}

TEST(Dates, StartDateInTimeUnits)
{
    const double dn = day_number(2024, 7, 1);
    // Months count from 0 and a day is a thirtieth: 2024 * 12 + 0 + 15 / 30 = 24288.5.
    EXPECT_DOUBLE_EQ(date_value_in_units(time_unit_month, 2024, 1, 16), 24288.5);
    // 182 days precede 1 July in a leap year, yet the divisor stays 365.
    EXPECT_DOUBLE_EQ(date_value_in_units(time_unit_year, 2024, 7, 1), 2024 + 182 / 365.0);
    EXPECT_DOUBLE_EQ(date_value_in_units(time_unit_quarter, 2024, 7, 1), 4 * (2024 + 182 / 365.0));
    EXPECT_DOUBLE_EQ(date_value_in_units(time_unit_week, 2024, 7, 1), dn / 7);
    EXPECT_DOUBLE_EQ(date_value_in_units(time_unit_day, 2024, 7, 1), dn);
    EXPECT_DOUBLE_EQ(date_value_in_units(time_unit_hour, 2024, 7, 1), dn * 24);
    EXPECT_DOUBLE_EQ(date_value_in_units(time_unit_minute, 2024, 7, 1), dn * 1440);
    EXPECT_DOUBLE_EQ(date_value_in_units(time_unit_second, 2024, 7, 1), dn * 86400);
    EXPECT_DOUBLE_EQ(date_value_in_units(8, 2024, 7, 1), 0);
}

TEST(Dates, DecomposeTime)
{
    time_fields f;
    decompose_time(&f, time_unit_year, 2024.5);
    EXPECT_EQ(f.year, 2024);
    EXPECT_EQ(f.quarter, 3);
    EXPECT_EQ(f.month, 7);
    EXPECT_EQ(f.day, 1);

    const int32_t leap_day = day_number(2024, 2, 29);
    decompose_time(&f, time_unit_hour, 24.0 * leap_day + 13.5);
    EXPECT_EQ(f.year, 2024);
    EXPECT_EQ(f.month, 2);
    EXPECT_EQ(f.day, 29);
    EXPECT_EQ(f.hour, 13);
    EXPECT_EQ(f.minutes, 30);
    EXPECT_EQ(f.weekday, 4);  // a Thursday

    // Time 12 would be January of year 1, so 13 is February.
    decompose_time(&f, time_unit_month, 13);
    EXPECT_EQ(f.year, 1);
    EXPECT_EQ(f.month, 2);
    EXPECT_EQ(f.day, 1);

    // This is about 4.3 seconds short of midnight, and the whole date must move on, not just the
    // hour.
    decompose_time(&f, time_unit_day, leap_day + 0.99995);  // a hair below midnight
    EXPECT_EQ(f.day, 1);
    EXPECT_EQ(f.month, 3);
    EXPECT_EQ(f.hour, 0);

    // The division by 7 is inexact, so multiplying back may land just below the whole day; cutting
    // that off would give the 28th.
    decompose_time(&f, time_unit_week, leap_day / 7.0);
    EXPECT_EQ(f.day, 29);

    // Converting such values to an integer is undefined in C++, so they need catching first. The
    // record still holds the last date, so the zeros must be written.
    for (double bad : {1e30, -1e30, (double)NAN, (double)INFINITY}) {
        decompose_time(&f, time_unit_day, bad);
        EXPECT_EQ(f.year, 0) << bad;
        EXPECT_EQ(f.day_number, 0) << bad;
    }
    decompose_time(&f, 9, 100);
    EXPECT_EQ(f.year, 0);
}

// The length of a run of letters sets the form: for February "m" gives 2, "MM" 02 and "NNN" Feb.
// Upper and lower case mean the same, and a backslash takes the next character literally.
TEST(Dates, PictureFormat)
{
    const double leap_noon = day_number(2024, 2, 29) + 0.5;
    const double afternoon = day_number(2024, 2, 29) + (13 * 3600 + 5 * 60 + 7) / 86400.0;
    struct {
        int row;
        const char *picture;
        int unit;
        double value;
        const char *expected;
    } const cases[] = {
        {1, "YYYY-MM-DD", time_unit_day, leap_noon, "2024-02-29"},
        {2, "DD NNN YY HH:II", time_unit_day, leap_noon, "29 Feb 24 12:00"},
        {3, "yyyy/m/d", time_unit_day, leap_noon, "2024/2/29"},
        {4, "X W Q", time_unit_day, leap_noon, "Thu 4 1"},
        {5, "\\Y YYYY", time_unit_day, leap_noon, "Y 2024"},
        {6, "HH:II:SS", time_unit_day, afternoon, "13:05:07"},
        {7, "Y Zz", time_unit_day, leap_noon, "2024 "},          // letters without meaning drop
        {8, "YYYYYYYYYY", time_unit_day, leap_noon, "00002024"}, // at most 8 digits
        {9, "HH:II", time_unit_minute, 90, "01:30"},
        {10, "Y-MM", time_unit_month, 13, "1-02"},
        {11, "NNNNN", time_unit_year, 2024.5, "Jul"},
        {12, "D\\", time_unit_day, leap_noon, "29"},             // a backslash at the end
    };
    for (const auto &c : cases)
        EXPECT_STREQ(format_value_field(c.picture, c.unit, c.value), c.expected) << "row " << c.row;

    // Output ends after the item that takes it past 70 characters.
    const std::string dashes(100, '-');
    EXPECT_EQ(strlen(format_value_field(dashes.c_str(), time_unit_day, leap_noon)), 71u);
    std::string long_picture;
    for (int i = 0; i < 30; i++) long_picture += "YYYY ";
    // Fourteen groups make exactly 70 characters, which is not yet past the limit, so one more
    // year follows and the text ends at 74.
    EXPECT_LE(strlen(format_value_field(long_picture.c_str(), time_unit_day, leap_noon)), 75u);
}

TEST(Dates, TimeBasis)
{
    const tag_time_basis basis = {7, time_basis_type, 1900, 0.5};
    double result = 0;
    char text[32] = "";
    // The label value is offset plus time times scale: 1900 + 10 * 0.5 = 1905. With the fourth
    // argument 1 the offset is left out, so time 3 gives 1.5.
    EXPECT_EQ(time_basis_label(&basis, 10, &result, 0, text), 2);
    EXPECT_DOUBLE_EQ(result, 1905);
    EXPECT_STREQ(text, "1905");  // above 999.9: "%g"
    EXPECT_EQ(time_basis_label(&basis, 3, &result, 1, text), 2);
    EXPECT_DOUBLE_EQ(result, 1.5);
    EXPECT_STREQ(text, "1.5");   // the compact form
    EXPECT_EQ(time_basis_label(&basis, 3, nullptr, 0, nullptr), 2);

    // Decoding inverts this with the same switch: (1905 - 1900) / 0.5 = 10, and without the offset
    // 1.5 / 0.5 = 3.
    EXPECT_DOUBLE_EQ(decode_string(&basis, "1905", 0), 10);
    EXPECT_DOUBLE_EQ(decode_string(&basis, "1.5", 1), 3);
    EXPECT_EQ(decode_string(&basis, "abc", 0), missing_value);
}

TEST(Dates, TimeBasisFailures)
{
    const tag_time_basis none = {0, 0, 0, 0};
    const tag_time_basis auxiliary = {7, 17, 0, 1};
    const tag_time_basis flat = {7, time_basis_type, 1900, 0};
    double result = 42;
    char text[32] = "kept";
    const int internal = message_count(10);
    EXPECT_EQ(time_basis_label(&none, 10, &result, 0, text), 0);
    EXPECT_EQ(time_basis_label(&auxiliary, 10, &result, 0, text), 0);
    // A failed label leaves both outputs as they were, so a caller has to look at the returned 0
    // before using them.
    EXPECT_DOUBLE_EQ(result, 42);
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(decode_string(&none, "5", 0), missing_value);
    EXPECT_EQ(decode_string(&auxiliary, "5", 0), missing_value);
    EXPECT_EQ(message_count(10), internal + 4);

    const int errors = message_count(5);
    EXPECT_EQ(decode_string(&flat, "5", 0), missing_value);  // no division by a zero scale
    EXPECT_EQ(message_count(5), errors + 1);
}
