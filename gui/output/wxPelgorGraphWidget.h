// The output widget of one graph output: graph controls stacked in a panel, one per graph
// name among its series, with titles above and captions below, and a legend in a splitter
// with them. Callers fill the series and options and call RebuildGraph; the widget turns
// the loaded values into the plotted ones (cumulated, differenced, stacked) and draws
// itself onto any graphics-context DC for pictures and printing.
#pragma once

#include <cfloat>
#include <cstdint>

#include <wx/font.h>
#include <wx/panel.h>
#include <wx/splitter.h>

#include "gui/output/wxPelgorGraph.h"
#include "gui/output/wxPelgorGraphHost.h"

class SetWorkBenchVarCallbackClass;
class wxPelgorLegend;
class wxPelgorOutputWindow;

class wxPelgorGraphWidget : public wxPelgorGraphHost {
public:
    // workbench may be null; it goes to every label, so a click on a name in a title or
    // the legend makes that variable the workbench variable.
    wxPelgorGraphWidget(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench, const wxPoint &pos,
                        const wxSize &size, long style, double zoom);
    ~wxPelgorGraphWidget() override;

    // Rebuilds graph controls, titles, captions and legend rows from the series and options.
    void RebuildGraph();
    // The loaded values turned into the plotted ones for the points whose times lie within
    // [lower, upper]: restored, then cumulated, differenced and stacked. Nothing in lookup mode.
    void CalcModifiedData(double lower, double upper);

    // --- output widget operations ---
    void SetSelected(bool on) override;
    bool DataChanged(void *model, bool flag, double start, double end, double margin) override;
    void SetScale(double zoom) override;
    // The legend, titles, captions and plots at their places, each divided by the zoom;
    // with overlay the footer goes at the bottom left.
    bool DrawToDC(wxDC &dc, bool frame, bool overlay) override;
    void SetStartTime(const double *time) override;

    // --- what the graph controls ask ---
    bool IsSeriesShown(uint64_t seriesId) const override;
    int64_t HighlightedRow() const override;
    void SetHighlightedRow(int64_t row) override;
    bool IsSubModeActive() const override { return lookupMode && lookupModeOn; }
    void UpdateOwnerMenuChecks() override;

    // --- made by a kind of widget (the lookup editor's makes lookup graphs) ---
    virtual wxPelgorGraph *CreateGraph(wxWindow *parent, wxPelgorGraphHost *owner, const wxString &name);
    virtual wxWindow *CreateCaptionLabel(wxWindow *parent, const wxString &text, const wxFont &font,
                                         const wxColour &colour);

    void SetLookupModeOn(bool on)
    {
        if (lookupMode) lookupModeOn = on;
    }

    wxPelgorOutputWindow *ownerWindow = nullptr;  // the window that hosts the widget, if any
    wxSplitterWindow *splitter = nullptr;
    bool sashMoved = false;  // the user dragged the sash: the legend no longer sizes its pane
    wxPelgorLegend *legend = nullptr;
    wxPanel *panel = nullptr;  // graph controls, titles and captions
    SetWorkBenchVarCallbackClass *workbenchCallback = nullptr;
    wxFont titleFont, captionFont, legendFont, footerFont;
    wxColour titleColour, captionColour, legendColour, footerColour;
    wxString footerText;
    double spacing = 5.0;  // spacer height around titles and captions, unzoomed pixels
    bool noTitleSuffixes = false;
    int32_t stackRule = 0;  // 0 same run key, 1 none, 2 and 3 the series before in the graph
    bool showTitles = true;
    bool showCaptions = true;
    wxString defaultGraphName;  // the graph made when there is no series
    bool lookupModeOn = false;

private:
    void InitialiseMembers();
    wxWindow *AddMarginPanel(int margin);
    void ArrangeSplitter();
    // The label text of a graph's title with its suffixes.
    wxString TitleText(const wxPelgorGraph *graph, bool allCumulative) const;
};
