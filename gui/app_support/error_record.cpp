// Error records, their joined text, and the queue that carries them to the main thread.
#include "gui/app_support/error_record.h"

#include <atomic>

#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"

std::string trim_blanks(const std::string &text)
{
    const char *blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    // Text of blanks alone ends here; the length computed below needs a real first and last
    // position.
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

PELGOR_ERROR_STRUCT::PELGOR_ERROR_STRUCT(bool top, int64_t row, uint32_t subkind_, uint32_t kind_,
                                         const std::string &prefix_, const std::string &message_, uint64_t line,
                                         uint32_t symbol_, bool no_waiter_)
    : row_number(row), no_waiter(no_waiter_), line_number(line), symbol(symbol_), kind(kind_), subkind(subkind_),
      prefix(trim_blanks(prefix_)), message(trim_blanks(message_)), top_level(top)
{
}

void PELGOR_ERROR_STRUCT::AddChild(const PELGOR_ERROR_STRUCT &child)
{
    children.push_back(child);
    // Only the stored copy is marked as a continuation; the caller's record keeps its flag, and
    // later changes to it do not reach this one.
    children.back().top_level = false;
}

std::string PELGOR_ERROR_STRUCT::GetFullText(bool with_children) const
{
    std::string text = message;
    if (!with_children) return text;
    // Children are joined depth first. "Bad value." with the child "Check it." gives "Bad value
    // Check it.", the inner full stop dropped and the last one kept.
    for (const PELGOR_ERROR_STRUCT &child : children) {
        // a message ending a sentence and its continuation read as one sentence
        if (!text.empty() && text.back() == '.') text.pop_back();
        text += ' ';
        text += child.GetFullText(true);
    }
    return text;
}

void error_record_queue::push(PELGOR_ERROR_STRUCT record)
{
    // The record arrives by value, so copying its texts is done before the lock is taken.
    std::lock_guard<std::mutex> hold(m_lock);
    m_records.push_back(std::move(record));
}

std::vector<PELGOR_ERROR_STRUCT> error_record_queue::take()
{
    std::vector<PELGOR_ERROR_STRUCT> taken;
    std::lock_guard<std::mutex> hold(m_lock);
    // Swapping with an empty vector hands over all records without copying them, which keeps the
    // lock short for the reporting threads.
    taken.swap(m_records);
    return taken;
}

size_t error_record_queue::size() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_records.size();
}

error_record_queue &program_error_records()
{
    static error_record_queue queue;
    return queue;
}

namespace {
// Atomic because a report can come from a thread other than the one that sets the function.
std::atomic<void (*)()> wake_main{nullptr};
}

void set_error_list_wake(void (*wake)())
{
    wake_main.store(wake);
}

void error_list_report_writer(int subkind, int kind, const char *prefix, const char *text)
{
    // the context of the message being reported: the line counts from 1 already
    uint64_t line = text_path.err_line > 0 ? static_cast<uint64_t>(text_path.err_line) : 0;
    uint32_t symbol = static_cast<uint32_t>(text_path.err_symbol);
    // Row -1 leaves the numbering to the list, and the final true says that this thread does not
    // wait for the record to be taken.
    program_error_records().push(PELGOR_ERROR_STRUCT(true, -1, static_cast<uint32_t>(subkind),
                                                     static_cast<uint32_t>(kind), prefix ? prefix : "",
                                                     text ? text : "", line, symbol, true));
    // Called after the push, so the woken side finds the record already queued. The pointer is
    // loaded once, so it cannot become null between the test and the call. It runs on the
    // reporting thread, outside the queue's lock.
    if (void (*wake)() = wake_main.load()) wake();
}
