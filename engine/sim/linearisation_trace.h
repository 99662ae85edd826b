// Level linearisation trace: when the model's settings ask for it, a run writes at every
// TIME STEP the matrix whose entry (j, i) is TIME STEP times the partial derivative of the
// rate of level j with respect to level i, estimated by perturbing one level at a time.
// The matrices go to a text file named after the run with the extension "tab". Off in
// live mode.
//
// Trace file: one line "Level[%d] : %s" per level (index from 0, display name), an empty
// line, then per record "Vals at time : %f" and the (levels)^2 entries row by row, one
// "%f" per line.
//
// Settings record fields (bytes from its start):
//   3100  u8   trace switch, 1 = on
//   3104  ptr  level matrix of the current run
//   3112  ptr  target matrix of the current run
//   3120  ptr  FILE* of the open trace file, null when none
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

constexpr uint32_t settings_trace_switch_byte = 3100;
constexpr uint32_t settings_trace_level_matrix_byte = 3104;
constexpr uint32_t settings_trace_target_matrix_byte = 3112;
constexpr uint32_t settings_trace_file_byte = 3120;

// A matrix of f64 rows; row r of a triangular matrix has r + 1 entries.
struct tag_matrix {
    double **rows;
    int32_t n_rows;
    int32_t n_cols;
    int32_t triangular;
};

// True when the settings' trace switch is set and live mode is off.
bool trace_enabled(const tag_model_settings *settings);

// A zero-filled matrix. in_run: the record, its row array and full rows come from the
// run's pool (run_ctx->run_pool), else from run_ctx->matrix_pool (made on first use); triangular rows
// always come from run_ctx->matrix_pool.
tag_matrix *new_matrix(int32_t rows, int32_t columns, int32_t triangular, int32_t in_run);

// Called by the initialisation before the first sections run: with the trace enabled,
// makes the level matrix and the target matrix of the run, the saved-state vectors of the run context,
// and opens the trace file (rewritten at every run) with its level list. Returns 1.
int trace_start();

// Called by the time loop before every integration step with (level matrix, target
// matrix, 1, 1): fills A from perturbed evaluations at the same TIME and puts every value
// and rate back afterwards; with write and an open file, appends the record. Without
// write, 1.0 is added to each diagonal entry, giving the one-step transition matrix.
void trace_record(tag_matrix *a, tag_matrix *targets, int full, int write);

// Closes the trace file when it is open and clears its pointer. Returns 1.
int trace_close();
// trace_close, and forgets the matrices and vectors that live in the run's pool; called
// when the run's pool is freed.
void trace_release();
// Engine end: frees run_ctx->matrix_pool with every matrix made outside a run. No model may
// still point at one of them.
void release_matrix_pool();

// The level matrix and the target matrix that trace_start stored in the current model's
// settings; null when none.
tag_matrix *trace_level_matrix();
tag_matrix *trace_target_matrix();
