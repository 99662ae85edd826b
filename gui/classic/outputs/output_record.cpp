// Output destination records and their paint lock.
#include "gui/classic/outputs/output_record.h"

#include <cstdlib>

#include "engine/runtime/sync.h"

namespace {
constexpr int release_lock_ms = 10000;
constexpr uint32_t store_growth_bytes = 1024;
}  // namespace

classic_window_rec *new_output_record(size_t extra, uint8_t kind)
{
    auto *record = static_cast<classic_window_rec *>(calloc(1, sizeof(classic_window_rec) + extra));
    if (!record) abort();  // as the engine's allocator does: no output without memory
    record->self = record;
    record->store = hblk_create(0, store_growth_bytes, 0);
    record->kind = kind;
    record->busy = 1;
    return record;
}

int lock_window_paint(classic_window_rec *record, int ms, int force)
{
    if (!record || (!record->busy && !force)) return 0;
    if (!record->lock_made) {
        if (!init_recursive_mutex(&record->lock)) return 0;
        record->lock_made = 1;
    }
    return lock_with_timeout(&record->lock, ms) ? 1 : 0;
}

void unlock_window_paint(classic_window_rec *record)
{
    if (record && record->lock_made) pthread_mutex_unlock(&record->lock);
}

int release_output_record(classic_window_rec *record, int unlock)
{
    if (!record || !unlock) return 1;
    if (lock_window_paint(record, release_lock_ms, 0)) {
        record->busy = 0;
        unlock_window_paint(record);
    } else {
        record->busy = 0;  // the close goes on even when a writer hangs on to the lock
    }
    return 1;
}

void free_output_record(classic_window_rec *record)
{
    if (!record) return;
    if (record->lock_made) destroy_mutex(&record->lock);
    if (record->store) hblk_free(record->store);
    free(record);
}
