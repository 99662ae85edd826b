// The graph widget: building graph controls, titles, captions and legend rows from the
// series, the selected look, and drawing the whole widget onto another DC.
#include "gui/output/wxPelgorGraphWidget.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/gbsizer.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/output/dark_mode.h"
#include "gui/output/graph_options.h"
#include "gui/output/wxPelgorLegend.h"
#include "gui/output/wxPelgorOutputWindow.h"
#include "gui/output/wxPelgorSelectableLabel.h"

namespace {
// Turns the list of series into a column of graph controls with titles and captions, places them
// beside a legend in a splitter, and can paint the same arrangement onto another DC. The
// constructor makes only the empty frame; RebuildGraph sorts the series into graphs by graph name,
// numbers them by variable name for the legend, and makes the controls anew. DataChanged is the
// lighter path, which recalculates on the existing controls. Graphs hold positions in the series
// list from the last build, so reordering that list calls for another. Label fonts and layout
// sizes include the zoom, and DrawToDC divides it out again.
const long label_style = wxNO_BORDER | wxTE_READONLY | wxTE_CENTRE;

int times(double value, double zoom) { return static_cast<int>(value * zoom); }

wxFont scaled_font(const wxFont &font, double zoom) { return font.IsOk() ? font.Scaled(static_cast<float>(zoom)) : font; }
}  // namespace

wxPelgorGraphWidget::wxPelgorGraphWidget(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench,
                                         const wxPoint &pos, const wxSize &size, long style, double zoom)
    : wxPelgorGraphHost(parent, wxID_ANY, pos, size, style), workbenchCallback(workbench)
{
    InitialiseMembers();
    scale = zoom;
    splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE,
                                    wxS("splitter"));
    splitter->SetMinimumPaneSize(1);
    splitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, [this](wxSplitterEvent &event) {
        sashMoved = true;
        event.Skip();
    });
    legend = new wxPelgorLegend(splitter, this, wxDefaultPosition, wxDefaultSize);
    panel = new wxPanel(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER | wxTAB_TRAVERSAL,
                        wxS("panel"));
    panel->SetSizer(new wxGridBagSizer(0, 0));
    // Starts with the panel as the only pane; the legend is already a child of the splitter but
    // stays hidden until ArrangeSplitter splits it in.
    splitter->Initialize(panel);
    legend->Hide();
    auto *box = new wxBoxSizer(wxVERTICAL);
    box->Add(splitter, 1, wxEXPAND | wxALL, 1);
    SetSizer(box);
    BindMouseEventsRecursively(this, this);
}

wxPelgorGraphWidget::~wxPelgorGraphWidget() = default;

void wxPelgorGraphWidget::InitialiseMembers()
{
    wxFont font = GetFont();
    wxColour colour = GetForegroundColour();
    titleFont = captionFont = legendFont = footerFont = plotCaptionFont = numberLabelFont = font;
    titleColour = captionColour = legendColour = footerColour = plotCaptionColour = numberLabelColour = colour;
    if (IsDarkMode()) {
        titleColour = invert_colour_lightness(titleColour);
        captionColour = invert_colour_lightness(captionColour);
        legendColour = invert_colour_lightness(legendColour);
        plotCaptionColour = invert_colour_lightness(plotCaptionColour);
        footerColour = invert_colour_lightness(footerColour);
    }
    showDates = false;
}

wxPelgorGraph *wxPelgorGraphWidget::CreateGraph(wxWindow *parent, wxPelgorGraphHost *owner, const wxString &name)
{
    return new wxPelgorGraph(parent, owner, name);
}

wxWindow *wxPelgorGraphWidget::CreateCaptionLabel(wxWindow *parent, const wxString &text, const wxFont &font,
                                                  const wxColour &colour)
{
    auto *label = new wxPelgorSelectableLabel(parent, workbenchCallback, text, font, colour, label_style);
    label->SetForegroundColour(blackText ? *wxBLACK : colour);
    return label;
}

wxWindow *wxPelgorGraphWidget::AddMarginPanel(int margin)
{
    auto *margin_panel = new wxPanel(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER | wxTAB_TRAVERSAL,
                                     wxS("panel"));
    margin_panel->SetMinSize(wxSize(0, 0));
    margin_panel->SetMaxSize(wxSize(times(margin, scale), 0));
    return margin_panel;
}

// allCumulative speaks for the whole widget, not for this graph alone: one series that is not
// cumulative takes the suffix off every title. wxStripMenuCodes removes the ampersands and
// accelerator text that menu labels can carry.
wxString wxPelgorGraphWidget::TitleText(const wxPelgorGraph *graph, bool allCumulative) const
{
    wxString title = graph->graphName;
    if (noTitleSuffixes) return title;
    if (allCumulative) title += GetMessageText(key_cumulative_suffix);
    if (showDifference) title += wxS(" (") + wxStripMenuCodes(GetMessageText(key_difference)) + wxS(")");
    if (stackSeries) title += wxS(" (") + wxStripMenuCodes(GetMessageText(key_stacked)) + wxS(")");
    return title;
}

void wxPelgorGraphWidget::RebuildGraph()
{
    // the previous build's controls, labels and margin panels go with the panel's sizer
    panel->SetSizer(nullptr);
    // Deletes the old controls, so the pointers in graphs are dead from here and the list is
    // cleared at once. A graph pointer kept from before this call is invalid after it.
    panel->DestroyChildren();
    graphs.clear();

    std::map<wxString, uint64_t> rows;
    std::map<wxString, size_t> graph_of_name;
    std::map<wxString, std::set<wxString>> run_keys;
    bool all_cumulative = !series.empty();
    for (size_t k = 0; k < series.size(); k++) {
        GraphSeries &s = series[k];
        if (!s.cumulative) all_cumulative = false;
        // The id is the order in which a variable name first appears: names A, B, A give ids 0, 1,
        // 0, so series of one variable share an id and are shown, hidden and highlighted together.
        auto row = rows.find(s.varName);
        if (row == rows.end()) row = rows.emplace(s.varName, rows.size()).first;
        s.seriesId = row->second;
        auto named = graph_of_name.find(s.graphName);
        if (named == graph_of_name.end()) {
            graphs.push_back(CreateGraph(panel, this, s.graphName));
            named = graph_of_name.emplace(s.graphName, graphs.size() - 1).first;
        }
        // Keeps a position, not a pointer: it stays right while series are appended, but not when
        // entries are moved or removed.
        graphs[named->second]->seriesIndices.push_back(static_cast<int32_t>(k));
        run_keys[s.graphName].insert(s.units);
    }
    if (graphs.empty())
        graphs.push_back(
            CreateGraph(panel, this, defaultGraphName.empty() ? GetMessageText(key_untitled_graph) : defaultGraphName));

    CalcModifiedData(-DBL_MAX, DBL_MAX);

    legend->showUnits = false;
    // Collects the union of the x ranges: graphs over 0 to 10 and 5 to 20 give 0 to 20.
    // SetXRangeAll applies it only with a shared x axis.
    double x_min = DBL_MAX, x_max = -DBL_MAX;
    std::vector<wxString> captions;
    for (size_t i = 0; i < graphs.size(); i++) {
        wxPelgorGraph *graph = graphs[i];
        graph->showXLabels = !sharedXAxis || i + 1 == graphs.size();
        graph->CalculateAxisRanges(true);
        x_min = std::min(x_min, graph->xMin);
        x_max = std::max(x_max, graph->xMax);
        // The legend shows units when the graph has several y axes, or when grouping 2 has put
        // series of different units on one axis.
        if (graph->yAxes.size() >= 2 || (yAxisGrouping == 2 && run_keys[graph->graphName].size() > 1))
            legend->showUnits = true;
        wxString caption = wxS("-X-");
        for (int32_t index : graph->seriesIndices) {
            const GraphSeries &s = series[static_cast<size_t>(index)];
            if (s.isLookup) continue;
            if (showDates) {
                caption = dateAxisTitle;
                graph->xLabelsAreDates = true;
            } else {
                caption = s.xName;
                if (!s.xUnits.empty()) caption += wxS(" (") + s.xUnits + wxS(")");
            }
            break;
        }
        captions.push_back(caption);
    }
    // Has to come before the rows are built, because the titles, captions and minimum sizes below
    // take their widths from the margins it sets.
    LayoutGraphs();
    SetXRangeAll(x_min, x_max);
    legend->RebuildEntries();

    auto *sizer = new wxGridBagSizer(0, 0);
    int r = 0;
    // The item is added at the current r before the body counts up, so each call fills the next
    // row. With titles and captions on and no shared x axis a graph uses seven rows: the first
    // graph stands in row 3, the second in row 10.
    auto add = [&](wxSizerItem *) { r++; };
    const int gap = times(spacing, scale);
    for (size_t i = 0; i < graphs.size(); i++) {
        wxPelgorGraph *graph = graphs[i];
        const int left = graph->margins[0], right = graph->margins[1];
        if (showTitles) {
            auto *title = new wxPelgorSelectableLabel(panel, workbenchCallback, TitleText(graph, all_cumulative),
                                                      scaled_font(titleFont, scale), titleColour, label_style);
            title->SetForegroundColour(blackText ? *wxBLACK : title->GetOwnColour());
            add(sizer->Add(0, gap, wxGBPosition(r, 0), wxDefaultSpan, wxEXPAND));
            auto *row = new wxBoxSizer(wxHORIZONTAL);
            // margin panels as wide as the plot's margins centre the title over the plot
            row->Add(AddMarginPanel(left), left);
            row->AddStretchSpacer(1);
            row->Add(title, 0);
            row->AddStretchSpacer(1);
            row->Add(AddMarginPanel(right), right);
            add(sizer->Add(row, wxGBPosition(r, 0), wxDefaultSpan, wxEXPAND));
            add(sizer->Add(0, gap, wxGBPosition(r, 0), wxDefaultSpan, wxEXPAND));
        }
        int w = 0, h = 0;
        graph->GetTextExtent(wxS("000000"), &w, nullptr, nullptr, nullptr, &captionFont);
        graph->GetTextExtent(wxS("0"), nullptr, &h, nullptr, nullptr, &captionFont);
        graph->SetMinSize(wxSize(times(3 * w + 2 * spacing + left + right, scale),
                                 times(2 * h + spacing + graph->margins[2] + graph->margins[3], scale)));
        sizer->Add(graph, wxGBPosition(r, 0), wxDefaultSpan, wxEXPAND);
        // only graph rows grow
        if (!sizer->IsRowGrowable(r)) sizer->AddGrowableRow(r, 1);
        r++;
        if (showCaptions && (!sharedXAxis || i + 1 == graphs.size())) {
            wxWindow *caption = CreateCaptionLabel(panel, captions[i], scaled_font(captionFont, scale), captionColour);
            add(sizer->Add(0, gap, wxGBPosition(r, 0), wxDefaultSpan, wxEXPAND));
            auto *row = new wxBoxSizer(wxHORIZONTAL);
            row->AddSpacer(times(left, scale));
            row->Add(caption, 1, wxEXPAND);
            row->AddSpacer(times(right, scale));
            add(sizer->Add(row, wxGBPosition(r, 0), wxDefaultSpan, wxEXPAND));
            add(sizer->Add(0, gap, wxGBPosition(r, 0), wxDefaultSpan, wxEXPAND));
        }
    }
    sizer->AddGrowableCol(0, 1);
    panel->SetSizer(sizer);
    ArrangeSplitter();
    panel->Layout();
    // The constructor bound only the windows that existed then, so each new child has to be bound
    // here.
    for (wxWindow *child : panel->GetChildren()) BindMouseEventsRecursively(child, this);
    SetSelected(selected);
    // The legend may have the same size as before although its entries are new, so no size event
    // need come by itself. This one is sent by hand and handled before the call returns.
    wxSizeEvent resized(legend->GetSize(), legend->GetId());
    resized.SetEventObject(legend);
    legend->GetEventHandler()->ProcessEvent(resized);
}

void wxPelgorGraphWidget::ArrangeSplitter()
{
    if (!showLegend) {
        if (splitter->IsSplit()) splitter->Unsplit(legend);
        legend->SetSize(0, 0);
        return;
    }
    if (!splitter->IsSplit()) {
        // A sash position of 0 asks for the default, the middle. This runs only while the splitter
        // is not split, so a rebuild does not set the sash position again.
        if (legendFirst) splitter->SplitHorizontally(legend, panel, 0);
        else splitter->SplitHorizontally(panel, legend, 0);
    }
    // Gives the whole of a size change to the graph panel: at 0.0 the lower pane grows, at 1.0 the
    // upper one.
    splitter->SetSashGravity(legendFirst ? 0.0 : 1.0);
}

void wxPelgorGraphWidget::SetSelected(bool on)
{
    // Compares with the old state, which is replaced only at the end. Just a real change makes the
    // graphs redraw their bitmaps, while the colours below are set on every call, because
    // RebuildGraph passes the unchanged state to colour its new windows.
    if (on != selected)
        for (wxPelgorGraph *graph : graphs) graph->SetNeedsRedraw();
    wxColour background = on ? wxTheColourDatabase->Find(wxS("GREY")) : colour_from_packed(output_background_colour);
    if (inverted_colours_option()) background = invert_colour_lightness(background);
    SetBackgroundColour(background);
    splitter->SetBackgroundColour(background);
    legend->SetBackgroundColour(background);
    panel->SetBackgroundColour(background);
    for (wxWindow *child : panel->GetChildren()) child->SetBackgroundColour(background);
    // only the labels: a colour on a check box replaces the toolkit's drawing of its tick
    for (wxWindow *label : legend->labels) label->SetBackgroundColour(background);
    selected = on;
    Refresh();
}

// Recalculates on the existing controls. The modified data covers the span widened by margin at
// both ends: 10 to 20 with margin 1 gives 9 to 21. Passing false to CalculateAxisRanges leaves the
// x range and bar layout alone, so a panned or zoomed view keeps its place in x. The flag is
// returned as it came.
bool wxPelgorGraphWidget::DataChanged(void *, bool flag, double start, double end, double margin)
{
    CalcModifiedData(start - margin, end + margin);
    for (wxPelgorGraph *graph : graphs) {
        graph->CalculateAxisRanges(false);
        graph->CalculateMargins();
        graph->SetNeedsRedraw();
        graph->Refresh();
    }
    Refresh();
    return flag;
}

void wxPelgorGraphWidget::SetScale(double zoom)
{
    scale = zoom;
    RebuildGraph();
}

void wxPelgorGraphWidget::SetStartTime(const double *time)
{
    if (!time) return;
    for (wxPelgorGraph *graph : graphs) {
        graph->xMin = *time;
        graph->SetNeedsRedraw();
    }
}

// The id is used as an index into the legend's rows. The size test comes first, so an id past the
// end counts as shown and is not looked up.
bool wxPelgorGraphWidget::IsSeriesShown(uint64_t seriesId) const
{
    return seriesId >= legend->shownRows.size() || legend->shownRows[seriesId];
}

int64_t wxPelgorGraphWidget::HighlightedRow() const { return legend->highlightedRow; }

void wxPelgorGraphWidget::SetHighlightedRow(int64_t row) { legend->highlightedRow = static_cast<int32_t>(row); }

void wxPelgorGraphWidget::UpdateOwnerMenuChecks()
{
    if (ownerWindow) ownerWindow->UpdateMenuChecks();
}

// Draws at the unzoomed size: window pixels are divided by the zoom, so a width of 800 at zoom 2
// becomes 400. A zoom of zero or below counts as 1. With overlay the plot captions and the footer
// are drawn too.
bool wxPelgorGraphWidget::DrawToDC(wxDC &dc, bool frame, bool overlay)
{
    const double z = scale > 0 ? scale : 1.0;
    wxSize size = GetSize();
    wxColour background = GetBackgroundColour();
    dc.SetPen(frame ? *wxBLACK_PEN : wxPen(background, 1));
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(0, 0, static_cast<int>(size.x / z), static_cast<int>(size.y / z));

    std::vector<std::pair<wxWindow *, wxPoint>> parts;
    wxPoint splitter_at = splitter->GetPosition();
    if (showLegend && legend->IsShown()) parts.emplace_back(legend, splitter_at + legend->GetPosition());
    wxPoint panel_at = splitter_at + panel->GetPosition();
    std::function<void(wxWindow *, wxPoint)> collect = [&](wxWindow *window, wxPoint at) {
        // One level is enough: titles, captions and graphs are direct children of the panel, since
        // the sizers that nest them are not windows.
        for (wxWindow *child : window->GetChildren()) parts.emplace_back(child, at + child->GetPosition());
    };
    collect(panel, panel_at);

    for (auto &[window, offset] : parts) {
        wxPoint origin = dc.GetLogicalOrigin();
        // Moves the origin so that each part can draw from its own 0, 0. With zoom 2 a part at
        // 100, 50 shifts the origin by -50, -25 and so lands at 50, 25. The old origin is put back
        // after each part, so the shifts do not add up.
        dc.SetLogicalOrigin(origin.x - static_cast<int>(offset.x / z), origin.y - static_cast<int>(offset.y / z));
        wxSize part = window->GetSize();
        if (auto *label = dynamic_cast<wxPelgorSelectableLabel *>(window)) {
            // The label got its font already scaled, so the zoom is taken out before the text is
            // measured and centred.
            dc.SetFont(scaled_font(label->GetFont(), 1.0 / z));
            dc.SetTextForeground(label->GetForegroundColour());
            wxString text = label->GetValue();
            wxSize extent = dc.GetTextExtent(text);
            dc.DrawText(text, static_cast<int>((part.x / 2) / z) - extent.x / 2,
                        static_cast<int>((part.y / 2) / z) - extent.y / 2);
        } else if (window == legend) {
            dc.SetClippingRegion(0, 0, static_cast<int>(part.x / z) + 1, static_cast<int>(part.y / z) + 1);
            legend->DrawKeys(dc, true);
            dc.DestroyClippingRegion();
        } else if (auto *graph = dynamic_cast<wxPelgorGraph *>(window)) {
            graph->DrawPlot(dc, overlay);
        }
        dc.SetLogicalOrigin(origin.x, origin.y);
    }
    if (overlay) {
        // Comes after the loop, with the origin restored, so y counts from the widget's top and
        // the footer stands on its bottom edge, over the other parts.
        dc.SetTextForeground(footerColour);
        dc.SetBackgroundMode(wxTRANSPARENT);
        dc.SetFont(footerFont);
        dc.DrawText(footerText, 0, static_cast<int>(size.y / z) - dc.GetTextExtent(footerText).y);
    }
    return true;
}
