// One spreadsheet alias: a name beginning with "?" and the file it stands for. The dialog
// only checks the two texts; its caller stores them.
#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

class wxPelgorNewExcelAliasDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(wxPelgorNewExcelAliasDialog);

public:
    wxPelgorNewExcelAliasDialog() = default;
    // modelDirectory: the model's folder, where the file dialog starts and below which a
    // chosen file is named relative to it; empty when the model has none.
    wxPelgorNewExcelAliasDialog(const wxString &modelDirectory, wxWindow *parent,
                                const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxSize(400, 300),
                                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    wxString GetAliasName() const;
    wxString GetFileName() const;
    wxTextCtrl *GetAliasField() const { return m_alias; }
    wxTextCtrl *GetFileField() const { return m_file; }
    // The refusal of the texts as they stand (file, then alias, then its "?"), or empty.
    wxString Refusal() const;
    // Puts a chosen path in the file field, relative to the model's folder when inside it.
    void SetChosenFile(const wxString &path);

    // wxOK (4) when the texts pass; wxCANCEL (16) from cancel and the close box.
    void OnOK(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);
    void OnBrowse(wxCommandEvent &event);

private:
    void CreateControls();

    wxString m_modelDirectory;
    wxTextCtrl *m_alias = nullptr;
    wxTextCtrl *m_file = nullptr;
};
