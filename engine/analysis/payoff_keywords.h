// The keywords of payoff definitions (type, error distribution and its code letter,
// transformation, when the payoff is taken) and the lookups between keywords, their
// indexes and their letters that the payoff and optimisation dialogs use.
#pragma once

// The tables end with a null entry. Index arguments are not range-checked.
extern const char *const payoff_type_keywords[];
extern const char *const error_distribution_keywords[];
extern const char *const error_distribution_codes[];  // same order as the distributions
extern const char *const payoff_transform_keywords[];
extern const char *const payoff_when_keywords[];

// The first keyword of the table whose first letter is letter in either case (ASCII);
// null when none.
const char *keyword_by_letter(const char *const *table, int letter);
// The index of the keyword equal to text, case ignored; -1 when none (also for null).
int keyword_index(const char *const *table, const char *text);

const char *payoff_type_name(int index);
const char *error_distribution_name(int index);
const char *payoff_transform_name(int index);
const char *payoff_when_name(int index);
int payoff_type_index(const char *text);
int error_distribution_index(const char *text);
int payoff_transform_index(const char *text);
int payoff_when_index(const char *text);
const char *payoff_type_by_letter(int letter);
const char *payoff_transform_by_letter(int letter);
const char *payoff_when_by_letter(int letter);
// The code letter (as a text) of the named error distribution, case ignored; null when none.
const char *error_distribution_code(const char *text);
// The error distribution whose code letter is letter in either case; null when none.
const char *error_distribution_by_code(int letter);

// A to Z to a to z (and back); every other character unchanged.
int to_lower_ascii(int c);
int to_upper_ascii(int c);
