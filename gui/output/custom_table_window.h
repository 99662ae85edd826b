// Custom tables and bar graphs of the model's definition set shown in output windows: a
// table's rows are its VAR entries read from their runs at the table's times (its comment
// rows as they stand); a bar graph's bars are its VAR entries at its bar time, one per run.
#pragma once

#include <wx/string.h>

#include "engine/model/model_block.h"

class SetWorkBenchVarCallbackClass;
class wxPelgorGraphWidget;
class wxPelgorTableWidget;
class wxPelgorOutputWindow;
class wxWindow;

// Fills widget with the named table definition of model's current set; false (nothing
// added) when there is no such table or no display run to read from.
bool FillCustomTableWidget(wxPelgorTableWidget *widget, model_hnd model, const wxString &name);

// Fills widget as a bar graph from the named bar-graph definition of model's current set;
// false when there is no such definition or it names nothing to draw.
bool FillCustomBarGraphWidget(wxPelgorGraphWidget *widget, model_hnd model, const wxString &name);

// Opens the named table or bar graph in a new window, shown, listed among the output windows
// and in front; null when there is no such definition or nothing to show (a notice says so).
wxPelgorOutputWindow *ShowCustomTableOrBars(wxWindow *parent, SetWorkBenchVarCallbackClass *callback,
                                            model_hnd model, const wxString &name);
