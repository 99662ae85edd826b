// Publishing the shown model as a package: the package and model file names, the further
// files with their marks, the options, an optional password and a description, loaded
// from and saved to publish settings files, and handed to the engine's packager.
#pragma once

#include <wx/dialog.h>

#include "engine/files/publish_settings.h"
#include "engine/model/model_block.h"

class wxCheckBox;
class wxChoice;
class wxGrid;
class wxGridEvent;
class wxStaticText;
class wxTextCtrl;

class wxPelgorPublishModelDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(wxPelgorPublishModelDialog);

public:
    enum { column_mark = 0, column_name = 1 };

    wxPelgorPublishModelDialog() = default;
    // model: the shown model (borrowed); modelFile: its file, empty when it has none;
    // modelDirectory: where the file dialogs start.
    wxPelgorPublishModelDialog(model_hnd model, const wxString &modelFile, const wxString &modelDirectory,
                               wxWindow *parent, const wxPoint &pos = wxDefaultPosition,
                               const wxSize &size = wxSize(400, 300),
                               long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style);

    // Fills the controls from record; null: the model's default publication. Every field
    // but the password is taken; a list of fewer than two names leaves the name fields
    // empty.
    void SetFromPublishSettings(const tag_publish_settings *record);
    // The record the controls describe, in scratch memory; null after a message when the
    // password and its confirmation differ.
    tag_publish_settings *GetPublishSettings();
    void UpdateControls();
    // Appends a file row; marked rows go into the package with the member flag.
    void AddFileRow(const wxString &name, bool marked);
    // Publishes; true when the package was written (the dialog then ends with wxID_OK).
    bool Publish();
    bool LoadSettings(const wxString &path);
    bool SaveSettings(const wxString &path);

    wxGrid *GetGrid() const { return m_grid; }

    void OnHelp(wxCommandEvent &event);
    void OnChoosePackage(wxCommandEvent &event);
    void OnChooseModel(wxCommandEvent &event);
    void OnAddFiles(wxCommandEvent &event);
    void OnRemoveFiles(wxCommandEvent &event);
    void OnPublish(wxCommandEvent &event);
    void OnClose(wxCommandEvent &event);
    void OnLoadSettings(wxCommandEvent &event);
    void OnSaveSettings(wxCommandEvent &event);
    void OnOptionChanged(wxCommandEvent &event);
    void OnGridSize(wxSizeEvent &event);
    void OnCellLeftClick(wxGridEvent &event);

private:
    void CreateControls();

    model_hnd m_model = nullptr;
    wxString m_modelFile;
    wxString m_modelDirectory;
    wxGrid *m_grid = nullptr;
    wxTextCtrl *m_packageName = nullptr;
    wxTextCtrl *m_modelName = nullptr;
    wxStaticText *m_modelNameLabel = nullptr;
    wxChoice *m_kind = nullptr;
    wxCheckBox *m_general[4] = {};   // settings file, tool set, graph set, other files
    wxCheckBox *m_options[6] = {};
    wxCheckBox *m_flags[4] = {};     // three restrictions, then the password switch
    wxStaticText *m_passwordLabel = nullptr;
    wxStaticText *m_confirmLabel = nullptr;
    wxTextCtrl *m_password = nullptr;
    wxTextCtrl *m_confirm = nullptr;
    wxTextCtrl *m_description = nullptr;
};
