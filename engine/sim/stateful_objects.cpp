// The table of stateful objects and the three calls of compiled equations: creation,
// advancing by family, the SINTEG clamp object and the growth of an entry list.
#include "engine/sim/stateful_objects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sim/builtin_functions.h"
#include "engine/sim/delay_functions.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/instruction_words.h"
#include "engine/sim/queues.h"

namespace {

// ensure_table stores the address of the HeapPool's member pool, and this cast turns it back; it
// holds only while that member comes first in HeapPool.
HeapPool *state_heap() { return reinterpret_cast<HeapPool *>(run_ctx->state_pool); }

// The table on first use: one pointer per index, from a pool with room for 16 bytes per
// index to begin with.
bool ensure_table(int64_t n)
{
    if (run_ctx->state_objs) return true;
    if (n <= 0) return false;
    // Ten indices ask for 160 bytes and get 1024; a hundred get 1600.
    HeapPool *pool = create_heap_pool(static_cast<size_t>(std::max<int64_t>(16 * n, 1024)));
    if (!pool) return false;
    run_ctx->state_pool = &pool->pool;
    run_ctx->state_objs = static_cast<tag_state_obj **>(heap_pool_alloc(pool, static_cast<size_t>(n) * sizeof(void *)));
    return run_ctx->state_objs != nullptr;
}

bool index_ok(int64_t index) { return index >= 0 && index < state_object_count(); }

// Callers rely on this not returning: they go on without a check, as if the count were within the
// limit.
[[noreturn]] void stop_for_entries(int64_t slot)
{
    note_current_variable();
    report(0, msg_error, GetResourceString(msg_too_many_entries), slot_display_name(run_ctx->model, slot));
    abort_run();
}

// Entries a new object of this code needs (step 1 of creation).
int64_t entries_needed(int code, int64_t slot, const void *a, const void *b, double x, double z)
{
    switch (code) {
    case state_delay_n:
    // Rounds the order to the nearest whole number: 2.6 gives 3, while 0.2 gives 0 and is raised
    // to 1. An order above the limit comes back as one more than it, which create_state_object
    // refuses.
    case state_smooth_n: return state_whole_count(std::trunc(z + 0.5), 1, max_state_entries);
    case state_delay_batch:
    case state_net_present_value: return 1;
    case state_depreciate_schedule:
        // Called without an object, since none exists yet: only the number of entries is wanted
        // here.
        return schedule_weights(run_ctx->model, nullptr, static_cast<const double *>(a),
                                static_cast<const double *>(b));
    case state_depreciate_straightline: return straightline_entries(x, z);
    // With x = 10 and a TIME STEP of 0.25 the guess is 41 entries; with x = 0.1 it is 1, raised to
    // 5. The outer minimum turns the "too many" answer into the limit itself, so a guess alone
    // does not stop the run.
    default:
        // a first guess for the lists that grow; growth takes over from it
        return std::min(state_whole_count(std::trunc(x / run_ctx->time_step) + 1, 5, max_state_entries), max_state_entries);
    }
}

// The object of index with room for n entries, zeroed but for its capacity; null when the
// index is bad (reported).
tag_state_obj *fresh_object(int64_t index, int64_t n, int code, int64_t slot)
{
    if (!ensure_table(state_object_count()) || !index_ok(index)) {
        report(0, msg_box_internal, "SPL1145 %lld %d", static_cast<long long>(index), code);
        return nullptr;
    }
    tag_state_obj *obj = run_ctx->state_objs[index];
    // An object left from an earlier creation is reused and never shrinks; it is reallocated only
    // when n exceeds its capacity.
    if (!obj) {
        obj = static_cast<tag_state_obj *>(heap_pool_alloc(state_heap(), state_obj_bytes(n)));
        obj->capacity = n;
    } else if (n > obj->capacity) {
        obj = static_cast<tag_state_obj *>(heap_pool_realloc(state_heap(), obj, state_obj_bytes(n)));
        obj->capacity = n;
    }
    // Stored again in every case, because growing may have moved the object.
    run_ctx->state_objs[index] = obj;
    // The capacity lies inside the block about to be zeroed, so it is kept aside and put back. The
    // whole allocation is cleared, not just the n entries asked for: 112 bytes for a capacity of
    // 3.
    int64_t capacity = obj->capacity;
    std::memset(obj, 0, state_obj_bytes(capacity));
    obj->capacity = capacity;
    obj->code = static_cast<uint16_t>(code);
    obj->slot = slot;
    return obj;
}

const char *function_name(int code)
{
    const tag_opcode_info *info = opcode_info(static_cast<uint32_t>(code));
    return info ? info->name : "?";
}

}  // namespace

int64_t state_whole_count(double v, int64_t lo, int64_t hi)
{
    // Written as a negated comparison so that NaN leaves here too. The cast at the end then sees
    // only values between lo and hi; converting NaN or a value beyond the integer range would be
    // undefined.
    if (!(v >= static_cast<double>(lo))) return lo;
    if (v > static_cast<double>(hi)) return hi + 1;
    return static_cast<int64_t>(v);
}

int64_t state_object_count()
{
    tag_model_block *head = model_head(run_ctx->model);
    return head ? static_cast<int64_t>(head->memory_slot_count) : 0;
}

tag_state_obj *state_object(int64_t index)
{
    if (!run_ctx->state_objs || !index_ok(index)) return nullptr;
    return run_ctx->state_objs[index];
}

// The table and the objects live in the one pool, so freeing it invalidates every pointer
// state_object has given out. Both fields are cleared so that the next creation starts with a new
// pool.
void free_state_objects()
{
    if (run_ctx->state_pool) free_block_pool(run_ctx->state_pool);
    run_ctx->state_pool = nullptr;
    run_ctx->state_objs = nullptr;
}

const char *state_slot_name(const tag_state_obj *obj)
{
    return slot_display_name(run_ctx->model, obj->slot);
}

double create_state_object(int code, int64_t index, int64_t slot, void *a, void *b, double x, double y, double z)
{
    const int64_t n = entries_needed(code, slot, a, b, x, z);
    // Checked before anything is allocated, while the table still holds whatever it held for this
    // index.
    if (n > max_state_entries) stop_for_entries(slot);
    tag_state_obj *obj = fresh_object(index, n, code, slot);
    if (!obj) return 0;
    switch (code) {
    case state_fixed_pipeline:
    case state_info_pipeline:
    case state_material_pipeline:
    case state_delay_material:
    case state_delay_information:
    case state_delay_fixed: return pipeline_create(obj, x, y, z);
    case state_delay_n:
    case state_smooth_n: return delay_n_create(obj, y, n);
    case state_delay_batch: return delay_batch_create(obj, x, y, z);
    case state_delay_profile: return delay_profile_create(obj, y, z);
    case state_queue_fifo:
        // Both queue forms and the conveyor take y before x. The plain queue shares queue_create
        // with the attribute form and passes null and 0 for the second profile and z.
        return queue_create(run_ctx->model, index, static_cast<const tag_lookup_rec *>(a), nullptr, y, x, 0);
    case state_queue_fifo_attrib:
        return queue_create(run_ctx->model, index, static_cast<const tag_lookup_rec *>(a),
                            static_cast<const tag_lookup_rec *>(b), y, x, z);
    case state_delay_conveyor:
        return conveyor_create(run_ctx->model, index, static_cast<const tag_lookup_rec *>(a), y, x);
    case state_depreciate_schedule:
        return schedule_create(run_ctx->model, obj, static_cast<const double *>(a), static_cast<const double *>(b), x,
                               y);
    case state_depreciate_straightline: return straightline_create(obj, x, y, z);
    case state_net_present_value: return npv_create(obj, x, y, z);
    // Codes without a creation routine, such as state_sinteg_clamp and state_memory_159, end here.
    // Their zeroed object is already in the table by then.
    default:
        report(0, msg_box_internal, "SPL1146 %d", code);
        return 0;
    }
}

double create_sinteg_state(int code, int64_t index, int64_t slot, double inival, double min, double max,
                           double quantum, double special, double threshold)
{
    // One entry is enough, as the clamp keeps no list. If no object can be had, the level still
    // gets its initial value.
    tag_state_obj *obj = fresh_object(index, 1, code, slot);
    if (!obj) return inival;
    obj->p0 = min;
    obj->p1 = max;
    obj->p2 = quantum;
    // The single entry serves as two more parameters: a is the special value, b its threshold.
    obj->first_entry = {special, threshold};
    return inival;
}

double advance_state(int64_t index, void *pointer, double v, double w, double x, double y)
{
    tag_state_obj *obj = state_object(index);
    if (!obj) {
        report(0, msg_box_internal, "SPL1144 %lld %g %g", static_cast<long long>(index), v, w);
        return 0;
    }
    // The code stored at creation picks the family, so the call need not repeat it. Several
    // families get the index as well as or instead of obj: growing a list may move the object, and
    // a pointer taken before that must not be used afterwards.
    switch (obj->code) {
    case state_fixed_pipeline:
    case state_info_pipeline:
    case state_material_pipeline:
    case state_delay_material:
    case state_delay_information:
    case state_delay_fixed: pipeline_advance(run_ctx->model, index, v, x); break;
    // DELAY N and SMOOTH N share one update; the last argument, 1 or 0, tells them apart.
    case state_delay_n: delay_n_update(obj, v, x, 1); break;
    case state_smooth_n: delay_n_update(obj, v, x, 0); break;
    case state_delay_batch: delay_batch_advance(obj, v, w, x); break;
    // The input is a rate and is spread as a quantity: 8 per time unit with a TIME STEP of 0.25
    // puts in 2.
    case state_delay_profile:
        profile_distribute(run_ctx->model, index, static_cast<const tag_lookup_rec *>(pointer), 0, x,
                           v * run_ctx->time_step);
        break;
    case state_queue_fifo:
    case state_queue_fifo_attrib: queue_fifo_update(run_ctx->model, index, v, w, x, y); break;
    case state_delay_conveyor: conveyor_update(run_ctx->model, obj, index, 0, v, w, x); break;
    case state_memory_159:
    case state_depreciate_schedule:
    case state_depreciate_straightline:
    case state_net_present_value:
        // No value is defined for these during a run; a missing value here would look
        // like a result, so the run ends instead.
        note_current_variable();
        report(0, msg_error, GetResourceString(msg_function_stops_run), state_slot_name(obj),
               function_name(obj->code));
        abort_run();
    default: break;  // the SINTEG clamp acts only when the level is published
    }
    return 0;
}

tag_state_obj *grow_state_entries(model_hnd model, int64_t index, int64_t position, int64_t minimum, double t)
{
    tag_state_obj *obj = state_object(index);
    if (!obj) return nullptr;
    if (obj->count >= obj->capacity || minimum > obj->capacity) {
        // Tested before the capacity is worked out, so below here count + 1 is at most
        // max_state_entries.
        if (obj->count >= max_state_entries || minimum > max_state_entries) stop_for_entries(obj->slot);
        // Without a minimum, a full list of 20 entries grows to 25 and one of 200 to 220; growing
        // by a tenth keeps reallocations rare in long lists.
        int64_t capacity = minimum > 0 ? minimum : obj->count + std::max<int64_t>(5, obj->count / 10);
        // A minimum no larger than count would leave no room for the insertion below, hence at
        // least count + 1.
        capacity = std::min(std::max(capacity, obj->count + 1), max_state_entries);
        // A full list of 4800000 entries grows to 5280000 and warns; when that one is full, count
        // is already above the mark and the growth is silent.
        if (capacity > large_state_entries && obj->count <= large_state_entries)
            report(0, msg_warning, GetResourceString(msg_many_entries), slot_display_name(model, obj->slot));
        obj = static_cast<tag_state_obj *>(heap_pool_realloc(state_heap(), obj, state_obj_bytes(capacity)));
        obj->capacity = capacity;
        run_ctx->state_objs[index] = obj;
    }
    if (position < 0) return obj;
    tag_state_entry *e = state_entries(obj);
    // A position past the end appends. With 4 entries and position 1, entries 1 to 3 move to 2 to
    // 4; the ranges overlap, so memmove is needed. The step above has made sure of one free entry.
    position = std::min(position, obj->count);
    std::memmove(e + position + 1, e + position, static_cast<size_t>(obj->count - position) * sizeof *e);
    e[position] = {t, 0};
    obj->count++;
    return obj;
}

int state_function_runnable(int code)
{
    // These are the same four codes that end the run in advance_state; the two lists must change
    // together.
    switch (code) {
    case state_memory_159:
    case state_depreciate_schedule:
    case state_depreciate_straightline:
    case state_net_present_value: return 0;
    default: return 1;
    }
}

int refuse_unrunnable_state_function(model_hnd model, uint32_t variable, uint32_t function_sym)
{
    const tag_sym_entry *f = sym_entry(model, function_sym);
    if (!f || f->type != MEMORY_FUNCTION) return 0;
    // Only the low byte of first_slot is the function code: 0x1A0 gives 160, DEPRECIATE BY
    // SCHEDULE.
    int code = static_cast<int>(f->first_slot & 0xFF);
    if (state_function_runnable(code)) return 0;
    report(0, msg_error, GetResourceString(msg_function_not_runnable), symbol_name_text(model, variable),
           symbol_name_text(model, function_sym));
    return -1;
}
