// The legend of a chart graph made of controls: per set a key bar in the set's colour (it
// grows from 4 to 10 pixels high under the pointer) and a ticked check box with the set's
// name, in a grid whose column count (1 to 9) follows the panel's width. Clearing or
// ticking a box hides or shows that set and draws the chart again.
#pragma once

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/window.h>

class wxPelgorChartGraph;

class wxPelgorGraphLegendStaticLine : public wxWindow {
public:
    wxPelgorGraphLegendStaticLine(const wxColour &colour, wxWindow *parent);

private:
    void OnPaint(wxPaintEvent &event);
    void OnMouseOver(wxMouseEvent &event);
    void OnMouseLeave(wxMouseEvent &event);

    wxColour m_colour;
};

class wxPelgorChartGraphLegendCheckBox : public wxCheckBox {
public:
    wxPelgorChartGraphLegendCheckBox(wxWindow *parent, const wxString &label, int seriesIndex);
    int GetSeriesIndex() const { return m_seriesIndex; }

private:
    int m_seriesIndex;
};

class wxPelgorChartGraphLegend : public wxWindow {
public:
    // A child of graph, white, with an empty grid of 3 columns.
    explicit wxPelgorChartGraphLegend(wxPelgorChartGraph *graph);

    void AddEntry(const wxString &label, const wxColour &colour, int seriesIndex);
    void AddWindow(wxWindow *window);
    int GetColumnCount() const { return m_grid->GetCols(); }
    // Fits the columns to the current width (what a size event does).
    void FitColumns();

private:
    void OnSize(wxSizeEvent &event);
    void OnCheck(wxCommandEvent &event);

    wxPelgorChartGraph *m_graph;
    wxGridSizer *m_grid;

    wxDECLARE_ABSTRACT_CLASS(wxPelgorChartGraphLegend);
};
