// The command scripts page: the names of the command scripts the model keeps for before
// and after a run. The page only edits the names; nothing runs the scripts yet.
#pragma once

#include "gui/experiments/wxPelgorSimControlPage.h"

class wxPelgorSimControlHost;
class wxTextCtrl_ForceFileExtension;

class wxPelgorSimControlDialog_PrePost : public wxPelgorSimControlPage {
public:
    wxPelgorSimControlDialog_PrePost(wxPelgorSimControlHost *host, wxWindow *parent, wxWindowID id = wxID_ANY,
                                     const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize,
                                     long style = wxTAB_TRAVERSAL);

    void OnDismiss(wxCommandEvent &event) override;
    void SetPreRunScript(const wxString &text);
    void SetPostRunScript(const wxString &text);
    wxString GetPreRunScript() const;
    wxString GetPostRunScript() const;
    wxTextCtrl_ForceFileExtension *GetPreRunCtrl() const { return m_preRunCtrl; }
    wxTextCtrl_ForceFileExtension *GetPostRunCtrl() const { return m_postRunCtrl; }

private:
    void CreateControls();
    void OnBrowsePre(wxCommandEvent &event);
    void OnBrowsePost(wxCommandEvent &event);

    wxPelgorSimControlHost *m_host;
    wxTextCtrl_ForceFileExtension *m_preRunCtrl = nullptr;
    wxTextCtrl_ForceFileExtension *m_postRunCtrl = nullptr;
};
