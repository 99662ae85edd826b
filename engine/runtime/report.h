// The engine's one message function `report`: message kinds and their prefixes, per-kind
// modes and counters, the quiet filters, the two output limits, logging and the abort
// kinds; with it the input-line error reports and the log writer for expression dumps.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

#include "engine/runtime/setting_scope.h"

struct tag_hblk_head;

// Message kinds that other areas name in code.
constexpr int msg_info = 0;
constexpr int msg_continuation = 1;
constexpr int msg_warning = 3;
constexpr int msg_error = 5;
constexpr int msg_box_info = 6;
constexpr int msg_box_warning = 7;
constexpr int msg_box_error = 8;     // aborts the running simulation
constexpr int msg_box_fatal = 9;     // aborts to the program's abort point
constexpr int msg_box_internal = 10;
constexpr int msg_log_only = 14;
constexpr int subkind_command = 101;  // with kind 0: an echoed command
constexpr int subkind_result = 102;   // with kind 0: a result the user asked for, which a window shows
// A command's echo is a record for the log file, never a message shown to the user.
inline bool is_command_echo(int subkind, int kind) { return subkind == subkind_command && kind == msg_info; }

// Per-kind modes (this_session().message_modes).
constexpr int message_mode_normal = 0;
constexpr int message_mode_suppressed = 10;  // dropped before anything else
constexpr int message_mode_uncounted = 11;   // shown but not counted

// Every engine message goes through report(). Kind 8 throws run_abort_error while this
// thread has armed a run_abort_scope (else it returns); kind 9 throws fatal_error while
// a fatal_abort_scope is armed and otherwise ends the program after showing the message.
// A negative kind, or one past the counters, is taken as kind 10. Callers never test a
// result; the format is not changed.
void report(int subkind, int kind, const char *format, ...) __attribute__((format(printf, 3, 4)));
void report_v(int subkind, int kind, const char *format, va_list args);

// How many messages this thread has reported, shown or dropped: never cleared, unlike the
// message counts, so that text put under the message shown last can tell that another came
// since, also across a check or a run that cleared the counts.
uint64_t report_serial();

// The prefix text of a kind; for kind 3 with a sub-kind, the sub-kind's category prefix.
// Never null; points at static text or at a text of the language file.
const char *report_prefix(int kind, int subkind);

// The error that made this thread's error count 1 (the first since the count was last
// cleared), with the variable and line the message position named then; shown or not.
struct tag_first_error {
    std::string text;
    int64_t symbol = 0;
    int64_t line = 0;
};
const tag_first_error &report_first_error();

// The kind under which a message is counted and limited: 16 to 21 and 23 count as 5.
int message_count_kind(int kind);

void set_message_kind_mode(int kind, int mode);
void clear_message_kind_mode(int kind);
void reset_message_kind_modes();

// The quiet level the filters drop messages by: 0 shows them all, any other level drops the
// warnings, and above 10 every kind below 6 goes. The user's choice, which a piece of work
// raises (or lowers) around itself; read by every thread that reports. Setting it returns the
// level before, so the work holds a quiet_level_scope.
int8_t message_quiet_level();
int8_t set_message_quiet_level(int8_t level);
using quiet_level_scope = setting_scope<int8_t, set_message_quiet_level>;

// Every message is shown, whatever the quiet level and the live mode: work that must show
// all its messages (a batch check or run, a check whose messages a list keeps) sets it around
// itself. The calling thread's own, and handed on with a job to a worker (run_in_thread).
// Setting it returns the value before, so the work holds an every_message_scope.
uint8_t show_every_message();
uint8_t set_show_every_message(uint8_t every);
using every_message_scope = setting_scope<uint8_t, set_show_every_message>;

// The two output limits: once this many errors (warnings) are counted the next is replaced by
// a notice that there are too many and the rest are dropped; 0 for no limit ({} for neither).
// A check, a run or an import sets them for its own messages and clears them at its end.
// Setting them returns the limits before.
struct tag_message_limits {
    int32_t errors = 0;
    int32_t warnings = 0;
};
tag_message_limits message_limits();
tag_message_limits set_message_limits(tag_message_limits limits);

// Whether the user asked to see every warning of a long list (the data a run does not find)
// rather than its first few and a note that more were not listed.
bool every_warning_listed();

// Where messages go now (message_target_*), as the programs' message scopes set it; read by
// every thread that reports. Setting it returns the target before.
int32_t message_target();
int32_t set_message_target(int32_t target);
// The open report batch that owns the messages: -1 while a run reports, 0 when none. Setting
// it returns the batch before.
intptr_t report_batch();
intptr_t set_report_batch(intptr_t batch);

// The window a run's messages go to, null for none.
void *report_context();
void set_report_context(void *window);
// Closes the report batch unless a command script runs and errors were reported.
void end_report_batch();
// Keeps a copy of the title for the next report window (null forgets it);
// report_window_title gives it back, null when none is set.
void set_report_window_title(const char *text);
const char *report_window_title();

// An error found while reading input lines: the message (at most 199 characters), then
// the line with a caret under `column` (-1: no caret) and the line number.
void report_formatted(int kind, int column, const char *format, ...) __attribute__((format(printf, 3, 4)));
// The same for equation text of model that does not come from an input file; no line number.
void report_at_equation(tag_hblk_head **model, int kind, int column, const char *format, ...)
    __attribute__((format(printf, 4, 5)));

// printf into the open log file, wrapping after column 65 with output_indent blanks
// (at most 59). Does nothing while the log is closed. Returns the characters written.
int log_printf_wrapped(const char *format, ...) __attribute__((format(printf, 1, 2)));
