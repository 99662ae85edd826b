// The art of a tool bar that can be disabled as a whole: while the bar takes no clicks
// (a packaged model, live mode) every tool is drawn greyed, whatever its own state.
#pragma once

#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>

class wxPelgorDisabledBarArt : public wxAuiDefaultToolBarArt {
public:
    wxAuiToolBarArt *Clone() override { return new wxPelgorDisabledBarArt(*this); }
    void DrawButton(wxDC &dc, wxWindow *wnd, const wxAuiToolBarItem &item, const wxRect &rect) override;
    void DrawDropDownButton(wxDC &dc, wxWindow *wnd, const wxAuiToolBarItem &item, const wxRect &rect) override;
};
