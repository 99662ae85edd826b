/*
 * Gives the tree diagram tool an entry point that does nothing.
 */
#include "engine/tools/tool_operations.h"
void tree_diagram_tool(tool_hnd) {}
