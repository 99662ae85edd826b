// The engine's message function: kinds, prefixes, per-kind modes and counters, quiet
// filters, the error and warning limits, the log line, delivery and the abort kinds.
#include "engine/runtime/report.h"
#include "engine/runtime/abort.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/log_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/text_format.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_tally.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/report_capture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

// Exit status of a fatal message that no abort point catches.
constexpr int fatal_exit_code = 3;

static const char blanks_13[] = "             ";
static const char blanks_23[] = "                       ";

static const char *literal_prefix(int kind)
{
    switch (kind) {
    case 14: return "LOG MESSAGE: ";
    case 15: return "UNIT ERROR:  ";
    case 16: return "SUBSCRIPTS:  ";
    case 17: return "TIMEBASE:    ";
    case 18: return "DATA:        ";
    case 19: return "LOOKUP:      ";
    case 20: return "ARGUMENT:    ";
    case 21: return "FUNCTION:    ";
    case 22: return "SYNTAX:    ";
    case 23: return "SIMULTANEOUS:";
    case 201: return "ACTIVE_INITIAL:";
    case 202: return "LOOKUP_BOUNDS:";
    case 203: return "DATABASE:";
    case 204: return "VARIABLE_RANGE:";
    case 206: return "OTHER:";
    case 207: return "ERROR:";
    default: return "";
    }
}

const char *report_prefix(int kind, int subkind)
{
    switch (kind) {
    case 0:
        if (!session_preferences().toolkit_gui) return "";
        return subkind == subkind_command ? "COMMAND:" : "INFO:        ";
    case 1: return blanks_13;
    case 3:
        // a category replaces the warning prefix; only 15..23 and 201..207 are categories
        if (subkind == 0) return GetResourceString(msg_prefix_first + 1);
        if ((subkind >= 15 && subkind <= 23) || (subkind >= 201 && subkind <= 207)) return literal_prefix(subkind);
        return "";
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: return GetResourceString(msg_prefix_first + kind - 2);  // one text per kind from 2 on
    case 11: return blanks_23;
    case 12: return GetResourceString(msg_prefix_first + 4);
    default: return literal_prefix(kind);
    }
}

int message_count_kind(int kind)
{
    if ((kind >= 16 && kind <= 21) || kind == 23) return msg_error;
    return kind;
}

void set_message_kind_mode(int kind, int mode)
{
    if (kind >= 0 && kind < n_message_counters) this_session().message_modes[kind] = mode;
}

void clear_message_kind_mode(int kind) { set_message_kind_mode(kind, message_mode_normal); }

void reset_message_kind_modes()
{
    for (int i = 0; i < n_message_counters; i++) this_session().message_modes[i] = message_mode_normal;
}

uint8_t show_every_message() { return session_preferences().show_every_message; }

uint8_t set_show_every_message(uint8_t every)
{
    const uint8_t before = session_preferences().show_every_message;
    session_preferences().show_every_message = every;
    return before;
}

int8_t message_quiet_level() { return session_preferences().message_quiet_level; }

int8_t set_message_quiet_level(int8_t level)
{
    shared_setting<int8_t> &kept = session_preferences().message_quiet_level;
    const int8_t before = kept;
    kept = level;
    return before;
}

tag_message_limits message_limits()
{
    const tag_engine_preferences &p = session_preferences();
    return {p.error_limit, p.warning_limit};
}

// The settings file may hold any number: every one but 0 asks for every warning.
static bool lists_every_warning(const tag_engine_preferences &p) { return p.ShowAllWarnings != 0; }

bool every_warning_listed() { return lists_every_warning(session_preferences()); }

tag_message_limits set_message_limits(tag_message_limits limits)
{
    const tag_message_limits before = message_limits();
    tag_engine_preferences &p = session_preferences();
    p.error_limit = limits.errors;
    p.warning_limit = limits.warnings;
    return before;
}

int32_t message_target() { return this_session().message_target; }

int32_t set_message_target(int32_t target) { return std::exchange(this_session().message_target, target); }

intptr_t report_batch() { return this_session().report_batch; }

intptr_t set_report_batch(intptr_t batch)
{
    const intptr_t before = this_session().report_batch;
    this_session().report_batch = batch;
    return before;
}

void *report_context() { return this_session().report_context; }

void set_report_context(void *window) { this_session().report_context = window; }

void end_report_batch()
{
    // a command script keeps its batch open so that its errors stay together
    if (get_sim_mode() > 0 && error_count() > 0) return;
    set_report_batch(0);
}

static char *next_report_title = nullptr;

void set_report_window_title(const char *text)
{
    free(next_report_title);
    next_report_title = text ? strdup(text) : nullptr;
}

const char *report_window_title() { return next_report_title; }

// True when text begins with a kind word of the prefixes ("ERROR:", "WARNING:", ...,
// without the blanks that pad some of them).
static bool starts_with_kind_word(const char *text)
{
    auto matches = [text](const char *prefix) {
        if (!prefix) return false;
        size_t n = strlen(prefix);
        while (n > 0 && prefix[n - 1] == ' ') n--;
        return n > 1 && prefix[n - 1] == ':' && strncmp(text, prefix, n) == 0;
    };
    for (int kind = 0; kind < n_message_counters; kind++)
        if (matches(report_prefix(kind, 0))) return true;
    for (int category = 201; category <= 207; category++)
        if (matches(report_prefix(category, 0))) return true;
    return false;
}

// The prefix a message is shown and logged with: none for a text that names its own kind
// (the "ERROR: ..." notes of a floating-point fault), so that a line shows one kind only.
static const char *prefix_for(int kind, int subkind, const std::string &text)
{
    return starts_with_kind_word(text.c_str()) ? "" : report_prefix(kind, subkind);
}

// Appends one message line to the log when the log can be opened; skipped otherwise.
static void log_message_line(const char *prefix, const std::string &text)
{
    log_file_control(log_append);
    if (!GV.log_file) return;
    fprintf(GV.log_file, "%s%s.\n", prefix, text.c_str());
    log_file_control(log_release);
}

static void remove_final_line_feed(std::string &text)
{
    if (!text.empty() && text.back() == '\n') text.pop_back();
}

// The filters of quiet levels, live simulation and the message target. True to drop.
static bool filtered_out(const tag_session &session, int k)
{
    const tag_engine_preferences &p = session.preferences;
    if (session.message_target == 4) return true;
    if (p.show_every_message) return false;
    int quiet = p.message_quiet_level;
    if (k < 6 && (quiet > 10 || session.live_sim_state > 1)) return true;
    if (k == msg_warning && quiet != 0) return true;
    if (k < 5 && session.live_sim_state != 0) return true;
    return false;
}

// The two output limits. Returns -1 to drop, 0 to keep, or the number of the notice
// that replaces the message that has just reached a limit.
static int apply_limits(const tag_session &session, int k)
{
    const tag_engine_preferences &p = session.preferences;
    int error_limit = p.error_limit;
    if (error_limit == 0 || k > 5 || session.message_target != 0) return 0;
    const std::atomic<int32_t> *count = session.message_counts;
    int errors = count[4] + count[5];
    if (errors >= error_limit) return errors == error_limit && (k == 4 || k == 5) ? msg_too_many_errors : -1;
    int warning_limit = p.warning_limit;
    if (warning_limit != 0 && k <= 3 && !lists_every_warning(p)) {
        int warnings = count[0] + count[1] + count[2] + count[3] + count[15];
        if (warnings >= warning_limit) return warnings == warning_limit ? msg_too_many_warnings : -1;
    }
    return 0;
}

[[noreturn]] static void end_program()
{
    if (GV.log_file) fflush(GV.log_file);
    fflush(stderr);
    std::_Exit(fatal_exit_code);
}

static thread_local std::vector<tag_kept_message> *kept_messages = nullptr;
static thread_local tag_first_error first_error;
static thread_local uint64_t reports_on_thread = 0;

const tag_first_error &report_first_error() { return first_error; }
uint64_t report_serial() { return reports_on_thread; }

void report_capture_to(std::vector<tag_kept_message> *kept) { kept_messages = kept; }

void report_kept_messages(const std::vector<tag_kept_message> &kept)
{
    for (const tag_kept_message &m : kept) report(m.subkind, m.kind, "%s", m.text.c_str());
}

static bool ends_sentence(const std::string &text)
{
    return !text.empty() && (text.back() == '.' || text.back() == '?' || text.back() == '!');
}

void report_v(int subkind, int kind, const char *format, va_list args)
{
    reports_on_thread++;
    if (kind < 0 || kind >= n_message_counters) kind = msg_box_internal;
    if (!format) format = "";
    tag_session &session = this_session();
    if (session.message_modes[kind] == message_mode_suppressed) return;
    if (kept_messages) {
        std::string own_format = format;
        remove_final_line_feed(own_format);
        kept_messages->push_back({subkind, kind, format_va(own_format.c_str(), args)});
        return;
    }
    int k = message_count_kind(kind);

    if (k == msg_log_only) {
        log_message_line(report_prefix(msg_log_only, subkind), format_va(format, args));
        return;
    }
    // counted before filtering: the callers' error counts include dropped messages
    int32_t counted = session.message_modes[k] != message_mode_uncounted
                          ? count_message(k)
                          : session.message_counts[k].load(std::memory_order_relaxed);
    if (k == msg_error && counted == 1) {
        std::string own_format = format;
        remove_final_line_feed(own_format);
        va_list copy;
        va_copy(copy, args);
        first_error = {format_va(own_format.c_str(), copy), text_path.err_symbol, text_path.err_line};
        va_end(copy);
    }
    if (filtered_out(session, k)) return;

    std::string text;
    int notice = apply_limits(session, k);
    if (notice < 0) return;
    if (notice > 0) {
        // the notice is used as it stands, never as a format for the caller's arguments
        text = GetResourceString(notice);
        remove_final_line_feed(text);
    } else {
        std::string own_format = format;
        remove_final_line_feed(own_format);
        text = format_va(own_format.c_str(), args);
    }

    // a result the user asked for is looked for in the log later, also when its run's
    // messages are batched for a window
    if (session.report_batch == 0 || session.preferences.log_all_messages || is_command_echo(subkind, kind) ||
        subkind == subkind_result)
        log_message_line(prefix_for(k, subkind, text), text);

    remove_final_line_feed(text);
    // a message that ends its own sentence gets no second period
    if (k != msg_info) text += ends_sentence(text) ? "    " : ".    ";
    deliver_message(subkind, kind, prefix_for(kind, subkind, text), text.c_str());

    if (k == msg_box_error && run_abort_armed()) throw run_abort_error();
    if (k == msg_box_fatal) {
        if (fatal_abort_armed()) throw fatal_error();
        end_program();
    }
}

void report(int subkind, int kind, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    report_v(subkind, kind, format, args);
    va_end(args);
}

// Cuts text to at most limit bytes without splitting a UTF-8 character.
static void cut_utf8(char *text, size_t limit)
{
    size_t n = strlen(text);
    if (n <= limit) return;
    while (limit > 0 && ((unsigned char)text[limit] & 0xC0) == 0x80) limit--;
    text[limit] = '\0';
}

// Shared tail of report_formatted and report_at_equation: the listing tag, or the line
// with its caret and (with_line_number) the line number.
static void report_input_position(void *model, int column, int column_limit, bool with_line_number)
{
    if (text_path.input_kind < 1 && !text_path.data_reading) {
        if (text_path.input_kind == 0) output_listing_line(model, nullptr, text_path.line_number);
        return;
    }
    if (column != -1) {
        char caret[200];
        // The caret stops at the last place the buffer has room for, whatever the limit.
        if (column > column_limit || column > (int)sizeof caret - 2) column = (int)sizeof caret - 2;
        if (column < 0) column = 0;
        report(0, msg_continuation, "%s", text_path.line_buffer);
        memset(caret, '-', (size_t)column);
        caret[column] = '^';
        caret[column + 1] = '\0';
        report(0, msg_continuation, "%s", caret);
    }
    if (!with_line_number) return;
    if (text_path.input_name && text_path.input_name[0])
        report(0, msg_continuation, GetResourceString(msg_line_of_file), text_path.line_number, text_path.input_name);
    else
        report(0, msg_continuation, GetResourceString(msg_line_number), text_path.line_number + 1);
}

static bool report_short(int kind, const char *format, va_list args)
{
    if (kind < 4 && message_quiet_level() != 0) return false;
    char text[200] = "";
    if (format) vsnprintf(text, sizeof text, format, args);
    cut_utf8(text, 199);
    report(0, kind, "%s", text);
    return true;
}

void report_formatted(int kind, int column, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    bool reported = report_short(kind, format, args);
    va_end(args);
    if (!reported) return;
    report_input_position(this_session().parse_model, column, 199, true);
}

void report_at_equation(tag_hblk_head **model, int kind, int column, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    bool reported = report_short(kind, format, args);
    va_end(args);
    if (!reported) return;
    if (text_path.current_line && text_path.current_line != text_path.line_buffer) {
        size_t n = strnlen(text_path.current_line, 198);
        memmove(text_path.line_buffer, text_path.current_line, n);
        text_path.line_buffer[n] = '\0';
    }
    text_path.line_buffer[199] = '\0';
    report_input_position(model, column, 198, false);
}

static int log_column = 0;

int log_printf_wrapped(const char *format, ...)
{
    if (!GV.log_file || !format) return 0;
    int indent = text_path.output_indent < 0 ? 0 : text_path.output_indent > 59 ? 59 : text_path.output_indent;
    if (log_column > 65) {
        fprintf(GV.log_file, "\n%*s", indent, "");
        log_column = indent;
    }
    va_list args;
    va_start(args, format);
    int n = vfprintf(GV.log_file, format, args);
    va_end(args);
    if (n < 0) return 0;
    size_t length = strlen(format);
    if (length > 0 && format[length - 1] == '\n') {
        fprintf(GV.log_file, "%*s", indent, "");
        log_column = indent;
    } else
        log_column += n;
    return n;
}
