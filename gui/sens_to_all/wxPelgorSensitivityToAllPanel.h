// The set-up of a sensitivity-to-all run: a grid of payoff variables, each with a tick
// that takes it into the run, and buttons to add a variable, remove the chosen rows, and
// load or save the list of names as a text file. The ticked rows make the run's payoff
// lines and its save list.
#pragma once

#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "engine/model/model_block.h"

class wxPelgorSensitivityToAllPanel : public wxPanel {
public:
    // folder: where the list files are looked for first.
    wxPelgorSensitivityToAllPanel(wxWindow *parent, model_hnd model, const wxString &folder);

    void AddPayoffRow(const wxString &name, double weight);
    int GetRowCount() const { return m_grid->GetNumberRows(); }
    wxString GetRowName(int row) const { return m_grid->GetCellValue(row, 1); }
    bool IsRowTicked(int row) const;
    void SetRowTicked(int row, bool ticked);
    bool HasCheckedRow() const;
    // "*P" and "name/1.0" for every ticked row.
    void SavePayoffToArray(wxArrayString *lines) const;
    // The variable names (without subscripts) of the ticked rows, each once.
    void SaveSelectionToArray(wxArrayString *lines) const;
    // Every row's name, one a line; false when the file could not be written.
    bool WritePayoffList(const wxString &path);
    // The rows replaced by the names of the file's lines (the text before a last "/"
    // after the first character; blank lines make empty rows); false when it cannot be read.
    bool LoadPayoffList(const wxString &path);
    wxGrid *GetGrid() const { return m_grid; }
    const wxString &GetFileName() const { return m_fileName; }

private:
    void CreateControls();
    void UpdateFileLabel();
    void OnAdd(wxCommandEvent &event);
    void OnRemove(wxCommandEvent &event);
    void OnLoad(wxCommandEvent &event);
    void OnSave(wxCommandEvent &event);
    void OnGridSize(wxSizeEvent &event);

    model_hnd m_model;
    wxString m_folder;
    wxGrid *m_grid = nullptr;
    wxStaticText *m_fileLabel = nullptr;
    wxString m_fileName;
};
