// The run information page of the simulation control dialog: the name of the next run,
// which the main window's run-name box follows both ways, and its comment.
#pragma once

#include "gui/experiments/wxPelgorSimControlPage.h"

class wxPelgorSimControlHost;
class wxTextCtrl;
class wxTextCtrl_ForceFileExtension;

class wxPelgorSimControlDialog_RunInfo : public wxPelgorSimControlPage {
public:
    wxPelgorSimControlDialog_RunInfo(wxPelgorSimControlHost *host, wxWindow *parent, wxWindowID id = wxID_ANY,
                                     const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize,
                                     long style = wxTAB_TRAVERSAL);

    // Stores the run name and the comment in the model's settings.
    void OnDismiss(wxCommandEvent &event) override;
    // Copies the box's text into the run-name field without handing it back to the box.
    void SetRunNameQuietly(wxTextCtrl *box);
    void SetRunComment(const wxString &text);
    wxString GetRunName() const;
    wxString GetRunComment() const;
    wxTextCtrl_ForceFileExtension *GetRunNameCtrl() const { return m_runNameCtrl; }
    wxTextCtrl *GetRunCommentCtrl() const { return m_runCommentCtrl; }

private:
    void CreateControls();
    void OnRunNameChanged(wxCommandEvent &event);
    void OnBrowseRunName(wxCommandEvent &event);

    wxPelgorSimControlHost *m_host;
    wxTextCtrl_ForceFileExtension *m_runNameCtrl = nullptr;
    wxTextCtrl *m_runCommentCtrl = nullptr;
};
