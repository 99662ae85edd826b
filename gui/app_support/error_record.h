// One reported message as the error list keeps it, with the continuation lines that
// belong to it; and the queue that takes such records from any thread until the main
// thread moves them into the error list at idle time.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// Records are values: a vector of them owns its elements, a record owns its children. A
// child holds no pointer to its parent (vectors move their elements), the parent is
// found through whoever holds the child.
struct PELGOR_ERROR_STRUCT {
    int64_t row_number = -1;  // shown in column "#"; -1 until the list numbers it
    bool no_waiter = true;    // no producer waits for the main thread to take it
    uint64_t line_number = 0; // model text line, counted from 1; 0 when none
    uint32_t symbol = 0;      // symbol offset of the variable; 0 none, 0xFFFFFFFF: not for the list
    uint32_t kind = 0;
    uint32_t subkind = 0;
    std::string prefix;       // UTF-8, trimmed; empty for a continuation line
    std::string message;      // UTF-8, trimmed
    bool top_level = true;
    std::vector<PELGOR_ERROR_STRUCT> children;

    PELGOR_ERROR_STRUCT() = default;
    // The texts are trimmed of blanks, tabs and line breaks at both ends.
    PELGOR_ERROR_STRUCT(bool top, int64_t row, uint32_t subkind, uint32_t kind, const std::string &prefix,
                        const std::string &message, uint64_t line, uint32_t symbol, bool no_waiter);

    // Appends a copy of child as a continuation line of this record.
    void AddChild(const PELGOR_ERROR_STRUCT &child);
    // The message; with_children joins each continuation line's own full text after a
    // blank, dropping one final full stop of the text built so far.
    std::string GetFullText(bool with_children) const;
    bool HasChildren() const { return !children.empty(); }
    size_t GetChildCount() const { return children.size(); }
    void SetNumber(int64_t number) { row_number = number; }
};

constexpr uint32_t error_record_refused = 0xFFFFFFFFu;
constexpr uint32_t error_kind_continuation = 1;

std::string trim_blanks(const std::string &text);

// The application's queue of records on their way to the error list. push is safe from
// any thread and never waits for the main thread (only for another push or take).
class error_record_queue {
public:
    void push(PELGOR_ERROR_STRUCT record);
    // Everything queued, in arrival order; the queue is empty afterwards.
    std::vector<PELGOR_ERROR_STRUCT> take();
    size_t size() const;

private:
    mutable std::mutex m_lock;
    std::vector<PELGOR_ERROR_STRUCT> m_records;
};

// The program's one queue, fed by the engine's report writer while a check routes its
// messages to the error list (message target 3).
error_record_queue &program_error_records();
// The engine's report writer: one record from the message and the engine's current
// message context (line and symbol), queued; wakes the main thread's idle processing
// through wake when one is set.
void error_list_report_writer(int subkind, int kind, const char *prefix, const char *text);
void set_error_list_wake(void (*wake)());
