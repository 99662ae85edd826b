// Keyword tables of payoff definitions and their lookups.
#include "engine/analysis/payoff_keywords.h"

// Looks up payoff keywords by linear scans of short tables that end in a null entry, so a table
// needs no stored length. Text lookups go through keyword_index and yield an index, letter lookups
// go through keyword_by_letter and yield the keyword itself. Error distributions have a second
// table of code letters, matched to the names by position, so an entry added to one must be added
// at the same place in the other.
const char *const payoff_type_keywords[] = {"Policy", "Calibration", nullptr};
const char *const error_distribution_keywords[] = {
    "Normal", "Gaussian", "Kalman", "Filter Only", "Robust - ABS", "Robust - Huber", "Cauchy", "Poisson",
    "OD Poisson", "Binomial", nullptr};
// First letters would not do as codes: both Robust names begin with R, so Huber has H, and Cauchy
// has Y.
const char *const error_distribution_codes[] = {"N", "G", "K", "O", "R", "H", "Y", "P", "D", "B", nullptr};
const char *const payoff_transform_keywords[] = {"None", "Log", nullptr};
const char *const payoff_when_keywords[] = {"Always", "Initial", "Final", nullptr};

// This compares the lengths only; the matching order has to be kept by hand.
static_assert(sizeof error_distribution_codes == sizeof error_distribution_keywords,
              "one code letter per error distribution");

int to_lower_ascii(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
int to_upper_ascii(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

namespace {

bool equal_ignoring_case(const char *a, const char *b)
{
    for (; *a && *b; a++, b++)
        if (to_lower_ascii(static_cast<unsigned char>(*a)) != to_lower_ascii(static_cast<unsigned char>(*b)))
            return false;
    // The loop stops at the end of the shorter text, so this is true only if both ended together:
    // "Log" does not equal "Logs".
    return *a == *b;
}

}  // namespace

const char *keyword_by_letter(const char *const *table, int letter)
{
    int wanted = to_upper_ascii(letter);
    for (int i = 0; table[i]; i++)
        if (to_upper_ascii(static_cast<unsigned char>(table[i][0])) == wanted) return table[i];
    // With several keywords of the same first letter only the earliest can be found this way,
    // which is why error distributions are looked up by code instead.
    return nullptr;
}

int keyword_index(const char *const *table, const char *text)
{
    if (!text) return -1;
    for (int i = 0; table[i]; i++)
        if (equal_ignoring_case(table[i], text)) return i;
    return -1;
}

// An index of -1 from a failed lookup must be caught by the caller before it is used here; the
// index just past the last keyword gives the null end entry.
const char *payoff_type_name(int index) { return payoff_type_keywords[index]; }
const char *error_distribution_name(int index) { return error_distribution_keywords[index]; }
const char *payoff_transform_name(int index) { return payoff_transform_keywords[index]; }
const char *payoff_when_name(int index) { return payoff_when_keywords[index]; }
int payoff_type_index(const char *text) { return keyword_index(payoff_type_keywords, text); }
int error_distribution_index(const char *text) { return keyword_index(error_distribution_keywords, text); }
int payoff_transform_index(const char *text) { return keyword_index(payoff_transform_keywords, text); }
int payoff_when_index(const char *text) { return keyword_index(payoff_when_keywords, text); }
const char *payoff_type_by_letter(int letter) { return keyword_by_letter(payoff_type_keywords, letter); }
const char *payoff_transform_by_letter(int letter) { return keyword_by_letter(payoff_transform_keywords, letter); }
const char *payoff_when_by_letter(int letter) { return keyword_by_letter(payoff_when_keywords, letter); }

const char *error_distribution_code(const char *text)
{
    int i = error_distribution_index(text);
    // The shared index joins the tables: "cauchy" is index 6, whose code is "Y".
    return i < 0 ? nullptr : error_distribution_codes[i];
}

const char *error_distribution_by_code(int letter)
{
    // The letter is made into a one-character text so that the case-blind search of keyword_index
    // serves for codes too.
    const char code[2] = {static_cast<char>(letter), 0};
    int i = code[0] ? keyword_index(error_distribution_codes, code) : -1;
    return i < 0 ? nullptr : error_distribution_keywords[i];
}
