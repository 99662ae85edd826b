// The toolkit GUI's side of the Table tool: its entry of the engine's GUI service table,
// and the table window that entry makes on the main thread.
#pragma once

#include "engine/model/model_block.h"

struct tag_gui_services;
class wxPelgorTableWindow;

// Sets the entry in services (any thread may call it; a worker waits for the window).
void install_tool_table_bridge(tag_gui_services &services);

// On the main thread: the tool's table for model, in a new window that joins the output
// windows (returned), or added as new rows to the tool's earlier window (null), or a
// notice (null).
wxPelgorTableWindow *newgui_create_tool_table_now(model_hnd model, void *tool);
