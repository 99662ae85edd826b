// The legend of a graph widget: one row per distinct series label, each with a check box
// that shows or hides the row's series in every graph, a key sample drawn as the series is
// drawn, and a selectable label. Rows fill column by column; the pane shows at most four
// and a half rows and scrolls beyond that. Pointing at a row highlights its series.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/checkbox.h>
#include <wx/scrolwin.h>

class wxPelgorGraphWidget;
class wxPelgorSelectableLabel;

class wxPelgorLegend : public wxScrolled<wxWindow> {
public:
    wxPelgorLegend(wxWindow *parent, wxPelgorGraphWidget *widget, const wxPoint &pos, const wxSize &size);

    // Rows again from the widget's series; a row keeps its shown state while its number stays.
    void RebuildEntries();
    // Key samples, and with drawLabelTexts the labels' texts, in logical coordinates.
    void DrawKeys(wxDC &dc, bool drawLabelTexts);
    // The legend asks for no room itself: its layout sets its pane's height.
    wxSize DoGetBestClientSize() const override { return wxSize(0, 0); }

    // Where the layout puts rows: columns and rows of the grid for n entries of column width
    // c in a pane width wide.
    static void GridOf(int n, int width, int c, int *cols, int *rows);

    wxPelgorGraphWidget *widget;
    int32_t keyWidth = 50;
    int32_t scrollRate = 10;
    bool showUnits = false;
    int32_t lastHeight = -1;
    int32_t highlightedRow = -1;
    std::vector<wxPelgorSelectableLabel *> labels;
    std::vector<bool> shownRows;
    std::vector<int32_t> rowSeries;
    std::vector<wxCheckBox *> checkBoxes;
    bool inLayout = false;

    void OnSize(wxSizeEvent &event);
    void OnMouseMotion(wxMouseEvent &event);
    void OnCheckBox(wxCommandEvent &event);

private:
    void OnPaint(wxPaintEvent &event);
    void Redraw();
};
