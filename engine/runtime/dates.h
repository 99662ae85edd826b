// Calendar dates for model time: day numbers of the proleptic Gregorian calendar, the
// model's start date in its time unit, the split of a time value into calendar and clock
// fields, the picture format ("YYYY-MM-DD") that prints them, and the time base that
// rescales TIME.
#pragma once

#include <cstdint>

// Time units, in the order of the time-unit words.
enum time_unit_index {
    time_unit_year = 0,
    time_unit_quarter = 1,
    time_unit_month = 2,
    time_unit_week = 3,
    time_unit_day = 4,
    time_unit_hour = 5,
    time_unit_minute = 6,
    time_unit_second = 7,
};

// One time value split into calendar and clock fields.
struct time_fields {
    int32_t year;
    int32_t day_number;
    int32_t hour;
    double seconds;  // within the minute, with fraction
    int32_t quarter;  // 1 to 4
    int32_t month;    // 1 to 12
    int32_t day;      // 1 to 31
    int32_t weekday;  // 0 Sunday to 6 (negative for days before year 0)
    int32_t minutes;
    int32_t whole_seconds;
};

// Days since 1 January of year 0 (1 January of year 1 is day 365); modulo 7 it is the
// weekday with 0 = Sunday. A month outside 1 to 12 is taken as the nearest of them.
int32_t day_number(int32_t year, int32_t month, int32_t day);
void date_from_day_number(int32_t day_number, int32_t *year, int32_t *month, int32_t *day);

// A start date as a number in a time unit: years with the day of the year as a fraction
// of 365, quarters as 4 x years, months as 12 x year + (month - 1) + (day - 1) / 30,
// weeks, days, hours, minutes and seconds from the day number. 0 for an unknown unit.
double date_value_in_units(int unit, int32_t year, int32_t month, int32_t day);

// Splits a time value in the given unit. Years, quarters and months give a 360-day year
// of 30-day months; weeks, days, hours, minutes and seconds the real calendar. An
// unknown unit leaves every field 0.
void decompose_time(time_fields *fields, int unit, double value);

// The value printed by a picture: Y year (YY the year modulo 100), Q quarter, M month,
// N month name, D day, W weekday number, X weekday name, H hour, I minutes, S seconds,
// in either case; a run of n >= 2 letters pads the number to min(n, 8) digits; "\"
// copies the next character; other letters are dropped, everything else is copied.
// Output ends after the item that takes it past 70 characters. A new scratch text.
char *format_value_field(const char *format, int unit, double value);

// The model's time base variable as the model layer finds it: sym_off 0 when the model
// has none; type the symbol's node code; its range minimum and maximum are the offset and
// scale of the time base (the time-base value of a time t is offset + t x scale).
struct tag_time_basis {
    uint32_t sym_off;
    uint8_t type;
    float offset;
    float scale;
};
constexpr uint8_t time_basis_type = 15;

// Converts a TIME value, or with as_duration a length of time, into the time base.
// Stores it in *result when result is given and writes it into text (at least 32 bytes)
// when text is given: "%g" above 999.9, else the compact number form. Returns 2; 0
// (reported, outputs untouched) when the model has no time base or it is not one.
int time_basis_label(const tag_time_basis *basis, double value, double *result, int as_duration,
                     char *text);

// The inverse for a typed value: (number - offset) / scale, or number / scale with
// as_duration. The missing value when text holds no number, the model has no time base,
// or its scale is 0 (the last two reported).
double decode_string(const tag_time_basis *basis, const char *text, int as_duration);
