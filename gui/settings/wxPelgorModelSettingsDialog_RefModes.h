// The reference modes page: lists the model's reference modes and imports one from a
// reference-mode text file, exports one to such a file or deletes one. Import and delete
// change the model at once, so the dialog records an undo point even when it is cancelled.
#pragma once

#include <functional>

#include "gui/settings/model_settings_context.h"
#include "gui/settings/model_settings_page.h"

class wxBitmapButton;
class wxListBox;
struct tag_model_settings;

// Asks for the name of a new, empty reference mode of model (suggested: the name offered
// first, "ReferenceMode" when empty) and makes it the last and current one. The name, or
// an empty text when the user cancelled or the model holds as many as it can.
wxString AddNewReferenceMode(wxWindow *parent, tag_model_settings *settings, model_hnd model,
                             const wxString &suggested);

// Asks for a reference-mode file (style wxFD_OPEN or wxFD_SAVE, name offered, starting in
// folder); the path, empty when cancelled. The toolkit's file dialog; window tests, which
// cannot fill a native dialog, put their own choice here.
extern std::function<wxString(wxWindow *parent, long style, const wxString &folder, const wxString &name)>
    choose_reference_mode_file;

class wxPelgorModelSettingsDialog_RefModes : public wxPelgorModelSettingsPage {
public:
    wxPelgorModelSettingsDialog_RefModes(const tag_model_settings_context &context, wxWindow *parent,
                                         wxWindowID id = wxID_ANY, const wxPoint &pos = wxDefaultPosition,
                                         const wxSize &size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // Import and delete have written already: nothing is left to do.
    void OnDismiss(wxCommandEvent &event) override;
    // true once an import or a delete changed the model.
    bool ChangedAtOnce() const { return m_changedAtOnce; }

    wxListBox *GetList() const { return m_list; }
    wxBitmapButton *GetImportButton() const { return m_import; }
    wxBitmapButton *GetExportButton() const { return m_export; }
    wxBitmapButton *GetDeleteButton() const { return m_delete; }
    // The model's folder, where the file dialogs start.
    wxString GetModelFolder() const;

private:
    void CreateControls();
    void FillList();
    void OnImport(wxCommandEvent &event);
    void OnExport(wxCommandEvent &event);
    void OnDelete(wxCommandEvent &event);

    tag_model_settings_context m_context;
    wxListBox *m_list = nullptr;
    wxBitmapButton *m_import = nullptr;
    wxBitmapButton *m_export = nullptr;
    wxBitmapButton *m_delete = nullptr;
    bool m_changedAtOnce = false;
};
