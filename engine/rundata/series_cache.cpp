// The variable series cache: reading a slot's series once per dataset and serving it.
#include "engine/rundata/series_cache.h"

#include <pthread.h>

#include <cstring>
#include <vector>

#include "engine/model/var_lookup.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/names.h"
#include "engine/runtime/sync.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"

namespace {

// Serves variable series from memory and reads a run when an entry is first asked for.
// get_var_series looks in root, and on a miss makes sure the dataset's time row exists, reads the
// slot, aligns it to that row, stores the entry and passes it to hand_out. A reset must come
// first, since it names the model and creates the pools and tables. Entries of the live dataset
// are also listed in live_table, so growth has to replace a buffer in both places. Memory is given
// back by whole pools, which lets pointers already handed out outlive a reset or a growth.
constexpr uint32_t display_runs_byte = 360;
constexpr uint32_t display_run_bytes = 48;
constexpr uint32_t display_run_index_byte = 44;
constexpr float missing_f32 = static_cast<float>(missing_value);

// Holds the results lock for a scope. The wait can time out, so callers test held before touching
// the cache, and the destructor unlocks only what was locked.
struct results_lock {
    bool held;
    results_lock() : held(lock_with_timeout(&GV.run_values_mutex, series_cache_lock_ms) != 0) {}
    ~results_lock()
    {
        if (held) pthread_mutex_unlock(&GV.run_values_mutex);
    }
};

// Sizes are kept at multiples of 8 so every block of the cache's pools stays 8-aligned.
void *pool_take(BlockPool *pool, size_t n) { return block_pool_alloc(pool, (n + 7) & ~size_t{7}, 0); }

// Allocates the header and its floats as one block with room for at least one value: room 0 asks
// for 20 bytes, rounded up to 24. times starts at the entry's own values, which is right for a
// time row; other entries are pointed elsewhere by the caller.
tag_series_entry *new_entry(BlockPool *pool, int64_t room, int32_t count)
{
    auto *e = static_cast<tag_series_entry *>(pool_take(pool, sizeof(tag_series_entry) + size_t(room > 0 ? room : 1) * 4));
    e->count = count;
    e->spare = 0;
    e->times = series_entry_values(e);
    return e;
}

int32_t dataset_count(model_hnd model)
{
    tag_model_block *m = model_head(model);
    return m && m->settings ? static_cast<int32_t>(m->settings->display_run_count) : 0;
}

// The loaded-run index of a dataset entry of the cache's model's settings, or -1.
int dataset_run(model_hnd model, int dataset)
{
    // A row has one place more than there are datasets; that last place has no run and gives -1.
    if (dataset < 0 || dataset >= dataset_count(model) || dataset >= 16) return -1;
    const auto *bytes = reinterpret_cast<const uint8_t *>(model_head(model)->settings);
    int16_t run = 0;
    // For dataset 2 the index is read at byte 360 + 2 * 48 + 44 = 500.
    memcpy(&run, bytes + display_runs_byte + dataset * display_run_bytes + display_run_index_byte, 2);
    return run;
}

// A count field of 0 makes the length follow live_save_count, so a live entry lengthens without
// being rewritten.
int32_t served_count(const tag_series_entry *e) { return e->count == 0 ? run_ctx->live_save_count : e->count; }

// Returns the full count even when fewer points were copied: 10 points with max 4 copy 4 and
// return 10, so a caller must limit its own loop to max.
int32_t hand_out(const tag_series_cache *c, tag_series_entry *e, float **times, float **values, int32_t max, int dataset,
                 const char *axis)
{
    if (e->count == -1) return 0;
    int32_t count = served_count(e);
    if (max == -1) {
        *values = series_entry_values(e);
        *times = e->times;
        if (axis && compare_nocase(axis, "Time") != 0)
            *times = series_on_axis(c->model, axis, e->times, count, dataset);
    } else if (max > 0) {
        int32_t n = count < max ? count : max;
        if (n > 0) {
            memcpy(*times, e->times, size_t(n) * 4);
            memcpy(*values, series_entry_values(e), size_t(n) * 4);
        }
    }
    return count;
}

// Rows start zeroed because a null place means the dataset has not been read yet for this slot.
tag_series_entry **new_row(tag_series_cache *c)
{
    auto **row = static_cast<tag_series_entry **>(pool_take(c->entry_pool, sizeof(tag_series_entry *) * c->n_places));
    memset(row, 0, sizeof(tag_series_entry *) * c->n_places);
    return row;
}

// An entry of count values for the slot: a live buffer of the live capacity (count field 0,
// entered in the live table) for the live dataset, else an entry of its own size.
tag_series_entry *place_entry(tag_series_cache *c, int64_t slot, bool live, int32_t count)
{
    if (!live) return new_entry(c->entry_pool, count, count);
    if (count > c->live_capacity) c->live_capacity = count;
    tag_series_entry *e = new_entry(c->live_pool, c->live_capacity, 0);
    c->live_table[slot] = e;
    return e;
}

// Clears the list after freeing it, so reset can put the next generation of pools in its place.
void free_grown_retired(tag_series_cache *c)
{
    for (int32_t i = 0; i < c->n_grown_retired; i++) free_block_pool(c->grown_retired[i]);
    sized_free(c->grown_retired);
    c->grown_retired = nullptr;
    c->n_grown_retired = 0;
}

}  // namespace

int32_t live_buffer_capacity()
{
    tag_series_cache *c = this_session().series_cache;
    if (!c || !c->live_table || !c->live_pool || run_ctx->live_index < 0) return 0;
    // live_capacity alone does not tell whether buffers exist, as drop_live_series empties the
    // table and leaves the capacity as it was.
    for (int64_t s = 0; s < c->n_slots; s++)
        if (c->live_table[s]) return c->live_capacity;
    return 0;
}

void grow_live_series(int32_t capacity, int32_t kept)
{
    tag_series_cache *c = this_session().series_cache;
    if (!c || !c->live_table || capacity <= c->live_capacity) return;
    // The old buffers hold no more than this, so a larger kept would read past their end.
    if (kept > c->live_capacity) kept = c->live_capacity;
    BlockPool *pool = create_block_pool(0);
    float *time_values = nullptr;
    int live = run_ctx->live_index;
    for (int64_t s = 0; s < c->n_slots; s++) {
        tag_series_entry *old = c->live_table[s];
        if (!old || old->count != 0) continue;  // a buffer of fixed size stays as it is
        tag_series_entry *e = new_entry(pool, capacity, 0);
        if (kept > 0) memcpy(series_entry_values(e), series_entry_values(old), size_t(kept) * 4);
        // Slot 0 is visited first, so its new values are known before any other buffer needs them
        // as its times.
        if (s == 0) time_values = series_entry_values(e);
        e->times = time_values ? time_values : series_entry_values(e);
        c->live_table[s] = e;
        // The row must follow the move, or readers would go on getting the old buffer while new
        // saves go to the new one.
        if (c->root && c->root[s] && live >= 0 && live < c->n_places && c->root[s][live] == old) c->root[s][live] = e;
    }
    auto *chain = static_cast<BlockPool **>(sized_realloc(c->grown_pools, sizeof(BlockPool *) * size_t(c->n_grown_pools + 1)));
    chain[c->n_grown_pools++] = c->live_pool;
    c->grown_pools = chain;
    // From here place_entry also takes buffers for newly asked slots from the larger pool, at the
    // new capacity.
    c->live_pool = pool;
    c->live_capacity = capacity;
    c->live_flags |= live_grew;
}

void drop_live_series()
{
    tag_series_cache *c = this_session().series_cache;
    if (!c || !c->live_table) return;
    // Only the table is emptied: entries in root stay, so series already read are still served.
    memset(c->live_table, 0, sizeof(tag_series_entry *) * size_t(c->n_slots > 0 ? c->n_slots : 1));
}

int series_cache_reset(model_hnd model, int live_index, int mode)
{
    results_lock lock;
    if (!lock.held) return 0;
    tag_series_cache *c = this_session().series_cache;
    if (!c) {
        c = static_cast<tag_series_cache *>(sized_alloc(sizeof(tag_series_cache)));
        memset(c, 0, sizeof *c);
        this_session().series_cache = c;
    }
    // Pools pass through two generations: those in use at one reset are retired there and freed at
    // the next. The older ones must go before their places are overwritten below, or they would be
    // lost.
    for (BlockPool *&old : c->retired)
        if (old) {
            free_block_pool(old);
            old = nullptr;
        }
    free_grown_retired(c);
    c->grown_retired = c->grown_pools;
    c->n_grown_retired = c->n_grown_pools;
    c->grown_pools = nullptr;
    c->n_grown_pools = 0;
    c->live_flags = 0;
    c->retired[0] = c->entry_pool;
    c->retired[1] = c->live_pool;
    c->entry_pool = c->live_pool = nullptr;
    // root and live_table were allocated from entry_pool, so they are dropped here and their
    // memory goes with that pool.
    c->root = nullptr;
    c->live_table = nullptr;
    c->live_capacity = 0;
    c->n_slots = 0;
    c->model = nullptr;
    if (live_index != -1) run_ctx->live_index = live_index;
    tag_model_block *m = model_head(model);
    run_ctx->live_save_count = m && m->settings ? 1 : 0;
    run_ctx->save_count = 0;
    // Mode 2 leaves model and root null, and get_var_series then returns 0 until another reset.
    if (mode == 2 || !m) return 1;
    c->model = model;
    c->n_slots = static_cast<int64_t>(m->level_slot_count + m->aux_slot_count);
    c->n_places = dataset_count(model) + 1;
    c->entry_pool = create_block_pool(0);
    c->live_pool = create_block_pool(0);
    // Room for at least one pointer, so a model without slots still gets valid tables.
    size_t root_bytes = sizeof(void *) * size_t(c->n_slots > 0 ? c->n_slots : 1);
    c->root = static_cast<tag_series_entry ***>(pool_take(c->entry_pool, root_bytes));
    memset(c->root, 0, root_bytes);
    // Taken from entry_pool because growth replaces live_pool, and the table has to survive that.
    c->live_table = static_cast<tag_series_entry **>(pool_take(c->entry_pool, root_bytes));
    memset(c->live_table, 0, root_bytes);
    return 1;
}

int32_t get_var_series(int64_t slot, float **times, float **values, int32_t max, int dataset, const char *axis)
{
    if (dataset < 0) return 0;
    // Raises the live count to the saves made so far and never lowers it here.
    if (run_ctx->save_count > run_ctx->live_save_count) run_ctx->live_save_count = run_ctx->save_count;
    tag_series_cache *c = this_session().series_cache;
    if (!c || !c->model || !c->root || run_ctx->live_save_count == 0) return 0;
    if (slot < 0 || slot >= c->n_slots || dataset >= c->n_places) return 0;
    results_lock lock;
    if (!lock.held) return 0;

    if (c->root[slot] && c->root[slot][dataset]) return hand_out(c, c->root[slot][dataset], times, values, max, dataset, axis);

    if (!c->root[0]) c->root[0] = new_row(c);
    bool live = dataset == run_ctx->live_index;
    int run = dataset_run(c->model, dataset);
    int64_t n = run_time_count(run);
    // Nothing is cached on this path, so a later call tries the run again.
    if (n <= 0) return 0;
    std::vector<float> v(static_cast<size_t>(n)), t(static_cast<size_t>(n));

    tag_series_entry *time_row = c->root[0][dataset];
    if (!time_row) {
        int64_t k = get_run_series("Time", "Time", run, v.data(), t.data(), nullptr, nullptr, nullptr);
        if (k <= 0) return 0;
        time_row = place_entry(c, 0, live, static_cast<int32_t>(k));
        memcpy(series_entry_values(time_row), v.data(), size_t(k) * 4);
        c->root[0][dataset] = time_row;
        // A request for slot 0 ends here, as the time row is itself that slot's entry.
        if (slot == 0) return hand_out(c, time_row, times, values, max, dataset, axis);
    }
    if (!c->root[slot]) c->root[slot] = new_row(c);

    int data_flag = 0;
    const char *name = slot_display_name(c->model, slot);
    int64_t k = get_run_data(name, "Time", run, v.data(), t.data(), 0, 0, &data_flag);
    // A live variable without values yet gets one missing value, so that a live buffer is still
    // created for the save step to fill.
    if (k <= 0 && live) {
        k = 1;
        v[0] = missing_f32;
        data_flag = 0;
    }
    tag_series_entry *e;
    if (k <= 0) {
        // Count -1 records that the run has no values for this slot, which spares later calls
        // another read.
        e = new_entry(c->entry_pool, 0, -1);
    } else if (data_flag) {
        // Values and their own times share one block: with k = 3, floats 0 to 2 are values and 3
        // to 5 are times. Such an entry is not put in live_table.
        e = new_entry(c->entry_pool, 2 * k, static_cast<int32_t>(k));
        float *inline_values = series_entry_values(e);
        memcpy(inline_values, v.data(), size_t(k) * 4);
        memcpy(inline_values + k, t.data(), size_t(k) * 4);
        e->times = inline_values + k;
    } else {
        int32_t expected = live ? run_ctx->live_save_count : served_count(time_row);
        const float *row_times = time_row->times;
        std::vector<float> aligned;
        if (k > expected) {
            aligned.assign(v.begin(), v.begin() + k);
        } else if (k == 1 && expected > 1) {
            // A single value stands for the whole run: with 5 expected places it is repeated 5
            // times.
            aligned.assign(static_cast<size_t>(expected), v[0]);
        } else {
            // Each run value goes to the last row place not later than its time; places
            // without a run value get the missing value.
            aligned.assign(static_cast<size_t>(expected), missing_f32);
            // Both indexes run backwards. With row times 0, 1, 2, 3, 4 and run values at 1 and 3,
            // place 4 is passed over, 3 takes the second value, 2 is passed over and 1 takes the
            // first; 0, 2 and 4 stay missing.
            int64_t i = k - 1;
            for (int64_t j = expected - 1; j >= 0 && i >= 0; j--) {
                if (row_times[j] > t[i]) continue;
                aligned[j] = v[i--];
            }
        }
        e = place_entry(c, slot, live, static_cast<int32_t>(aligned.size()));
        memcpy(series_entry_values(e), aligned.data(), aligned.size() * 4);
        // The times are shared with the time row, not copied; grow_live_series points them at the
        // new row when live buffers move.
        e->times = time_row->times;
    }
    c->root[slot][dataset] = e;
    return hand_out(c, e, times, values, max, dataset, axis);
}

float *series_on_axis(model_hnd model, const char *axis, float *times, int32_t count, int dataset)
{
    if (!axis || compare_nocase(axis, "Time") == 0 || !model) return times;
    // The lookup takes a writable string, so it gets a copy of the name.
    std::vector<char> name(axis, axis + strlen(axis) + 1);
    int64_t slot = -1;
    if (!var_slot_from_name(model, name.data(), nullptr, &slot, 0, 0) || slot < 0) return times;
    float *axis_times = nullptr, *axis_values = nullptr;
    // The null axis ends the recursion, since hand_out then does not come back here. A series of
    // another length cannot be paired point by point, so the original times are kept.
    if (get_var_series(slot, &axis_times, &axis_values, -1, dataset, nullptr) != count) return times;
    return axis_values;
}

void series_cache_forget(model_hnd model)
{
    tag_series_cache *c = this_session().series_cache;
    if (!c || !model || c->model != model) return;
    // Even without the lock: a cache left pointing at a freed model would read it. Its pools
    // stay until the next reset, as a reader may still hold their arrays.
    results_lock lock;
    // The pool pointers are left in place, so the next reset can retire them.
    c->model = nullptr;
    c->root = nullptr;
    c->live_table = nullptr;
    c->n_slots = 0;
}

tag_series_cache *series_cache() { return this_session().series_cache; }

void series_cache_release()
{
    tag_series_cache *c = this_session().series_cache;
    if (!c) return;
    for (BlockPool *pool : {c->entry_pool, c->live_pool, c->retired[0], c->retired[1]}) free_block_pool(pool);
    free_grown_retired(c);
    // Pools replaced by growth since the last reset are still listed here, and no later reset will
    // come to retire them. The list itself goes after the pools it names.
    for (int32_t i = 0; i < c->n_grown_pools; i++) free_block_pool(c->grown_pools[i]);
    sized_free(c->grown_pools);
    sized_free(c);
    this_session().series_cache = nullptr;
}
