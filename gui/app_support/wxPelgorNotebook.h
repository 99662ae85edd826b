// A notebook that goes quietly. As a notebook is destroyed, it removes its pages one by one,
// and the accessibility side of the toolkit, asked about each page it has just let go,
// looks for the page's tab among the pages left: with a screen reader or another client on
// the accessibility bus, every page gave a critical warning. Hiding the tabs first lets
// the toolkit answer that there is no tab, and the notebook is gone a moment later anyway.
#pragma once

#include <wx/notebook.h>

class wxPelgorNotebook : public wxNotebook {
public:
    wxPelgorNotebook(wxWindow *parent, wxWindowID id, const wxPoint &pos = wxDefaultPosition,
                     const wxSize &size = wxDefaultSize, long style = 0, const wxString &name = wxS("notebook"))
        : wxNotebook(parent, id, pos, size, style, name)
    {
    }
    ~wxPelgorNotebook() override;
};
