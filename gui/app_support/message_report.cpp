// The queue of engine text bound for the message window.
#include "gui/app_support/message_report.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "engine/runtime/report.h"

namespace {
std::mutex report_lock;
tag_message_report pending;
std::atomic<void (*)()> wake_main{nullptr};
// Only the address matters, as a value no window can share; the content is never read.
char token;
}  // namespace

void *message_report_window_token() { return &token; }

void set_message_report_wake(void (*wake)()) { wake_main.store(wake); }

// Callers release report_lock first, so a wake function may itself call message_report_take or
// message_report_pending without locking the mutex twice.
static void wake_if_first(bool was_empty)
{
    if (!was_empty) return;
    if (void (*wake)() = wake_main.load()) wake();
}

void message_report_note_kind(int kind)
{
    int k = message_count_kind(kind);
    if (k < msg_warning || k > msg_error) return;
    std::lock_guard<std::mutex> hold(report_lock);
    pending.worth_showing = true;
    if (k == 4 || k == msg_error) pending.n_errors++;  // kinds 4 and 5 are the errors
}

int message_report_add_text(int length, void *window, int, int, const char *text)
{
    if (!text) return 0;
    // A length beyond the end of the text is harmless: strnlen stops at the terminating zero. A
    // negative length means the whole text.
    std::string all = length >= 0 ? std::string(text, strnlen(text, static_cast<size_t>(length))) : text;
    bool was_empty;
    {
        std::lock_guard<std::mutex> hold(report_lock);
        was_empty = pending.lines.empty();
        if (window != &token) pending.worth_showing = true;
        size_t start = 0;
        // The body runs at least once, so an empty text still queues one empty line. For "a\nb\n"
        // (size 4) it adds "a", then "b", and start = 4 ends the loop before an empty third line.
        do {
            size_t end = all.find('\n', start);
            if (end == std::string::npos) end = all.size();
            pending.lines.push_back(all.substr(start, end - start));
            start = end + 1;
        } while (start < all.size());
    }
    wake_if_first(was_empty);
    return static_cast<int>(all.size());
}

void message_report_add_line(void *window, const char *text)
{
    message_report_add_text(-1, window, 0, 0, text ? text : "");
}

void message_report_add(int kind, const char *prefix, const char *text, bool result)
{
    message_report_note_kind(kind);
    std::string line = std::string(prefix ? prefix : "") + (text ? text : "");
    // a window's text is worth showing: the result is written as one
    message_report_add_text(-1, result ? nullptr : &token, 0, 0, line.c_str());
}

void message_report_add_units_problems(int count)
{
    if (count <= 0) return;
    bool was_empty;
    {
        std::lock_guard<std::mutex> hold(report_lock);
        // A count can wait without lines, so it must wake the main thread by itself, but only if
        // nothing else was waiting.
        was_empty = pending.lines.empty() && pending.n_units_problems == 0;
        pending.n_units_problems += count;
    }
    wake_if_first(was_empty);
}

bool message_report_is_command_echo(const char *text)
{
    static const char prefix[] = "COMMAND:";
    // The terminating zero is left out of the comparison, so 8 characters must match, case
    // included.
    return text && strncmp(text, prefix, sizeof prefix - 1) == 0;
}

tag_message_report message_report_take()
{
    std::lock_guard<std::mutex> hold(report_lock);
    tag_message_report taken;
    // Swapping with a fresh report resets lines, counts and flag under one lock, so the next added
    // line counts as the first again and wakes the main thread.
    std::swap(taken, pending);
    return taken;
}

bool message_report_pending()
{
    std::lock_guard<std::mutex> hold(report_lock);
    return !pending.lines.empty() || pending.n_errors > 0 || pending.n_units_problems > 0;
}
