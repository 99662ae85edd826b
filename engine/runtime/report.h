// The engine's one message function and its kinds, prefixes, modes, counters and limits.
#pragma once

#include <cstdarg>

// Every engine message goes through report(). Kind 8 throws run_abort_error while a run
// has armed its abort point; kind 9 throws fatal_error (or ends the program when nothing
// is armed). Callers never test a result.
void report(int subkind, int kind, const char *format, ...) __attribute__((format(printf, 3, 4)));
void report_v(int subkind, int kind, const char *format, va_list args);
