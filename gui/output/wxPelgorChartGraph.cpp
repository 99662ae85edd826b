// The chart graph: a chart description drawn by one graph control with its titles and legend.
#include "gui/output/wxPelgorChartGraph.h"

#include <wx/clipbrd.h>
#include <wx/dc.h>
#include <wx/sizer.h>

#include "engine/model/var_lookup.h"
#include "gui/output/picture_export.h"
#include "gui/output/wxPelgorChartGraphLegend.h"

namespace {
constexpr int line_width = 2;
constexpr int scatter_size = 5;
constexpr int legend_key_width = 40;
}  // namespace

// The child windows must exist before SetChart at the end, which fills them. The sizer has no
// legend yet; BuildLegend appends it, which puts it below the x title.
wxPelgorChartGraph::wxPelgorChartGraph(wxWindow *parent, const wxPelgorChart &chart, const wxPoint &pos,
                                       const wxSize &size)
    : wxPelgorGraphHost(parent, wxID_ANY, pos, size, wxBORDER_SIMPLE)
{
    SetBackgroundColour(*wxWHITE);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    m_title = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE, wxS("staticText"));
    // Taken before SetChart replaces the label's font, so a later chart without a title font gets
    // this bold one and not the font of the chart before it.
    m_boldFont = m_title->GetFont();
    m_boldFont.SetWeight(wxFONTWEIGHT_BOLD);
    m_graph = new wxPelgorGraph(this, this, wxString());
    graphs.push_back(m_graph);
    m_xTitle = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE, wxS("staticText"));
    sizer->Add(m_title, 0, wxEXPAND | wxTOP, 2);
    sizer->Add(m_graph, 1, wxEXPAND);
    sizer->Add(m_xTitle, 0, wxEXPAND | wxBOTTOM, 2);
    SetSizer(sizer);
    SetChart(chart);
}

// Fonts and colours fall back one by one when the description leaves them unset. Series and legend
// are built before Layout, so the plot gets the room that the titles and legend leave, and drawing
// comes last.
void wxPelgorChartGraph::SetChart(const wxPelgorChart &chart)
{
    m_chart = chart;
    const wxColour titleColour = m_chart.titleColour.IsOk() ? m_chart.titleColour : *wxBLACK;
    m_title->SetFont(m_chart.titleFont.IsOk() ? m_chart.titleFont : m_boldFont);
    m_title->SetForegroundColour(titleColour);
    m_xTitle->SetFont(m_chart.labelFont.IsOk() ? m_chart.labelFont : GetFont());
    m_xTitle->SetForegroundColour(titleColour);
    numberLabelFont = m_chart.labelFont;
    m_title->SetLabel(m_chart.title);
    m_title->Show(!m_chart.title.empty());
    m_xTitle->SetLabel(m_chart.xTitle);
    m_xTitle->Show(!m_chart.xTitle.empty());
    m_highlighted = -1;
    // Without slots TrackStep does nothing, so a chart replaced during a run stays still until
    // StartTracking is called again.
    m_liveSlots.clear();
    BuildSeries();
    BuildLegend();
    Layout();
    DrawChart();
}

// Copies the sets into the host's series, so a change to a set's points shows only after another
// call. Empty and hidden sets are included, which keeps seriesId equal to the set's index;
// IsSeriesShown depends on that.
void wxPelgorChartGraph::BuildSeries()
{
    series.clear();
    m_graph->seriesIndices.clear();
    for (size_t i = 0; i < m_chart.sets.size(); i++) {
        const wxPelgorChartSet &set = m_chart.sets[i];
        GraphSeries s;
        s.varName = set.name;
        s.x = set.x;
        s.y = set.y;
        s.seriesId = i;
        s.paletteIndex = -1;
        s.colour = set.colour;
        s.markers = set.scatter;
        // One field serves two uses: the point size of a scatter set or the width of a line.
        s.lineStyle = set.scatter ? scatter_size : line_width;
        // The size before AddSeries is the position the new series is to take: 0 for the first
        // set, 1 for the second.
        m_graph->seriesIndices.push_back(static_cast<int32_t>(series.size()));
        AddSeries(s);
    }
}

void wxPelgorChartGraph::BuildLegend()
{
    if (m_legend) {
        // Detached first so the sizer keeps no item for a destroyed window. The pointer is cleared
        // because a chart without a legend returns just below, and DrawToDC tests it.
        GetSizer()->Detach(m_legend);
        m_legend->Destroy();
        m_legend = nullptr;
    }
    if (!m_chart.showLegend) return;
    m_legend = new wxPelgorChartGraphLegend(this);
    // a set without values draws nothing and has no key
    for (size_t i = 0; i < m_chart.sets.size(); i++)
        if (!m_chart.sets[i].y.empty())
            m_legend->AddEntry(m_chart.sets[i].name, m_chart.sets[i].colour, static_cast<int>(i));
    GetSizer()->Add(m_legend, 0, wxEXPAND);
}

// Works on the series as last built and recalculates the axes from nothing. After a change to
// points BuildSeries must run first; a changed shown flag needs only this call, as IsSeriesShown
// reads the set itself.
void wxPelgorChartGraph::DrawChart()
{
    m_graph->yAxes.clear();
    m_graph->CalculateAxisRanges(true);
    m_graph->needsRangeExpansion = true;
    LayoutGraphs();
    m_graph->SetNeedsRedraw();
    m_graph->Refresh();
}

void wxPelgorChartGraph::StartTracking(model_hnd model, const wxString &runName)
{
    m_liveSlots.assign(m_chart.sets.size(), -1);
    for (size_t i = 0; i < m_chart.sets.size(); i++) {
        wxPelgorChartSet &set = m_chart.sets[i];
        // Sets of other runs keep their points and their slot of -1, so they stay in place beside
        // the growing ones.
        if (set.run != runName || set.variable.empty()) continue;
        set.x.clear();
        set.y.clear();
        int64_t slot = -1;
        // The points are already cleared here, so a set whose variable is not found stays empty
        // for the run.
        if (var_slot_from_name(model, set.variable.utf8_str(), nullptr, &slot, 0, 0) && slot >= 0) m_liveSlots[i] = slot;
    }
    BuildSeries();
    DrawChart();
}

// values must reach at least to the highest followed slot. With slot 7 at time 0.25, the set gains
// x 0.25 and y values[7]. All points are copied into the series again at each step that adds some.
void wxPelgorChartGraph::TrackStep(double time, const double *values)
{
    bool grown = false;
    for (size_t i = 0; i < m_liveSlots.size() && i < m_chart.sets.size(); i++) {
        if (m_liveSlots[i] < 0) continue;
        m_chart.sets[i].x.push_back(time);
        m_chart.sets[i].y.push_back(values[m_liveSlots[i]]);
        grown = true;
    }
    if (!grown) return;
    BuildSeries();
    DrawChart();
}

void wxPelgorChartGraph::SetSeriesShown(size_t index, bool shown)
{
    if (index < m_chart.sets.size()) m_chart.sets[index].shown = shown;
}

bool wxPelgorChartGraph::IsSeriesShown(uint64_t seriesId) const
{
    // An id beyond the sets counts as shown, and the order of the test keeps it from indexing the
    // array.
    return seriesId >= m_chart.sets.size() || m_chart.sets[seriesId].shown;
}

void wxPelgorChartGraph::SetHighlightedRow(int64_t row)
{
    m_highlighted = row;
    wxString hover;
    if (row >= 0 && static_cast<size_t>(row) < m_chart.sets.size()) hover = m_chart.sets[row].name;
    // The tip is touched only when its text changes, so repeated calls for the same set do not set
    // it again.
    if (m_graph->GetToolTipText() != hover) {
        if (hover.empty()) m_graph->UnsetToolTip();
        else m_graph->SetToolTip(hover);
    }
}

wxFont wxPelgorChartGraph::GetLegendFont() const
{
    wxFont font = GetFont();
    // The size is cut to a whole number and kept at 1 or more: 9 points at zoom 1.5 give 13, at
    // zoom 0.1 they give 1.
    font.SetPointSize(std::max(1, static_cast<int>(font.GetPointSize() * scale)));
    return font;
}

void wxPelgorChartGraph::SetSelected(bool on)
{
    if (on == selected) return;
    selected = on;
    m_graph->SetBackgroundColour(on ? wxColour(192, 192, 192) : *wxWHITE);
    SetBackgroundColour(on ? wxColour(192, 192, 192) : *wxWHITE);
    DrawChart();
    Refresh();
}

bool wxPelgorChartGraph::DrawToDC(wxDC &dc, bool, bool)
{
    // the parts at the places the window gives them, so the picture is what is seen
    const wxPoint origin = dc.GetDeviceOrigin();
    // Centres the text in the label's rectangle: in a width of 200, a text 80 wide starts 60 from
    // the left. It uses this window's coordinates, so both titles are drawn before the origin
    // moves.
    auto textAt = [&](wxStaticText *label) {
        if (!label->IsShown()) return;
        dc.SetFont(label->GetFont());
        dc.SetTextForeground(label->GetForegroundColour());
        wxRect r = label->GetRect();
        wxSize extent = dc.GetTextExtent(label->GetLabel());
        dc.DrawText(label->GetLabel(), r.x + (r.width - extent.x) / 2, r.y);
    };
    textAt(m_title);
    textAt(m_xTitle);
    wxPoint at = m_graph->GetPosition();
    // DrawPlot works from the graph's own corner, so the origin moves there and is put back for
    // the legend, which is placed in this window's coordinates.
    dc.SetDeviceOrigin(origin.x + at.x, origin.y + at.y);
    m_graph->DrawPlot(dc, false);
    dc.SetDeviceOrigin(origin.x, origin.y);
    if (m_legend) {
        wxPoint legendAt = m_legend->GetPosition();
        dc.SetFont(GetLegendFont());
        int x = legendAt.x + 5, y = legendAt.y + 5;
        for (const wxPelgorChartSet &set : m_chart.sets) {
            if (set.y.empty()) continue;
            wxSize extent = dc.GetTextExtent(set.name);
            // The first key of a row never wraps, however long its name, which avoids a blank row.
            // With the legend at 0 in a window 300 wide, a name of 100 moves x from 5 to 175; a
            // next name of 80 needs 315 and goes to a new row.
            if (x > legendAt.x + 5 && x + legend_key_width + extent.x + 20 > GetClientSize().x) {
                x = legendAt.x + 5;
                y += extent.y + 10;
            }
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(set.colour));
            dc.DrawRectangle(x, y + extent.y / 2 - 2, legend_key_width, 4);
            dc.DrawText(set.name, x + legend_key_width + 10, y);
            x += legend_key_width + extent.x + 30;
        }
    }
    return true;
}

bool wxPelgorChartGraph::Export(const wxString &path, wxString *error)
{
    picture_format format = picture_format_of(path);
    // Only the format falls back to PNG; the path is passed on as given, without an added
    // extension.
    if (format == picture_format::unknown) format = picture_format::png;
    return export_picture(path, format, GetClientSize(), GetContentScaleFactor(),
                          [this](wxDC &dc) { DrawToDC(dc, false, false); }, error);
}

bool wxPelgorChartGraph::CopyToClipboard()
{
    if (!wxTheClipboard->Open()) return false;
    wxBitmap bitmap = render_picture_bitmap(GetClientSize(), GetContentScaleFactor(),
                                            [this](wxDC &dc) { DrawToDC(dc, false, false); });
    // The clipboard takes ownership of the data object, which is created only for a valid bitmap.
    // Close runs on success and failure alike once Open has succeeded.
    bool done = bitmap.IsOk() && wxTheClipboard->SetData(new wxBitmapDataObject(bitmap));
    wxTheClipboard->Close();
    return done;
}

void wxPelgorChartGraph::PlotRightClick(wxWindow *graph, const wxPoint &point)
{
    if (!plotMenu) return;
    // The menu made by plotMenu belongs to this call. PopupMenu returns after the menu is
    // dismissed, so it can be deleted on leaving.
    std::unique_ptr<wxMenu> menu(plotMenu());
    if (menu) graph->PopupMenu(menu.get(), point);
}
