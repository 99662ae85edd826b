// What a printf format consumes, as a short code string, so that a text read from a file
// can be checked against the arguments its callers pass before it is used as a format.
#pragma once

#include <string>

// One letter per argument taken, in order: i int (and every smaller integer, char and
// '*' width), l long, L long long, z size_t and ptrdiff_t, j intmax_t, d double, D long
// double, s char string, w wide string, p pointer. A conversion no caller may meet (%n,
// positional %1$d, an unknown letter, a '%' at the end) gives '!'. "%%" takes nothing.
std::string format_signature(const char *format);
