// The Runs Compare tool: which constants, lookups, initial values, data, levels,
// auxiliaries and game inputs differ between two loaded runs, as rows of a table.
#pragma once

#include "engine/analysis/table_window.h"
#include "engine/analysis/tool_registry.h"

// Compares the loaded runs index_1 (named name_1) and index_2 class by class into a new
// table titled with both names, as the tool does with the first two display runs. Null
// after a message when either run cannot be had (1844, 1846, kind 8) or they are the same
// run (1843). A run that is no simulation run (1845, 1847) is compared by its data only.
// The caller frees the table with destroy_table_window.
tag_table_window *compare_loaded_runs(const char *name_1, int index_1, const char *name_2, int index_2,
                                      const tag_compare_settings *settings);
