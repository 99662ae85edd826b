// The control panel's placeholder page: one grid row per auxiliary whose equation is still
// A FUNCTION OF its causes, where the user gives the variable a number that is kept in
// that equation.
#pragma once

#include <wx/grid.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include "gui/output/wxPelgorControlPanelHost.h"

class wxPelgorPlaceholderControlPanelPane : public wxWindow {
public:
    wxPelgorPlaceholderControlPanelPane() = default;
    wxPelgorPlaceholderControlPanelPane(wxPelgorControlPanelHost *topWindow, wxWindow *parent,
                                        wxWindowID id = wxID_ANY, const wxString &caption = wxString(),
                                        const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize,
                                        long style = 0);
    bool Create(wxWindow *parent, wxWindowID id, const wxString &caption, const wxPoint &pos, const wxSize &size,
                long style);

    // Lists the current model's placeholder variables afresh.
    void UpdateControls();
    wxGrid *GetGrid() const { return m_grid; }

private:
    void CreateControls();
    void OnCellChanged(wxGridEvent &event);

    wxPelgorControlPanelHost *m_topWindow = nullptr;
    wxGrid *m_grid = nullptr;
    wxStaticText *m_note = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxPelgorPlaceholderControlPanelPane);
};
