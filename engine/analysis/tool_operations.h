// The run operations of the analysis tools, as the registry stores them in tool records.
// Each takes the model the tool runs over and the tool's handle and writes its output where run_analysis_tool sends it.
#pragma once

#include "engine/analysis/tool_registry.h"

void tree_diagram_tool(model_hnd model, tool_hnd tool);
void loops_tool(model_hnd model, tool_hnd tool);
void document_tool(model_hnd model, tool_hnd tool);
void runs_compare_tool(model_hnd model, tool_hnd tool);
void run_table_tool(model_hnd model, tool_hnd tool);
void run_graph_tool(model_hnd model, tool_hnd tool);
