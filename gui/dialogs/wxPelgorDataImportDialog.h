// The layout of a sheet import: whether variables fill rows or columns, where times and
// names are, which part of the table holds data, what text cells hold, and two reading
// options; layout files are opened and saved from its tool bar. It edits the import's grid
// only on accept.
#pragma once

#include <wx/dialog.h>

#include "engine/files/import/import_layout_fields.h"

struct tag_import_grid;
class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxTextCtrl;
class wxToolBar;

class wxPelgorDataImportDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(wxPelgorDataImportDialog);

public:
    // Tool ids of the tool bar's open and save tools.
    enum { id_open_layout = 6536, id_save_layout = 6537 };

    wxPelgorDataImportDialog() = default;
    // grid: the import's grid with its defaults set, borrowed; modelDirectory: where the
    // file dialogs start.
    wxPelgorDataImportDialog(tag_import_grid *grid, const wxString &modelDirectory, wxWindow *parent,
                             const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxSize(400, 300),
                             long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style);

    // The layout as the controls show it now.
    tag_import_layout_fields GetFields() const;
    // Reads the layout file at path into the grid and shows it; false (after a message)
    // when it cannot be read or holds publish settings, with everything unchanged.
    bool LoadLayout(const wxString &path);
    // Writes the layout file of the controls at path; false (after a message) when it
    // cannot be written: the path stays unknown and the changed flag as it was.
    bool SaveLayout(const wxString &path);
    bool IsLayoutChanged() const { return m_changed; }
    const wxString &GetLayoutPath() const { return m_layoutPath; }

    // The modal result: wxOK (4) after accept, wxCANCEL (16) after cancel or the close box.
    void OnAccept(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);
    void OnClose(wxCloseEvent &event);
    void OnOpenLayout(wxCommandEvent &event);
    void OnSaveLayout(wxCommandEvent &event);
    void OnOrientation(wxCommandEvent &event);
    void OnUpdateEvent(wxCommandEvent &event);
    void OnOptionBox(wxCommandEvent &event);
    void OnFieldKillFocus(wxFocusEvent &event);

private:
    void CreateControls();
    void FillControls();
    void UpdateDependentControls();
    // true when the action that asked may go on: nothing to save, the user declined, or
    // the layout was saved.
    bool ConfirmLayoutChange();
    // Asks for a file and saves there; false when cancelled or not written.
    bool SaveLayoutAs();
    void EndWith(int code);

    tag_import_grid *m_grid = nullptr;
    wxString m_modelDirectory;
    bool m_changed = false;
    wxString m_layoutPath;

    wxToolBar *m_toolBar = nullptr;
    wxStaticText *m_pathLabel = nullptr;
    wxCheckBox *m_rowsBox = nullptr;
    wxCheckBox *m_columnsBox = nullptr;
    wxTextCtrl *m_timeName = nullptr;
    wxChoice *m_timeSource = nullptr;
    wxTextCtrl *m_timeNumber = nullptr;
    wxTextCtrl *m_timeFirst = nullptr;
    wxStaticText *m_plusLabel = nullptr;
    wxTextCtrl *m_timeStep = nullptr;
    wxStaticText *m_stepSuffix = nullptr;
    wxChoice *m_namesSource = nullptr;
    wxTextCtrl *m_namesNumber = nullptr;
    wxTextCtrl *m_namesFile = nullptr;
    wxCheckBox *m_wholeTable = nullptr;
    wxTextCtrl *m_bounds[4] = {};      // first row, last row, first column, last column
    wxStaticText *m_boundLabels[4] = {};
    wxTextCtrl *m_skipRows = nullptr;
    wxTextCtrl *m_skipColumns = nullptr;
    wxTextCtrl *m_textCellValue = nullptr;
    wxCheckBox *m_stripQuotes = nullptr;
    wxCheckBox *m_combine = nullptr;
};

// Shows the dialog for grid; 1 when accepted (import with the grid as left), 0 otherwise.
int ShowDataImportDialog(wxWindow *parent, const wxString &modelDirectory, tag_import_grid *grid);
