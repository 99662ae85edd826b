// Run buffers: the inputs of the next run kept between runs (the value of every value
// slot, the lookup records, copies of the lookup data and string-table blocks, the header
// text), made from the model's run arrays or, in live mode, from the live-mode start images
// or the kept arrays; with the two settings-record texts of the current run and an
// operation that carries a stored run's constants into the run-buffer values.
//
// GV fields: sess_vals (its presence means run buffers exist), sess_lookup_recs (also
// run_ctx->lookup_records while they exist), sess_lookup_block, sess_text_block, sess_header_text.
// Nothing is locked: one engine job runs at a time, and readers test sess_vals before use.
#pragma once

#include "engine/model/model_block.h"
#include "engine/runtime/run_ctx.h"

// Settings-record bytes read here.
constexpr uint32_t settings_run_name_byte = 1384;   // word offset of the current run name
constexpr uint32_t settings_run_list_byte = 1420;   // word offset of the run-file list text
constexpr uint32_t settings_reuse_byte = 1469;      // non-zero: keep values and lookups
constexpr uint32_t settings_header_text_byte = 4;
constexpr uint32_t header_text_bytes = 75;

// Where the simulator keeps the model's own run arrays while a run works on copies: the
// source of alloc_run_buffers with from_kept in live re-simulation. The run driver registers
// its record when it first keeps them; until then nothing is kept aside.
void set_kept_model_arrays(const tag_model_arrays_keep *kept);

// Frees the run buffers and clears the run and simulation state bytes.
void reset_run_buffers();
// The run buffers are the current model's: the functions below that take a model are
// given the session's current model by their callers.
//
// Whether run buffers exist that were made from other run arrays than model's (another
// model's, or this model's before a check made its arrays again): their slots follow
// another layout, so a run must not start from them.
bool run_buffers_stale(model_hnd model);
// The run-buffer values when they were made from model's run arrays as they are now, else
// null: what a window shows of model's values before or between runs, and where a control
// sets a value for the next run.
double *run_buffer_values(model_hnd model);
// Frees stale run buffers (run_buffers_stale); the state bytes stay as they are.
void drop_stale_run_buffers(model_hnd model);
// Engine end: reset_run_buffers, and the header text buffer that resets keep is freed too.
void release_run_buffers();
// Makes the run buffers of model (keep 0 first resets the old ones, and keep 1 stale ones);
// 1, or 0 when model has not passed its check (nothing is made; the state bytes are
// unchanged).
int alloc_run_buffers(model_hnd model, int from_kept, int keep);
// Flags the loaded runs as in use, routes run messages to a window and makes model's run
// buffers; mode -1 takes the kept arrays as the live-mode source. 1, or 0.
int begin_run_session(model_hnd model, int mode);
// 0 when flag is set; 1 when run buffers of model's arrays exist; else (stale ones
// dropped) begin_run_session(model, 1).
int ensure_run_session(model_hnd model, int flag);
// Scratch copies of the current run name (message 1130 when none is set) and of the
// run-file list text (empty when none). Never null.
char *current_run_name(const tag_model_settings *settings);
char *current_run_list_text(const tag_model_settings *settings);
// Carries the constants of the named run into the run-buffer values (control variables
// excepted). 1 when the run was found and read, else 0.
int load_run_constants(model_hnd model, const char *run_name);
