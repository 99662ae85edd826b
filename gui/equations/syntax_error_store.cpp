// The syntax-error list's records: commit, regrouping, counts and the rows to show.
#include "gui/equations/syntax_error_store.h"

#include <cassert>

int show_limit_of_choice(int index)
{
    switch (index) {
    case 1: return 100;
    case 2: return 150;
    case 3: return 200;
    case 4: return -1;
    default: return 50;
    }
}

// A set bit hides its box: box 9 is bit 1 of mask_b. A number outside 0 to 11 counts as shown.
bool error_category_shown(int box, uint8_t mask_a, uint8_t mask_b)
{
    if (box < 0 || box >= n_error_categories) return true;
    return box < 8 ? !(mask_a & (1u << box)) : !(mask_b & (1u << (box - 8)));
}

void error_category_masks(const std::array<bool, n_error_categories> &checked, uint8_t *mask_a, uint8_t *mask_b)
{
    *mask_a = 0;
    *mask_b = 0;
    // With only boxes 0 and 9 clear, mask_a ends as 1 and mask_b as 2.
    for (int box = 0; box < n_error_categories; box++) {
        if (checked[box]) continue;
        if (box < 8) *mask_a |= static_cast<uint8_t>(1u << box);
        else *mask_b |= static_cast<uint8_t>(1u << (box - 8));
    }
}

void syntax_error_store::AddPending(const PELGOR_ERROR_STRUCT &record)
{
    std::lock_guard<std::mutex> hold(m_pendingMutex);
    m_pendingErrors.push_back(record);
}

bool syntax_error_store::CommitPending()
{
    std::vector<PELGOR_ERROR_STRUCT> taken;
    {
        // The queue is swapped out under the lock and committed after it, so threads calling
        // AddPending do not wait while records are processed.
        std::lock_guard<std::mutex> hold(m_pendingMutex);
        taken.swap(m_pendingErrors);
    }
    if (taken.empty()) return false;
    for (PELGOR_ERROR_STRUCT &record : taken)
        if (record.symbol != error_record_refused) AddInternal(std::move(record));
    // True even when none of the taken records reached the list.
    return true;
}

void syntax_error_store::AddInternal(PELGOR_ERROR_STRUCT record)
{
    // Trimmed first, so the "-#" test below looks at the message's first real characters.
    record.message = trim_blanks(record.message);
    if (record.kind == error_kind_continuation) {
        // a continuation whose first line was dropped goes with the record before it
        if (!m_errors.empty()) {
            m_errors.back().AddChild(record);
            return;
        }
        record.top_level = true;
        m_errors.push_back(std::move(record));
        return;
    }
    // the engine's internal notes ("-#...") are no messages for the user
    if (record.kind == 2 && record.message.size() > 3 && record.message.compare(0, 2, "-#") == 0) return;
    record.top_level = true;
    m_errors.push_back(std::move(record));
}

// Makes one pass for each kind in error_sort_order and then one for the rest, so records of the
// same kind keep their arrival order. Kinds 0, 4, 7, 4 become 4, 4, 0, 7.
void syntax_error_store::Sort()
{
    std::vector<PELGOR_ERROR_STRUCT> sorted;
    sorted.reserve(m_errors.size());
    std::vector<bool> taken(m_errors.size(), false);
    for (uint32_t kind : error_sort_order)
        for (size_t i = 0; i < m_errors.size(); i++)
            if (!taken[i] && m_errors[i].kind == kind) {
                sorted.push_back(std::move(m_errors[i]));
                // A moved record must not be read or moved again; taken also tells the last pass
                // what is left.
                taken[i] = true;
            }
    for (size_t i = 0; i < m_errors.size(); i++)
        if (!taken[i]) sorted.push_back(std::move(m_errors[i]));
    assert(sorted.size() == m_errors.size());
    m_errors.swap(sorted);
}

int syntax_error_store::ErrorCount(int kind) const
{
    int n = 0;
    auto count = [&](const std::vector<PELGOR_ERROR_STRUCT> &records) {
        for (const PELGOR_ERROR_STRUCT &r : records)
            if (kind == -1 || r.kind == static_cast<uint32_t>(kind)) n++;
    };
    count(m_errors);
    // Only the queue is shared with other threads, so the lock is taken for its count alone.
    std::lock_guard<std::mutex> hold(m_pendingMutex);
    count(m_pendingErrors);
    return n;
}

int syntax_error_store::CountOfKind(uint32_t kind, uint32_t subkind) const
{
    int n = 0;
    for (const PELGOR_ERROR_STRUCT &r : m_errors)
        if (r.kind == kind && r.subkind == subkind) n++;
    return n;
}

// The pointers lead into m_errors and go stale when it is next committed to, sorted or cleared.
// Filtered records do not use up the limit: with limit 2 and kinds 5, 4, 5 where 4 is hidden, both
// records of kind 5 are returned.
std::vector<const PELGOR_ERROR_STRUCT *> syntax_error_store::ShownRows(
    int limit, const std::function<bool(uint32_t)> &kind_shown) const
{
    std::vector<const PELGOR_ERROR_STRUCT *> rows;
    for (const PELGOR_ERROR_STRUCT &r : m_errors) {
        if (limit != -1 && static_cast<int>(rows.size()) >= limit) break;
        if (!kind_shown(r.kind)) continue;
        rows.push_back(&r);
    }
    return rows;
}
