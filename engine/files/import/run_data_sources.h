// The data a simulation takes from data runs: the run's data-file list parsed into loaded
// runs (the file named last is searched first), the process-wide set of data-source ids,
// and the data series of the running model set up, reset at initialisation, updated every
// step and handed to the run data file writer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/files/import/data_series.h"
#include "engine/model/model_block.h"
#include "engine/rundata/run_file_format.h"

// The runs of a comma-separated list (names relative to folder, blanks around entries and
// empty entries dropped), last entry first, each with its data-source id. The number of
// runs; 0 for an empty list, a run that cannot be loaded (reported by the loader) or one
// without saved times (message 1184).
int parse_data_run_list(const char *list, const char *folder, std::vector<int> *runs, std::vector<uint8_t> *ids,
                        int64_t *longest);
// The id of a data file (1, 2, ...; the same for a name with and without its extension).
uint8_t data_source_id(const char *folder, const char *file_name);
// The name of an id; null past the end of the set.
const char *data_source_name(uint8_t id);
void free_data_source_set();

// The data series of a run of model from its data-file list (null or empty: none).
// 1, or 0 after a reported error (1185: a data variable and no data file).
int setup_run_data_series(model_hnd model, const char *data_runs, const char *folder);
// Every data element at its first value (initialisation) and its value at TIME.
void reset_run_data_series(double *values, double time);
void update_run_data_series(double *values, double time, double time_plus_half, double time_minus_half,
                            model_hnd model);
// What the run data file writer keeps of the data: the elements with their own points and
// the data time axis; valid until the next setup or end.
void run_data_series_output(const tag_data_series_entry **entries, int32_t *n_entries, const double **times,
                            int64_t *n_times);
// Releases the series, the source ids and the data runs' workbooks.
void end_run_data_series();
// The current set (tests).
tag_data_series_set *run_data_series_set();
