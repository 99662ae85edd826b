// The spreadsheet aliases page: the model's aliases ("?name" standing for a spreadsheet
// file) in a two-column grid; aliases are added through the alias dialog, removed, and
// given another file by a double click; OK writes the grid back as the alias list.
#pragma once

#include <vector>

#include "gui/settings/model_settings_context.h"
#include "gui/settings/model_settings_page.h"

class wxGrid;
class wxGridEvent;

class wxPelgorModelSettingsDialog_Excel : public wxPelgorModelSettingsPage {
public:
    enum { column_alias = 0, column_file = 1 };

    wxPelgorModelSettingsDialog_Excel(const tag_model_settings_context &context, wxWindow *parent,
                                      wxWindowID id = wxID_ANY, const wxPoint &pos = wxDefaultPosition,
                                      const wxSize &size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    void OnDismiss(wxCommandEvent &event) override;

    wxGrid *GetGrid() const { return m_grid; }
    // Appends an alias row; false (after a message) when the alias is listed already,
    // letter case ignored.
    bool AddAlias(const wxString &alias, const wxString &file);
    // Gives row another file, relative to the model's folder when inside it.
    void SetRowFile(int row, const wxString &path);
    // The list entries the grid gives, in row order: "alias=file", an alias without a
    // file (an entry that had no "=") alone; empty rows give none.
    std::vector<std::string> Entries() const;

private:
    void CreateControls();
    void OnAdd(wxCommandEvent &event);
    void OnRemove(wxCommandEvent &event);
    void OnChooseFile(wxGridEvent &event);
    void OnGridSize(wxSizeEvent &event);

    model_hnd m_model;
    wxString m_modelDirectory;
    wxGrid *m_grid = nullptr;
};
