// Serial day numbers of the 1900 date system, their parts, and model times as serial days.
#include "engine/runtime/calendar.h"

#include <cmath>
#include <vector>

#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"

// The counted 29 February 1900 of the convention.
static constexpr double serial_leap_day_1900 = 60.0;

// January and February count as months of the preceding year (a is -1 for them, 0 from March on),
// which puts the leap day at the end of the counted year. The divisions must stay integer
// divisions, because their truncation does the leap-year work. Day 0 of January gives 31 December
// of the year before, which date_part relies on.
double date_to_serial(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                      int32_t second)
{
    if (year == 1900 && month == 2 && day == 29) return serial_leap_day_1900;
    // Day count of the proleptic Gregorian calendar, shifted so that 31 December 1899 is 0.
    int32_t a = (month - 14) / 12;
    int32_t s = (1461 * (year + 4800 + a)) / 4 + (367 * (month - 2 - 12 * a)) / 12 -
                (3 * ((year + 4900 + a) / 100)) / 4 + day - 2447094;
    // 28 February 1900 gives 60 here and becomes 59, while 1 March gives 61 and stays, so 60 is
    // left free for the counted leap day.
    if (s <= 60) s -= 1;  // before the counted leap day: 1 January 1900 is day 1
    return s + hour / 24.0 + minute / 24.0 / 60.0 + second / 24.0 / 60.0 / 60.0;
}

void serial_to_date(double serial, int32_t *year, int32_t *month, int32_t *day, int32_t *hour,
                    int32_t *minute, int32_t *second)
{
    if (serial == serial_leap_day_1900) {
        *year = 1900;
        *month = 2;
        *day = 29;
        *hour = *minute = *second = 0;
        return;
    }
    // Undoes the subtraction in date_to_serial: serial 59 becomes 60 and comes out as 28 February
    // 1900, while 61 goes in unchanged and comes out as 1 March.
    if (serial < serial_leap_day_1900) serial += 1;
    int32_t l = (int32_t)serial + 2483588;
    // Serial 36526 makes l 2520114 and n 68; then i is 99, j is 11 and the day 1. Since j counts
    // months from March, 11 and 12 are January and February of the next year, which l = j / 11
    // carries over: 1 January 2000.
    int32_t n = (4 * l) / 146097;
    l = l - (146097 * n + 3) / 4;
    int32_t i = (4000 * (l + 1)) / 1461001;
    l = l - (1461 * i) / 4 + 31;
    int32_t j = (80 * l) / 2447;
    *day = l - (2447 * j) / 80;
    l = j / 11;
    *month = j + 2 - 12 * l;
    *year = 100 * (n - 49) + i + l;

    // Hour, minute and second are each truncated from what the larger parts leave: a fraction of
    // 0.123 gives 2:57:07.
    double f = serial - std::trunc(serial);
    *hour = (int32_t)(f * 24);
    *minute = (int32_t)(24 * 60 * (f - *hour / 24.0));
    *second = (int32_t)((f - *hour / 24.0 - *minute / 24.0 / 60.0) * 24 * 60 * 60);
}

// The engine's modulo: the dividend itself for a divisor below 1e-6.
static double engine_modulo(double dividend, double divisor)
{
    if (divisor < 1e-6) return dividend;
    return dividend - divisor * std::trunc(dividend / divisor);
}

double date_part(int kind, double serial)
{
    int32_t year, month, day, hour, minute, second;
    serial_to_date(serial, &year, &month, &day, &hour, &minute, &second);
    // Subtracting the serial of January 0 makes 1 January day 1, and the time of day stays in the
    // fraction.
    double day_of_year = serial - date_to_serial(year, 1, 0, 0, 0, 0);
    switch (kind) {
    case date_part_year: return year;
    case date_part_month: return month;
    // Weeks are counted from 1 January, whatever its weekday: day 7.9 is still in week 1, day 8
    // starts week 2.
    case date_part_week: return std::trunc((day_of_year - 1) / 7) + 1;
    case date_part_hour: return hour;
    case date_part_minute: return minute;
    case date_part_second: return second;
    case date_part_day_of_year: return day_of_year;
    case date_part_day_of_year_mod_7: return engine_modulo(day_of_year, 7);
    case date_part_day: return day;
    default: return -1;
    }
}

double date_year(double serial) { return date_part(date_part_year, serial); }
double date_month(double serial) { return date_part(date_part_month, serial); }
double date_week(double serial) { return date_part(date_part_week, serial); }
double date_hour(double serial) { return date_part(date_part_hour, serial); }
double date_minute(double serial) { return date_part(date_part_minute, serial); }
double date_second(double serial) { return date_part(date_part_second, serial); }
double date_day_of_year(double serial) { return date_part(date_part_day_of_year, serial); }
double date_day_of_year_mod_7(double serial)
{
    return date_part(date_part_day_of_year_mod_7, serial);
}
double date_day(double serial) { return date_part(date_part_day, serial); }

double date_pair_function(double, double) { return -1; }

double time_unit_days(int unit)
{
    // Fixed lengths, without leap days: 4 years from 1 January 2000 are 1460 days and end on 31
    // December 2003.
    static const double days[n_time_units] = {
        365.0, 365.0 / 4, 365.0 / 12, 7.0, 1.0, 1.0 / 24, 1.0 / (24 * 60), 1.0 / (24 * 60 * 60),
    };
    return unit >= 0 && unit < n_time_units ? days[unit] : 0.0;
}

int32_t time_to_serial_days(int have_time_step, const char *time_step_units,
                            const char *const *unit_words, double *values, int32_t n,
                            const tag_start_date *start)
{
    if (!have_time_step) {
        report(0, 3, "%s", GetResourceString(msg_no_time_step));
        return -1;
    }
    if (!time_step_units || !*time_step_units) {
        report(0, 3, "%s", GetResourceString(msg_time_step_no_units));
        return -1;
    }
    int unit = -1;
    for (int i = 0; i < n_time_units && unit < 0; i++)
        if (unit_words && unit_words[i] && compare_nocase(time_step_units, unit_words[i]) == 0)
            unit = i;
    if (unit < 0) {
        report(0, 3, GetResourceString(msg_time_step_not_time), time_step_units);
        return -1;
    }
    double base = date_to_serial(start->year, start->month, start->day, 0, 0, 0);
    double days = time_unit_days(unit);
    // With months and a start of 1 January 2000, time 2 becomes 2 x 30.4167 + 36526 = 36586.83. No
    // value is touched before all checks above have passed.
    for (int32_t i = 0; i < n; i++) values[i] = values[i] * days + base;
    return n;
}

int32_t time_to_serial_days_f32(int have_time_step, const char *time_step_units,
                                const char *const *unit_words, float *values, int32_t n,
                                const tag_start_date *start)
{
    if (n <= 0) return n;
    // The sums are made in double and narrowed once at the end. A float between 32768 and 65536
    // has steps of 1/256 day, so times of day come back only to about 5.6 minutes there.
    std::vector<double> wide(values, values + n);
    if (time_to_serial_days(have_time_step, time_step_units, unit_words, wide.data(), n, start) ==
        n) {
        for (int32_t i = 0; i < n; i++) values[i] = (float)wide[i];
    }
    return n;
}
