// Placeholder body of report(): prints to standard error. Replaced by the full reporter.
#include "engine/runtime/report.h"
#include "engine/runtime/abort.h"

#include <cstdio>
#include <cstdlib>

void report_v(int subkind, int kind, const char *format, va_list args)
{
    vfprintf(stderr, format, args);
    fputc('\n', stderr);
    if (kind == 8 && run_abort_armed()) throw run_abort_error();
    if (kind == 9) {
        if (fatal_abort_armed()) throw fatal_error();
        std::exit(3);
    }
}

void report(int subkind, int kind, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    report_v(subkind, kind, format, args);
    va_end(args);
}
