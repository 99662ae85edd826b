// Reading the number a typed text begins with.
#include "gui/output/leading_numbers.h"

#include <cstdlib>
#include <locale.h>

namespace {
locale_t c_numbers()
{
    // numbers are written with a point whatever the user's locale says
    static locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}
}  // namespace

bool read_leading_number(const std::string &text, double *value, bool whole)
{
    const char *start = text.c_str();
    char *end = nullptr;
    double v = strtod_l(start, &end, c_numbers());
    if (end == start || (whole && *end)) return false;
    *value = v;
    return true;
}

bool read_leading_integer(const std::string &text, long *value, bool whole)
{
    const char *start = text.c_str();
    char *end = nullptr;
    long v = strtol(start, &end, 10);
    if (end == start || (whole && *end)) return false;
    *value = v;
    return true;
}
