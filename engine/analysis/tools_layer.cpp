// The tools service table as the analysis tools fill it.
#include "engine/analysis/tools_layer.h"

#include "engine/runtime/tools_services.h"
#include "engine/analysis/custom_graph.h"
#include "engine/analysis/optimization.h"
#include "engine/analysis/payoff_evaluation.h"
#include "engine/analysis/plausor_runtime.h"
#include "engine/analysis/save_list.h"
#include "engine/analysis/sensitivity.h"
#include "engine/analysis/table_tool.h"

// Builds the service table in a local copy and installs it in one step: it starts from the
// headless table, so an entry that is not overwritten here keeps its headless function.
void tools_services_install()
{
    tag_tools_services table = tools_services_headless();
    table.read_save_list = tools_read_save_list;
    table.read_sensitivity_control = read_sensitivity_control;
    table.sensitivity_header = sensitivity_header_bytes;
    table.run_sensitivity = run_sensitivity;
    table.record_sensitivity_values = record_sensitivity_values;
    table.run_optimization = run_optimization;
    table.payoff_step = payoff_step;
    table.open_custom_graph_window = open_custom_graph_output;
    table.open_custom_table_window = open_custom_table_output;
    // Fills its entries in the same local table, so it has to come before services_install.
    plausor_services_fill(&table);
    services_install(table);
}
