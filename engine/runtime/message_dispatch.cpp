// Delivery of reported messages and the engine's questions and prompts. What a window
// would show is kept in the delivered-message list and echoed (headless on standard error).
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/text_format.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/sync.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <mutex>

static std::mutex delivered_mutex;
static std::deque<tag_delivered_message> delivered;

// Only one message box of reported messages is open at a time.
static std::atomic<bool> box_open{false};

static void record_delivered(int subkind, int kind, const char *prefix, const char *text)
{
    std::lock_guard<std::mutex> hold(delivered_mutex);
    // nothing but tests takes the list, so a long session keeps only the latest
    if (delivered.size() >= delivered_message_limit) delivered.pop_front();
    delivered.push_back({subkind, kind, prefix ? prefix : "", text ? text : ""});
}

std::vector<tag_delivered_message> take_delivered_messages()
{
    std::lock_guard<std::mutex> hold(delivered_mutex);
    std::vector<tag_delivered_message> taken(std::make_move_iterator(delivered.begin()),
                                             std::make_move_iterator(delivered.end()));
    delivered.clear();
    return taken;
}

// Other Parts learn from the job count that the engine waits for the user. The scratch
// memory is held too: a question on the main thread runs a nested event loop, whose idle
// step would otherwise free the scratch texts the asking code still uses.
static void change_job_and_hold_counts(int delta)
{
    lock_with_timeout(&GV.counters_mutex, -1);
    GV.worker_job_count += delta;
    GV.hold_count += delta;
    pthread_mutex_unlock(&GV.counters_mutex);
}

static void show_message_box(int subkind, int kind, int display_kind, const char *prefix, const char *text)
{
    if (display_kind != msg_box_internal && get_quiet_messages()) return;
    bool expected = false;
    if (!box_open.compare_exchange_strong(expected, true)) return;

    // one caption per box kind, Information to Internal Error in order
    int caption = msg_caption_information + (display_kind - msg_box_info);
    int style = display_kind == msg_box_info ? box_information
              : display_kind == msg_box_warning ? box_warning
                                                : box_error;
    record_delivered(subkind, kind, prefix, text);
    change_job_and_hold_counts(1);
    PelgorMessageBox(text, GetResourceString(caption), style);
    change_job_and_hold_counts(-1);
    box_open.store(false);
}

// The first line goes out with the prefix, every further line on its own.
static void write_to_message_list(void *window, const char *prefix, const char *text)
{
    const char *line = text;
    bool first = true;
    for (;;) {
        const char *end = strchr(line, '\n');
        int length = end ? (int)(end - line) : (int)strlen(line);
        if (first)
            textwin_printf(length, window, 0, 0, "%s%.*s", prefix, length, line);
        else
            textwin_printf(length, window, 0, 0, "%.*s", length, line);
        first = false;
        if (!end) break;
        line = end + 1;
    }
}

// The user may keep a run's lesser messages, or all of them, out of the message window
// while it runs; the log still has them.
static bool kept_out_while_running(int display_kind)
{
    const tag_engine_preferences &p = session_preferences();
    // the run state is the reporting thread's own run's; it is read only when the user
    // asked for quiet runs
    if (!p.quiet_messages_during_run || run_ctx->simulation_state == 0) return false;
    if (p.silent_messages_during_run && p.NewGui[2]) return true;
    return display_kind < msg_error;
}

void deliver_message(int subkind, int kind, const char *prefix, const char *text)
{
    if (!prefix) prefix = "";
    if (!text) text = "";
    int display_kind = message_count_kind(kind);
    // Without boxes a fatal message still goes out, as a line: it ends the work, and the
    // program would otherwise stop without a word.
    const bool box = display_kind >= msg_box_info && display_kind <= msg_box_internal;
    if (box && !(display_kind == msg_box_fatal && get_quiet_messages())) {
        show_message_box(subkind, kind, display_kind, prefix, text);
        return;
    }
    if (message_target() == 5) return;
    if (message_target() == 0 && kept_out_while_running(display_kind)) return;

    record_delivered(subkind, kind, prefix, text);
    if (!is_command_echo(subkind, kind)) gui_services.message_echo(kind, prefix, text);

    if (message_target() == 3)
        report_writer(subkind, kind, prefix, text);
    else if (equation_editor_window())
        add_equation_message(kind, prefix, text);
    else if (report_batch() == 0 && message_target() != 1 && message_target() != 2) {
        if (void *list = message_list_window()) write_to_message_list(list, prefix, text);
    } else
        report_writer(subkind, session_preferences().toolkit_gui ? kind : display_kind, prefix, text);
}

// Bytes of the UTF-8 character that starts with byte c (1 for a stray byte).
static int utf8_char_bytes(unsigned char c)
{
    if (c >= 0xF0 && c < 0xF8) return 4;
    if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0) return 2;
    return 1;
}

void deliver_wrapped(int kind, const char *prefix, const char *text, int width)
{
    if (!text) return;
    int total = (int)strcspn(text, "\n");
    std::string piece;
    int at = 0;
    bool first = true;
    do {
        piece.assign(first ? "" : "    ");
        int room = width - (int)piece.size();
        int taken = 0;
        while (at + taken < total) {
            int n = utf8_char_bytes((unsigned char)text[at + taken]);
            if (at + taken + n > total) n = total - at - taken;
            // at least one character per piece, so that a tiny width still ends
            if (taken > 0 && taken + n > room) break;
            taken += n;
        }
        piece.append(text + at, taken);
        deliver_message(0, kind, prefix, piece.c_str());
        at += taken;
        first = false;
    } while (at < total);
}

// Runs one question box; the job count shows that the engine waits for the user.
static int ask(const std::string &text, int style)
{
    change_job_and_hold_counts(1);
    int answer = PelgorMessageBox(text.c_str(), GetResourceString(msg_caption_question), style);
    change_job_and_hold_counts(-1);
    return answer;
}

// Questions are not asked in quiet mode (the question is logged as answered Yes) nor while
// messages are routed to a batch that answers for itself. True when answered so.
static bool answered_without_asking(const std::string &text)
{
    if (get_quiet_messages()) {
        report(0, msg_info, GetResourceString(msg_question_answered_yes), text.c_str());
        return true;
    }
    return message_target() == 2;
}

int message_box_printf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = format_va(format, args);
    va_end(args);
    if (answered_without_asking(text)) return 1;
    return ask(text, box_yes_no) == answer_yes ? 1 : 0;
}

int ask_yes_no_cancel(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = format_va(format, args);
    va_end(args);
    if (answered_without_asking(text)) return 1;
    int answer = ask(text, box_yes_no_cancel);
    if (answer == answer_yes) return 1;
    if (answer == answer_no) return 0;
    return -1;
}

// Prompts need a dialog; without the window layer none can be made, which counts as
// cancelled.
char *prompt_text_input(void *parent, const char *title, const char *default_text, const char *second)
{
    return gui_services.text_prompt(parent, title, default_text, second);
}

char *prompt_text_line(const char *title, const char *default_text)
{
    return gui_services.line_prompt(title, default_text);
}

char *prompt_password(const char *title)
{
    // The caller is in the middle of its work: its scratch texts must outlive the wait.
    change_scratch_hold(1);
    char *answer = gui_services.password_prompt(title);
    change_scratch_hold(-1);
    return answer;
}

int choose_one_from_list(const char *title, const char *const *items, int count, int selected)
{
    if (session_preferences().toolkit_gui) return gui_choose_from_list(title, items, count, selected);
    return gui_services.list_dialog(title, items, count, selected);
}

char *choose_variable_name(int reserved, const char *title, const char *filter, int type, int keep_mode,
                           int options, const char *initial)
{
    return gui_services.variable_chooser(reserved, title, filter, type, keep_mode, options, initial);
}
