// Section entry points: each runs one list of compiled blocks of run_ctx->section_list.
#include "engine/sim/section_entry.h"
#include "engine/runtime/gui_services.h"

#include <cstring>

#include "engine/model/eval_sections.h"
#include "engine/runtime/gv.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/interpreter.h"


namespace {

constexpr int slider_mode_held_bytes = 2;
constexpr size_t slider_entry_bytes = 64;

// cur_section is one more than the index, so that 0 can mean that no section is running. An empty
// list returns before cur_section is touched.
void run_section(int index)
{
    void *const *section = run_ctx->section_list[index];
    if (!section) return;
    run_ctx->cur_section = index + 1;
    interp_run_section(index);
    run_ctx->cur_section = 0;
}

void run_rate_section(int index)
{
    run_ctx->rate_dest = 1;
    run_section(index);
    run_ctx->rate_dest = 0;
}

int64_t level_count()
{
    const tag_model_block *m = model_head(run_ctx->model);
    return m ? static_cast<int64_t>(m->level_slot_count) : 0;
}

void apply_slider_holds()
{
    const int64_t n_levels = level_count();
    // The bit decides, not the whole number: mode 1 goes to the table, modes 2 and 3 to the held
    // bytes. Without held bytes nothing is held; the table is not tried instead.
    if (run_ctx->slider_mode & slider_mode_held_bytes) {
        if (!run_ctx->held_levels) return;
        for (int64_t i = 0; i < n_levels; i++)
            if (run_ctx->held_levels[i]) run_ctx->rates[i] = 0.0;
        return;
    }
    const auto *table = static_cast<const unsigned char *>(run_ctx->slider_table);
    if (!table) return;
    int32_t count;
    std::memcpy(&count, table + 16, sizeof count);
    for (int32_t i = count - 1; i >= 1; i--) {
        // Entry 2, for example, starts at byte 128, so its slot is read at byte 160 and its kind
        // at byte 168.
        const unsigned char *entry = table + i * slider_entry_bytes;
        int64_t slot;
        int32_t kind;
        std::memcpy(&slot, entry + 32, sizeof slot);
        std::memcpy(&kind, entry + 40, sizeof kind);
        if (kind != 0 && slot >= 0 && slot < n_levels) run_ctx->rates[slot] = 0.0;
    }
}

}  // namespace

void eval_rate_section()
{
    run_rate_section(section_rate);
    if (run_ctx->slider_mode != 0) apply_slider_holds();
}

void eval_stateful_level_section()
{
    // Testing the list here leaves rate_dest untouched when there is nothing to run.
    if (run_ctx->section_list[section_stateful]) run_rate_section(section_stateful);
}

void eval_time_step_section() { run_section(section_time_step); }

void eval_aux_section() { run_section(section_auxiliary); }

void eval_initial_section() { run_section(section_initial); }

void eval_initial_time_section()
{
    run_section(section_initial_time);
    if (run_ctx->slider_mode != 0) apply_slider_inputs(1);
}

void eval_initial_time_step_section() { run_section(section_initial_time_step); }

void note_current_variable()
{
    if (!run_ctx->cur_target) return;
    const double *base = run_ctx->rate_dest ? run_ctx->rates : run_ctx->value_vector;
    // The difference of two double pointers counts slots, not bytes: a target of rates + 3 gives
    // slot 3. The base must match the array the target points into, hence the choice by rate_dest.
    run_ctx->cur_slot = run_ctx->cur_target - base;
}
