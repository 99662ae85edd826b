// The graph windows of the Graph and Strip Graph analysis tools and of the bar graph at a
// time: which variables and runs give series, how each series is labelled, how the
// options reach the graph widget, the questions asked when there is too much to show, and
// the size and place of the windows. Main thread only.
#pragma once

#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "engine/model/model_block.h"
#include "engine/runtime/tool_graph_requests.h"

class wxWindow;
class wxPelgorGraphWindow;
class SetWorkBenchVarCallbackClass;

// The Graph tool's window: one graph of the requested variables over every display run.
// Returned hidden, sized and filled but not yet rebuilt; null when a notice (no run) or
// the question about many series ended the request. While a sketch is the tool-output
// target the graph goes into its output object instead (no question, no notice), its
// live-run series registered to follow live runs, and null is returned.
wxPelgorGraphWindow *CreateToolGraph(wxWindow *parent, SetWorkBenchVarCallbackClass *callback, model_hnd model,
                                     const tag_tool_graph_request &request);

// The Strip Graph tool's windows, one strip per variable of the list, at most per_window
// strips a window, lookups last and in windows of their own; placed side by side and
// shown. Empty when nothing was made.
std::vector<wxPelgorGraphWindow *> CreateStripGraphs(wxWindow *parent, SetWorkBenchVarCallbackClass *callback,
                                                     model_hnd model, const tag_strip_graph_request &request);

// A bar graph of the requested variables at one time (the whole series for
// bar_time_whole), one bar per variable and display run: the sketch's selection, else the
// workbench variable. Returned hidden and sized to 6 x 4 inches; null as for
// CreateToolGraph, including when a sketch's output object took the graph.
wxPelgorGraphWindow *CreateBarGraphAtTime(wxWindow *parent, SetWorkBenchVarCallbackClass *callback, model_hnd model,
                                          const tag_bar_graph_request &request);

// The client size of a new graph window from a size option: 0 width x height (cm with the
// metric option, else inches; 6 x 4 inches when either is not above 0.4), 1 4 x 3, 2 6 x 4,
// 3 8 x 6, 4 the largest allowed, any other 6 x 4 inches; at 72 pixels an inch and at most
// 95 % of the display.
void SizeGraphWindow(wxWindow *window, int option, float width, float height);
// The same size as a number, for a display of displaySize.
wxSize GraphWindowClientSize(int option, float width, float height, bool metric, const wxSize &displaySize);

// The placing title of a tool window (windows of the same kind take the place of the last
// one); empty for windows that have none.
wxString GetRecordedTitle(wxWindow *window);
void SetRecordedTitle(wxWindow *window, const wxString &title);
