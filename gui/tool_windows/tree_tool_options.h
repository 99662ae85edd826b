// What the Options... of a tree tool says: which tree it draws, how deep, and which options
// it keeps in the tool set, since no dialog of its own sets them.
#pragma once

#include <wx/string.h>

#include "engine/analysis/tool_registry.h"

// The text for the tree tool; empty for a tool of another kind.
wxString tree_tool_options_text(tool_hnd tool);
