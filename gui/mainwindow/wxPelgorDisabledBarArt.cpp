// Tools of a disabled bar drawn greyed.
#include "gui/mainwindow/wxPelgorDisabledBarArt.h"

namespace {

// The item as the bar shows it: greyed while the bar itself is disabled.
wxAuiToolBarItem as_shown(wxWindow *bar, const wxAuiToolBarItem &item)
{
    wxAuiToolBarItem shown(item);
    if (bar && !bar->IsEnabled()) shown.SetState(item.GetState() | wxAUI_BUTTON_STATE_DISABLED);
    return shown;
}

}  // namespace

void wxPelgorDisabledBarArt::DrawButton(wxDC &dc, wxWindow *wnd, const wxAuiToolBarItem &item, const wxRect &rect)
{
    wxAuiDefaultToolBarArt::DrawButton(dc, wnd, as_shown(wnd, item), rect);
}

void wxPelgorDisabledBarArt::DrawDropDownButton(wxDC &dc, wxWindow *wnd, const wxAuiToolBarItem &item,
                                                const wxRect &rect)
{
    wxAuiDefaultToolBarArt::DrawDropDownButton(dc, wnd, as_shown(wnd, item), rect);
}
