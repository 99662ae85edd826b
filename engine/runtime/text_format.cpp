// printf-style formatting into a std::string of whatever length the text needs.
#include "engine/runtime/text_format.h"

#include <cstdio>

std::string format_va(const char *format, va_list args)
{
    if (!format) return std::string();
    va_list copy;
    va_copy(copy, args);
    int n = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    std::string text((size_t)n, '\0');
    vsnprintf(text.data(), (size_t)n + 1, format, args);
    return text;
}
