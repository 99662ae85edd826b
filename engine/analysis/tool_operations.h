// The run operations of the analysis tools, as the registry stores them in tool records.
// Each takes the tool's handle and writes its output where run_analysis_tool sends it.
#pragma once

#include "engine/analysis/tool_registry.h"

void tree_diagram_tool(tool_hnd tool);
void loops_tool(tool_hnd tool);
void document_tool(tool_hnd tool);
void runs_compare_tool(tool_hnd tool);
void run_table_tool(tool_hnd tool);
void run_graph_tool(tool_hnd tool);
