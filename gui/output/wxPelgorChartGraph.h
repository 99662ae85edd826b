// An output widget that draws one chart description (wxPelgorChart) with the program's graph
// control: the title above the plot, the x title below it, the y title and the suffixed
// number labels on the value axis, one series per set (a set's colour, a line or points),
// the name of the set under the pointer as the hover text, and an optional legend of check
// boxes that show and hide the sets. Pictures and the clipboard take the shared export
// routine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/font.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include "engine/model/model_block.h"
#include "gui/output/wxPelgorChart.h"
#include "gui/output/wxPelgorGraph.h"
#include "gui/output/wxPelgorGraphHost.h"

class wxPelgorChartGraphLegend;

class wxPelgorChartGraph : public wxPelgorGraphHost {
public:
    wxPelgorChartGraph(wxWindow *parent, const wxPelgorChart &chart, const wxPoint &pos = wxDefaultPosition,
                       const wxSize &size = wxDefaultSize);
    ~wxPelgorChartGraph() override = default;

    // Takes a new description: series, titles and legend again, then draws.
    void SetChart(const wxPelgorChart &chart);
    const wxPelgorChart &GetChart() const { return m_chart; }
    // Draws again from the current sets (their shown flags included).
    void DrawChart();
    // Shows or hides set index; an index out of range changes nothing. No redraw.
    void SetSeriesShown(size_t index, bool shown);
    // Live filling during a run: the sets read from run runName lose their points and follow
    // their variable's value slot in model; every other set stops following. A variable
    // model does not have is not followed.
    void StartTracking(model_hnd model, const wxString &runName);
    // Appends time and each followed slot's entry of values (the engine's value vector) to
    // the following sets, and draws them.
    void TrackStep(double time, const double *values);
    // The legend's font at the widget's zoom.
    wxFont GetLegendFont() const;
    wxString GetCaption() const { return m_chart.title; }
    // The whole chart (title, plot, x title, legend keys) at its window size: as a picture
    // file (the format from the path's extension, PNG when it names none) and as a bitmap
    // on the clipboard. false with error filled when the file could not be written.
    bool Export(const wxString &path, wxString *error);
    bool CopyToClipboard();

    // --- output widget operations ---
    // The plot's background turns light grey while selected; redrawn only on a change.
    void SetSelected(bool on) override;
    bool DataChanged(void *, bool flag, double, double, double) override { return flag; }
    void SetScale(double zoom) override { scale = zoom; }
    double GetScale() const { return scale; }
    bool DrawToDC(wxDC &dc, bool frame, bool overlay) override;

    // --- what the graph control asks ---
    bool IsSeriesShown(uint64_t seriesId) const override;
    int64_t HighlightedRow() const override { return m_highlighted; }
    // The highlighted set's name becomes the hover text of the plot.
    void SetHighlightedRow(int64_t row) override;
    wxString GetDefaultYAxisTitle() const override { return m_chart.yTitle; }
    wxString NumberLabelText(double value) const override { return FormatNumberLabels(value); }
    // Pops up the menu plotMenu makes, when set and it makes one.
    void PlotRightClick(wxWindow *graph, const wxPoint &point) override;

    // The menu of a right click in the plot; its owner binds the items' commands.
    std::function<wxMenu *()> plotMenu;

    wxPelgorGraph *GetGraph() const { return m_graph; }
    wxPelgorChartGraphLegend *GetLegend() const { return m_legend; }

private:
    void BuildSeries();
    void BuildLegend();

    wxPelgorChart m_chart;
    wxFont m_boldFont;  // the title's font when the chart names none
    wxStaticText *m_title = nullptr;
    wxStaticText *m_xTitle = nullptr;
    wxPelgorGraph *m_graph = nullptr;
    wxPelgorChartGraphLegend *m_legend = nullptr;
    int64_t m_highlighted = -1;
    std::vector<int64_t> m_liveSlots;  // per set: the followed value slot, -1 none
};
