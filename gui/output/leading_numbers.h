// Numbers typed into fields, read the way the pages and the custom graph editor read them:
// from the start of the text (blanks before it skipped), in C notation whatever the
// user's locale, the rest of the text ignored unless the whole text must be the number.
#pragma once

#include <string>

// false (value unchanged) when the text does not begin with a number, or with whole set
// when anything follows it.
bool read_leading_number(const std::string &text, double *value, bool whole);
// The same for a base-10 integer.
bool read_leading_integer(const std::string &text, long *value, bool whole);
