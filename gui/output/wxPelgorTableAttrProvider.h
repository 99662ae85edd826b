// The attribute provider of a table's grid: picks each row's, column's and the corner's
// header look from the widget's selection, new-data rows and flat look.
#pragma once

#include <wx/grid.h>

#include "gui/output/grid_header_renderers.h"

class wxPelgorTableWidget;

class wxPelgorTableAttrProvider : public wxGridCellAttrProvider {
public:
    explicit wxPelgorTableAttrProvider(wxPelgorTableWidget *widget) : tableWidget(widget) {}

    const wxGridColumnHeaderRenderer &GetColumnHeaderRenderer(int col) override;
    const wxGridRowHeaderRenderer &GetRowHeaderRenderer(int row) override;
    const wxGridCornerHeaderRenderer &GetCornerRenderer() override;

    wxPelgorTableWidget *tableWidget;

private:
    wxGridColumnHeaderRendererDefault columnDefault;
    wxPelgorGridColumnHeaderRendererHighlighted columnHighlighted;
    wxPelgorGridColumnHeaderRendererFlat columnFlat;
    wxGridRowHeaderRendererDefault rowDefault;
    wxPelgorGridRowHeaderRendererHighlighted rowHighlighted;
    wxPelgorGridRowHeaderRendererNewData rowNewData;
    wxPelgorGridRowHeaderRendererFlat rowFlat;
    wxPelgorGridCornerRenderer corner;
    wxPelgorGridCornerRendererFlat cornerFlat;
};
