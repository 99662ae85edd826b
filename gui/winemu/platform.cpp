// Printer list, appearance, system log and the formatting helper on a Linux desktop.
#include "gui/winemu/platform.h"

#include <syslog.h>
#include <wx/settings.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/winemu/printing.h"

namespace winemu {

namespace {

// Answers desktop queries through the printing code, wxWidgets and syslog, and formats text into
// memory the caller frees; a failed format prints the errno text, or None when errno is 0, and
// aborts.
[[noreturn]] void format_failure(int line, const char *what)
{
    fprintf(stderr, "[ERROR] (%s:%d: errno: %s) %s\n", "utils", line, errno ? strerror(errno) : "None", what);
    errno = 0;
    abort();
}

}  // namespace

int32_t PelgorPrinterCount() { return 1; }

int32_t PelgorPrinterName(int32_t index, char *buffer, int32_t size)
{
    if (!buffer || size <= 0) return 0;
    if (index == 0) PelgorGetProfileString("windows", "device", "", buffer, size);
    // For index 0 this is the length of the name just written. The count stops at size, so a
    // buffer without a terminator gives size.
    return static_cast<int32_t>(strnlen(buffer, static_cast<size_t>(size)));
}

int PelgorIsDarkAppearance() { return wxSystemSettings::GetAppearance().IsDark() ? 1 : 0; }

void PelgorDisableDictationMenuItems() {}

void PelgorLogText(const char *text) { syslog(LOG_USER | LOG_NOTICE, "%s", text ? text : ""); }

char *utils_format(const char *format, ...)
{
    size_t size = 100;
    auto *buffer = static_cast<char *>(malloc(size));
    if (!buffer) format_failure(23, "Out of memory.");
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, size, format, args);
    va_end(args);
    if (n < 0) format_failure(30, "n < 0");
    // n leaves out the terminator: 99 characters fit the first 100 bytes, while 100 need a buffer
    // of 101.
    if (static_cast<size_t>(n) < size) return buffer;
    size = static_cast<size_t>(n) + 1;
    auto *grown = static_cast<char *>(realloc(buffer, size));
    if (!grown) format_failure(37, "Out of memory.");
    buffer = grown;
    // The first pass used up the argument list, so it has to be started again.
    va_start(args, format);
    vsnprintf(buffer, size, format, args);
    va_end(args);
    return buffer;
}

}  // namespace winemu
