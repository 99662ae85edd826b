/*
 * Checks the conversion between calendar dates and day serials, in which 1 January 1900 is 1, the
 * splitting of a serial into parts, and the turning of model times into serials in place. The
 * serials include a 29 February 1900 that the real calendar lacks, so later dates lie one higher
 * than a true count. The fixture loads the message texts and empties the message queue, because
 * its failure cases compare what was delivered.
 */
#include "engine/runtime/calendar.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"

// Days count up from 31 December 1899 as 0, and the time of day is the fraction. 1 March 1900 has
// 31 + 28 = 59 days before it in its year, which would make it 60, but the counted leap day pushes
// it to 61.
TEST(Calendar, DateToSerial)
{
    struct {
        int row;
        int32_t year, month, day, hour, minute, second;
        double expected;
    } const cases[] = {
        {1, 1900, 1, 1, 0, 0, 0, 1},
        {2, 1900, 2, 28, 0, 0, 0, 59},
        {3, 1900, 2, 29, 12, 0, 0, 60},   // the counted leap day drops its time
        {4, 1900, 3, 1, 0, 0, 0, 61},
        {5, 1899, 12, 31, 0, 0, 0, 0},
        {6, 2000, 1, 1, 6, 0, 0, 36526.25},
        {7, 2024, 2, 29, 18, 0, 0, 45351.75},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(date_to_serial(c.year, c.month, c.day, c.hour, c.minute, c.second),
                         c.expected)
            << "row " << c.row;
}

TEST(Calendar, SerialToDate)
{
    struct {
        int row;
        double serial;
        int32_t year, month, day, hour, minute, second;
    } const cases[] = {
        {1, 60, 1900, 2, 29, 0, 0, 0},
        {2, 59, 1900, 2, 28, 0, 0, 0},
        {3, 61, 1900, 3, 1, 0, 0, 0},
        {4, 1, 1900, 1, 1, 0, 0, 0},
        {5, 36526.25, 2000, 1, 1, 6, 0, 0},
        {6, 60.5, 1900, 2, 28, 12, 0, 0},   // only exactly 60 is the counted leap day
        {7, 45351.75, 2024, 2, 29, 18, 0, 0},
        {8, 36526 + 18.75 / 24, 2000, 1, 1, 18, 45, 0},
    };
    for (const auto &c : cases) {
        int32_t y, mo, d, h, mi, s;
        serial_to_date(c.serial, &y, &mo, &d, &h, &mi, &s);
        EXPECT_EQ(y, c.year) << "row " << c.row;
        EXPECT_EQ(mo, c.month) << "row " << c.row;
        EXPECT_EQ(d, c.day) << "row " << c.row;
        EXPECT_EQ(h, c.hour) << "row " << c.row;
        EXPECT_EQ(mi, c.minute) << "row " << c.row;
        EXPECT_EQ(s, c.second) << "row " << c.row;
    }
}

TEST(Calendar, DateParts)
{
    const double jan8 = date_to_serial(2021, 1, 8, 18, 0, 0);
    EXPECT_EQ(date_year(jan8), 2021);
    EXPECT_EQ(date_month(jan8), 1);
    // Weeks run in sevens from 1 January, whatever its weekday: day 8 opens week 2, while day 7
    // below is still in week 1.
    EXPECT_EQ(date_week(jan8), 2);
    EXPECT_EQ(date_hour(jan8), 18);
    EXPECT_DOUBLE_EQ(date_day_of_year(jan8), 8.75);  // the fraction stays
    EXPECT_DOUBLE_EQ(date_day_of_year_mod_7(jan8), 1.75);
    EXPECT_EQ(date_day(jan8), 8);
    EXPECT_EQ(date_part(date_part_week, date_to_serial(2021, 1, 7, 0, 0, 0)), 1);
    EXPECT_EQ(date_part(9, jan8), -1);
    EXPECT_EQ(date_part(-1, jan8), -1);
    EXPECT_EQ(date_pair_function(1, 2), -1);
}

namespace {

// Loads the language file so that the warnings carry their texts.
class ModelTimes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);
        // Messages left by loading or by earlier tests would break the count of exactly one in
        // expect_warning.
        take_delivered_messages();
    }
    void TearDown() override { LoadResourceStrings(1, nullptr); }

    // The one message delivered since the last call, checked for kind and text.
    void expect_warning(int number, const std::string &argument)
    {
        auto messages = take_delivered_messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, 3);
        std::string text = GetResourceString(number);
        // An empty text would be a prefix of any message and let the last comparison pass for
        // nothing.
        ASSERT_FALSE(text.empty());
        size_t place = text.find("%s");
        if (place != std::string::npos) text.replace(place, 2, argument);
        // Only the start is compared, so the message may carry more after the text.
        EXPECT_EQ(messages[0].text.rfind(text, 0), 0u) << messages[0].text;
    }

    const char *const words[n_time_units] = {"Year", "Quarter", "Month", "Week",
                                             "Day",  "Hour",    "Minute", "Second"};
    const tag_start_date start = {2000, 1, 1};
};

}  // namespace

TEST_F(ModelTimes, ConvertInTheUnitOfTimeStep)
{
    double values[] = {0, 1, 2};
    // Each value is replaced by the start's serial plus the time in days. A month is a flat 365 /
    // 12 days, so time 1 gives about 36556.42, not the 36557 of 1 February.
    EXPECT_EQ(time_to_serial_days(1, "month", words, values, 3, &start), 3);  // case ignored
    EXPECT_DOUBLE_EQ(values[0], 36526);
    EXPECT_DOUBLE_EQ(values[1], 36526 + 365.0 / 12);
    EXPECT_DOUBLE_EQ(values[2], 36526 + 730.0 / 12);

    float hours[] = {0, 6, 36};
    EXPECT_EQ(time_to_serial_days_f32(1, "HOUR", words, hours, 3, &start), 3);
    EXPECT_FLOAT_EQ(hours[1], 36526.25f);
    EXPECT_FLOAT_EQ(hours[2], 36527.5f);
    EXPECT_TRUE(take_delivered_messages().empty());
}

TEST_F(ModelTimes, FailuresWarnAndLeaveTheValues)
{
    struct {
        int row;
        int have_time_step;
        const char *units;
        int message;
    } const cases[] = {
        {1, 0, "Month", 5360},
        {2, 1, nullptr, 5361},
        {3, 1, "", 5361},
        {4, 1, "Months", 5362},        // the words hold no plural
        {5, 1, "Month/Year", 5362},    // nor compound units
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        double values[] = {1, 2};
        EXPECT_EQ(time_to_serial_days(c.have_time_step, c.units, words, values, 2, &start), -1);
        EXPECT_EQ(values[0], 1);
        EXPECT_EQ(values[1], 2);
        expect_warning(c.message, c.units ? c.units : "");

        float narrow[] = {1, 2};
        // Unlike the double version, this one returns the count on failure too, so its result does
        // not tell a caller that nothing was converted.
        EXPECT_EQ(time_to_serial_days_f32(c.have_time_step, c.units, words, narrow, 2, &start), 2);
        EXPECT_EQ(narrow[0], 1);
        EXPECT_EQ(narrow[1], 2);
        // Empties the queue so that the next row again finds a single message.
        take_delivered_messages();
    }
}
