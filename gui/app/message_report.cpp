// The reported messages waiting for their message box.
#include "gui/app/message_report.h"

#include <cstring>
#include <mutex>

#include "engine/runtime/report.h"

namespace {
std::mutex report_lock;
tag_message_report pending;
bool last_kept = false;  // a continuation line goes with the line before it
}  // namespace

// Under report_lock.
static void keep_line(const std::string &line)
{
    if (static_cast<int>(pending.lines.size()) >= message_report_line_limit) {
        pending.n_dropped++;
        return;
    }
    pending.lines.push_back(line);
}

void message_report_add(int kind, const char *prefix, const char *text)
{
    std::lock_guard<std::mutex> hold(report_lock);
    int k = message_count_kind(kind);
    // notes and the echo of commands (a run's) are no reason for a box; warnings and
    // errors are, with the lines that continue them
    if (k == msg_continuation ? !last_kept : k < msg_warning || k > msg_error) {
        last_kept = false;
        return;
    }
    last_kept = true;
    if (k == 4 || k == msg_error) pending.any_error = true;  // kinds 4 and 5 are the errors
    keep_line(std::string(prefix ? prefix : "") + (text ? text : ""));
}


int message_report_add_text(int length, void *, int, int, const char *text)
{
    if (!text) return 0;
    std::string all = length >= 0 ? std::string(text, strnlen(text, static_cast<size_t>(length))) : text;
    std::lock_guard<std::mutex> hold(report_lock);
    last_kept = false;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        keep_line(all.substr(start, end - start));
        start = end + 1;
    }
    return static_cast<int>(all.size());
}

void message_report_add_line(void *window, const char *text)
{
    message_report_add_text(-1, window, 0, 0, text ? text : "");
}

tag_message_report message_report_take()
{
    std::lock_guard<std::mutex> hold(report_lock);
    tag_message_report taken;
    std::swap(taken, pending);
    return taken;
}

bool message_report_pending()
{
    std::lock_guard<std::mutex> hold(report_lock);
    return !pending.lines.empty();
}
