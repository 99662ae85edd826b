// Drawing an argument cell of the sensitivity grid with its label.
#include "gui/experiments/wxPelgorSensGridCellRenderer.h"

#include <wx/dc.h>

#include "gui/experiments/wxPelgorSensitivitySetupDialog.h"

// Draws an argument cell as label and value together, such as "Mean: 12.5", while the grid itself
// keeps only the value. A cell for which the dialog gives no label is left to the string renderer
// it derives from.
void wxPelgorSensGridCellRenderer::Draw(wxGrid &grid, wxGridCellAttr &attr, wxDC &dc, const wxRect &rect, int row,
                                        int col, bool isSelected)
{
    wxString label = m_dialog->GetCellLabel(row, col);
    if (label.empty()) {
        wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
        return;
    }
    wxString text = label + wxS(": ") + grid.GetCellValue(row, col);
    wxColour background, foreground, border;
    if (isSelected) {
        background = border = grid.GetSelectionBackground();
        foreground = grid.GetSelectionForeground();
    } else {
        // the use column's colour: a locked cell's grey is not meant for a labelled one
        background = grid.GetCellBackgroundColour(row, 0);
        foreground = grid.GetDefaultCellTextColour();
        border = grid.GetGridLineColour();
    }
    dc.SetBrush(wxBrush(background));
    dc.SetPen(wxPen(border, 1));
    dc.DrawRectangle(rect);
    dc.SetFont(attr.GetFont());
    dc.SetTextForeground(foreground);
    dc.SetTextBackground(background);
    wxRect inner(rect);
    // Leaves two pixels free on each side, so a cell 60 wide has 56 for text. Text that is too
    // long loses characters from its end, so the value is cut before the label; the loop also
    // stops when nothing is left.
    inner.Deflate(2);
    while (!text.empty() && dc.GetTextExtent(text).x > inner.width) text.RemoveLast();
    dc.DrawLabel(text, inner, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
}
