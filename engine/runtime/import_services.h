// The data import's services to the engine. Without it the headless entries
// (service_tables.cpp) stand: reference-mode data is not imported as runs.
#pragma once

#include "engine/runtime/services.h"

#include <cstdint>

struct tag_hblk_head;
typedef tag_hblk_head **model_hnd;
struct tag_data_series_entry;

struct tag_import_services {
    // Imports the model's reference-mode data named source_name (all: every set); 1 when
    // done. Headless: 0.
    int (*import_data_for_model)(model_hnd model, const char *source_name, int all);
    // Closes the workbooks the import keeps open. Headless: nothing.
    void (*close_data_workbooks)(int mode);
    // The data series of a run of model from its data-file list (null or empty: none;
    // names relative to folder), before initialisation: 1, or 0 after a reported error.
    // Headless: a list cannot be read (message 9483, 0); without one, 1.
    int (*setup_run_data)(model_hnd model, const char *data_runs, const char *folder);
    // At initialisation every data element takes its first value. Headless: nothing.
    void (*reset_run_data)(double *values, double time);
    // At initialisation and every step the data elements take their values at TIME.
    // Headless: nothing.
    void (*update_run_data)(double *values, double time, double time_plus_half, double time_minus_half,
                            model_hnd model);
    // What the run data file keeps of the data: elements with their own points and the
    // data time axis, valid until the run ends. Headless: none.
    void (*run_data_output)(const tag_data_series_entry **entries, int32_t *n_entries, const double **times,
                            int64_t *n_times);
    // The run has ended: its data series, source ids and workbooks go. Headless: nothing.
    void (*end_run_data)();
    // Fills a checked model from its data-definition functions: mode 0 the constants
    // (into values; null: the model's value vector), 1 checks the data-variable equations,
    // 2 the lookups' points. 1, or 0 after messages. Headless: mode 0 reports that the
    // constants stay missing (0); the other modes do nothing (1).
    int (*load_external_data)(model_hnd model, double *values, int mode, int flag);
};

extern tag_import_services import_services;
const tag_import_services &import_services_headless();
void services_install(const tag_import_services &table);
template <> inline tag_import_services &services_active<tag_import_services>() { return import_services; }

inline int import_data_for_model(model_hnd model, const char *source_name, int all)
{
    return import_services.import_data_for_model(model, source_name, all);
}
inline void close_data_workbooks(int mode) { import_services.close_data_workbooks(mode); }
inline int setup_run_data(model_hnd model, const char *data_runs, const char *folder)
{
    return import_services.setup_run_data(model, data_runs, folder);
}
inline void reset_run_data(double *values, double time) { import_services.reset_run_data(values, time); }
inline void update_run_data(double *values, double time, double time_plus_half, double time_minus_half, model_hnd model)
{
    import_services.update_run_data(values, time, time_plus_half, time_minus_half, model);
}
inline void run_data_output(const tag_data_series_entry **entries, int32_t *n_entries, const double **times,
                            int64_t *n_times)
{
    import_services.run_data_output(entries, n_entries, times, n_times);
}
inline void end_run_data() { import_services.end_run_data(); }
inline int load_external_data(model_hnd model, double *values, int mode, int flag)
{
    return import_services.load_external_data(model, values, mode, flag);
}
