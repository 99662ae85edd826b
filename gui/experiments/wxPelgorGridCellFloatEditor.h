// The number editor of the sensitivity grid's argument cells: the toolkit's float editor
// with the set-up dialog's width, precision and format.
#pragma once

#include <wx/grid.h>

class wxPelgorGridCellFloatEditor : public wxGridCellFloatEditor {
public:
    wxPelgorGridCellFloatEditor(int width, int precision, int format) : wxGridCellFloatEditor(width, precision, format) {}
};
