// The plot control of the lookup graph: a graph control whose mouse adds a point on empty
// plot area, deletes one in deletion mode, drags one between its neighbours, opens the
// point dialog on a double click and edits the y caption from the band left of the plot.
#pragma once

#include "gui/output/wxPelgorGraph.h"

class wxPelgorLookupGraphWidget;

class wxPelgorLookupGraph : public wxPelgorGraph {
public:
    wxPelgorLookupGraph(wxWindow *parent, wxPelgorLookupGraphWidget *widget, const wxString &name,
                        const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize);

    // The point drawn less than 4 logical pixels from p (the lowest index of several), or -1.
    int HitTestPoint(const wxPoint &p) const;
    // The band left of the plot in which a click edits the y caption.
    wxRect GetYAxisTitleRect();
    int GetLookupMode() const;

    void MouseMotion() override;
    void MouseCaptureReleased() override;
    void MouseDragStart() override;
    void MouseDragContinue(int dx, int dy, int device_dx, int device_dy) override;
    void MouseDragEnd() override;
    void MouseLeftClick(const wxPoint &point) override;
    void MouseLeftDClick(const wxPoint &point) override;

    wxPelgorLookupGraphWidget *lookupWidget;
    bool pointDragActive = false;
    int draggedPoint = -1;

private:
    void EditYCaption();
    void Redraw();
};
