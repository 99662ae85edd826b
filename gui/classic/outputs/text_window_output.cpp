// Engine text into classic text windows from any thread, the message window that takes
// reported messages, and the log view that shows the log file.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "gui/classic/shared/main_thread_call.h"
#include "gui/classic/outputs/output_windows.h"
#include "gui/classic/outputs/text_window.h"
#include "gui/classic/outputs/text_window_store.h"
#include "gui/classic/main/window_layers.h"
#include "gui/classic/outputs/wrapper_frame.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/log_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_ctx.h"
#include "engine/session/message_routing.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/request_slots.h"

using namespace winemu;

namespace {

// Carries engine text from any thread into open text windows, and keeps two windows of its own,
// one for messages and one for the log. A mutex-guarded list of open records decides where text
// goes: listed records get it line by line under their paint lock, others go to the previously
// installed writer. Appending only stores text and raises flags, and the window's own paint shows
// it later. The mutex is taken before a paint lock, and code holding a paint lock must not ask for
// the mutex.
constexpr int append_lock_ms = 5000;
constexpr int32_t growth_bytes = 2002, tag_growth = 50;
constexpr int log_close_kind = 1;
constexpr uint32_t request_show_log = 61640;  // a kind of ours, naming the work

// Writers hold the list while they append, so a record is never freed under them.
std::mutex listed_mutex;
// Records that may be written to; read and changed only with listed_mutex held.
std::vector<classic_window_rec *> listed;
// The window the messages opened, which takes them while it is open and the report
// context names no other window.
classic_window_rec *message_window = nullptr;
// Both may be null, and text for a window that is not listed is then dropped.
int (*previous_write)(int, void *, int, int, const char *) = nullptr;
void (*previous_add_line)(void *, const char *) = nullptr;

// The open log view, or null; it keeps a second request from opening another.
classic_window_rec *log_view = nullptr;
struct {
    // Here -1 means that no value has been remembered yet.
    int32_t x = -1, y = -1, w = -1, h = -1;
} log_rect;

// The report context -1 switches message output off.
bool message_output_off() { return session_report_context() == reinterpret_cast<void *>(intptr_t{-1}); }

// The caller must hold listed_mutex. Only addresses are compared, so a pointer to a freed record
// or to another kind of window can be asked about without being read.
bool is_listed(const void *record)
{
    for (classic_window_rec *r : listed)
        if (r == record) return true;
    return false;
}

// One line (no line feed in it) at the end of the buffer; the used length, 0 when the
// lock was not had.
int append_line(classic_window_rec *record, const char *line, size_t length, int follow)
{
    tag_text_window_part *t = text_part(record);
    if (!lock_window_paint(record, append_lock_ms, 0)) return 0;
    // Tags go with the lines of an owner's listing only. If they cannot grow, the line is still
    // appended, just without room for its tag.
    if (t->owner && t->lines >= t->tag_capacity) {
        auto *grown = static_cast<int32_t *>(realloc(t->tags, sizeof(int32_t) * (t->tag_capacity + tag_growth)));
        if (grown) {
            // realloc leaves the added part undefined, so the new tags are set to zero here.
            memset(grown + t->tag_capacity, 0, sizeof(int32_t) * tag_growth);
            t->tags = t->tag_cursor = grown;
            t->tag_capacity += tag_growth;
        }
    }
    auto n = static_cast<int32_t>(length);
    // The 2 stands for the line feed and a zero byte after it, so the text always ends in a zero.
    // With nothing allocated and a line of 10 bytes, 12 exceeds 0 and the buffer becomes 0 + 10 +
    // 2002 = 2012 bytes; the spare room saves a reallocation for each line.
    if (t->used + n + 2 > t->capacity) {
        int32_t capacity = t->capacity + n + growth_bytes;
        auto *grown = static_cast<char *>(realloc(t->buffer, static_cast<size_t>(capacity)));
        // After a failed realloc the old buffer is still valid and still the record's, so the text
        // so far is kept.
        if (!grown) {
            unlock_window_paint(record);
            return 0;
        }
        // Keeps the rule that everything beyond used is zero.
        memset(grown + t->capacity, 0, static_cast<size_t>(capacity - t->capacity));
        t->buffer = grown;
        t->capacity = capacity;
    }
    memcpy(t->buffer + t->used, line, length);
    t->buffer[t->used + n] = '\n';
    t->used += n + 1;
    t->lines++;
    if (follow) t->follow = 1;
    else t->changed = 1;
    int used = t->used;
    // Only the first append since the last paint asks for a repaint; a thousand quick lines lead
    // to one request, not a thousand.
    bool ask = !t->repaint_pending;
    t->repaint_pending = 1;
    unlock_window_paint(record);
    // Comes after the unlock, so that a paint it brings about can get the lock.
    if (ask && record->window) PelgorSafeInvalidateRect(static_cast<PelgorHandle>(record->window), nullptr, 3);
    return used;
}

}  // namespace

// From here on writers can reach the record; listing it twice has no further effect.
void list_text_window(classic_window_rec *record)
{
    std::lock_guard<std::mutex> hold(listed_mutex);
    if (!is_listed(record)) listed.push_back(record);
}

// Takes the record out of everything that could lead a message to it. Writers look up and append
// under the same mutex, so once this has it no append is under way, and after it returns none can
// start; only then may the record be freed.
void forget_text_window(classic_window_rec *record)
{
    {
        std::lock_guard<std::mutex> hold(listed_mutex);
        for (size_t i = 0; i < listed.size(); i++)
            if (listed[i] == record) {
                listed.erase(listed.begin() + static_cast<long>(i));
                break;
            }
        // the next message opens a new message window
        if (message_window == record) message_window = nullptr;
    }
    // Cleared only if it names this record, so closing one window does not cut off a report
    // context that is another.
    if (session_report_context() == record) set_report_context(nullptr);
    if (log_view == record) log_view = nullptr;
}

void set_previous_textwin_write(int (*previous)(int, void *, int, int, const char *),
                                void (*previous_line)(void *, const char *))
{
    previous_write = previous;
    previous_add_line = previous_line;
}

// Splits text at its line feeds and appends each piece: "a\nb\n" gives the two lines "a" and "b",
// and an empty text gives one blank line. The list stays locked throughout, so lines from two
// threads do not mix within one text.
int classic_textwin_write(int length, void *window, int follow, int mode, const char *text)
{
    if (!text) return 0;
    std::unique_lock<std::mutex> hold(listed_mutex);
    if (!is_listed(window)) {
        // The previous writer runs without the mutex, so it neither holds up other writers nor
        // blocks itself if it comes back here.
        hold.unlock();
        return previous_write ? previous_write(length, window, follow, mode, text) : 0;
    }
    auto *record = static_cast<classic_window_rec *>(window);
    // the length only hints at the size: the text is taken whole, a line feed at its very
    // end dropped
    size_t n = strlen(text);
    if (n > 0 && text[n - 1] == '\n') n--;
    int used = 0;
    size_t from = 0;
    for (;;) {
        const void *lf = memchr(text + from, '\n', n - from);
        size_t to = lf ? static_cast<size_t>(static_cast<const char *>(lf) - text) : n;
        used = append_line(record, text + from, to - from, follow);
        // Stops at the first line that cannot be appended and returns 0, though the lines before
        // it are already in the buffer.
        if (!used || !lf) break;
        from = to + 1;
    }
    return used;
}

void classic_text_window_add_line(void *window, const char *text)
{
    {
        // The inner block frees the mutex before the write below, which locks it again; a
        // std::mutex locked twice by one thread would hang. Should the window close in between,
        // the write's own check sends the text to the previous writer.
        std::unique_lock<std::mutex> hold(listed_mutex);
        if (!is_listed(window)) {
            hold.unlock();
            if (previous_add_line) previous_add_line(window, text);
            return;
        }
    }
    classic_textwin_write(-1, window, 1, 2, text ? text : "");
}

classic_window_rec *classic_message_window()
{
    std::lock_guard<std::mutex> hold(listed_mutex);
    // An open window named by the report context comes before the one the messages opened, so a
    // report window set by the engine takes the messages.
    if (is_listed(session_report_context())) return static_cast<classic_window_rec *>(session_report_context());
    return message_window;
}

classic_window_rec *open_classic_message_window()
{
    if (message_output_off()) return nullptr;
    if (classic_window_rec *open = classic_message_window()) return open;
    const char *title = report_window_title();
    classic_window_rec *opened = open_classic_text_window(
        title && *title ? title : GetResourceString(msg_message_window_untitled), -1, -1, -1, -1, 0, nullptr);
    if (!opened) {
        report(0, msg_box_error, "%s", GetResourceString(msg_text_window_open_failed));
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> hold(listed_mutex);
        message_window = opened;
    }
    // Makes the new window the report context as well, so that the engine's reports and the
    // messages share it.
    set_report_context(opened);
    return opened;
}

void write_message_to_text_window(int subkind, int level, const char *prefix, const char *text)
{
    // a command's echo is for the log, as in the toolkit's message window
    if (message_output_off() || is_command_echo(subkind, level)) return;
    // a quiet run keeps its lesser messages out of a window that is not open yet
    if (!classic_message_window() && run_ctx->simulation_state != 0 && session_preferences().quiet_messages_during_run &&
        level < msg_error)
        return;
    // Reached by errors during a quiet run too: they open the window, and once it is open the
    // lesser messages show in it as well.
    classic_window_rec *window = open_classic_message_window();
    if (!window) return;
    std::string line = std::string(prefix ? prefix : "") + (text ? text : "");
    classic_textwin_write(-1, window, 1, 3, line.c_str());
}

// Never opens a window: with no message window, or no node, the listing is dropped. A listing of
// several lines is split by the writer.
void write_listing_to_message_window(void *model, void *node, int32_t)
{
    classic_window_rec *window = classic_message_window();
    if (!window || !node) return;
    std::string text =
        expression_listing_text(static_cast<model_hnd>(model), static_cast<const tag_expr_node *>(node));
    if (!text.empty()) classic_textwin_write(-1, window, 1, 3, text.c_str());
}

void show_file_in_text_window(int, int32_t x, int32_t y, int32_t w, int32_t h)
{
    // Windows belong to the GUI thread, so a call from another thread passes itself over with its
    // arguments copied.
    if (!on_gui_thread()) {
        run_on_main_thread(request_show_log, [=] { show_file_in_text_window(0, x, y, w, h); });
        return;
    }
    if (log_view) {
        auto window = static_cast<PelgorHandle>(log_view->window);
        PelgorHandle wrapper = PelgorGetParent(window);
        // If the view sits in a wrapper frame, the frame has to come forward, not the window
        // inside it. The log is not read again for a view already open.
        bring_window_to_front(is_wrapper_frame(wrapper) ? wrapper : window, 0, 0);
        PelgorInvalidateRect(window, nullptr, 1);
        return;
    }
    if (x != -1) log_rect.x = x;
    if (y != -1) log_rect.y = y;
    if (w != -1) log_rect.w = w;
    if (h != -1) log_rect.h = h;
    classic_window_rec *record = open_classic_text_window(GetResourceString(msg_gui_log_view_title), log_rect.x,
                                                          log_rect.y, log_rect.w, log_rect.h, 0, nullptr);
    if (!record) {
        report(0, msg_box_error, "%s", GetResourceString(msg_text_window_open_failed));
        return;
    }
    // Sends the close through the kind's own routine instead of a plain free, so that the
    // rectangle can be remembered.
    record->close_kind = log_close_kind;
    log_view = record;
    // read apart from the engine's own log stream, which a worker may be writing meanwhile
    std::vector<std::string> lines;
    log_file_read_lines(&lines);
    // Written with follow 0, so the view stays at the start of the log instead of jumping to its
    // end.
    for (const std::string &line : lines) classic_textwin_write(-1, record, 0, 2, line.c_str());
}

// The rectangle is read before the record is freed, as it comes from the record; edges 100 and 740
// are kept as x 100 and width 640, the form in which the next view is opened.
int remember_text_window_rect(classic_window_rec *record)
{
    PelgorRect place{};
    window_client_size(record, &place);
    log_rect.x = static_cast<int32_t>(place.left);
    log_rect.y = static_cast<int32_t>(place.top);
    log_rect.w = static_cast<int32_t>(place.right - place.left);
    log_rect.h = static_cast<int32_t>(place.bottom - place.top);
    if (log_view == record) log_view = nullptr;
    free_text_window(record);
    return 1;
}
