// The current model and what is derived from it: making a model current (or an empty one),
// re-deriving its workbench and time-base variables, opening a model on a worker, the
// graph sets' life cycle, the remembered model path, the script guard and engine end.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

// Makes model current with window as its sketch window, or an engine-owned empty model
// (ownership 2) when model is null. The old current model is freed unless its ownership
// byte is 0 (it belongs to its window). name, when given, is the file whose folder
// becomes the model directory; path becomes the remembered model path (null forgets it).
// The sketch value caches are dropped unless window is the old model's sketch window.
void set_current_model(model_hnd model, void *window, int unused, const char *name, const char *path);

// Re-derives the workbench variable and the time-base symbol of the current model. Off
// the main thread it only flags the main frame to call it again there.
void refresh_model_state();

// Sets the model's time-base symbol: the TIME_BASE variable the settings name, else "Time".
void resolve_time_base_variable(model_hnd model);

// Opens the model file path on a worker thread (open_model_file with the two flag words).
// The worker's result is 1 when a model was opened, 0 when none was or the model-open lock
// was not had within 5000 ms. Returns what run_in_thread returns.
int open_model_in_worker(int from_file, int ask_level, const char *path);

// Offers to save and then frees the stand-alone graph sets (no owner model): with ask 0
// only sets in state -1 (loaded for tools only), with ask every one. A changed set asks
// question 1966 (text 1965 when it has no file). 0 when the user cancelled or a write
// failed (that set and the later ones stay), else 1.
int save_changed_tool_sets(int ask);

// Initialises graph-set slot index (0: the lowest free slot) as an empty set of owner with
// name (null: none). The slot's index, 0 when there is none.
int new_tool_set_entry(int index, const char *name, model_hnd owner);

// The remembered model path (".ymf" added when it has no known extension), relative to
// the model directory with name_only; "" when none is remembered. Scratch memory.
char *model_path_text(int name_only);
// The remembered model path without its extension, then "_" and suffix: the name of a file
// that goes with the model (null suffix: ""). Null when no model path is remembered.
// Scratch memory.
char *model_path_with_suffix(const char *suffix);

// 1 when a command script may start; 0 (message box, error counted) while the engine runs
// in a simulation mode of 1 or more.
int check_script_model_format();

// Engine end (run by engine_end for every program that links this layer): ends a run still
// set up, frees the run buffers, the sketch value caches, the current model, every graph set
// with the table, every loaded run with the run table and its name pool, the series cache,
// the engine's block pools and sized buffers, the message window title and the engine's
// string heap with the remembered path; then closes the file table. Each only when
// present, so the engine can start again afterwards.
void release_engine_globals();

// Makes the graph sets the model store's analysis-tool entries (engine_services.h); done by
// session_install and again by the first graph set made here.
void install_tool_entry_services();

