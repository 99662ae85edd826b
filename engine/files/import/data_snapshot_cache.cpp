// The snapshot cache of data values: recording, replay and rewind.
#include "engine/files/import/data_snapshot_cache.h"

#include <cmath>
#include <vector>

#include "engine/model/node_codes.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/report.h"

namespace {

// Largest cache, in megabytes of values, for one run.
constexpr int64_t cache_limit_mb = 512;

// head.slots points into the storage of slots, so slots is filled once when the cache is made and
// must not be resized afterwards. Row i of values starts at i x n_values and belongs to times[i],
// so the two vectors have to grow together.
struct tag_data_cache {
    tag_data_cache_head head{};
    std::vector<int64_t> slots;
    std::vector<double> times;   // per snapshot; missing while empty
    std::vector<double> values;  // n_values per snapshot
};

// Like the rest of the run's data, touched only by the simulation's worker thread.
struct tag_cache_state {
    bool on = false;
    tag_data_cache *cache = nullptr;
};

tag_cache_state &state()
{
    static tag_cache_state s;
    return s;
}

void switch_off()
{
    state().on = false;
}

}  // namespace

void set_data_cache_switch(bool on) { state().on = on; }
bool data_cache_switch() { return state().on; }

void data_cache_record(const tag_data_series_set *set, const double *values, double time)
{
    tag_cache_state &s = state();
    if (!s.on || run_ctx->init_count < 2) return;
    if (!s.cache) {
        int64_t n = static_cast<int64_t>(set->elements.size());
        if (n == 0) {
            switch_off();
            return;
        }
        double steps = run_ctx->time_step > 0 ? std::floor((run_ctx->final_time - run_ctx->initial_time) / run_ctx->time_step) : 0;
        // For example, 100000 steps of 1000 elements make 100 million values, 100 x 8 = 800 MB,
        // which is over the limit.
        if (steps > 0 && (static_cast<int64_t>(steps) * n / 1000000) * 8 > cache_limit_mb) {
            report(0, msg_warning, "Too much data; unable to cache for speed.");
            switch_off();
            return;
        }
        s.cache = new tag_data_cache;
        for (const tag_data_element &d : set->elements) s.cache->slots.push_back(d.slot);
        s.cache->head.n_values = n;
        s.cache->head.slots = s.cache->slots.data();
        // One empty row is made up front, so recording cursor 0 already has a place to write.
        s.cache->times.push_back(missing_value);
        s.cache->values.assign(static_cast<size_t>(n), missing_value);
        s.cache->head.n_snapshots = 1;
        run_ctx->data_cache = &s.cache->head;
    }
    tag_data_cache *c = s.cache;
    tag_data_cache_head &h = c->head;
    double cursor_time = c->times[static_cast<size_t>(h.recording)];
    if (cursor_time == time) return;
    // A missing cursor time means the row is still empty and is filled in place; a later TIME
    // moves on to the next row. After a rewind, rows already made are filled again before new ones
    // are added.
    if (cursor_time != missing_value && time > cursor_time) {
        h.recording++;
        if (h.recording == h.n_snapshots) {
            c->times.push_back(missing_value);
            c->values.resize(c->values.size() + static_cast<size_t>(h.n_values), missing_value);
            h.n_snapshots++;
        }
    }
    c->times[static_cast<size_t>(h.recording)] = time;
    // The row address is taken after the resize above, because growing may move the values.
    double *row = c->values.data() + h.recording * h.n_values;
    for (int64_t k = 0; k < h.n_values; k++) row[k] = values[c->slots[static_cast<size_t>(k)]];
    h.state = data_cache_recording;
}

bool data_cache_replay(double *values, double time)
{
    tag_cache_state &s = state();
    tag_data_cache *c = s.cache;
    if (!s.on || !c || c->head.state < data_cache_recorded) return false;
    tag_data_cache_head &h = c->head;
    // The cursor steps back past snapshots later than TIME, then forward to the first one not
    // earlier. With times 0, 1, 2 and the cursor on 2, TIME 1 takes one step back.
    auto time_at = [&](int64_t i) { return c->times[static_cast<size_t>(i)]; };
    while (h.replay > 0 && time_at(h.replay) > time) h.replay--;
    while (h.replay + 1 < h.n_snapshots && time > time_at(h.replay)) h.replay++;
    // Only an exact match counts: with snapshots at 0 and 1, TIME 0.5 ends the caching.
    if (time_at(h.replay) == time) {
        const double *row = c->values.data() + h.replay * h.n_values;
        for (int64_t k = 0; k < h.n_values; k++) values[c->slots[static_cast<size_t>(k)]] = row[k];
        h.state = data_cache_replaying;
        return true;
    }
    report(0, msg_warning, "Time axis changing; unable to cache data for speed.");
    switch_off();
    return false;
}

void data_cache_rewind()
{
    tag_data_cache *c = state().cache;
    if (!c) return;
    c->head.state = data_cache_empty;
    // n_snapshots and the storage stay, so the next recording starts again at row 0 without
    // allocating.
    c->head.replay = c->head.recording = 0;
    for (double &t : c->times) t = missing_value;
}

void free_data_cache()
{
    tag_cache_state &s = state();
    // The run's pointer is cleared before the delete, and only if it refers to this head.
    if (s.cache && run_ctx->data_cache == &s.cache->head) run_ctx->data_cache = nullptr;
    delete s.cache;
    s.cache = nullptr;
}
