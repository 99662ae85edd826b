// Worker run contexts: the copy of a set-up run's context with its compiled sections moved
// to the copy's arrays, and one simulation on it.
#include "engine/sim/worker_ctx.h"

#include <csetjmp>
#include <cstring>
#include <unordered_map>

#include "engine/model/constant_values.h"
#include "engine/model/fp_control.h"
#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/memory.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/fp_trap.h"
#include "engine/sim/instruction_words.h"
#include "engine/sim/interpreter.h"
#include "engine/sim/linearisation_trace.h"
#include "engine/sim/random_numbers.h"
#include "engine/sim/stateful_objects.h"
#include "engine/sim/time_loop.h"
#include "engine/runtime/live_state.h"

namespace {

constexpr size_t worker_pool_chunk = 100000;
constexpr int n_sections = 9;

// The count of level slots, held down to n_slots: a head that says 12 in a run of 10 slots gives
// 10. The rates array is sized by it and move_slot tests addresses against it, so both must go on
// using this one function.
int64_t n_levels_of(const tag_run_ctx *rc)
{
    tag_model_block *head = model_head(rc->model);
    int64_t n = head ? static_cast<int64_t>(head->level_slot_count) : 1;
    return n > rc->n_slots ? rc->n_slots : n;
}

// Copies compiled blocks into another context's pool, moving every slot address from the
// source context's arrays to the copy's. A block whose words it cannot account for (an
// opaque record, an address outside the arrays, a word without an opcode) fails the copy.
class section_copier {
public:
    // The target context needs its pool, value_vector and rates before any list is copied, because
    // move_slot works out the new addresses from them.
    section_copier(const tag_run_ctx *from, tag_run_ctx *to) : from_(from), to_(to), n_levels_(n_levels_of(from)) {}

    // Copies a null-ended list of blocks and, through copy_block, every list those blocks refer
    // to. A null result means either a null list or a failed copy, so a caller for whom an absent
    // list is legal must test for that first.
    void **copy_list(void *const *list)
    {
        if (!list) return nullptr;
        auto it = lists_.find(list);
        if (it != lists_.end()) return it->second;
        size_t n = 0;
        while (list[n]) n++;
        auto *out = static_cast<void **>(block_pool_alloc(to_->run_pool, (n + 1) * sizeof(void *), 1));
        if (!out) return nullptr;
        // Entered before its blocks are copied: a block that leads back to this list then finds
        // the copy under way instead of recursing without end. A list reached twice is copied
        // once.
        lists_[list] = out;
        for (size_t i = 0; i < n; i++) {
            out[i] = copy_block(static_cast<const instruction_word *>(list[i]));
            if (!out[i]) return nullptr;
        }
        out[n] = nullptr;
        return out;
    }

private:
    // Copies the block's words as they stand, then changes only the operands that hold addresses.
    // Loop words, opcodes and other operands keep their values.
    void *copy_block(const instruction_word *block)
    {
        auto it = blocks_.find(block);
        if (it != blocks_.end()) return it->second;
        int64_t words = block_words(block);
        // The length is worked out before anything is allocated, and that walk has already found a
        // record for every opcode, which is why the loop below uses info without testing it.
        if (words <= 0) return nullptr;
        auto *out = static_cast<instruction_word *>(block_pool_alloc(to_->run_pool, words * sizeof(instruction_word), 1));
        if (!out) return nullptr;
        std::memcpy(out, block, words * sizeof(instruction_word));
        // Noted before the operands are walked, for the same reason as in copy_list: a nested list
        // may contain this block again.
        blocks_[block] = out;
        const uint32_t n_loops = block[0].u32[0];
        // Word 0 holds the loop count and that many loop words follow, so with 2 loops the first
        // opcode is at word 3; if it has 2 operands the next is at word 6. A zero word ends the
        // block.
        for (int64_t i = 1 + n_loops; out[i].u64 != 0;) {
            const tag_opcode_info *info = opcode_info(out[i].u32[0]);
            for (int k = 0; k < info->n_operands; k++) {
                instruction_word &w = out[i + 1 + k];
                if (info->operands[k] == opnd_slot) {
                    if (!move_slot(&w)) return nullptr;
                } else if (info->operands[k] == opnd_blocks) {
                    // A null nested list fails the copy too, since copy_list answers null for it.
                    w.ptr = copy_list(static_cast<void *const *>(w.ptr));
                    if (!w.ptr) return nullptr;
                }
            }
            i += 1 + info->n_operands;
        }
        return out;
    }

    // The block's length in words, end word included; 0 when a word has no opcode or an
    // operand is one no copy can carry (opaque records belong to the model tests).
    static int64_t block_words(const instruction_word *block)
    {
        const uint32_t n_loops = block[0].u32[0];
        // A count above the interpreter's limit is refused before it is used as an offset into the
        // block.
        if (n_loops > static_cast<uint32_t>(interp_max_loops)) return 0;
        int64_t i = 1 + n_loops;
        while (block[i].u64 != 0) {
            const tag_opcode_info *info = opcode_info(block[i].u32[0]);
            if (!info) return 0;
            for (int k = 0; k < info->n_operands; k++)
                if (info->operands[k] == opnd_record) return 0;
            i += 1 + info->n_operands;
        }
        // i stands on the end word here. One loop and one instruction of 2 operands take i from 2
        // to 5, giving 6 words.
        return i + 1;
    }

    // Keeps the offset and changes the base: the address of slot 7 in the source's value_vector
    // becomes that of slot 7 in the copy's. False for an address in none of the known places,
    // which would otherwise leave the worker writing into the source run.
    bool move_slot(instruction_word *w) const
    {
        auto *p = static_cast<double *>(w->ptr);
        if (p >= from_->value_vector && p < from_->value_vector + from_->n_slots) {
            w->ptr = to_->value_vector + (p - from_->value_vector);
        } else if (from_->rates && p >= from_->rates && p < from_->rates + n_levels_) {
            w->ptr = to_->rates + (p - from_->rates);
        } else if (p == &from_->constraint_cell) {
            // This cell is a member of the context itself, not of an array, so it is matched by
            // its exact address.
            w->ptr = &to_->constraint_cell;
        } else {
            return false;
        }
        return true;
    }

    const tag_run_ctx *from_;
    tag_run_ctx *to_;
    int64_t n_levels_;
    // Both maps go from source address to copy and last as long as the copier, so blocks shared
    // between sections stay shared in the copy.
    std::unordered_map<const void *, void **> lists_;
    std::unordered_map<const void *, void *> blocks_;
};

// As move_slot, but for value_vector alone; null for a null pointer or one outside that array.
double *moved(const tag_run_ctx *from, const tag_run_ctx *to, double *p)
{
    if (!p || p < from->value_vector || p >= from->value_vector + from->n_slots) return nullptr;
    return to->value_vector + (p - from->value_vector);
}

bool model_reads_data(const tag_model_block *head, int64_t n_slots)
{
    for (int64_t s = 0; s < n_slots; s++)
        if (head->slot_types[s] == EXG || head->slot_types[s] == EXG_DYNAMIC || head->slot_types[s] == DATA_EQ)
            return true;
    return false;
}

// The protected part of worker_simulate; holds nothing with a destructor (the trap jumps
// into it).
int32_t worker_simulate_trapped(bool *faulted)
{
    tag_abort_point point;
    // Volatile because it is set after sigsetjmp: a plain local changed there would have no
    // defined value after the jump back.
    volatile int32_t r = 0;
    fp_arm_run_point(&point);
    if (sigsetjmp(point.env, 1) == 0) {
        run_ctx->simulation_state = 5;
        r = initialise_run('S');
    } else {
        fp_report_trap();
        *faulted = true;
    }
    // Reached on both paths. The point lives in this frame, so it must be disarmed before the
    // function returns.
    fp_disarm_run_point(&point);
    run_ctx->simulation_state = 4;
    return r;
}

}  // namespace

// Judges the calling thread's current context. initialise_run starts no trace and updates no data
// series on a worker, so a model that needs either is turned away here, as are live runs, games
// and slider runs.
bool worker_ctx_possible()
{
    const tag_run_ctx *rc = run_ctx;
    tag_model_block *head = model_head(rc->model);
    if (!head || !head->slot_types || !rc->value_vector || !rc->run_pool) return false;
    if (live_mode_on() || rc->run_state != 0 || rc->slider_mode != 0 || rc->data_cache) return false;
    if (trace_enabled(head->settings) || model_reads_data(head, rc->n_slots)) return false;
    return true;
}

// The result belongs to the caller, who releases it with worker_ctx_free; null when memory runs
// out or a section cannot be copied. The shared pointers taken below still belong to the source,
// which must outlive the copy.
tag_run_ctx *worker_ctx_make(const tag_run_ctx *from)
{
    tag_model_block *head = model_head(from->model);
    auto *rc = static_cast<tag_run_ctx *>(sized_alloc(sizeof(tag_run_ctx)));
    if (!rc) return nullptr;
    // Fields not set below stay zero. Among them is derived_pool, which makes worker_simulate
    // derive the copy's own sections at its first run.
    std::memset(rc, 0, sizeof *rc);

    // What the simulation reads and never changes: its model, times, settings of the run,
    // shared blocks.
    rc->model = from->model;
    rc->simulation_state = from->simulation_state;
    rc->lookup_block = from->lookup_block;
    rc->lookup_data = from->lookup_data;
    rc->data_words = from->data_words;
    rc->run_lookup_block = from->run_lookup_block;
    rc->run_text_block = from->run_text_block;
    rc->time = from->time;
    rc->time_step = from->time_step;
    rc->time_plus = from->time_plus;
    rc->time_minus = from->time_minus;
    rc->final_time = from->final_time;
    rc->initial_time = from->initial_time;
    rc->next_save = from->next_save;
    rc->saveper = from->saveper;
    rc->integration = from->integration;
    rc->memory_limit_mb = from->memory_limit_mb;
    rc->sim_command_kind = from->sim_command_kind;
    rc->init_count = from->init_count;
    rc->run_name = from->run_name;
    rc->report_target = from->report_target;
    rc->slot_message_mask = from->slot_message_mask;
    rc->save_types = from->save_types;
    rc->next_pause = from->next_pause;
    rc->pause_interval = from->pause_interval;
    rc->pl_start_time = from->pl_start_time;
    rc->first_init_done = from->first_init_done;
    rc->n_slots = from->n_slots;
    rc->n_saved = from->n_saved;
    rc->rk_substeps = from->rk_substeps;
    rc->abs_tol = from->abs_tol;
    rc->rel_tol = from->rel_tol;

    const int64_t n_slots = from->n_slots;
    const int64_t n_levels = n_levels_of(from);
    const size_t lookup_bytes = static_cast<size_t>(head->lookup_count) * sizeof(tag_lookup_rec);
    rc->run_pool = create_block_pool(worker_pool_chunk);
    rc->value_vector = static_cast<double *>(sized_alloc(n_slots * sizeof(double)));
    rc->last_saved = static_cast<double *>(sized_alloc(n_slots * sizeof(double)));
    // At least one element, so that a model without levels is not taken for a failed allocation.
    rc->rates = static_cast<double *>(sized_alloc((n_levels > 0 ? n_levels : 1) * sizeof(double)));
    rc->lookup_records = lookup_bytes ? sized_alloc(lookup_bytes) : nullptr;
    bool ok = rc->run_pool && rc->value_vector && rc->last_saved && rc->rates && (rc->lookup_records || !lookup_bytes);
    if (ok) {
        std::memcpy(rc->value_vector, from->value_vector, n_slots * sizeof(double));
        // Filled from the current values, not from the source's last_saved, just as initialise_run
        // does at the start of each simulation.
        std::memcpy(rc->last_saved, from->value_vector, n_slots * sizeof(double));
        if (from->rates) std::memcpy(rc->rates, from->rates, (n_levels > 0 ? n_levels : 1) * sizeof(double));
        if (lookup_bytes) std::memcpy(rc->lookup_records, from->lookup_records, lookup_bytes);
        // Range notes are never made on a worker: its records keep no flags to write.
        for (uint64_t i = 0; i < head->lookup_count; i++) static_cast<tag_lookup_rec *>(rc->lookup_records)[i].warn.flags = 0;
    }
    // The Runge-Kutta work vectors, when the base run made them: a worker then never looks
    // its tolerances up again.
    if (ok && from->work_vec[0]) {
        for (int i = 0; i < 5 && ok; i++) {
            rc->work_vec[i] = rc->work_ptr[i] = static_cast<double *>(sized_alloc((n_levels > 0 ? n_levels : 1) * sizeof(double)));
            ok = rc->work_vec[i] != nullptr;
        }
    }
    rc->time_ptr = moved(from, rc, from->time_ptr);
    rc->time_step_ptr = moved(from, rc, from->time_step_ptr);
    rc->final_time_ptr = moved(from, rc, from->final_time_ptr);
    rc->initial_time_ptr = moved(from, rc, from->initial_time_ptr);
    rc->saveper_ptr = moved(from, rc, from->saveper_ptr);
    rc->pause_ptr = moved(from, rc, from->pause_ptr);
    // pause_ptr is left out of the test: it may be null, whereas the other five are read through
    // during a run.
    ok = ok && rc->time_ptr && rc->time_step_ptr && rc->final_time_ptr && rc->initial_time_ptr && rc->saveper_ptr;

    // One copier serves all the sections, and it comes after the allocations whose addresses it
    // needs.
    section_copier copier(from, rc);
    for (int s = 0; s < n_sections && ok; s++) {
        if (!from->section_list[s]) continue;
        rc->section_list[s] = copier.copy_list(from->section_list[s]);
        ok = rc->section_list[s] != nullptr;
    }
    // The single way out for every failure above; what was made so far is released together.
    if (!ok) {
        worker_ctx_free(rc);
        return nullptr;
    }
    return rc;
}

void worker_ctx_free(tag_run_ctx *rc)
{
    if (!rc) return;
    tag_run_ctx *caller = run_ctx;
    // the free functions work on the calling thread's context
    run_ctx = rc;
    // These three act on run_ctx, so they come while rc is current and before its arrays and pools
    // are released.
    free_state_objects();
    discard_random_streams(0);
    interp_forget_derived_sections();
    run_ctx = caller;
    for (int i = 0; i < 6; i++) sized_free(rc->work_vec[i]);
    sized_free(rc->value_vector);
    sized_free(rc->last_saved);
    sized_free(rc->rates);
    sized_free(rc->lookup_records);
    free_block_pool(rc->run_pool);
    free_block_pool(rc->matrix_pool);
    sized_free(rc);
}

// Runs one simulation on the calling thread's context, which must be one from worker_ctx_make.
// Gives 1 after a floating-point trap, a negative result unchanged (-1 for a refused time axis),
// and 0 otherwise.
int32_t worker_simulate()
{
    tag_run_ctx *rc = run_ctx;
    if (!rc->derived_pool) interp_derive_sections();
    // every simulation starts its step control afresh, as a plain run does
    rc->rk_substeps = 1;
    bool faulted = false;
    int32_t r;
    {
        // The scope belongs to this frame, outside the function the trap jumps into, so its
        // destructor runs after a trap as well.
        fp_run_scope exceptions;
        r = worker_simulate_trapped(&faulted);
    }
    discard_random_streams(1);
    if (faulted) return 1;
    // A positive result from the loop only asks for an early end and becomes 0, which leaves 1 to
    // mean a trap.
    return r < 0 ? r : 0;
}
