// The table widget towards the user and towards drawing contexts: its grid's set-up, the
// remembered selection block and the headers it lights, resizing all selected columns or
// rows together, a double click on a series label picking the variable, Ctrl+wheel zoom,
// the selected look, and drawing the grid tiled into pages.
#include <algorithm>

#include <wx/dc.h>
#include <wx/dcgraph.h>

#include "gui/output/SetWorkBenchVarCallbackClass.h"
#include "gui/output/graph_options.h"
#include "gui/output/wxPelgorGrid.h"
#include "gui/output/wxPelgorTableWidget.h"

void wxPelgorTableWidget::CreateTableGrid()
{
    grid = new wxPelgorGrid(this, wxID_ANY);
    grid->EnableEditing(false);
    grid->SetRowLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid->SetDefaultCellAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    grid->SetColMinimalAcceptableWidth(0);
    grid->SetRowMinimalAcceptableHeight(0);
    grid->Bind(wxEVT_GRID_RANGE_SELECTED, &wxPelgorTableWidget::OnRangeSelected, this);
    grid->Bind(wxEVT_GRID_SELECT_CELL, &wxPelgorTableWidget::OnSelectCell, this);
    grid->Bind(wxEVT_GRID_COL_SIZE, &wxPelgorTableWidget::OnColSize, this);
    grid->Bind(wxEVT_GRID_COL_AUTO_SIZE, &wxPelgorTableWidget::OnColAutoSize, this);
    grid->Bind(wxEVT_GRID_ROW_SIZE, &wxPelgorTableWidget::OnRowSize, this);
    grid->Bind(wxEVT_GRID_LABEL_LEFT_DCLICK, &wxPelgorTableWidget::OnLabelDoubleClick, this);
    grid->Bind(wxEVT_GRID_LABEL_RIGHT_CLICK, &wxPelgorTableWidget::OnLabelRightClick, this);
    grid->Bind(wxEVT_MOUSEWHEEL, &wxPelgorTableWidget::OnMouseWheel, this);
}

void wxPelgorTableWidget::OnSize(wxSizeEvent &event)
{
    Freeze();
    {
        wxGridUpdateLocker batch(grid);
        event.Skip();
        Layout();
    }
    Thaw();
}

void wxPelgorTableWidget::OnRangeSelected(wxGridRangeSelectEvent &event)
{
    event.Skip();
    if (inBlockSelect) return;
    int rows = grid->GetNumberRows(), cols = grid->GetNumberCols();
    if (selectionTopLeft.GetCol() == -2) {
        selectionTopLeft = wxGridCellCoords(rows, cols);
        selectionBottomRight = wxGridCellCoords(-1, -1);
    }
    if (event.Selecting()) {
        selectionTopLeft = wxGridCellCoords(std::min(selectionTopLeft.GetRow(), event.GetTopRow()),
                                            std::min(selectionTopLeft.GetCol(), event.GetLeftCol()));
        selectionBottomRight = wxGridCellCoords(std::max(selectionBottomRight.GetRow(), event.GetBottomRow()),
                                                std::max(selectionBottomRight.GetCol(), event.GetRightCol()));
    } else if (event.GetLeftCol() == 0 && event.GetTopRow() == 0 && event.GetRightCol() == cols - 1 &&
               event.GetBottomRow() == rows - 1) {
        selectionTopLeft = wxGridCellCoords(rows, cols);
        selectionBottomRight = wxGridCellCoords(-1, -1);
    }
    newDataFirstRow = newDataEndRow = -1;
    grid->GetGridRowLabelWindow()->Refresh();
    grid->GetGridColLabelWindow()->Refresh();
}

void wxPelgorTableWidget::OnSelectCell(wxGridEvent &event)
{
    event.Skip();
    wxArrayInt cols = grid->GetSelectedCols();
    wxArrayInt rows = grid->GetSelectedRows();
    if (!cols.empty()) {
        selectionTopLeft = wxGridCellCoords(0, cols.front());
        selectionBottomRight = wxGridCellCoords(grid->GetNumberRows() - 1, cols.back());
        return;
    }
    if (!rows.empty()) {
        selectionTopLeft = wxGridCellCoords(rows.front(), 0);
        selectionBottomRight = wxGridCellCoords(rows.back(), grid->GetNumberCols() - 1);
        return;
    }
    someCellSelected = true;
    if (event.GetCol() != grid->GetGridCursorCol()) grid->GetGridColLabelWindow()->Refresh();
    if (event.GetRow() != grid->GetGridCursorRow()) grid->GetGridRowLabelWindow()->Refresh();
}

bool wxPelgorTableWidget::BlockHasCol(int col) const
{
    return col >= selectionTopLeft.GetCol() && col <= selectionBottomRight.GetCol() && selectionTopLeft.GetCol() >= 0;
}

bool wxPelgorTableWidget::BlockHasRow(int row) const
{
    return row >= selectionTopLeft.GetRow() && row <= selectionBottomRight.GetRow() && selectionTopLeft.GetRow() >= 0;
}

void wxPelgorTableWidget::OnColSize(wxGridSizeEvent &event)
{
    event.Skip();
    if (ignoreNextColSize) {
        ignoreNextColSize = false;
        return;
    }
    int col = event.GetRowOrCol();
    if (col == -1 || !BlockHasCol(col)) return;
    wxGridUpdateLocker batch(grid);
    int width = grid->GetColSize(col);
    for (int c = selectionTopLeft.GetCol(); c <= selectionBottomRight.GetCol(); c++)
        if (c != col) grid->SetColSize(c, width);
}

void wxPelgorTableWidget::OnColAutoSize(wxGridSizeEvent &event)
{
    int col = event.GetRowOrCol();
    ignoreNextColSize = true;
    wxGridUpdateLocker batch(grid);
    grid->AutoSizeColumn(col, true);
    if (BlockHasCol(col))
        for (int c = selectionTopLeft.GetCol(); c <= selectionBottomRight.GetCol(); c++)
            if (c != col) grid->AutoSizeColumn(c, true);
}

void wxPelgorTableWidget::OnRowSize(wxGridSizeEvent &event)
{
    event.Skip();
    int row = event.GetRowOrCol();
    if (row == -1 || !BlockHasRow(row)) return;
    wxGridUpdateLocker batch(grid);
    int height = grid->GetRowSize(row);
    for (int r = selectionTopLeft.GetRow(); r <= selectionBottomRight.GetRow(); r++)
        if (r != row) grid->SetRowSize(r, height);
}

void wxPelgorTableWidget::OnLabelDoubleClick(wxGridEvent &event)
{
    wxString text;
    // only series labels name a variable; time labels and the corner hand on nothing
    if (timeRunningDown && event.GetCol() != -1 && event.GetRow() == -1) text = grid->GetColLabelValue(event.GetCol());
    else if (!timeRunningDown && event.GetCol() == -1 && event.GetRow() != -1) text = grid->GetRowLabelValue(event.GetRow());
    if (workbenchSetter) workbenchSetter->SetWorkBenchVar(text);
}

void wxPelgorTableWidget::OnMouseWheel(wxMouseEvent &event)
{
    if (!event.ControlDown()) {
        event.Skip();
        return;
    }
    wheelRotation += event.GetWheelRotation();
    int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    int steps = wheelRotation / delta;
    wheelRotation %= delta;
    if (steps == 0) return;
    wxGridUpdateLocker batch(grid);
    if (tableFont.GetPointSize() < 4) return;
    wxFont font = grid->GetLabelFont();
    for (int i = 0; i < steps; i++) font.MakeLarger();
    for (int i = 0; i > steps; i--) font.MakeSmaller();
    SetScale(static_cast<double>(font.GetPointSize()) / tableFont.GetPointSize());
    PrepareForDrevlinOrGame(nullptr, nullptr);
}

void wxPelgorTableWidget::SetScale(double s)
{
    if (s < 0.05) return;
    wxGridUpdateLocker batch(grid);
    wxFont font = tableFont.Scaled(static_cast<float>(s));
    grid->SetLabelFont(font);
    grid->SetDefaultCellFont(font);
    if (baseColSize < 0) {
        baseColSize = grid->GetDefaultColSize();
        baseRowSize = grid->GetDefaultRowSize();
    }
    grid->SetDefaultColSize(static_cast<int>(baseColSize * s), false);
    grid->SetDefaultRowSize(static_cast<int>(baseRowSize * s), false);
    Refresh();
}

void wxPelgorTableWidget::SetSelected(bool on)
{
    wxColour colour = on ? wxTheColourDatabase->Find(wxS("GREY")) : graph_display_colour(graph_background_colour);
    grid->SetDefaultCellBackgroundColour(colour);
    if (flatLook) {
        grid->GetGridRowLabelWindow()->SetBackgroundColour(colour);
        grid->GetGridColLabelWindow()->SetBackgroundColour(colour);
    }
    selected = on;
}

bool wxPelgorTableWidget::DrawToDC(wxDC &dc, bool frame, bool)
{
    wxColour background = grid->GetDefaultCellBackgroundColour();
    dc.SetPen(frame ? *wxBLACK_PEN : wxPen(background, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
    wxSize size = GetSize();
    dc.DrawRectangle(0, 0, static_cast<int>(size.x / scale), static_cast<int>(size.y / scale));
    DrawCells(dc, wxRect(0, 0, 2147483647, 2147483647));
    return true;
}

void wxPelgorTableWidget::DrawCells(wxDC &dc, const wxRect &page)
{
    int W = std::max(page.width, 1), H = std::max(page.height, 1);
    int colH, colV, rowH, rowV, cellH, cellV;
    grid->GetColLabelAlignment(&colH, &colV);
    grid->GetRowLabelAlignment(&rowH, &rowV);
    grid->GetDefaultCellAlignment(&cellH, &cellV);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetPen(*wxLIGHT_GREY_PEN);
    double zoom = scale > 0 ? scale : 1.0;
    wxFont labelFont = grid->GetLabelFont().Scaled(static_cast<float>(1.0 / zoom));
    wxFont cellFont = grid->GetDefaultCellFont().Scaled(static_cast<float>(1.0 / zoom));
    int y = 0, yInPage = 0;
    for (int row = -1; row < grid->GetNumberRows(); row++) {
        int x = 0, xInPage = 0;
        int h = row == -1 ? grid->GetColLabelSize() : grid->GetRowSize(row);
        yInPage %= H;
        if (h < H && yInPage + h > H) {
            y += H - yInPage + 1;
            yInPage = 0;
        }
        for (int col = -1; col < grid->GetNumberCols(); col++) {
            int w = col == -1 ? grid->GetRowLabelSize() : grid->GetColSize(col);
            xInPage %= W;
            if (w < W && xInPage + w > W) {
                x += W - xInPage + 1;
                xInPage = 0;
            }
            wxRect cell(x, y, w, h);
            if (grid->GridLinesEnabled()) {
                if (xInPage == 0) dc.DrawLine(x, y, x, y + h);
                if (yInPage == 0) dc.DrawLine(x, y, x + w, y);
                dc.DrawLine(x, y + h, x + w, y + h);
                dc.DrawLine(x + w, y, x + w, y + h);
            }
            wxString text;
            int hAlign = cellH, vAlign = cellV;
            if (row == -1 && col == -1) {
                text = grid->GetName();
                hAlign = colH, vAlign = colV;
            } else if (row == -1) {
                text = grid->GetColLabelValue(col);
                hAlign = colH, vAlign = colV;
            } else if (col == -1) {
                text = grid->GetRowLabelValue(row);
                hAlign = rowH, vAlign = rowV;
            } else {
                text = grid->GetCellValue(row, col);
            }
            bool label = row == -1 || col == -1;
            dc.SetFont(label ? labelFont : cellFont);
            dc.SetTextForeground(label ? grid->GetLabelTextColour() : grid->GetDefaultCellTextColour());
            grid->DrawTextRectangle(dc, text, cell, hAlign, vAlign, wxHORIZONTAL);
            x += w;
            xInPage += w;
        }
        y += h;
        yInPage += h;
    }
}
