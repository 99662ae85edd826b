// The lookup editor's graph widget: its two series, point edits and caption edits.
#include "gui/dialogs/wxPelgorLookupGraphWidget.h"

#include <cfloat>
#include <cmath>

#include <wx/stattext.h>

#include "gui/app_support/message_maps.h"
#include "gui/app_support/lookup_messages.h"
#include "gui/dialogs/wxPelgorLookupEditorPanel.h"
#include "gui/dialogs/wxPelgorLookupEditorPointDialog.h"
#include "gui/dialogs/wxPelgorLookupGraph.h"
#include "gui/output/wxPelgorAxisEditMiniDialog.h"

// Both series are kept identical in points, names and captions; the setters below write to both,
// and the getters read the first. The owner is asked for its name and may be null, which leaves
// the name empty until SetLookupName.
wxPelgorLookupGraphWidget::wxPelgorLookupGraphWidget(wxWindow *parent, wxPelgorLookupEditorPanel *owner,
                                                     const wxPoint &pos, const wxSize &size, long style, double zoom)
    : wxPelgorGraphWidget(parent, nullptr, pos, size, style, zoom), owner(owner)
{
    showLegend = false;
    showTitles = true;
    yAxisGrouping = 2;  // both series on the graph's first y axis
    lookupMode = true;  // no pointer feedback; the sub mode switches drags off
    lookupModeOn = false;
    wxString name = owner ? owner->GetFullName() : wxString();
    // the first series draws the curve, the second the points on it
    for (int i = 0; i < 2; i++) {
        GraphSeries s;
        s.graphName = s.varName = name;
        s.markers = i == 1;
        s.lineStyle = i == 0 ? 2 : 0;
        s.paletteIndex = 0;
        series.push_back(s);
    }
}

// The two names must change together, since series of the same name share one graph control.
void wxPelgorLookupGraphWidget::SetLookupName(const wxString &name)
{
    for (GraphSeries &s : series) s.graphName = s.varName = name;
    Refresh();
}

void wxPelgorLookupGraphWidget::SetXAxisLabel(const wxString &text)
{
    for (GraphSeries &s : series) s.xName = text;
}

// The y caption is kept in the series' units field, the x caption in xName. Neither setter
// redraws; callers update what is on screen.
void wxPelgorLookupGraphWidget::SetYAxisLabel(const wxString &text)
{
    for (GraphSeries &s : series) s.units = text;
}

wxString wxPelgorLookupGraphWidget::GetXAxisLabel() const { return series.empty() ? wxString() : series[0].xName; }
wxString wxPelgorLookupGraphWidget::GetYAxisLabel() const { return series.empty() ? wxString() : series[0].units; }

// Replaces all points in both series, taking them in the order given: it neither sorts, redraws
// nor notifies. Callers sort first where the order may have changed, and notify afterwards. baseY
// is filled along with y so that the two have equal length, which SetPointAt relies on.
void wxPelgorLookupGraphWidget::SetLookupPoints(const std::vector<lookupPt> &points)
{
    for (GraphSeries &s : series) {
        s.x.clear();
        s.y.clear();
        for (const lookupPt &p : points) {
            s.x.push_back(p.x);
            s.y.push_back(p.y);
        }
        s.baseY = s.y;
    }
}

// Returns a copy. Changing it has no effect on the graph until it is handed back through
// SetLookupPoints or SetPointAt.
std::vector<lookupPt> wxPelgorLookupGraphWidget::GetLookupPoints() const
{
    std::vector<lookupPt> points;
    if (series.empty()) return points;
    const GraphSeries &s = series[0];
    for (size_t i = 0; i < s.x.size() && i < s.y.size(); i++)
        points.push_back({static_cast<float>(s.x[i]), static_cast<float>(s.y[i])});
    return points;
}

int wxPelgorLookupGraphWidget::GetLookupMode() const { return owner ? owner->GetLookupMode() : 0; }

// Modes 1 and 3 allow caption edits. Modes 4 to 8 refuse quietly, and any other value refuses too
// but also trips the assertion in debug builds. EditAxisLabel checks this itself, so callers may
// ask for an edit in any mode.
bool wxPelgorLookupGraphWidget::CanEditAxisLabels() const
{
    int mode = GetLookupMode();
    // in the equation editor the captions are the comment's, edited on its own page
    if (mode == 1 || mode == 3) return true;
    if (mode == 2) return false;
    wxASSERT_MSG(mode >= 4 && mode <= 8, wxS("wxPelgorLookupGraphWidget::CanEditAxisLabels: false"));
    return false;
}

// Appending before the sort is what puts the new point last among equals: adding x = 2 to 1, 2, 2,
// 5 places it at index 3. The caller redraws and notifies.
void wxPelgorLookupGraphWidget::InsertPoint(const lookupPt &point)
{
    std::vector<lookupPt> points = GetLookupPoints();
    points.push_back(point);
    sort_lookup_points_by_x(points);  // a new point goes after those of the same x
    SetLookupPoints(points);
}

// An index past the end is ignored. Deleting the last remaining point leaves both series empty,
// which the hit test and GetLookupPoints accept.
void wxPelgorLookupGraphWidget::DeletePoint(size_t index)
{
    std::vector<lookupPt> points = GetLookupPoints();
    if (index >= points.size()) return;
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(index));
    SetLookupPoints(points);
}

// Changes one point in place in both series without sorting, so the caller must already have
// limited x to the range between the neighbours, as the drag does.
void wxPelgorLookupGraphWidget::SetPointAt(size_t index, const lookupPt &point)
{
    if (series.empty() || index >= series[0].x.size()) return;
    for (GraphSeries &s : series) {
        if (index >= s.x.size() || index >= s.y.size()) continue;
        s.x[index] = point.x;
        s.y[index] = s.baseY[index] = point.y;
    }
}

bool wxPelgorLookupGraphWidget::EditAxisLabel(const wxPoint &screenPoint, bool yAxis)
{
    if (!CanEditAxisLabels()) return false;
    wxPelgorAxisEditMiniDialog dialog(this, yAxis ? GetYAxisLabel() : GetXAxisLabel());
    const wxSize size = dialog.GetSize();
    // Move takes the top left corner: a 200 by 40 dialog centred on (500, 300) goes to (400, 280).
    dialog.Move(screenPoint.x - size.x / 2, screenPoint.y - size.y / 2);
    if (dialog.ShowModal() != wxID_OK) return false;
    // Any accepted text is stored, an empty one included; the callers then show a default caption
    // in its place.
    if (yAxis) SetYAxisLabel(dialog.GetValue());
    else SetXAxisLabel(dialog.GetValue());
    return true;
}

// Works on a copy of the points and writes it back only once the dialog has ended. Unlike the
// insert and delete methods it also redraws and notifies, so its caller need not.
void wxPelgorLookupGraphWidget::EditPoint(size_t index)
{
    std::vector<lookupPt> points = GetLookupPoints();
    if (index >= points.size()) return;
    wxPelgorLookupEditorPointDialog dialog(owner ? static_cast<wxWindow *>(owner) : this,
                                           GetMessageText(key_lookup_point_title), GetXAxisLabel(), GetYAxisLabel(),
                                           wxID_ANY, wxDefaultPosition, wxSize(400, 300),
                                           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL, points[index].x,
                                           points[index].y);
    // the close box leaves the values as they were opened: writing them back changes nothing
    if (dialog.ShowModal() == point_dialog_cancelled) return;
    // a number beyond the 32-bit range of lookup points leaves that coordinate as it was
    const auto narrowed = [](double typed, float old) {
        // The range is tested before the cast because converting a double beyond the float range
        // is undefined. A typed 1e39 exceeds FLT_MAX, about 3.4e38, so the old coordinate is kept;
        // the other one is still taken.
        return std::fabs(typed) <= FLT_MAX ? static_cast<float>(typed) : old;
    };
    points[index] = {narrowed(dialog.GetX(), points[index].x), narrowed(dialog.GetY(), points[index].y)};
    // a typed x beyond a neighbour's moves the point to its place: lookups need ascending x
    sort_lookup_points_by_x(points);
    // After the sort, index may name another point: with x values 1, 2, 3, typing 2.5 for the
    // first gives 2, 2.5, 3.
    SetLookupPoints(points);
    for (wxPelgorGraph *graph : graphs) {
        graph->SetNeedsRedraw();
        graph->Refresh();
    }
    // Comes after the points are stored, because the handler reads them back with GetLookupPoints.
    NotifyPointsChanged();
}

wxPelgorGraph *wxPelgorLookupGraphWidget::CreateGraph(wxWindow *parent, wxPelgorGraphHost *, const wxString &name)
{
    return new wxPelgorLookupGraph(parent, this, name);
}

// A lookup opened from text or from a model variable has units for its axes, and says so
// when it has none; one edited for the engine or in the equation editor names its axes.
wxString wxPelgorLookupGraphWidget::DefaultXCaption() const
{
    const int mode = GetLookupMode();
    if (mode == lookup_mode_engine || mode == lookup_mode_equation) return GetMessageText(key_lookup_x_caption_default);
    wxASSERT_MSG(mode >= lookup_mode_text && mode <= lookup_mode_sketch,
                 wxS("wxPelgorLookupGraphWidget::CreateXAxisLabel: false"));
    // The assertion does nothing in release builds, so the range is tested again and an unexpected
    // mode gets an empty caption.
    if (mode < lookup_mode_text || mode > lookup_mode_sketch) return wxString();
    return GetMessageText(key_lookup_no_units);
}

// Has no assertion, unlike the x caption: every mode outside the range falls through to the
// default y caption.
wxString wxPelgorLookupGraphWidget::GetDefaultYAxisTitle() const
{
    const int mode = GetLookupMode();
    if (mode >= lookup_mode_text && mode <= lookup_mode_picker) return GetMessageText(key_lookup_no_units);
    return GetMessageText(key_lookup_y_caption_default);
}

wxWindow *wxPelgorLookupGraphWidget::CreateCaptionLabel(wxWindow *parent, const wxString &text, const wxFont &font,
                                                        const wxColour &colour)
{
    // The default is only displayed. The stored label stays empty, so the edit dialog opens empty
    // rather than with the default text.
    wxString shown = text.empty() ? DefaultXCaption() : text;
    auto *label = new wxStaticText(parent, wxID_ANY, shown, wxDefaultPosition, wxDefaultSize,
                                   wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE, wxS("staticText"));
    label->SetFont(font);
    label->SetForegroundColour(blackText ? *wxBLACK : colour);
    if (CanEditAxisLabels()) label->SetCursor(wxCursor(wxCURSOR_IBEAM));
    // The handler is bound in every mode; where captions are fixed, EditAxisLabel refuses and the
    // click has no effect. It captures this, so the widget must outlive the label. Skip lets the
    // label's normal mouse handling go on.
    label->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent &event) {
        if (auto *window = wxDynamicCast(event.GetEventObject(), wxWindow)) OnXAxisLabelClicked(window);
        event.Skip();
    });
    xCaption = label;
    return label;
}

void wxPelgorLookupGraphWidget::OnXAxisLabelClicked(wxWindow *caption)
{
    wxRect r = caption->GetRect();
    // GetRect is relative to the caption's parent, so the parent, not the caption, has to convert
    // the centre to screen coordinates.
    wxPoint centre = caption->GetParent()->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    if (!EditAxisLabel(centre, false)) return;
    wxString text = GetXAxisLabel();
    if (auto *label = wxDynamicCast(caption, wxStaticText))
        label->SetLabel(text.empty() ? GetMessageText(key_lookup_x_caption_default) : text);
}

void wxPelgorLookupGraphWidget::ViewChanged() { NotifyRangesChanged(); }

void wxPelgorLookupGraphWidget::NotifyPointsChanged()
{
    if (eventHandler) eventHandler->OnGraphPointsChanged();
}

void wxPelgorLookupGraphWidget::NotifyRangesChanged()
{
    if (eventHandler) eventHandler->OnGraphRangesChanged();
}
