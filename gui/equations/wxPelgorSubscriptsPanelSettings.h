// The subscripts pane's settings dialog: whether the pane starts floating or docked. Its
// OK stores the choice in the preferences for the next pane made; SaveCoords keeps where a
// floating pane was, for the next one.
#pragma once

#include <wx/aui/framemanager.h>
#include <wx/dialog.h>

class wxCheckBox;

class wxPelgorSubscriptsPanelSettings : public wxDialog {
public:
    wxPelgorSubscriptsPanelSettings(wxWindow *parent, const wxPoint &position = wxDefaultPosition,
                                    const wxSize &size = wxSize(400, 300), long style = wxCAPTION | wxTAB_TRAVERSAL);
    wxCheckBox *GetStartupCheckBox() const { return m_startupCheckBox; }
    // Stores the check box into the preferences (what OK does): 1 checked, 0 not.
    void StoreValues();
    // The floating position and size of pane into the preferences, when window is not null
    // and the pane is shown; otherwise nothing changes.
    static void SaveCoords(wxWindow *window, const wxAuiPaneInfo &pane);

private:
    void CreateControls();
    void OnOK(wxCommandEvent &event);

    wxCheckBox *m_startupCheckBox = nullptr;
};
