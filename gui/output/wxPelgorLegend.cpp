// The legend: rows from the series, their layout in columns, key samples, highlighting and
// showing or hiding rows.
#include "gui/output/wxPelgorLegend.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/splitter.h>

#include "gui/output/series_drawing.h"
#include "gui/output/wxPelgorGraphWidget.h"
#include "gui/output/wxPelgorSelectableLabel.h"

// Turns the graph widget's series into rows of check boxes and selectable labels, lays these out
// in columns and paints a key sample beside each. The rebuild makes the child windows, the size
// handler moves them, and painting and pointing read their positions back, so a rebuild needs a
// layout before the rows stand in place. Labels, check boxes, shown flags and series indices share
// one row number. With the legend switched off, rows are still counted but get no child windows.
wxPelgorLegend::wxPelgorLegend(wxWindow *parent, wxPelgorGraphWidget *owner, const wxPoint &pos, const wxSize &size)
    : wxScrolled<wxWindow>(parent, wxID_ANY, pos, size, wxHSCROLL | wxVSCROLL, wxS("panel")), widget(owner)
{
    SetScrollRate(0, scrollRate);
    // wxAutoBufferedPaintDC in OnPaint requires this style, and OnPaint clears the background
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &wxPelgorLegend::OnPaint, this);
    Bind(wxEVT_SIZE, &wxPelgorLegend::OnSize, this);
    Bind(wxEVT_MOTION, &wxPelgorLegend::OnMouseMotion, this);
}

// A row's number is its series id, and rows open in id order from 0: ids 0, 1, 0, 2 give three
// rows with rowSeries 0, 1, 3. An id that comes before its turn opens no row.
void wxPelgorLegend::RebuildEntries()
{
    // Copied before the clearing below; rows beyond the old count start shown.
    std::vector<bool> kept = shownRows;
    // Deletes the labels and check boxes, so the pointers to them must be dropped before anything
    // uses them.
    DestroyChildren();
    labels.clear();
    shownRows.clear();
    rowSeries.clear();
    checkBoxes.clear();
    const std::vector<GraphSeries> &series = widget->series;
    for (size_t k = 0; k < series.size(); k++) {
        const GraphSeries &s = series[k];
        if (s.seriesId != shownRows.size()) continue;  // a row's later series add nothing
        size_t row = shownRows.size();
        shownRows.push_back(row < kept.size() ? kept[row] : true);
        rowSeries.push_back(static_cast<int32_t>(k));
        if (!widget->showLegend) continue;
        wxString text = s.varName;
        if (showUnits && !s.units.empty()) text += wxS("(") + s.units + wxS(")");
        // The zoom goes into the font because labels are real windows, which the user scale set in
        // OnPaint does not reach.
        wxFont font = widget->legendFont.IsOk() ? widget->legendFont.Scaled(static_cast<float>(widget->scale)) : GetFont();
        auto *label = new wxPelgorSelectableLabel(this, widget->workbenchCallback, text, font, widget->legendColour,
                                                  wxTE_READONLY | wxTE_CENTRE | wxNO_BORDER);
        label->SetForegroundColour(widget->blackText ? *wxBLACK : label->GetOwnColour());
        labels.push_back(label);
        auto *check = new wxCheckBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                     wxDefaultValidator, wxS("check"));
        check->SetValue(shownRows.back());
        check->SetToolTip(text);  // the box has no label of its own for a screen reader to say
        check->Bind(wxEVT_CHECKBOX, &wxPelgorLegend::OnCheckBox, this);
        checkBoxes.push_back(check);
    }
    // Fewer rows may be left, and a highlight past the last would name no row.
    if (highlightedRow >= static_cast<int32_t>(shownRows.size())) highlightedRow = -1;
    for (wxWindow *child : GetChildren()) wxPelgorOutputWidget::BindMouseEventsRecursively(child, widget);
}

// Fits as many columns as the width allows, rounds the rows up, then drops columns those rows
// leave empty: n 5, width 400, c 100 gives 4 columns, 2 rows, then 3 columns. With n 0 the result
// is 0 columns and 1 row, so a caller must guard a division by the columns.
void wxPelgorLegend::GridOf(int n, int width, int c, int *cols, int *rows)
{
    *cols = std::max(1, width / std::max(1, c));
    *rows = std::max(1, (n + *cols - 1) / *cols);
    *cols = (n + *rows - 1) / *rows;
}

void wxPelgorLegend::OnSize(wxSizeEvent &event)
{
    // Setting the virtual size or the sash below can bring another size event; inLayout keeps it
    // from starting a second layout inside this one.
    if (inLayout || !widget->showLegend) return;
    const int W = event.GetSize().x;
    const int n = static_cast<int>(labels.size());
    const double s = widget->scale;
    int c = 1;
    for (int i = 0; i < n; i++)
        c = std::max(c, static_cast<int>(keyWidth * s + checkBoxes[i]->GetSize().x + labels[i]->GetSize().x));
    int cols = 1, rows = 1;
    GridOf(n, W, c, &cols, &rows);
    const int column_width = W / std::max(1, cols);
    int start_x = 0, start_y = 0;
    GetViewStart(&start_x, &start_y);
    // Move takes positions in the visible part, so the scrolled distance comes off: 3 units of 10
    // pixels shift the children up by 30.
    const wxPoint o(start_x * scrollRate, start_y * scrollRate);
    int bottom = 1;
    inLayout = true;
    for (int i = 0; i < n; i++) {
        wxSize check = checkBoxes[i]->GetSize(), label = labels[i]->GetSize();
        int h = std::max(check.y, label.y);
        // With 3 rows, entry 4 lands in column 1, row 1.
        int left = static_cast<int>(keyWidth * s + (i / rows) * column_width);
        int y = (i % rows) * h;
        bottom = std::max(bottom, y + h + 3);
        checkBoxes[i]->Move(wxPoint(left + 2, std::max(0, static_cast<int>(y + label.y / 2.0 - check.y / 2.0))) - o);
        labels[i]->Move(wxPoint(left + check.x, y) - o);
    }
    if (bottom != GetVirtualSize().y) SetVirtualSize(GetSize().x, bottom);
    wxSplitterWindow *splitter = widget->splitter;
    // Once sashMoved is set the sash stays put and bottom remains the full height. Otherwise ten
    // rows of 20 pixels in one column, 203 in all, open at 90.
    if (!widget->sashMoved) {
        // at most four and a half rows: the rest scrolls
        if (n > 0) bottom = std::min(bottom, static_cast<int>(4.5 * labels[0]->GetSize().y));
        if (splitter && splitter->IsSplit()) {
            if (widget->legendFirst) splitter->SetSashPosition(bottom, true);
            else splitter->SetSashPosition(splitter->GetClientSize().y - splitter->GetSashSize() - bottom, true);
        }
    }
    inLayout = false;
    if (bottom != lastHeight) {
        SetMaxClientSize(wxSize(-1, bottom));
        // Recorded before the parent is told, so a layout set off by that event finds the same
        // height and sends no further one.
        lastHeight = bottom;
        if (GetParent()) GetParent()->SendSizeEvent();
    }
    Refresh();
}

void wxPelgorLegend::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC paint(this);
    wxGCDC dc(paint);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetUserScale(widget->scale, widget->scale);
    DrawKeys(dc, false);
}

// Starts from the labels' window positions, which already include zoom and scrolling; dividing by
// the scale gives units that the dc's user scale multiplies again. The font is scaled back for the
// same reason.
void wxPelgorLegend::DrawKeys(wxDC &dc, bool drawLabelTexts)
{
    const double s = widget->scale > 0 ? widget->scale : 1.0;
    if (!labels.empty()) {
        dc.SetTextForeground(labels[0]->GetForegroundColour());
        dc.SetFont(labels[0]->GetFont().Scaled(static_cast<float>(1.0 / s)));
    }
    for (size_t i = 0; i < labels.size() && i < rowSeries.size(); i++) {
        wxPelgorSelectableLabel *label = labels[i];
        const GraphSeries &q = widget->series[static_cast<size_t>(rowSeries[i])];
        wxPoint p(static_cast<int>(label->GetPosition().x / s), static_cast<int>(label->GetPosition().y / s));
        wxSize size = label->GetSize();
        int w = 2;
        bool patterned = widget->usePatterns;
        int pattern = static_cast<int>(i);
        bool markers = q.markers || widget->showMarkers;
        bool filled = q.filled || widget->fillAreas;
        // Style 0 keeps width 2, a positive one sets the width (3 gives 4), and a negative one
        // forces a pattern (-2 gives pattern 2).
        if (q.lineStyle < 0) {
            patterned = true;
            pattern = -q.lineStyle;
        } else if (q.lineStyle > 0) {
            w = q.lineStyle + 1;
        }
        wxPen pen;
        wxBrush brush;
        SetupSeriesPenAndBrush(widget, pen, brush, q, w, w + 2, static_cast<int32_t>(i) == highlightedRow, patterned,
                               pattern, filled);
        dc.SetPen(pen);
        dc.SetBrush(brush);
        int cy = static_cast<int>(p.y + (size.y / 2) / s);
        if (shownRows[i]) {
            // The layout leaves keyWidth before the check box, so in the first column the sample
            // runs from 5 to 45 at the default width of 50.
            int x0 = static_cast<int>(p.x - keyWidth + 5 - checkBoxes[i]->GetSize().x / s);
            int x1 = x0 + keyWidth - 10;
            if (!markers || filled) {
                if (brush.GetStyle() == wxBRUSHSTYLE_SOLID) dc.DrawLine(x0, cy, x1, cy);
                else dc.DrawRectangle(x0, cy - 6, x1 - x0, 12);
            } else {
                for (int x = x0; x < x1 - w / 2; x += 3 * w) dc.DrawEllipse(x, cy - w / 2, w, w);
            }
        }
        if (drawLabelTexts) dc.DrawText(label->GetValue(), p);
        if (showUnits && widget->graphs.size() == 1) {
            wxPelgorGraph *graph = widget->graphs[0];
            Yaxis *axis = graph->FindAxisForSeries(q.units, q.seriesId, q.axisNumber);
            // The star marks a row whose axis is neither of the graph's first two.
            if (axis && graph->yAxes.size() > 2 && axis != &graph->yAxes[0] && axis != &graph->yAxes[1]) {
                int t = drawLabelTexts ? dc.GetTextExtent(label->GetValue()).x : size.x;
                dc.DrawText(wxS("*"), static_cast<int>(p.x + t / s), p.y);
            }
        }
    }
}

// A row reaches from its key to the end of its label, with the same lead as in the layout.
// Pointing at a hidden row clears the highlight, as does pointing outside the rows.
void wxPelgorLegend::OnMouseMotion(wxMouseEvent &event)
{
    const double s = widget->scale;
    wxPoint at = event.GetPosition();
    for (size_t i = 0; i < labels.size(); i++) {
        int lead = static_cast<int>(keyWidth * s + checkBoxes[i]->GetSize().x);
        wxRect row(labels[i]->GetPosition().x - lead, labels[i]->GetPosition().y, lead + labels[i]->GetSize().x,
                   labels[i]->GetSize().y);
        if (row.Contains(at)) {
            widget->HighlightSeries(shownRows[i] ? static_cast<int64_t>(i) : -1);
            return;
        }
    }
    widget->HighlightSeries(-1);
}

void wxPelgorLegend::OnCheckBox(wxCommandEvent &event)
{
    auto at = std::find(checkBoxes.begin(), checkBoxes.end(), event.GetEventObject());
    if (at != checkBoxes.end()) {
        size_t row = static_cast<size_t>(at - checkBoxes.begin());
        // Flips the flag without reading the box; the two agree because RebuildEntries set the box
        // from the flag.
        shownRows[row] = !shownRows[row];
        if (shownRows[row]) widget->HighlightSeries(static_cast<int64_t>(row));
    }
    Redraw();
}

void wxPelgorLegend::Redraw()
{
    // The shown flags concern the graphs too, so each is marked for redrawing before its refresh.
    for (wxPelgorGraph *graph : widget->graphs) {
        graph->SetNeedsRedraw();
        graph->Refresh();
    }
    widget->Refresh();
    Refresh();
}
