// The part of a graph widget that its graph controls read and call: the options, fonts and
// fixed ranges of the whole output, the hover state the controls share, the legend's shown
// and highlighted rows, and the operations that act on all the widget's controls at once.
// The graph widget derives from it; so does any other window that hosts graph controls.
#pragma once

#include <cfloat>
#include <cstdint>
#include <vector>

#include <wx/font.h>

#include "gui/output/wxPelgorOutputWidget.h"

class wxPelgorGraph;

class wxPelgorGraphHost : public wxPelgorOutputWidget {
public:
    wxPelgorGraphHost() = default;
    wxPelgorGraphHost(wxWindow *parent, wxWindowID id, const wxPoint &pos = wxDefaultPosition,
                      const wxSize &size = wxDefaultSize, long style = 0)
        : wxPelgorOutputWidget(parent, id, pos, size, style)
    {
    }

    // --- the legend ---
    // Whether the legend shows the series with that id (a series the legend does not
    // know is shown).
    virtual bool IsSeriesShown(uint64_t seriesId) const = 0;
    // The id of the highlighted series; negative for none.
    virtual int64_t HighlightedRow() const = 0;
    virtual void SetHighlightedRow(int64_t row) = 0;

    // --- what a kind of graph widget decides ---
    // Only a lookup editor's widget has a sub-mode; while it is on the controls ignore
    // drags, wheel zooms and the axis menu.
    virtual bool IsSubModeActive() const { return false; }
    // The title of a first y axis that has no name.
    virtual wxString GetDefaultYAxisTitle() const { return wxString(); }
    // Brings the check marks of the hosting window's menus up to date.
    virtual void UpdateOwnerMenuChecks() {}
    // A wheel zoom of a lookup graph changed the view.
    virtual void ViewChanged() {}
    // A right click inside the plot of graph at point (the control's logical pixels).
    virtual void PlotRightClick(wxWindow *graph, const wxPoint &point) {}
    // The text of a y-axis number label (the value as plotted, log scale undone).
    virtual wxString NumberLabelText(double value) const;

    // --- operations on every control of the widget ---
    // Highlights the series with that id (-1 none) when it is not highlighted already.
    void HighlightSeries(int64_t seriesId);
    // Shows or hides the vertical cursor line of every control at pixel x; nothing while
    // the pointer feedback option is off.
    void SetCursorLine(bool on, int x);
    // With a shared x axis, gives every control that x range; otherwise nothing.
    void SetXRangeAll(double min, double max);
    // New margins for every control, the largest left and right ones shared by all.
    void LayoutGraphs();

    std::vector<wxPelgorGraph *> graphs;
    double padding = 5.0;       // pixels around rotated titles and below the plot
    int32_t yAxisGrouping = 0;  // 0 by units, 1 per series, 2 one axis, 3 by axis number
    double fixedXMin = DBL_MAX, fixedXMax = DBL_MAX;  // DBL_MAX: not set
    double fixedYMin = DBL_MAX, fixedYMax = DBL_MAX;
    bool showDifference = false;
    bool stackSeries = false;
    bool showMarkers = false;
    bool fillAreas = false;
    bool blackText = false;
    bool usePatterns = false;
    bool xLabelsBetweenTicks = false;
    bool showLegend = true;
    bool legendFirst = false;
    bool sharedXAxis = false;
    bool lookupMode = false;   // no pointer feedback (the lookup editor's widget)
    bool cursorLineOn = false;
    double hoverX = 0.0;       // x of the series point under the pointer, while hoverValid
    bool hoverValid = false;
    wxFont numberLabelFont;    // the window's font when not set
    wxColour numberLabelColour;
    wxString plotCaption;
    wxFont plotCaptionFont;
    wxColour plotCaptionColour;
};
