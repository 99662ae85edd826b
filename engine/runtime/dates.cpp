// Calendar arithmetic for model time, the split of time values into date and clock fields,
// the picture format that prints them, and the time base conversions.
#include "engine/runtime/dates.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/number_format.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"

// Lengths for a common year; the code that uses them adds the leap day itself.
static const int month_lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
static const char *const month_names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
static const char *const weekday_names[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

static bool is_leap_year(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Day number of 1 January of year (divisions truncate toward zero).
static int64_t year_start(int64_t year)
{
    // Counts the leap days of the years before this one, so the leap day of year itself is not
    // included and day_number adds it from March on. For 2000: 730000 + 499 - 19 + 4 = 730484,
    // which is 6 modulo 7, a Saturday.
    return 365 * year + (year - 1) / 4 - (year - 1) / 100 + (year - 1) / 400;
}

int32_t day_number(int32_t year, int32_t month, int32_t day)
{
    if (month < 1) month = 1;
    if (month > 12) month = 12;
    // The day is added without a range check, so 32 January gives the number of 1 February and day
    // 0 the last day of the month before.
    int64_t n = year_start(year) + (day - 1);
    for (int m = 1; m < month; m++) n += month_lengths[m - 1];
    if (month >= 3 && is_leap_year(year)) n += 1;
    return (int32_t)n;
}

void date_from_day_number(int32_t number, int32_t *year, int32_t *month, int32_t *day)
{
    // The estimate can land in a neighbouring year, which the loop then corrects. 730484 / 365.25
    // gives 1999, where the offset of 365 is past the last day (364), so y moves on to 2000 with
    // offset 0.
    int64_t y = (int64_t)(number / 365.25);
    int64_t offset = 0;
    // The estimate is off by a year or two at most; the bound only guards the loop.
    for (int tries = 0; tries < 100; tries++) {
        offset = number - year_start(y);
        if (offset < 0) y--;
        else if (offset > (is_leap_year(y) ? 365 : 364)) y++;
        else break;
    }
    int m = 0;
    // The loop stops at December without testing its length, which keeps m inside the table.
    for (; m < 11; m++) {
        int length = month_lengths[m] + (m == 1 && is_leap_year(y) ? 1 : 0);
        if (offset < length) break;
        offset -= length;
    }
    *year = (int32_t)y;
    *month = m + 1;
    *day = (int32_t)offset + 1;
}

double date_value_in_units(int unit, int32_t year, int32_t month, int32_t day)
{
    const double days = day_number(year, month, day);
    // Only the place within the year uses the day count, so 1 January is a whole number: 1 January
    // 2000 is 2000.0 in years and 8000.0 in quarters.
    const double years = year + (days - day_number(year, 1, 1)) / 365.0;
    switch (unit) {
    case time_unit_year: return years;
    case time_unit_quarter: return 4 * years;
    // Months are taken as 30 days long, the same measure decompose_time uses to split them: 16
    // March 2000 gives 24000 + 2 + 0.5 = 24002.5.
    case time_unit_month: return 12.0 * year + (month - 1) + (day - 1) / 30.0;
    case time_unit_week: return days / 7.0;
    case time_unit_day: return days;
    case time_unit_hour: return days * 24;
    // Counted like the hours, so that a model in minutes or seconds shows the dates
    // that decompose_time finds for them.
    case time_unit_minute: return days * 24 * 60;
    case time_unit_second: return days * 24 * 60 * 60;
    default: return 0.0;
    }
}

// Clock fields of the fraction of a day, h hours into it.
static void clock_fields(time_fields *f, double h, bool round_seconds)
{
    // Each field takes the whole part and hands the rest on: h = 13.5125 gives hour 13, then 30.75
    // minutes, then 45 seconds. Rounding affects whole_seconds alone; seconds keeps its fraction.
    f->hour = (int32_t)h;
    double m = (h - f->hour) * 60;
    f->minutes = (int32_t)m;
    f->seconds = (m - f->minutes) * 60;
    f->whole_seconds = (int32_t)(round_seconds ? f->seconds + 0.5 : f->seconds);
}

static void calendar_fields(time_fields *f)
{
    // The day_number field must be set before this call, as the other calendar fields are derived
    // from it. Month 8 gives quarter 7 / 3 + 1 = 3.
    date_from_day_number(f->day_number, &f->year, &f->month, &f->day);
    f->quarter = (f->month - 1) / 3 + 1;
}

void decompose_time(time_fields *f, int unit, double value)
{
    *f = {};
    // Each unit is first brought to one of three bases. Their order is also the index into limits
    // below, so the two must change together.
    enum { years, days, hours } base;
    switch (unit) {
    case time_unit_year: base = years; break;
    case time_unit_quarter: value = value * 3 / 12; base = years; break;
    case time_unit_month: value /= 12; base = years; break;
    case time_unit_week: value *= 7; base = days; break;
    case time_unit_day: base = days; break;
    case time_unit_hour: base = hours; break;
    case time_unit_minute: value /= 60; base = hours; break;
    case time_unit_second: value = value / 60 / 60; base = hours; break;
    default: return;
    }
    // Beyond these the day number no longer fits its 32 bits: no date.
    static const double limits[] = {5.0e6, 2.0e9, 4.8e10};
    // The comparison is negated so that a NaN is turned away as well, leaving the fields at 0. The
    // limits keep day_number below 2^31: 5.0e6 years of 360 days are 1.8e9, and 4.8e10 hours are
    // 2.0e9 days.
    if (!(std::fabs(value) < limits[base])) return;

    double whole = std::trunc(value);
    double frac = value - whole;
    // Floating-point division can leave a value such as 2000.99999 where 2001 is meant. Both whole
    // and value are moved up, because the branches below read one or the other.
    if (frac > 0.9999) {  // a hair below the next whole unit counts as that unit
        whole += 1;
        value = whole;
        frac = 0;
    }

    if (base == years) {
        f->year = (int32_t)(value + 0.0001);
        // The small addition keeps exact quarters and months from falling into the one before
        // through rounding error. The value 2000.25 gives quarter 2 and month 4.
        f->quarter = (int32_t)(4 * frac + 0.0001) + 1;
        if (f->quarter > 4) f->quarter = 4;
        f->month = (int32_t)(12 * frac + 0.0001) + 1;
        if (f->month > 12) f->month = 12;
        // What is left of the month is scaled to 30 days, so 24002.5 months come back as 16 March.
        // The caps keep the addition from producing day 31, and February ends at 28 in every year.
        f->day = (int32_t)((12 * frac - (f->month - 1)) * 30 + 0.0001) + 1;
        if (f->day > 30) f->day = 30;
        if (f->month == 2 && f->day > 28) f->day = 28;
        // This number is on another scale than the result of day_number(), so the two must not be
        // compared or passed to date_from_day_number.
        f->day_number = 360 * f->year + 30 * (f->month - 1) + f->day - 1;  // 360-day year
    } else if (base == days) {
        f->day_number = (int32_t)whole;
        calendar_fields(f);
        clock_fields(f, frac * 24, true);
    } else {
        // The hour count can reach 4.8e10 and needs 64 bits; only the day count fits 32.
        int64_t whole_hours = (int64_t)whole;
        f->day_number = (int32_t)(whole_hours / 24);
        calendar_fields(f);
        // Taking off the whole days leaves the hours within the day: 49.5 hours is day 2 with 1.5
        // left, or 1:30.
        clock_fields(f, value - 24.0 * f->day_number, false);
    }
    f->weekday = f->day_number % 7;
}

// The number a picture letter prints; false for letters that print no number.
static bool picture_number(const time_fields *f, int letter, int32_t *out)
{
    switch (letter) {
    case 'Y': *out = f->year; return true;
    case 'Q': *out = f->quarter; return true;
    case 'M': *out = f->month; return true;
    case 'D': *out = f->day; return true;
    case 'W': *out = f->weekday; return true;
    case 'H': *out = f->hour; return true;
    case 'I': *out = f->minutes; return true;
    case 'S': *out = f->whole_seconds; return true;
    default: return false;
    }
}

static int upper_of(unsigned char c) { return upper_case_table[c]; }

char *format_value_field(const char *format, int unit, double value)
{
    time_fields f;
    decompose_time(&f, unit, value);

    constexpr size_t stop_after = 70;
    // An item starts only while n is at most 70 and adds no more than a short number or a name, so
    // the 64 spare bytes hold the last item and the terminator.
    char out[stop_after + 64];
    size_t n = 0;
    const unsigned char *p = (const unsigned char *)(format ? format : "");
    while (*p && n <= stop_after) {
        // Runs are counted on upper-case letters, so "Yy" is a run of two just like "YY".
        const int letter = upper_of(*p);
        int run = 1;
        while (p[run] && upper_of(p[run]) == letter) run++;

        int32_t number;
        // The backslash is handled before the letters, so an escaped letter is copied as it
        // stands. A backslash at the end of the picture is dropped.
        if (*p == '\\') {
            if (p[1]) {
                out[n++] = (char)p[1];
                p += 2;
            } else {
                p++;
            }
            continue;
        }
        if (letter == 'N' || letter == 'X') {
            // The remainders keep both indexes inside their tables even for month 0, which an
            // unknown unit leaves, and for negative weekdays: -1 becomes 6. A run of N or X prints
            // the name once, whatever its length.
            const char *name = letter == 'N' ? month_names[(f.month + 11) % 12]
                                             : weekday_names[(f.weekday % 7 + 7) % 7];
            n += sprintf(out + n, "%s", name);
        } else if (picture_number(&f, letter, &number)) {
            if (letter == 'Y' && run == 2) number %= 100;
            if (run == 1) {
                n += sprintf(out + n, "%d", (int)number);
            } else {
                int width = run < 8 ? run : 8;
                char number_format[32];  // room for any width the compiler cannot rule out
                // Builds a format such as "%2.2d"; the precision supplies the leading zeros, so
                // "MM" prints month 3 as "03" and "YY" prints 2005 as "05".
                snprintf(number_format, sizeof number_format, "%%%d.%dd", width, width);
                n += snprintf(out + n, sizeof out - n, number_format, (int)number);
            }
        } else if (char_class_table[*p] & char_letter) {
            p++;  // a letter with no meaning in a picture is dropped
            continue;
        } else {
            out[n++] = (char)*p++;
            continue;
        }
        p += run;
    }
    out[n] = 0;
    return scratch_strdup(out);
}

int time_basis_label(const tag_time_basis *basis, double value, double *result, int as_duration,
                     char *text)
{
    if (!basis || basis->sym_off == 0) {
        report(0, 10, "In time_basis_label with no time basis");
        return 0;
    }
    if (basis->type != time_basis_type) {
        report(0, 10, "Got a time basis that is not a time basis");
        return 0;
    }
    // A duration is scaled but not shifted, as the offset belongs to points in time. With offset
    // 2000 and scale 0.25, the value 8 becomes the time 2002 or the duration 2.
    double r = as_duration ? value * basis->scale : basis->offset + value * basis->scale;
    if (result) *result = r;
    if (text) {
        if (r > 999.9) sprintf(text, "%g", (double)(float)r);
        else strcpy(text, format_number_short(1, nullptr, r));
    }
    return 2;
}

double decode_string(const tag_time_basis *basis, const char *text, int as_duration)
{
    if (!basis || basis->sym_off == 0) {
        report(0, 10, "In decode_string with no time basis");
        return missing_value;
    }
    if (basis->type != time_basis_type) {
        report(0, 10, "In decode_string with bad time basis");
        return missing_value;
    }
    float number;
    // Only the number at the start is read and text after it is ignored, so "12 weeks" gives 12.
    if (!text || sscanf(text, "%g", &number) != 1) return missing_value;
    // This must come before the division below. It follows the parsing, so text without a number
    // returns quietly even when the scale is 0.
    if (basis->scale == 0) {
        report(0, 5, "%s", GetResourceString(msg_time_basis_zero_scale));
        return missing_value;
    }
    // Undoes time_basis_label: with offset 2000 and scale 0.25, the typed 2002 gives 8 again, and
    // the duration 2 gives 8 too.
    return as_duration ? number / (double)basis->scale
                       : (number - (double)basis->offset) / basis->scale;
}
