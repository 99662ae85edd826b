// Re-creating, retiring and freeing the sketch value caches of the current model.
#include "engine/session/value_caches.h"
#include "engine/runtime/gui_services.h"

#include "engine/model/model_block.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/sync.h"
#include "engine/session/display_runs.h"
#include "engine/runtime/live_state.h"

// Rebuilds the sketch caches by swapping whole pools. A reset puts the old pools on the retired
// list, makes new ones under the lock and notes which run they serve. In live mode the retired
// pools wait for a later free_retired_value_pools; in the other modes the reset frees them itself.
// refresh_sketch_values picks the mode from the live state and the sketch window.
tag_sketch_value_cache sketch_values = {0, 0, -1, -1, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0};


namespace {

pthread_mutex_t cache_mutex;
pthread_once_t cache_mutex_once = PTHREAD_ONCE_INIT;
void make_cache_mutex() { init_recursive_mutex(&cache_mutex); }

// The list node is allocated from the pool being retired, so it needs no freeing of its own. A
// pool may be retired only once, or it would be freed twice; null is ignored.
void retire(BlockPool *pool)
{
    if (!pool) return;
    auto *node = static_cast<tag_retired_pool *>(block_pool_alloc(pool, sizeof(tag_retired_pool), 0));
    node->pool = pool;
    node->next = sketch_values.retired;
    sketch_values.retired = node;
    sketch_values.deferred_work |= deferred_free_pools;
}

size_t value_slot_count(model_hnd model)
{
    tag_model_block *m = model_head(model);
    size_t n = m ? static_cast<size_t>(m->level_slot_count + m->aux_slot_count) : 0;
    // At least one slot, so the tables have an entry even without a model or with an empty one.
    return n ? n : 1;
}

}  // namespace

pthread_mutex_t *value_cache_lock()
{
    // pthread_once lets several threads ask for the lock first without initialising it twice.
    pthread_once(&cache_mutex_once, make_cache_mutex);
    return &cache_mutex;
}


int reset_display_values(int display_run, int mode, int quiet)
{
    // Runs before the checks below, so these views are refreshed even when the caches stay
    // untouched.
    if (session_preferences().toolkit_gui) newgui_refresh_value_views();
    if (mode == values_live && !live_mode_on()) {
        if (!sketch_values.cache_pool) return 0;
        mode = values_stored;
    }
    pthread_mutex_t *lock = value_cache_lock();
    if (!lock_with_timeout(lock, value_cache_lock_ms)) return 0;

    retire(sketch_values.cache_pool);
    retire(sketch_values.live_pool);
    sketch_values.cache_pool = nullptr;
    if (mode != values_live) {
        free_retired_value_pools();
        sketch_values.live_pool = nullptr;
        sketch_values.live_table = nullptr;
        if (mode == values_drop) {
            sketch_values.cache_table = nullptr;
            pthread_mutex_unlock(lock);
            return 0;
        }
    }

    model_hnd model = current_model();
    size_t slots = value_slot_count(model);
    sketch_values.cache_pool = create_block_pool(0);
    sketch_values.cache_table = static_cast<tag_value_series ***>(
        block_pool_alloc(sketch_values.cache_pool, slots * sizeof(tag_value_series **), 0));
    tag_model_settings *s = settings_of(model);
    // Live mode leaves the window bounds and live_count as they were; only the other branches set
    // them.
    if (mode == values_live) {
        sketch_values.live_pool = create_block_pool(0);
        // The live table lies in the cache pool, not the live pool, so it goes when cache_pool is
        // freed.
        sketch_values.live_table = static_cast<tag_value_series **>(
            block_pool_alloc(sketch_values.cache_pool, slots * sizeof(tag_value_series *), 0));
    } else if (s) {
        sketch_values.window_start = static_cast<float>(settings_value<double>(s, settings_axis_start_byte));
        sketch_values.window_end = static_cast<float>(settings_value<double>(s, settings_axis_end_byte));
        sketch_values.live_count = 1;
    } else {
        sketch_values.window_start = sketch_values.window_end = 0;
        sketch_values.live_count = 0;
        sketch_values.live_capacity = 0;
    }

    sketch_values.current_display_run = display_run;
    sketch_values.current_loaded_run = -1;
    // The index is kept even when it names no run: with two runs, index 2 stays in
    // current_display_run while current_loaded_run remains -1.
    if (s && display_run >= 0 && display_run < display_run_count(s))
        sketch_values.current_loaded_run = display_run_entry(s, display_run)->run_index;

    // Asks for the live state, not the mode, so a stored reset during a live run also triggers the
    // refresh. The sliders are refreshed whether quiet is set or not.
    if (live_mode_on()) {
        if (ui_restricted()) refresh_sketch_sliders();
        else if (!quiet) {
            sketch_values.deferred_work |= deferred_values_changed;
            post_main_frame_work();
        }
    }
    pthread_mutex_unlock(lock);
    return 1;
}

void free_retired_value_pools()
{
    while (tag_retired_pool *node = sketch_values.retired) {
        // The next pointer is read first, because freeing the pool destroys the node.
        sketch_values.retired = node->next;
        free_block_pool(node->pool);  // the node goes with its pool
    }
}

void refresh_sketch_values()
{
    model_hnd model = current_model();
    tag_model_settings *s = settings_of(model);
    if (!s) return;
    if (live_mode_on()) {
        // No window is invalidated here, since a reset that is not quiet requests the update
        // itself.
        reset_display_values(-1, values_live, 0);
        return;
    }
    void *window = model_state_fields(s)->sketch_window;
    // Without a sketch window that shows values, the caches are left as they are.
    if (window && sketch_window_shows_values(window)) {
        reset_display_values(-2, values_stored, 0);
        invalidate_sketch_window(window);
    }
}
