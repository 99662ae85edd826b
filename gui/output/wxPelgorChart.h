// What a chart shows, apart from how it is drawn: its titles, the number labels of its
// value axis, its line and scatter sets with their names, and whether a legend goes with it.
// The chart graph (wxPelgorChartGraph) draws it with the program's own graph control.
#pragma once

#include <vector>

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

struct wxPelgorChartSet {
    wxString name;  // legend text and the hover name of the set
    wxColour colour;
    std::vector<double> x;
    std::vector<double> y;
    bool scatter = false;  // points only, no line between them
    bool shown = true;
    // What a live run refills: the element the set shows and the run it is read from
    // (empty for sets made from other data).
    wxString variable{};
    wxString run{};
};

struct wxPelgorChart {
    wxString title;
    wxString xTitle;
    wxString yTitle;
    std::vector<wxPelgorChartSet> sets;
    bool showLegend = true;
    // Unset: the window's font (the title's in bold) and black.
    wxFont titleFont;
    wxColour titleColour;  // the title's and the axis titles'
    wxFont labelFont;      // the number labels' and the axis titles'
};

// The value-axis label of value: thousands and up carry the suffix of their magnitude
// (" K", " M", " B", " T", the value divided by 10^3, 10^6, 10^9, 10^12), anything below
// 1000, negative values included, stands as it is; numbers are written with "%g".
wxString FormatNumberLabels(double value);
