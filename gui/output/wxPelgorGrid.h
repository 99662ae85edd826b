// The grid control inside every table widget: the label font of the engine's first output
// font, no cursor frame while the cursor is nowhere, and text measuring that answers 1 by
// 1 for a font that cannot be measured.
#pragma once

#include <wx/grid.h>

class wxPelgorGrid : public wxGrid {
public:
    wxPelgorGrid(wxWindow *parent, wxWindowID id);

    void DrawCellHighlight(wxDC &dc, const wxGridCellAttr *attr) override;
    void DoGetTextExtent(const wxString &string, int *x, int *y, int *descent, int *externalLeading,
                         const wxFont *font) const override;
};
