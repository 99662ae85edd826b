// The check-box legend of a chart graph.
#include "gui/output/wxPelgorChartGraphLegend.h"

#include <wx/dcclient.h>

#include "gui/output/wxPelgorChartGraph.h"

// Each entry is one grid cell holding a colour bar and a check box that carries its series index.
// A click on a box goes through OnCheck, which hands index and state to the graph and then has it
// draw again. A size event goes through FitColumns, which settles the column count before the
// sizer places the cells. The graph passed in is both the parent window and the receiver of those
// choices.
wxIMPLEMENT_ABSTRACT_CLASS(wxPelgorChartGraphLegend, wxWindow);

namespace {
constexpr int key_width = 40;
constexpr int key_height = 4;
constexpr int key_height_hovered = 10;
constexpr int most_columns = 9;
}  // namespace

wxPelgorGraphLegendStaticLine::wxPelgorGraphLegendStaticLine(const wxColour &colour, wxWindow *parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(key_width, key_height), wxBORDER_NONE,
               wxS("staticLine")),
      m_colour(colour)
{
    SetMinSize(wxSize(key_width, key_height));
    Bind(wxEVT_PAINT, &wxPelgorGraphLegendStaticLine::OnPaint, this);
    Bind(wxEVT_MOTION, &wxPelgorGraphLegendStaticLine::OnMouseOver, this);
    Bind(wxEVT_ENTER_WINDOW, &wxPelgorGraphLegendStaticLine::OnMouseOver, this);
    Bind(wxEVT_LEAVE_WINDOW, &wxPelgorGraphLegendStaticLine::OnMouseLeave, this);
}

void wxPelgorGraphLegendStaticLine::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(m_colour));
    dc.Clear();
}

void wxPelgorGraphLegendStaticLine::OnMouseOver(wxMouseEvent &event)
{
    // Only the height changes; the minimum size stays 40 by 4, so hovering does not make the rows
    // around the bar move.
    SetSize(GetSize().x, key_height_hovered);
    event.Skip();
}

void wxPelgorGraphLegendStaticLine::OnMouseLeave(wxMouseEvent &event)
{
    SetSize(GetSize().x, key_height);
    event.Skip();
}

wxPelgorChartGraphLegendCheckBox::wxPelgorChartGraphLegendCheckBox(wxWindow *parent, const wxString &label,
                                                                   int seriesIndex)
    : wxCheckBox(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, wxS("check")),
      m_seriesIndex(seriesIndex)
{
}

wxPelgorChartGraphLegend::wxPelgorChartGraphLegend(wxPelgorChartGraph *graph)
    : wxWindow(graph, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL, wxS("panel")),
      m_graph(graph)
{
    SetBackgroundColour(*wxWHITE);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    m_grid = new wxGridSizer(0, 3, 0, 0);
    sizer->Add(m_grid, 0, wxEXPAND | wxALL, 0);
    SetSizer(sizer);
    Bind(wxEVT_SIZE, &wxPelgorChartGraphLegend::OnSize, this);
}

void wxPelgorChartGraphLegend::AddEntry(const wxString &label, const wxColour &colour, int seriesIndex)
{
    auto *row = new wxBoxSizer(wxHORIZONTAL);
    auto *key = new wxPelgorGraphLegendStaticLine(colour, this);
    row->Add(key, 0, wxALIGN_CENTER | wxALL, 5);
    auto *box = new wxPelgorChartGraphLegendCheckBox(this, label, seriesIndex);
    box->SetFont(m_graph->GetLegendFont());
    box->SetValue(true);
    box->Bind(wxEVT_CHECKBOX, &wxPelgorChartGraphLegend::OnCheck, this);
    row->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    m_grid->Add(row, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    Refresh();
}

void wxPelgorChartGraphLegend::AddWindow(wxWindow *window) { m_grid->Add(window, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5); }

void wxPelgorChartGraphLegend::OnCheck(wxCommandEvent &event)
{
    auto *box = dynamic_cast<wxPelgorChartGraphLegendCheckBox *>(event.GetEventObject());
    if (!box) return;
    // The graph has to know the new state before DrawChart runs, or it would draw with the old
    // one.
    m_graph->SetSeriesShown(static_cast<size_t>(box->GetSeriesIndex()), box->GetValue());
    m_graph->DrawChart();
}

// Tries ever more columns until the grid's minimum width no longer fits, then steps back by one.
// With a widest cell of 120 pixels and a width of 400, 2 columns need 240, 3 need 360 and 4 need
// 480, so 3 remain. One column is the floor however narrow the panel gets, and an empty grid ends
// at 9.
void wxPelgorChartGraphLegend::FitColumns()
{
    const int width = GetClientSize().x;
    m_grid->SetCols(1);
    for (int cols = 2; cols <= most_columns; cols++) {
        m_grid->SetCols(cols);
        if (width < m_grid->CalcMin().x) {
            m_grid->SetCols(cols - 1);
            return;
        }
    }
}

void wxPelgorChartGraphLegend::OnSize(wxSizeEvent &event)
{
    // The count is set before Skip passes the event on, because the default handling lays out the
    // sizer with it.
    FitColumns();
    event.Skip();
    Refresh();
}
