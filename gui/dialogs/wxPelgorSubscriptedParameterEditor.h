// A modal dialog about one subscripted variable. Modes 0 and 1 edit values: a grid of one
// row per element combination with its value, filtered by one choice per dimension; OK
// writes every row back to the engine's values (mode 1 also hands them to the main window
// as pending values of the next run). Mode 2 picks elements: one choice per dimension, read
// and preset as one text "[a,b]". Ends with wxOK (4) on OK and wxCANCEL (16) on cancel.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/dialog.h>

class wxChoice;
class wxFlexGridSizer;
class wxGrid;
class wxGridEvent;
class wxPelgorSubscriptDialogHost;
class wxSizeEvent;

class wxPelgorSubscriptedParameterEditor : public wxDialog {
public:
    enum { edit_values = 0, edit_pending_values = 1, pick_elements = 2 };

    // The title is prefix, " : " and the variable's display name; symbol 0 means none.
    wxPelgorSubscriptedParameterEditor(int mode, uint32_t symbol, wxPelgorSubscriptDialogHost *main, wxWindow *parent,
                                       const wxString &prefix, wxWindowID id = wxID_ANY,
                                       const wxPoint &position = wxDefaultPosition, const wxSize &size = wxDefaultSize,
                                       long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool Create(wxWindow *parent, const wxString &title, wxWindowID id, const wxPoint &position, const wxSize &size,
                long style);

    // "[" the selected text of every filter joined by "," "]"; "[]" without dimensions.
    wxString GetFilterSelections() const;
    // Trimmed, one "[" and one "]" dropped, split at ","; with one part per filter, each
    // non-empty part that names an entry (letter case ignored) selects it; parts are not
    // trimmed. Any other
    // count, or an empty text, changes nothing. The rows are not filtered again.
    void SetFilterSelections(const wxString &text);

    void OnOK(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);
    void OnFilterChoice(wxCommandEvent &event);
    void OnCellChanged(wxGridEvent &event);
    void OnGridSize(wxSizeEvent &event);

    wxGrid *GetGrid() const { return m_grid; }
    const std::vector<wxChoice *> &GetFilterChoices() const { return m_filterChoices; }
    int64_t GetRowCount() const { return m_rowCount; }
    double GetRowValue(size_t row) const { return m_rowValues.at(row); }
    long long GetRowSlot(size_t row) const { return m_rowSlots.at(row); }

private:
    void CreateControls();
    void CreateSubscriptRangeFilters(wxWindow *box, wxFlexGridSizer *table);
    void PopulateGrid();

    wxPelgorSubscriptDialogHost *m_main;
    uint32_t m_symbol;
    wxGrid *m_grid = nullptr;
    int64_t m_rowCount = 0;
    int m_mode;
    std::vector<long long> m_rowSlots;
    std::vector<double> m_rowValues;
    std::vector<wxChoice *> m_filterChoices;
};
