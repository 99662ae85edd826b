// The syntax-error list's record store without its windows: committed records and the
// queue that waits for the next commit, the continuation and drop rules, the regrouping
// by kind, the counts per kind and the choice of the rows shown under the filters and
// the show limit.
#pragma once

#include <array>
#include <functional>
#include <mutex>
#include <vector>

#include "gui/app_support/error_record.h"

// The kinds of the twelve category boxes, in box order (the settings dialog and the
// list's boxes use the same order; box i's mask bit is bit i of field 2, then bit i - 8
// of field 3).
constexpr int n_error_categories = 12;
constexpr std::array<uint32_t, n_error_categories> error_category_kinds = {5, 22, 23, 16, 17, 18, 19, 20, 21, 4, 2, 0};
// The order of the regrouping; every other kind follows in arrival order.
constexpr std::array<uint32_t, 13> error_sort_order = {4, 22, 23, 16, 18, 19, 20, 21, 17, 5, 2, 3, 0};

// The show limits of the choice's items "50", "100", "150", "200", "All"; -1 shows all.
// Any other index gives 50.
int show_limit_of_choice(int index);
// Whether the category box (0 to 11) starts checked under the two stored masks.
bool error_category_shown(int box, uint8_t mask_a, uint8_t mask_b);
// The two masks of twelve box states: a clear box sets its bit.
void error_category_masks(const std::array<bool, n_error_categories> &checked, uint8_t *mask_a, uint8_t *mask_b);

class syntax_error_store {
public:
    // Any thread: queues a copy.
    void AddPending(const PELGOR_ERROR_STRUCT &record);
    // Main thread: commits the queue in arrival order (records not for the list dropped);
    // false when nothing was queued.
    bool CommitPending();
    // Commits one record: a continuation joins the last committed record (top level
    // when there is none); a kind-2 note starting "-#" (more than three characters) is
    // dropped.
    void AddInternal(PELGOR_ERROR_STRUCT record);
    void Sort();
    void Clear() { m_errors.clear(); }
    // Top-level records of kind (all kinds for -1), committed and queued.
    int ErrorCount(int kind) const;
    // Committed top-level records of kind with subkind.
    int CountOfKind(uint32_t kind, uint32_t subkind) const;
    // The committed records shown, in list order: those whose kind is not filtered out,
    // at most limit of them (-1: all).
    std::vector<const PELGOR_ERROR_STRUCT *> ShownRows(int limit, const std::function<bool(uint32_t)> &kind_shown) const;
    const std::vector<PELGOR_ERROR_STRUCT> &Errors() const { return m_errors; }
    std::vector<PELGOR_ERROR_STRUCT> &Errors() { return m_errors; }

private:
    std::vector<PELGOR_ERROR_STRUCT> m_errors;
    mutable std::mutex m_pendingMutex;
    std::vector<PELGOR_ERROR_STRUCT> m_pendingErrors;
};
