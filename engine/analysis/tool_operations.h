// The run operations of the analysis tools, as the registry stores them in tool records.
// Each takes the model the tool runs over, the tool's handle and what it reads of the
// session that runs it (tag_tool_session), and writes its output where run_analysis_tool sends it.
#pragma once

#include "engine/analysis/tool_registry.h"

void tree_diagram_tool(model_hnd model, tool_hnd tool, const tag_tool_session &session);
void loops_tool(model_hnd model, tool_hnd tool, const tag_tool_session &session);
void document_tool(model_hnd model, tool_hnd tool, const tag_tool_session &session);
void runs_compare_tool(model_hnd model, tool_hnd tool, const tag_tool_session &session);
void run_table_tool(model_hnd model, tool_hnd tool, const tag_tool_session &session);
void run_graph_tool(model_hnd model, tool_hnd tool, const tag_tool_session &session);
