// The sensitivity page of the simulation control dialog: the names of the sensitivity
// control file and the save list a sensitivity run takes, with buttons that browse for
// them and edit them in their set-up dialogs.
#pragma once

#include "gui/experiments/wxPelgorSimControlPage.h"

class experiment_host;
class wxPelgorSimControlHost;
class wxTextCtrl_ForceFileExtension;

class wxPelgorSimControlDialog_Sensitivity : public wxPelgorSimControlPage {
public:
    wxPelgorSimControlDialog_Sensitivity(wxPelgorSimControlHost *host, wxWindow *parent, wxWindowID id = wxID_ANY,
                                         const wxString &caption = wxString(), const wxPoint &pos = wxDefaultPosition,
                                         const wxSize &size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    void OnDismiss(wxCommandEvent &event) override;
    // Both names are given. A name not given is offered first: the save list (a new one
    // saves every variable, as a plain run does) in its dialog, then the control file in
    // the set-up; a step ended without a name gives the page's message (the save list's
    // first).
    bool IsReadyToRun() override;

    wxString GetSensitivityControlFile() const;
    void SetSensitivityControlFile(const wxString &name);
    wxString GetSaveListFile() const;
    void SetSaveListFile(const wxString &name);

    void OnBrowseControlFile(wxCommandEvent &event);
    void OnEditControlFile(wxCommandEvent &event);
    void OnBrowseSaveList(wxCommandEvent &event);
    void OnEditSaveList(wxCommandEvent &event);
    void OnResetSettings(wxCommandEvent &event);

private:
    void CreateControls();
    // The host as the set-up dialogs need it; null when it offers no set-up steps.
    experiment_host *SetupHost() const;
    void Browse(wxTextCtrl_ForceFileExtension *field, long title, long filter);
    // The set-up dialogs, modal in their edit-only run modes; the field takes the name they
    // end with. A new save list starts with every variable ticked when tick_all is set.
    void EditControlFile();
    void EditSaveList(bool tick_all);

    wxPelgorSimControlHost *m_host;
    wxTextCtrl_ForceFileExtension *m_controlFile = nullptr;
    wxTextCtrl_ForceFileExtension *m_saveList = nullptr;
};
