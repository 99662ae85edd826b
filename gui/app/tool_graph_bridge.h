// The toolkit GUI's side of the Graph and Strip Graph tools and of the bar graph at a time:
// their entries of the engine's GUI service table, and the work those entries have done on
// the main thread.
#pragma once

#include <vector>

#include "engine/runtime/tool_graph_requests.h"

struct tag_gui_services;
class wxPelgorGraphWindow;

// Sets the three entries in services (any thread may call them; a worker waits until the
// windows are made).
void install_tool_graph_bridge(tag_gui_services &services);

// On the main thread: builds the tool's graph window, gives it the place of the last
// window of its kind, shows and rebuilds it and lists it among the output windows; null
// when nothing was made.
wxPelgorGraphWindow *newgui_show_tool_graph_now(const tag_tool_graph_request &request);
// The same for the bar graph at a time, whose window always grows to hold its content.
wxPelgorGraphWindow *newgui_show_bar_graph_at_time_now(const tag_bar_graph_request &request);
// The same for the strip windows, which their builder already placed and showed.
std::vector<wxPelgorGraphWindow *> newgui_create_tool_graphs_now(const tag_strip_graph_request &request);
