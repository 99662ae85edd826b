// Calls from one engine library up to another that is built on it (the runtime into the
// model, run data and model-file layers, the model layer into the simulator and the
// sketches, run data and the simulator into the model-file layer). Each library installs
// its entries with its own install function (model_services_install, sim_services_install,
// ...; a higher one installs those below it too), which a program calls at start. An entry
// no library installed keeps its headless body (service_tables.cpp), which behaves as if
// the layer above held nothing: no run loaded, no package reader, nothing compiled.
#pragma once

#include "engine/runtime/services.h"

#include <cstdint>

struct tag_engine_preferences;

struct tag_hblk_head;
struct tag_expr_node;
struct tag_model_settings;
typedef tag_hblk_head **model_hnd;

struct tag_engine_services {
    // --- engine start and end (runtime -> the layers above)
    // Run by engine_init once the language file is loaded and the log file made, and by
    // engine_end before the engine's memory is freed (also after a start that failed
    // part-way: the end must cope with what the start did not make). Headless: nothing.
    void (*start_layers)();
    void (*end_layers)();
    // After a language file is installed, and when it is released. Headless: nothing.
    void (*language_installed)();
    void (*language_released)();

    // --- runtime -> model store
    // Frees a model (mode: keep its tool entry) and unregisters it. Headless: nothing.
    void (*free_model)(model_hnd model, int mode);

    // --- model layer -> simulator, run data, sketches, model files
    // Compiles the equation of sym; 0 when no instruction generator is linked (headless),
    // and the model is then not built.
    int (*generate_instructions)(model_hnd model, uint32_t sym);
    // Compiles the test input whose equation node is node (entry index of the test list)
    // and appends it to the tested variable's equations. Headless: nothing.
    void (*generate_test_input)(model_hnd model, const tag_expr_node *node, int32_t index);
    // Unloads every loaded run (all 0: only those not marked to keep). Headless: none is loaded.
    void (*unload_all_runs)(int all);
    // Before a model is freed: what run data keeps of it (the series cache made for it) lets
    // it go. Headless: nothing is kept.
    void (*forget_model)(model_hnd model);
    // The analysis-tool entry with 1-based index, and freeing one. Headless: none (null).
    void *(*analysis_tool_entry)(int index);
    void (*free_tool_entry)(void *entry);
    // Marks the variables on the current sketch view with flag 0x0004 (only the selected
    // ones with selected_only); their number when one of them is not the workbench
    // variable, else 0. Headless: no view is shown, 0.
    int (*mark_view_symbols)(model_hnd model, int selected_only);

    // --- runtime file table -> loaded runs
    int (*find_loaded_run)(const char *name);  // run index, negative when not loaded (headless)
    void (*unload_run)(int run);
    void (*close_run_file)(int run);           // before its file is rewritten
    int (*reopen_run_file)(int run);           // afterwards: 1, or 0 (headless) and the run is unloaded

    // --- runtime file table -> packages of the model-file layer
    // Headless: open and publish report that packages cannot be read and fail (null, 0);
    // close answers as if no package were open (archive_only ? 0 : 1).
    char *(*open_package)(const char *path, const char *password, int *restriction, const void *key);
    int (*close_package)(int archive_only);
    int (*publish_from_settings_file)(const char *path, const tag_engine_preferences &preferences);

    // --- run data -> model-file layer: the sections a binary model holds beside its runs
    // Writers: 1 when written. Headless: nothing written, 1. Reader: headless 0.
    int (*write_model_graph_section)(model_hnd model, int file);
    int (*write_model_settings_section)(model_hnd model, int file);
    int (*read_model_graph_section)(model_hnd model, const char *path, int64_t offset);

    // --- simulator -> model-file layer
    // Adds a run to the model's display runs; 1 when added. Headless: 0.
    int (*add_display_run)(model_hnd model, int position, const char *run_name, int quiet, int keep);

    // --- model-file layer -> session: the current model and its record
    // Makes model current (the session's set_current_model). Headless: only make_current_model.
    void (*set_current_model)(model_hnd model, void *window, int unused, const char *name, const char *path);
    // Recomputes the current model's derived state. Headless: nothing.
    void (*refresh_model_state)();
    // A tool-set entry for a new model, its index. Headless: 0 (none).
    int (*new_tool_set_entry)(int index, const char *name, model_hnd owner);
    // Rewrites the display runs' names after a save elsewhere. Headless: nothing.
    void (*rebase_display_run_names)(tag_model_settings *settings);
};

extern tag_engine_services engine_services;
const tag_engine_services &engine_services_headless();
void services_install(const tag_engine_services &table);
template <> inline tag_engine_services &services_active<tag_engine_services>() { return engine_services; }

inline void unload_all_runs(int all) { engine_services.unload_all_runs(all); }
inline void *analysis_tool_entry(int index) { return engine_services.analysis_tool_entry(index); }
inline void free_tool_entry(void *entry)
{
    if (entry) engine_services.free_tool_entry(entry);
}
inline int mark_view_symbols(model_hnd model, int selected_only)
{
    return engine_services.mark_view_symbols(model, selected_only);
}
