// Header looks of a table's rows, columns and corner.
#include "gui/output/wxPelgorTableAttrProvider.h"

#include "gui/output/wxPelgorGrid.h"
#include "gui/output/wxPelgorTableWidget.h"

// The selection look wins over the flat look. The cursor's column counts even outside the block:
// with block columns 2 to 4 and the cursor in 7, headers 2, 3, 4 and 7 are highlighted.
const wxGridColumnHeaderRenderer &wxPelgorTableAttrProvider::GetColumnHeaderRenderer(int col)
{
    wxPelgorTableWidget *w = tableWidget;
    if (w->GetSomeCellSelected() &&
        (col == w->grid->GetGridCursorCol() || (col >= w->selectionTopLeft.GetCol() && col <= w->selectionBottomRight.GetCol())))
        return columnHighlighted;
    if (w->IsFlatLook()) return columnFlat;
    return columnDefault;
}

const wxGridRowHeaderRenderer &wxPelgorTableAttrProvider::GetRowHeaderRenderer(int row)
{
    wxPelgorTableWidget *w = tableWidget;
    if (w->GetSomeCellSelected() &&
        (row == w->grid->GetGridCursorRow() || (row >= w->selectionTopLeft.GetRow() && row <= w->selectionBottomRight.GetRow())))
        return rowHighlighted;
    // New-data rows are half open, so 5 and 8 mark rows 5, 6 and 7, and -1 at either end turns the
    // mark off. Selected rows have already returned above, so they keep the highlight.
    if (w->newDataFirstRow != -1 && w->newDataEndRow != -1 && row >= w->newDataFirstRow && row < w->newDataEndRow)
        return rowNewData;
    if (w->IsFlatLook()) return rowFlat;
    return rowDefault;
}

const wxGridCornerHeaderRenderer &wxPelgorTableAttrProvider::GetCornerRenderer()
{
    if (tableWidget->IsFlatLook()) return cornerFlat;
    return corner;
}
