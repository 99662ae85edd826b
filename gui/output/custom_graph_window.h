// Showing a custom graph definition of the current model's definition set in a graph
// window: the engine settles which elements, runs, labels and scale groups the definition
// asks for; the series are read from the runs and drawn by the graph widget.
#pragma once

#include <wx/string.h>

#include "engine/model/model_block.h"

class wxWindow;
class wxPelgorGraphWindow;
class wxPelgorOutputWindow;
class wxPelgorGraphWidget;
class SetWorkBenchVarCallbackClass;

// Opens the named definition of model's current set in a new window (a graph window for a
// graph or a bar graph, a table window for a table), shown, listed among the output windows
// and in front. Null when there is no such definition or nothing to show (the engine or a
// notice has said why).
wxPelgorOutputWindow *ShowCustomGraph(wxWindow *parent, SetWorkBenchVarCallbackClass *callback, model_hnd model,
                                     const wxString &name);

// Fills widget (made by the caller, for a sketch's output object) with the named graph
// definition of model's current set as ShowCustomGraph's window shows it, asking nothing;
// the series read from loaded run liveRun (-1: none) are registered under owner to follow
// live runs. Without runs or values to draw it gets only the title, the engine saying
// nothing; false, filling nothing, when there is no such graph or, in live mode, nothing
// to draw.
bool FillCustomGraphWidget(wxPelgorGraphWidget *widget, model_hnd model, const wxString &name, int liveRun,
                           const void *owner);
