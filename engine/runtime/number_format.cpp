// Number formatting for small fields: printf formats, the compact four-digit form with
// magnitude suffixes, step-sized decimals, and the reading of typed numbers.
#include "engine/runtime/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/runtime/gv.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/scratch.h"

// 10^12 rounded to single precision: the factor of the "TR" suffix.
static constexpr double trillion_f32 = 999999995904.0;
// The smallest normal single-precision number; anything smaller shows as "0".
static constexpr double smallest_normal_f32 = 1.1754944e-38;

static double to_f32(double value) { return (double)(float)value; }

static bool is_missing(double value) { return (float)value == (float)missing_value; }

// The decimal-comma preference: the third field of "XlsOptions".
static bool decimal_comma() { return session_preferences().xls_options[0] != 0; }

int32_t int_pow10(int n)
{
    if (n < 0) return 0;
    int64_t r = 1;
    for (int i = 0; i < n && r <= INT32_MAX; i++) r *= 10;
    return r > INT32_MAX ? INT32_MAX : (int32_t)r;
}

int int_log10(int64_t n)
{
    uint64_t u = n < 0 ? 0 - (uint64_t)n : (uint64_t)n;
    int digits = 0;
    while (u >= 10) {
        u /= 10;
        digits++;
    }
    return digits;
}

double abs_value(double x) { return x < 0 ? -x : x; }

double round_to_places(int places, double value)
{
    double p = std::pow(10.0, places);
    double t = (value + 5 * std::pow(10.0, -(places + 1))) * p;
    t += value < 0 ? -1e-7 : 1e-7;
    return std::floor(t) / p;
}

double round_to_places_half_up(int places, double value)
{
    double p = std::pow(10.0, places);
    return std::floor(value * p + 0.5) / p;
}

int number_parts(tag_number_parts *parts, double value)
{
    char text[64];
    parts->positive = value >= 0;
    parts->mantissa = 0;
    parts->exponent = 0;
    snprintf(text, sizeof text, "%.*e", 3, abs_value(value));
    // "d.ddde+XX": four mantissa digits around the point, then the exponent.
    if (text[0] >= '0' && text[0] <= '9' && text[1] == '.' && text[5] == 'e') {
        parts->mantissa = (text[0] - '0') * 1000 + (text[2] - '0') * 100 + (text[3] - '0') * 10 +
                          (text[4] - '0');
        parts->exponent = atoi(text + 6);
    }
    return parts->positive;
}

int group_thousands(char *dst, int64_t n)
{
    if (n < 1000) return sprintf(dst, "%lld", (long long)n);
    int length = group_thousands(dst, n / 1000);
    return length + sprintf(dst + length, ",%03d", (int)(n % 1000));
}

int format_parts(char *dst, const char *suffix, const tag_number_parts *parts, int group)
{
    if (!suffix) suffix = "";
    if (parts->mantissa == 0) return sprintf(dst, "0%s", suffix);

    char *out = dst;
    if (!parts->positive) *out++ = '-';
    const int m = parts->mantissa, e = parts->exponent;
    const int int_digits = e >= 0 ? e + 1 : 0;
    int64_t int_part = 0;
    int32_t fraction = 0;
    int places = 0;
    if (int_digits >= 1 && int_digits <= 3) {
        int32_t split = int_pow10(4 - int_digits);
        int_part = m / split;
        fraction = m % split;
        places = 4 - int_digits;
    } else if (int_digits >= 4) {
        int_part = (int64_t)m * int_pow10(e - 3);
    } else {
        // Only a fraction: 3 - e places hold the whole mantissa behind its leading
        // zeros; at most 5 are shown and the digits that do not fit are dropped.
        int full = 3 - e;
        places = full > 5 ? 5 : full;
        fraction = m / int_pow10(full - places);
    }
    while (places > 0 && fraction % 10 == 0) {
        fraction /= 10;
        places--;
    }

    if (int_digits > 0) {
        if (int_part >= 10000 && group) out += group_thousands(out, int_part);
        else out += sprintf(out, "%lld", (long long)int_part);
    } else if (fraction == 0) {
        *out++ = '0';
    }
    if (places > 0) out += sprintf(out, ".%0*d", places, (int)fraction);
    out += sprintf(out, "%s", suffix);
    return (int)(out - dst);
}

int format_scientific_short(char *dst, double value)
{
    if (value == 0 || !std::isfinite(value)) return sprintf(dst, "%g", value);
    int e = (int)std::floor(std::log10(abs_value(value)));
    double d = std::round(value * std::pow(10.0, 1 - e));  // halves away from zero
    if (abs_value(d) >= 100) {
        e++;
        d /= 10;
    }
    return sprintf(dst, "%.1fe%+01d", d / 10, e);
}

int format_3_significant(char *dst, const tag_number_parts *parts)
{
    double v = parts->mantissa * std::pow(10.0, parts->exponent - 3);
    return sprintf(dst, "%.*g", 3, parts->positive ? v : -v);
}

uint8_t blank_missing() { return this_session().blank_missing; }

uint8_t set_blank_missing(uint8_t blank)
{
    const uint8_t before = this_session().blank_missing;
    this_session().blank_missing = blank;
    return before;
}

// The compact digits of value (already single precision) into dst (32 bytes).
static void compact_form(char *dst, int group, double value)
{
    if (is_missing(value)) {
        strcpy(dst, blank_missing() ? " " : "--");
        return;
    }
    if (!std::isfinite(value)) {
        snprintf(dst, 32, "%g", value);
        return;
    }
    if (abs_value(value) < smallest_normal_f32) {
        strcpy(dst, "0");
        return;
    }
    tag_number_parts parts;
    number_parts(&parts, value);
    static const struct {
        int first, last, shift;
        const char *suffix;
    } ranges[] = {{-4, 5, 0, ""}, {6, 8, 6, " M"}, {9, 11, 9, " B"}, {12, 15, 12, " T"}};
    for (const auto &r : ranges) {
        if (parts.exponent >= r.first && parts.exponent <= r.last) {
            parts.exponent -= r.shift;
            format_parts(dst, r.suffix, &parts, group);
            return;
        }
    }
    format_scientific_short(dst, value);
}

char *format_number_short(int group, const char *prefix, double value)
{
    char digits[32];
    compact_form(digits, group, to_f32(value));
    if (!prefix) prefix = "";
    char *text = (char *)scratch_alloc(strlen(prefix) + sizeof digits);
    sprintf(text, "%s%s", prefix, digits);
    return text;
}

// Finds the first "%" that is not part of "%%" and checks that it starts a conversion of
// digits, "-", "." and "l" closed by f, F, g or G, and that no other conversion follows
// (one double is all the format will be given). Copies the format into clean without the
// length letters "l", which change nothing for a double but "ll" would misread it.
// Returns false when the format has no such conversion.
static bool usable_conversion(const char *format, char *clean, size_t clean_size)
{
    size_t n = 0;
    bool found = false;
    for (const char *p = format; *p; p++) {
        if (n + 2 >= clean_size) return false;
        if (*p == '%' && p[1] == '%') {
            clean[n++] = *p++;
            clean[n++] = *p;
            continue;
        }
        if (*p != '%') {
            clean[n++] = *p;
            continue;
        }
        if (found) return false;
        clean[n++] = *p++;
        while (*p && (strchr("0123456789-.", *p) || *p == 'l')) {
            if (*p != 'l') {
                if (n + 2 >= clean_size) return false;
                clean[n++] = *p;
            }
            p++;
        }
        if (!*p || !strchr("fFgG", *p)) return false;
        clean[n++] = *p;
        found = true;
    }
    clean[n] = 0;
    return found;
}

int float_round_trip_text(float value, char *out)
{
    int n = 0;
    for (int digits = 6; digits <= 9; ++digits) {
        n = snprintf(out, float_text_bytes, "%.*g", digits, static_cast<double>(value));
        if (strtof(out, nullptr) == value) break;
    }
    return n;
}

char *format_number(const char *format, int mode, double value)
{
    if (is_missing(value)) return format_number_short(1, nullptr, value);

    char clean[128];
    char buffer[128];
    bool usable = false;
    if (format && *format) {
        usable = usable_conversion(format, clean, sizeof clean);
        if (!usable && mode == 2 && !strchr(format, '%')) {
            char tried[24];
            snprintf(tried, sizeof tried, "%%%.22s", format);
            usable = usable_conversion(tried, clean, sizeof clean);
        }
    } else if (mode == 1) {
        strcpy(clean, "%g");
        usable = true;
    }
    if (!usable || snprintf(buffer, sizeof buffer, clean, to_f32(value)) < 0)
        return format_number_short(1, format && *format ? format : nullptr, value);

    if (decimal_comma()) swap_decimal_separators(buffer);
    return scratch_strdup(buffer);
}

char *format_number_for_step(double value, double step)
{
    value = to_f32(value);
    const double v = abs_value(value);
    char buffer[128];
    int d = -1;
    for (int k = 0; k <= 5 && d < 0; k++)
        if (step * int_pow10(k) > 9) d = k;

    if (!std::isfinite(v) || v > 100000 || d < 0 || v * int_pow10(d) >= 1e8) {
        snprintf(buffer, sizeof buffer, "%lg", v);
    } else {
        const long p = int_pow10(d);
        const long n = (long)(v * p + 0.5);
        int length = snprintf(buffer, sizeof buffer, "%ld", n / p);
        // The remainder keeps its trailing zeros: 1.5 with a step of 0.1 is "1.50".
        if (d > 0 && n % p != 0) snprintf(buffer + length, sizeof buffer - length, ".%0*ld", d, n % p);
    }
    if (decimal_comma()) swap_decimal_separators(buffer);

    char *text = (char *)scratch_alloc(strlen(buffer) + 2);
    sprintf(text, "%s%s", value < 0 ? "-" : "", buffer);
    return text;
}

int parse_number_field(char *text, double *out, int swap_decimal)
{
    *out = missing_value;
    if (!text) return 0;
    if (swap_decimal && decimal_comma()) swap_decimal_separators(text);

    char *p = text;
    while (*p == ' ' || *p == '\t') p++;
    size_t length = strlen(p);
    while (length > 0 && (p[length - 1] == ' ' || p[length - 1] == '\t')) p[--length] = 0;

    // Only the last letter is a suffix: in "3TR" the "T" stays and ends the number.
    double factor = 1;
    if (length > 0) {
        char last = p[length - 1];
        if (last == 'M' || last == 'm') factor = 1e6;
        else if (last == 'B' || last == 'b') factor = 1e9;
        else if ((last == 'R' || last == 'r') && length >= 2 &&
                 (p[length - 2] == 'T' || p[length - 2] == 't'))
            factor = trillion_f32;
        if (factor != 1) p[--length] = 0;
    }

    char *w = p;
    for (char *r = p; *r; r++)
        if (*r != ',') *w++ = *r;
    *w = 0;

    double v = missing_value;
    if (sscanf(p, "%lg", &v) != 1 || v == missing_value) return 0;
    *out = v * factor;
    return 1;
}
