// The header looks of result tables: highlighted labels over the selection, new-data row
// labels over the rows the last update appended, flat labels that blend into the cells,
// and the corner that shows the grid's window name. No state of their own.
#pragma once

#include <wx/grid.h>

// Bevelled corner. The window name is drawn from within DrawBorder, as its last step, so an
// override that replaces DrawBorder loses the text as well as the lines.
class wxPelgorGridCornerRenderer : public wxGridCornerHeaderRendererDefault {
public:
    // rect is changed: it comes back two pixels smaller on every side.
    void DrawBorder(const wxGrid &grid, wxDC &dc, wxRect &rect) const override;
};

// Corner without bevel, for use beside the flat row and column headers; it also shrinks rect and
// draws the name in DrawBorder.
class wxPelgorGridCornerRendererFlat : public wxGridCornerHeaderRendererDefault {
public:
    void DrawBorder(const wxGrid &grid, wxDC &dc, wxRect &rect) const override;
};

// Keeps the default edges over a coloured fill. DrawBorder and DrawLabel belong together: the
// white text relies on the fill.
class wxPelgorGridRowHeaderRendererHighlighted : public wxGridRowHeaderRendererDefault {
public:
    void DrawBorder(const wxGrid &grid, wxDC &dc, wxRect &rect) const override;
    void DrawLabel(const wxGrid &grid, wxDC &dc, const wxString &value, const wxRect &rect, int horizAlign,
                   int vertAlign, int textOrientation) const override;
};

// Differs from the highlighted row header in its fill colour alone; edges and white text are the
// same.
class wxPelgorGridRowHeaderRendererNewData : public wxGridRowHeaderRendererDefault {
public:
    void DrawBorder(const wxGrid &grid, wxDC &dc, wxRect &rect) const override;
    void DrawLabel(const wxGrid &grid, wxDC &dc, const wxString &value, const wxRect &rect, int horizAlign,
                   int vertAlign, int textOrientation) const override;
};

// Paints both background and text in the grid's default cell colours and leaves out the default
// edges.
class wxPelgorGridRowHeaderRendererFlat : public wxGridRowHeaderRendererDefault {
public:
    void DrawBorder(const wxGrid &grid, wxDC &dc, wxRect &rect) const override;
    void DrawLabel(const wxGrid &grid, wxDC &dc, const wxString &value, const wxRect &rect, int horizAlign,
                   int vertAlign, int textOrientation) const override;
};

// Column counterpart of the highlighted row header, built on the default column renderer so that
// the edges suit a column.
class wxPelgorGridColumnHeaderRendererHighlighted : public wxGridColumnHeaderRendererDefault {
public:
    void DrawBorder(const wxGrid &grid, wxDC &dc, wxRect &rect) const override;
    void DrawLabel(const wxGrid &grid, wxDC &dc, const wxString &value, const wxRect &rect, int horizAlign,
                   int vertAlign, int textOrientation) const override;
};

// Column counterpart of the flat row header, likewise without edges.
class wxPelgorGridColumnHeaderRendererFlat : public wxGridColumnHeaderRendererDefault {
public:
    void DrawBorder(const wxGrid &grid, wxDC &dc, wxRect &rect) const override;
    void DrawLabel(const wxGrid &grid, wxDC &dc, const wxString &value, const wxRect &rect, int horizAlign,
                   int vertAlign, int textOrientation) const override;
};
