// The reported messages waiting for their message box.
#include "gui/app/message_report.h"

#include <mutex>

#include "engine/runtime/report.h"

namespace {
std::mutex report_lock;
tag_message_report pending;
bool last_kept = false;  // a continuation line goes with the line before it
}  // namespace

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
    if (static_cast<int>(pending.lines.size()) >= message_report_line_limit) {
        pending.n_dropped++;
        return;
    }
    pending.lines.push_back(std::string(prefix ? prefix : "") + (text ? text : ""));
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
