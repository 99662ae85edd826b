#include "engine/tools/tool_operations.h"
void tree_diagram_tool(tool_hnd) {}
void runs_compare_tool(tool_hnd) {}
