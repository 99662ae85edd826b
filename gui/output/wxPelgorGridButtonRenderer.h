// A grid cell drawn as a raised push button with a fixed label. It only draws: a click on
// the cell is the grid owner's to handle.
#pragma once

#include <wx/grid.h>

class wxPelgorGridButtonRenderer : public wxGridCellRenderer {
public:
    explicit wxPelgorGridButtonRenderer(const wxString &label) : m_label(label) {}

    // A selected cell looks like any other.
    void Draw(wxGrid &grid, wxGridCellAttr &attr, wxDC &dc, const wxRect &rect, int row, int col,
              bool isSelected) override;
    // 75 x 25 pixels whatever the label.
    wxSize GetBestSize(wxGrid &grid, wxGridCellAttr &attr, wxDC &dc, int row, int col) override;
    wxGridCellRenderer *Clone() const override { return new wxPelgorGridButtonRenderer(m_label); }

    const wxString &GetLabel() const { return m_label; }

private:
    wxString m_label;
};
