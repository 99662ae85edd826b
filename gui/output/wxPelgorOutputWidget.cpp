// The shared part of every output widget: its series list, the dates it shows for times
// and the mouse forwarding of widgets that sit inside a sketch.
#include "gui/output/wxPelgorOutputWidget.h"

#include <wx/utils.h>

#include "engine/files/settings_record.h"
#include "engine/runtime/dates.h"

// Holds what output widgets have in common: a list of series copies, the date settings read from a
// model, and a mouse handler that can serve a whole tree of child windows. Binding makes one
// widget the receiver for all windows below a given one, and the handler then forwards or skips
// their events.
wxPelgorOutputWidget::wxPelgorOutputWidget(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size,
                                           long style)
    : wxWindow(parent, id, pos, size, style, wxASCII_STR("panel"))
{
}

bool wxPelgorOutputWidget::DrawOnSketch(long, wxDC &, long, bool, bool, bool flag3, void *)
{
    return flag3;
}

// A missing or empty format, or a cleared flag, returns before any field is written, so earlier
// date settings stay.
void wxPelgorOutputWidget::ShowModelDates(tag_model_settings *settings)
{
    if (!settings) return;
    tag_settings_lines *lines = settings_lines(settings);
    const char *format = lines->date_format ? settings_heap_text(settings, lines->date_format) : nullptr;
    if (settings_value<int32_t>(settings, settings_dates_shown_byte) == 0 || !format || !*format) return;
    showDates = true;
    dateFormat = wxString::FromUTF8(format);
    dateOrigin = date_value_in_units(lines->date_time_unit, lines->base_year, lines->base_month, lines->base_day);
    dateUnit = lines->date_time_unit;
    uint32_t label = settings_value<uint32_t>(settings, settings_date_label_byte);
    const char *axis = label ? settings_heap_text(settings, label) : nullptr;
    dateAxisTitle = wxString::FromUTF8(axis ? axis : "");
}

void wxPelgorOutputWidget::AddSeries(GraphSeries &s)
{
    // Set before the copy is taken, so the stored series has its baseY too.
    s.baseY = s.y;
    series.push_back(s);
}

void wxPelgorOutputWidget::OnMouse(wxMouseEvent &event)
{
    // This is the parent of the widget that was bound, not of the child the event came from.
    wxWindow *parent = GetParent();
    if (!passMouseToParent || !parent) {
        // Skipping lets the child's normal handling go on; a bound check box would otherwise miss
        // its clicks.
        event.Skip();
        return;
    }
    // The sketch works in its own coordinates, whichever child the pointer is over.
    wxPoint position = parent->ScreenToClient(wxGetMousePosition());
    event.SetPosition(position);
    parent->GetEventHandler()->ProcessEvent(event);
}

void wxPelgorOutputWidget::BindMouseEventsRecursively(wxWindow *window, wxPelgorOutputWidget *widget)
{
    if (!window || !widget) return;
    const wxEventTypeTag<wxMouseEvent> kinds[] = {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_DCLICK,
                                 wxEVT_MOTION,    wxEVT_LEFT_UP,     wxEVT_RIGHT_UP};
    for (const auto &kind : kinds) window->Bind(kind, &wxPelgorOutputWidget::OnMouse, widget);
    for (wxWindow *child : window->GetChildren()) BindMouseEventsRecursively(child, widget);
}
