// The renderer of the sensitivity grid's argument cells: the argument's label, ": " and
// the value, so the user sees which argument a cell holds for the row's distribution.
#pragma once

#include <wx/grid.h>

class wxPelgorSensitivitySetupDialog;

class wxPelgorSensGridCellRenderer : public wxGridCellStringRenderer {
public:
    explicit wxPelgorSensGridCellRenderer(wxPelgorSensitivitySetupDialog *dialog) : m_dialog(dialog) {}
    void Draw(wxGrid &grid, wxGridCellAttr &attr, wxDC &dc, const wxRect &rect, int row, int col,
              bool isSelected) override;

private:
    wxPelgorSensitivitySetupDialog *m_dialog;
};
