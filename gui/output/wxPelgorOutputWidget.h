// The base class of every window that shows model output: its kind, zoom, selection, the
// date display of its x values, the series it shows, mouse forwarding to the parent for
// widgets embedded in a sketch, and the operations through which output windows, the
// sketch panel and the application refresh, scale, select and draw any output alike.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/window.h>

#include "gui/output/GraphSeries.h"

class wxDC;
struct tag_model_settings;

// Values of outputKind.
enum : uint32_t {
    output_line_graph = 0,
    output_bar_graph = 1,
    output_table = 2,
    output_tool_table = 3,
    output_text = 4,
    output_tool_output = 5,
    output_sketch_object = 6
};

class wxPelgorOutputWidget : public wxWindow {
public:
    // For subclasses that create their window later: the defaults, no window.
    wxPelgorOutputWidget() = default;
    // Creates the window (named "panel").
    wxPelgorOutputWidget(wxWindow *parent, wxWindowID id, const wxPoint &pos = wxDefaultPosition,
                         const wxSize &size = wxDefaultSize, long style = 0);
    ~wxPelgorOutputWidget() override = default;

    // The two unnamed values are kept for callers that pass them; no widget reads them.
    virtual bool DrawOnSketch(long, wxDC &dc, long, bool flag1, bool flag2, bool flag3, void *sketchObject);
    virtual void SetSelected(bool on) = 0;
    // Recomputes what the widget shows over [start - margin, end + margin]; the flag comes
    // back from widgets that have nothing to recompute.
    virtual bool DataChanged(void *model, bool flag, double start, double end, double margin) = 0;
    virtual void SetScale(double zoom) = 0;
    // Draws the widget at the origin of dc, its size divided by scale.
    virtual bool DrawToDC(wxDC &dc, bool frame, bool overlay) = 0;
    virtual void OnPropertiesChanged() {}
    virtual void PrepareForDrevlinOrGame(void *model, void *sketchObject) {}
    virtual void SketchLayoutChanged() {}
    virtual void StartTracking(const wxString &runName) {}
    virtual void TrackStep(double time, const std::vector<double> &values) {}
    virtual void SetStartTime(const double *time) {}
    virtual void SetPassMouseToParent(bool on) { passMouseToParent = on; }
    virtual bool GetPassMouseToParent() { return passMouseToParent; }

    // Dates in place of time values (showDates and its fields) when the model's settings ask
    // for them: the dates flag set and a date format given. Nothing changes otherwise.
    void ShowModelDates(tag_model_settings *settings);
    // Copies series.y into series.baseY (the caller's record changes), then keeps a copy.
    void AddSeries(GraphSeries &series);
    // Hands mouse events on to the parent while passMouseToParent is set.
    void OnMouse(wxMouseEvent &event);
    // Binds seven mouse event kinds of window and, depth first, of all its children to
    // widget's OnMouse. Bindings add up: calling it twice runs the handler twice.
    static void BindMouseEventsRecursively(wxWindow *window, wxPelgorOutputWidget *widget);

    uint32_t outputKind = output_line_graph;
    double scale = 1.0;
    bool selected = false;
    bool showDates = false;
    wxString dateFormat;
    double dateOrigin = 0.0;
    uint32_t dateUnit = 0;
    wxString dateAxisTitle;
    std::vector<GraphSeries> series;
    bool passMouseToParent = false;
};
