// The data import's entries of the engine's data-import service table.
#include "engine/files/import/import_layer.h"

#include "engine/files/import/data_sources.h"
#include "engine/files/import/external_data.h"
#include "engine/files/import/refmode_import.h"
#include "engine/files/import/run_data_sources.h"
#include "engine/runtime/import_services.h"

namespace {

// Hands the import's functions to the engine as one filled service table; close_workbooks is the
// void form that the table entry takes, passing force on unchanged.
void close_workbooks(int force) { close_cached_workbooks(force); }

}  // namespace

void import_layer_install()
{
    // Starts from empty braces, so an entry not assigned below holds its default value instead of
    // an undefined pointer.
    tag_import_services table{};
    table.import_data_for_model = import_refmode_sets;
    table.close_data_workbooks = close_workbooks;
    table.setup_run_data = setup_run_data_series;
    table.reset_run_data = reset_run_data_series;
    table.update_run_data = update_run_data_series;
    table.run_data_output = run_data_series_output;
    table.end_run_data = end_run_data_series;
    table.load_external_data = import_load_external_data;
    services_install(table);
}
