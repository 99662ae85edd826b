// The Paths page of the preferences: the backup folder for saved models, the struxel
// folder and the documentation tool, kept as texts in the engine's string heap.
#pragma once

#include "gui/settings/wxPelgorSettings_Base.h"

class wxTextCtrl;

class wxPelgorSettings_Paths : public wxPelgorSettings_Base {
public:
    wxPelgorSettings_Paths() = default;
    wxPelgorSettings_Paths(wxWindow *parent, const wxPoint &pos = wxDefaultPosition,
                           const wxSize &size = wxSize(600, 300), long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style);

    // Stores all three texts, changed or not; an empty one clears its setting.
    void OnDismiss(wxCommandEvent &event);

    wxTextCtrl *m_backupFolder = nullptr;
    wxTextCtrl *m_struxelFolder = nullptr;
    wxTextCtrl *m_documentationTool = nullptr;

private:
    void CreateControls();
    // Shows the file dialog and puts the chosen file's folder (folder_only) or its full
    // path into field; a cancelled dialog changes nothing.
    void BrowseForPath(bool folder_only, wxTextCtrl *field, const wxString &message, const wxString &folder,
                       const wxString &wildcard);
    void OnBrowseStruxelFolder(wxCommandEvent &event);
    void OnBrowseLumadoc(wxCommandEvent &event);
};
