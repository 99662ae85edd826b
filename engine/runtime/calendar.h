// Serial day numbers of the 1900 spreadsheet date system (day 1 is 1 January 1900, the
// fraction is the time of day, and day 60 is the 29 February 1900 that the convention
// counts), the parts of such a date, and model times turned into serial day numbers.
#pragma once

#include <cstdint>

// Kinds of date_part.
enum date_part_kind {
    date_part_year = 0,
    date_part_month = 1,
    date_part_week = 2,          // truncate((day of the year - 1) / 7) + 1
    date_part_hour = 3,
    date_part_minute = 4,
    date_part_second = 5,
    date_part_day_of_year = 6,   // fraction included
    date_part_day_of_year_mod_7 = 7,
    date_part_day = 8,
};

// A caller's start date.
struct tag_start_date {
    int32_t year;
    int8_t month;
    int8_t day;
};

constexpr int n_time_units = 8;  // year, quarter, month, week, day, hour, minute, second

double date_to_serial(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                      int32_t second);
void serial_to_date(double serial, int32_t *year, int32_t *month, int32_t *day, int32_t *hour,
                    int32_t *minute, int32_t *second);

// The part of kind (date_part_kind) of a serial day number; -1 for an unknown kind.
double date_part(int kind, double serial);
double date_year(double serial);
double date_month(double serial);
double date_week(double serial);
double date_hour(double serial);
double date_minute(double serial);
double date_second(double serial);
double date_day_of_year(double serial);
double date_day_of_year_mod_7(double serial);
double date_day(double serial);
// A two-argument date function that no date is defined for: -1.
double date_pair_function(double a, double b);

// Length of time unit i (0 year ... 7 second) in days; 0 outside 0 to 7.
double time_unit_days(int unit);

// The conversion behind time_to_serial_days, given what it needs of the model: whether
// the model has TIME STEP, the units text of TIME STEP (null when it has none) and the
// eight time-unit words in index order. Converts the n model times in place to
// v x (unit length in days) + the serial number of the start date and returns n. When
// TIME STEP is missing, has no units, or its whole units text equals no time-unit word
// (case ignored), warns (messages 5360, 5361, 5362), leaves the values unchanged and
// returns -1.
int32_t time_to_serial_days(int have_time_step, const char *time_step_units,
                            const char *const *unit_words, double *values, int32_t n,
                            const tag_start_date *start);
// The same for 32-bit values; returns n also when the conversion failed (the values then
// come back unchanged).
int32_t time_to_serial_days_f32(int have_time_step, const char *time_step_units,
                                const char *const *unit_words, float *values, int32_t n,
                                const tag_start_date *start);
