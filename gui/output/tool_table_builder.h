// The Table analysis tool's table: which variables and runs it lists, read from the loaded
// runs into a table widget, in a new table window or added as new rows to the window the
// same tool made before. Main thread only.
#pragma once

#include <vector>

#include <wx/font.h>
#include <wx/string.h>

#include "engine/model/model_block.h"
#include "engine/runtime/yfont.h"

struct tag_table_settings;
class SetWorkBenchVarCallbackClass;
class wxPelgorTableWidget;
class wxPelgorTableWindow;
class wxWindow;

// What the table takes from the Table tool's settings.
struct tag_table_tool_options {
    yfont font;
    double toolTime;        // the single time when timeChoice is 3
    double timeStep;        // missing: every saved time
    int listMode;           // the tool's variable choice
    bool listFlag1, listFlag2;
    bool abbreviate;        // the Table line's short number form
    bool timeRunningDown;   // the Table Time Down line's one-column-per-variable layout
    int timeChoice;
    bool singleTime;
    wxString numberFormat;  // "%g" when the settings hold none
};
tag_table_tool_options table_tool_options(const tag_table_settings &settings);

// The newest table window that a tool with this reuse key made, or null: the same tool
// again adds to it instead of opening another.
wxPelgorTableWindow *reusable_window(const wxString &key);

// Adds to widget one series per reference and display run of model, named
// "reference : run" (a lookup two, " X" and " Y"), with time labels once any series is a
// time series, and sets the corner text. The number of series added; *timeCount is raised
// to the time points needed. The widget's table times must be set. With liveOwner the time
// series of the live display run are registered for it, to follow the live run.
int AddTableSeries(wxPelgorTableWidget *widget, model_hnd model, const std::vector<wxString> &references,
                   const wxString &timeName, const wxString &timeUnits, double tolerance, uint64_t *timeCount,
                   const void *liveOwner = nullptr);

// Shows tool's table for model: a new table window (returned, shown, not yet listed), or
// null when the tool's earlier window was extended instead, or after a notice (no display
// run, nothing to list). While a sketch runs the tool for one of its output objects
// (current_tool_output_window) the table is laid over that object instead, for the
// object's variable, and null is returned.
wxPelgorTableWindow *CreateToolTable(wxWindow *parent, void *tool, SetWorkBenchVarCallbackClass *workbench,
                                     model_hnd model);
