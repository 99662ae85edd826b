// The graph of the lookup editor: a graph widget that shows one lookup's points (two
// series of the same name, so one graph control), lets the user add, drag, delete and
// type points, edits the axis captions in place and tells its owner of every change.
#pragma once

#include <vector>

#include "gui/dialogs/lookupPt.h"
#include "gui/output/wxPelgorGraphWidget.h"

class wxPelgorLookupEditorPanel;

// How the lookup graph tells its owner about the user's edits.
class wxPelgorLookupGraphWidgetEventHandler {
public:
    // The points changed; the owner reads them back with GetLookupPoints.
    virtual void OnGraphPointsChanged() = 0;
    // An axis drag or a zoom changed the ranges.
    virtual void OnGraphRangesChanged() = 0;

protected:
    ~wxPelgorLookupGraphWidgetEventHandler() = default;
};

class wxPelgorLookupGraphWidget : public wxPelgorGraphWidget {
public:
    wxPelgorLookupGraphWidget(wxWindow *parent, wxPelgorLookupEditorPanel *owner, const wxPoint &pos,
                              const wxSize &size, long style, double zoom);

    void SetLookupName(const wxString &name);
    void SetXAxisLabel(const wxString &text);
    void SetYAxisLabel(const wxString &text);
    wxString GetXAxisLabel() const;
    wxString GetYAxisLabel() const;
    void SetLookupPoints(const std::vector<lookupPt> &points);
    std::vector<lookupPt> GetLookupPoints() const;
    int GetLookupMode() const;
    // Captions can be edited on the graph where the lookup's text is edited (modes 1 to 3).
    bool CanEditAxisLabels() const;

    void InsertPoint(const lookupPt &point);
    void DeletePoint(size_t index);
    void SetPointAt(size_t index, const lookupPt &point);
    // Edits one caption in a small dialog centred on screenPoint; true when accepted.
    bool EditAxisLabel(const wxPoint &screenPoint, bool yAxis);
    // Edits one point in the point dialog; the points stay ordered by x.
    void EditPoint(size_t index);

    wxPelgorGraph *CreateGraph(wxWindow *parent, wxPelgorGraphHost *owner, const wxString &name) override;
    wxWindow *CreateCaptionLabel(wxWindow *parent, const wxString &text, const wxFont &font,
                                 const wxColour &colour) override;
    wxString GetDefaultYAxisTitle() const override;
    void ViewChanged() override;

    // Calls to the owner; each is skipped while no handler is set.
    void NotifyPointsChanged();
    void NotifyRangesChanged();

    wxPelgorLookupEditorPanel *owner;
    wxPelgorLookupGraphWidgetEventHandler *eventHandler = nullptr;
    bool deleteMode = false;  // set by the owner's deletion tool
    wxWindow *xCaption = nullptr;  // the caption the last rebuild made

private:
    wxString DefaultXCaption() const;
    void OnXAxisLabelClicked(wxWindow *caption);
};
