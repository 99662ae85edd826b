// Values as short texts and back: through a user's printf format, or through a compact
// form of four significant digits with the magnitude suffixes M, B and T; a step-sized
// number of decimals for sliders and axes; and the reading of typed numbers. Every printf
// conversion is fed the value rounded to single precision. The decimal-comma preference
// swaps "," and "." in printf output; the compact form never swaps.
#pragma once

#include <cstdint>

// A value split for the compact form: value = +/- mantissa x 10^(exponent - 3).
struct tag_number_parts {
    int32_t positive;  // 1 for values >= 0
    int32_t mantissa;  // four digits, 1000 to 9999 (0 for zero)
    int32_t exponent;  // decimal exponent of the absolute value
};

// A new scratch text for value. A format with one usable f/F/g/G conversion prints
// through it; mode 2 also tries a format without "%" as the part after one ("8.2f").
// An empty format prints "%g" with mode 1, the compact form otherwise; any other format
// is a label written before the compact form. The missing value gives its compact form.
char *format_number(const char *format, int mode, double value);

// Whether the compact form shows the missing value as one blank instead of "--" (no program
// sets it yet); setting it returns the value before.
uint8_t blank_missing();
uint8_t set_blank_missing(uint8_t blank);

// The compact form in a new scratch text, prefix (when not null) in front: "--" for the
// missing value (one blank while blank_missing() is set), "0" below the smallest normal
// single-precision number, scientific short form beyond 10^-4 .. 10^16.
char *format_number_short(int group_thousands, const char *prefix, double value);

// A new scratch text with as many decimals as step needs (the smallest d up to 5 with
// step x 10^d > 9); "%lg" for values above 100000 and for steps with no such d.
char *format_number_for_step(double value, double step);

// Reads a typed number with an optional magnitude suffix (M, B, TR) and thousands
// separators. Modifies text in place. Returns 1 with the number in *out, or 0 with the
// missing value when the text holds no number. swap_decimal lets the decimal-comma
// preference swap "," and "." first.
int parse_number_field(char *text, double *out, int swap_decimal);

// The "%g" text of value when it reads back as value, else the "%.7g", "%.8g" or "%.9g"
// text that first does (nine digits always do): a number written for reading back keeps
// what it holds, and one that "%g" wrote exactly keeps the text it always had. out holds
// at least float_text_bytes; returns the length.
constexpr int float_text_bytes = 16;
int float_round_trip_text(float value, char *out);

// --- numeric helpers ---
// Splits |value| from its "%.3e" text. Returns parts->positive.
int number_parts(tag_number_parts *parts, double value);
// Writes the compact digits of parts and suffix into dst (at least 32 bytes); returns
// the length written.
int format_parts(char *dst, const char *suffix, const tag_number_parts *parts, int group_thousands);
// Two significant digits, "%.1fe%+01d" (1.5e-7); dst of at least 16 bytes; returns the length.
int format_scientific_short(char *dst, double value);
// n with "," between groups of three digits (1,000,000); returns the length.
int group_thousands(char *dst, int64_t n);
// The value of parts with three significant digits ("%.3g"); returns the length.
int format_3_significant(char *dst, const tag_number_parts *parts);
// 10^n for n >= 0, 0 for negative n.
int32_t int_pow10(int n);
// The number of decimal digits of n minus one.
int int_log10(int64_t n);
double abs_value(double x);
// (value + 5 x 10^-(places + 1)) x 10^places, plus 1e-7 (minus for negative values),
// floored and divided by 10^places.
double round_to_places(int places, double value);
// floor(value x 10^places + 0.5) / 10^places.
double round_to_places_half_up(int places, double value);
