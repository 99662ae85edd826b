// printf-style formatting into a std::string of whatever length the text needs.
#pragma once

#include <cstdarg>
#include <string>

// The filled format; an empty text for a null format or a formatting error. args is
// consumed as by vsnprintf.
std::string format_va(const char *format, va_list args);
