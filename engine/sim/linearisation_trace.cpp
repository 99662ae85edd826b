// Level linearisation trace: perturbed evaluations of the rate section around the current
// state, written as one matrix per TIME STEP to the run's ".tab" file.
#include "engine/sim/linearisation_trace.h"
#include "engine/runtime/tools_services.h"

#include <cstdio>
#include <cstring>

#include "engine/model/writer.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/memory.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/section_entry.h"
#include "engine/runtime/live_state.h"

namespace {

// Estimates how each level's rate responds to each level by nudging one level at a time and
// re-evaluating the model sections. trace_start makes the matrices, save vectors and file,
// trace_record then fills and writes a matrix per call, and trace_release closes the file and
// drops the pointers. The matrix and file pointers sit at fixed byte offsets in the current
// model's settings record, the save vectors in the run context, so these calls work on whichever
// model run_ctx holds.
constexpr int file_kind_tab = 5;
// Below this magnitude a level is perturbed by a fixed step instead of a relative one.
constexpr double relative_step_floor = 0.001;

uint8_t *settings_bytes()
{
    tag_model_block *m = model_head(run_ctx->model);
    return m && m->settings ? reinterpret_cast<uint8_t *>(m->settings) : nullptr;
}

// Null means either that there is no settings record or that nothing is stored; callers treat both
// alike.
template <typename T> T *settings_pointer(uint32_t byte)
{
    uint8_t *s = settings_bytes();
    T *p = nullptr;
    if (s) memcpy(&p, s + byte, sizeof p);
    return p;
}

template <typename T> void set_settings_pointer(uint32_t byte, T *p)
{
    if (uint8_t *s = settings_bytes()) memcpy(s + byte, &p, sizeof p);
}

BlockPool *matrix_pool()
{
    if (!run_ctx->matrix_pool) run_ctx->matrix_pool = create_block_pool(0);
    return run_ctx->matrix_pool;
}

int64_t level_count()
{
    const tag_model_block *m = model_head(run_ctx->model);
    return m ? static_cast<int64_t>(m->level_slot_count) : 0;
}

}  // namespace

bool trace_enabled(const tag_model_settings *settings)
{
    if (!settings) return false;
    return reinterpret_cast<const uint8_t *>(settings)[settings_trace_switch_byte] != 0 && !live_mode_on();
}

tag_matrix *new_matrix(int32_t rows, int32_t columns, int32_t triangular, int32_t in_run)
{
    // Without a run pool, an in-run request falls back to the matrix pool.
    BlockPool *pool = in_run && run_ctx->run_pool ? run_ctx->run_pool : matrix_pool();
    auto *m = static_cast<tag_matrix *>(block_pool_alloc(pool, sizeof(tag_matrix), 0));
    m->n_rows = rows;
    m->n_cols = columns;
    m->triangular = triangular;
    m->rows = static_cast<double **>(block_pool_alloc(pool, sizeof(double *) * (rows > 0 ? rows : 1), 0));
    for (int32_t r = 0; r < rows; r++) {
        // A triangular matrix of 3 rows gets rows of 1, 2 and 3 entries, whatever columns says.
        int32_t n = triangular ? r + 1 : columns;
        m->rows[r] = static_cast<double *>(block_pool_alloc(triangular ? matrix_pool() : pool,
                                                            sizeof(double) * (n > 0 ? n : 1), 0));
    }
    return m;
}

int trace_start()
{
    tag_model_block *model = model_head(run_ctx->model);
    // The matrices and vectors of an earlier run went with its pool.
    run_ctx->trace_vals = run_ctx->trace_rates = nullptr;
    // Cleared before the enabled check, so a run with the trace off cannot pick up pointers into a
    // freed pool.
    set_settings_pointer<tag_matrix>(settings_trace_level_matrix_byte, nullptr);
    set_settings_pointer<tag_matrix>(settings_trace_target_matrix_byte, nullptr);
    if (!model || !trace_enabled(model->settings)) return 1;
    // Slot 0 is left out: with 4 level slots, slots 1 to 3 become rows and columns 0 to 2.
    int32_t n = static_cast<int32_t>(level_count() - 1);
    const int64_t *targets = nullptr;
    int32_t n_targets = analysis_trace_targets(&targets);
    set_settings_pointer(settings_trace_level_matrix_byte, new_matrix(n, n, 0, 1));
    set_settings_pointer(settings_trace_target_matrix_byte, new_matrix(n_targets, n, 0, 1));
    run_ctx->trace_vals = static_cast<double *>(block_pool_alloc(run_ctx->run_pool, sizeof(double) * (run_ctx->n_slots + 1), 0));
    run_ctx->trace_rates = static_cast<double *>(block_pool_alloc(run_ctx->run_pool, sizeof(double) * (level_count() + 1), 0));

    // Must come before the new handle is stored, which would overwrite the only pointer to a file
    // still open.
    trace_close();
    const char *path = change_extension(run_ctx->run_name ? run_ctx->run_name : "", file_kind_tab, 1);
    FILE *file = path ? std::fopen(path, "w") : nullptr;
    // A failed open stores null; trace_record then still fills the matrix but writes nothing.
    set_settings_pointer(settings_trace_file_byte, file);
    if (!file) return 1;
    for (int32_t i = 1; i <= n; i++) std::fprintf(file, "Level[%d] : %s\n", i - 1, slot_display_name(run_ctx->model, i));
    std::fprintf(file, "\n");
    return 1;
}

void trace_record(tag_matrix *a, tag_matrix *targets, int full, int write)
{
    (void)targets;  // kept for the analysis tools; nothing here fills it
    // With the trace off, trace_start leaves these null, so the call ends before any section is
    // evaluated.
    if (!a || !run_ctx->trace_vals || !run_ctx->trace_rates) return;
    double *vals = run_ctx->value_vector;
    double *rates = run_ctx->rates;
    const int64_t n_levels = level_count();

    // The rates must match the unperturbed state before they are saved as the baseline for the
    // differences.
    eval_rate_section();
    memcpy(run_ctx->trace_vals, vals, sizeof(double) * run_ctx->n_slots);
    memcpy(run_ctx->trace_rates, rates, sizeof(double) * n_levels);

    for (int64_t i = 1; i < n_levels; i++) {
        // A level of 200 is moved by 2, one of -50 by -0.5, and one of 0 by 0.0001, so d is never
        // zero for a zero level.
        double x = vals[i];
        // The step takes the sign of the level, so the quotient below keeps it.
        double d = x > relative_step_floor || x < -relative_step_floor ? 0.01 * x : 0.0001;
        vals[i] = x + d;
        eval_time_step_section();
        eval_aux_section();
        if (full) {
            eval_rate_section();
            // With TIME STEP 0.25 and d = 2, a rate falling from 10 to 9.8 gives 0.25 * -0.2 / 2 =
            // -0.025, rounded to single precision.
            for (int64_t j = 1; j < n_levels; j++)
                a->rows[j - 1][i - 1] = static_cast<float>(run_ctx->time_step * (rates[j] - run_ctx->trace_rates[j]) / d);
        }
        // Added after the assignment above, which would otherwise overwrite it: -0.025 on the
        // diagonal becomes 0.975.
        if (!write) a->rows[i - 1][i - 1] += 1.0;
        vals[i] = x;
    }
    // The loop puts back only the level itself; values derived from the last nudge stay until this
    // copy of all slots.
    memcpy(vals, run_ctx->trace_vals, sizeof(double) * run_ctx->n_slots);
    memcpy(rates, run_ctx->trace_rates, sizeof(double) * n_levels);

    FILE *file = settings_pointer<FILE>(settings_trace_file_byte);
    if (!write || !file) return;
    std::fprintf(file, "Vals at time : %f\n", run_ctx->time);
    for (int32_t r = 0; r < a->n_rows; r++)
        for (int32_t c = 0; c < a->n_cols; c++) std::fprintf(file, "%f\n", a->rows[r][c]);
}

int trace_close()
{
    if (FILE *file = settings_pointer<FILE>(settings_trace_file_byte)) {
        std::fclose(file);
        // Clearing the pointer makes a repeated close do nothing, as when trace_release follows an
        // earlier trace_close.
        set_settings_pointer<FILE>(settings_trace_file_byte, nullptr);
    }
    return 1;
}

void trace_release()
{
    trace_close();
    set_settings_pointer<tag_matrix>(settings_trace_level_matrix_byte, nullptr);
    set_settings_pointer<tag_matrix>(settings_trace_target_matrix_byte, nullptr);
    run_ctx->trace_vals = run_ctx->trace_rates = nullptr;
}

void release_matrix_pool()
{
    free_block_pool(run_ctx->matrix_pool);
    // With null here, the next matrix_pool call makes a new pool instead of using the freed one.
    run_ctx->matrix_pool = nullptr;
}

tag_matrix *trace_level_matrix() { return settings_pointer<tag_matrix>(settings_trace_level_matrix_byte); }

tag_matrix *trace_target_matrix() { return settings_pointer<tag_matrix>(settings_trace_target_matrix_byte); }
