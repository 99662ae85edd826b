// The user's live overrides and their hand-over to the test-input table of the runs.
#include "engine/files/live_overrides.h"

#include <pthread.h>

#include <map>

namespace {

pthread_mutex_t list_mutex = PTHREAD_MUTEX_INITIALIZER;
std::map<int64_t, tag_test_input_entry> list;  // by slot; under list_mutex
// Guarded by list_mutex like the list: live_override_set and live_overrides_clear raise it,
// live_overrides_sync lowers it.
bool changed = false;

struct list_lock {
    list_lock() { pthread_mutex_lock(&list_mutex); }
    ~list_lock() { pthread_mutex_unlock(&list_mutex); }
    list_lock(const list_lock &) = delete;
    list_lock &operator=(const list_lock &) = delete;
};

}  // namespace

bool live_override_get(int64_t slot, tag_test_input_entry *out)
{
    list_lock lock;
    auto found = list.find(slot);
    if (found == list.end()) return false;
    *out = found->second;
    return true;
}

void live_override_set(const tag_test_input_entry &entry)
{
    list_lock lock;
    // Replaces an earlier entry of the slot whole; one with function 0 stays stored and is passed
    // over when counting and syncing.
    list[entry.slot] = entry;
    changed = true;
}

int live_overrides_in_force()
{
    list_lock lock;
    int n = 0;
    for (const auto &[slot, entry] : list)
        if (entry.function != 0) n++;
    return n;
}

void live_overrides_clear()
{
    list_lock lock;
    list.clear();
    changed = true;
}

uint32_t live_override_function_of(model_hnd model, uint32_t sym)
{
    const tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
    tag_test_input_entry entry{};
    // Symbol 0 or a symbol without an entry gives 0 before the list is searched.
    return e && live_override_get(e->first_slot, &entry) ? entry.function : 0;
}

bool override_shows_behaviour(uint32_t function)
{
    switch (function) {
    case test_input_decay:
    case test_input_growth:
    case test_input_pulse:
    case test_input_train:
    case test_input_ramp:
    case test_input_sine:
    case test_input_square:
    case test_input_step: return true;
    default: return false;
    }
}

int live_overrides_sync(int64_t n_slots, const uint8_t *types)
{
    // Held for the whole copy, so an edit from another thread waits and is picked up by the next
    // call.
    list_lock lock;
    if (!changed) return 1;
    changed = false;
    clear_test_inputs();
    bool any = false;
    for (const auto &[slot, entry] : list) {
        // Skipped entries stay in the list: with n_slots 10, slot 9 is copied and slot 10 is not.
        if (entry.function == 0 || slot < 0 || slot >= n_slots) continue;
        tag_test_input_entry *e = find_or_add_test_input(entry.symbol, slot);
        if (!e) {
            // Drops the entries already copied, so that a run never sees part of the list.
            clear_test_inputs();
            return 0;
        }
        *e = entry;
        any = true;
    }
    // With no active entry the table stays as cleared and the marks are not rebuilt.
    if (!any) return 1;
    if (!rebuild_test_input_marks(n_slots, types, nullptr)) {
        clear_test_inputs();
        return 0;
    }
    return 1;
}
