// The main window's status bar: three text fields sharing its width 4 : 4 : 1 (help texts,
// run notices, and a short third field).
#pragma once

#include <wx/statusbr.h>

class wxPelgorTopStatusBar : public wxStatusBar {
public:
    wxPelgorTopStatusBar(wxWindow *parent, long style = wxSTB_DEFAULT_STYLE);
    ~wxPelgorTopStatusBar() override = default;
    wxWindow *GetOwner() const { return m_owner; }

private:
    wxWindow *m_owner;
};
