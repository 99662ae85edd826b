// Range warnings of variables with a declared minimum or maximum.
#include "engine/sim/range_checks.h"

#include <cstdint>

#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sim/engine_state.h"

namespace {

constexpr int subkind_range = 204;

constexpr uint8_t state_inside = 0;
constexpr uint8_t state_above = 1;
constexpr uint8_t state_below = 2;

// Marks a side without a bound: range_check compares range_min and range_max with it exactly, so a
// bound declared with this very value counts as none.
const float no_bound = static_cast<float>(missing_value);

// The state bytes behind the pointer cell that run_ctx->range_state points at, in one block of
// the run's pool; the pool rounds requests to 4 bytes only, so the cell is aligned here.
uint8_t *allocate_state()
{
    // The 4 extra bytes pay for the rounding below: an address ending in 4 moves up by 4, and the
    // pointer cell and n_slots state bytes still fit.
    auto raw = reinterpret_cast<uintptr_t>(block_pool_alloc(run_ctx->run_pool, sizeof(uint8_t *) + 4 + run_ctx->n_slots, 0));
    auto **cell = reinterpret_cast<uint8_t **>((raw + 7) & ~uintptr_t{7});
    *cell = reinterpret_cast<uint8_t *>(cell + 1);
    // Lives as long as run_pool; end_run clears it when it frees the pool.
    run_ctx->range_state = cell;
    return *cell;
}

// Tests one element slot against its variable's bounds and reports a change of side.
void check_slot(model_hnd model, int64_t slot, uint8_t *state, bool has_min, double min, bool has_max, double max)
{
    double x = run_ctx->value_vector[slot];
    double time = run_ctx->value_vector[0];
    // With min 5 and max 5, a value of 4 or 6 returns below with no report and its state byte
    // unchanged.
    bool empty_range = has_min && has_max && max <= min;
    if (has_min && x < min) {
        if (empty_range) return;
        // Only a change of side is reported. With bounds 0 and 10, the values 11, 12, -1, 5 give
        // above, nothing, below, back inside; a value equal to a bound is inside.
        if (state[slot] != state_below)
            report(subkind_range, msg_warning, GetResourceString(msg_below_min), slot_display_name(model, slot), time,
                   min);
        state[slot] = state_below;
    } else if (has_max && x > max) {
        if (empty_range) return;
        if (state[slot] != state_above)
            report(subkind_range, msg_warning, GetResourceString(msg_above_max), slot_display_name(model, slot), time,
                   max);
        state[slot] = state_above;
    } else {
        if (state[slot] != state_inside) {
            const char *name = slot_display_name(model, slot);
            // The text depends on which bounds are declared, not on the side the value comes back
            // from.
            if (has_min && has_max)
                report(subkind_range, msg_warning, GetResourceString(msg_back_inside), name, time, min, max);
            else if (has_min)
                report(subkind_range, msg_warning, GetResourceString(msg_back_above_min), name, time, min);
            else
                report(subkind_range, msg_warning, GetResourceString(msg_back_below_max), name, time, max);
        }
        state[slot] = state_inside;
    }
}

}  // namespace

void range_check(int pass)
{
    model_hnd model = run_ctx->model;
    tag_model_block *head = model_head(model);
    if (!head || !run_ctx->value_vector || !head->sorted_symbols || !head->slot_types) return;
    // Pass 0 takes a new block even when one exists, so states of an earlier initialisation are
    // not carried over; a later pass allocates only if none is there.
    uint8_t *state = run_ctx->range_state && pass != 0 ? *run_ctx->range_state : allocate_state();
    int limit = pass == 0 ? UNCHANGABLE_CONSTANT + 1 : LAST_DYNAMIC;

    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name || e->type == sym_type_emptied) continue;
        tag_eq_rec *eq = e->first_equation ? equation_record(model, e->first_equation) : nullptr;
        // Set before the type and bound tests, so after the loop these still name the last symbol
        // that got this far.
        text_path.err_line = eq ? eq->line + 1 : 0;
        text_path.err_symbol = sym;
        if (e->type < 1 || e->type > limit || e->type == TIME_BASE) continue;
        bool has_min = e->range_min != no_bound;
        bool has_max = e->range_max != no_bound;
        if (!has_min && !has_max) continue;
        double min = e->range_min, max = e->range_max;
        const tag_sub_rec *sub = symbol_sub_record(model, sym);
        int64_t n = sub ? sub->element_count : 1;
        int64_t first = e->first_slot;
        for (int64_t k = 0; k < n; k++) {
            int64_t slot = first + k;
            // Slots of a subscripted variable are consecutive, so once one is past the end the
            // rest are too; this also keeps the index within the state bytes.
            if (slot < 0 || slot >= run_ctx->n_slots) break;
            uint8_t type = model_head(model)->slot_types[slot];
            // Elements are tested by their own type as well: a dynamic variable's constant element
            // is skipped after pass 0.
            if (type < 1 || type > limit) continue;
            check_slot(model, slot, state, has_min, min, has_max, max);
        }
    }
}
