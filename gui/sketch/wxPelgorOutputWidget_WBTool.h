// The place on the sketch that an analysis tool's output is sent to: an embedded widget
// that can host one native child window filling it, and that answers the sketch's
// select, scale and print calls without an effect of its own.
#pragma once

#include <wx/nativewin.h>

#include "gui/output/wxPelgorOutputWidget.h"

class wxPelgorOutputWidget_WBTool : public wxPelgorOutputWidget {
public:
    // The run-time class registration needs it; the sketch never makes an empty widget.
    wxPelgorOutputWidget_WBTool() = default;
    // callback: the main window's workbench interface, accepted and not kept.
    wxPelgorOutputWidget_WBTool(wxWindow *parent, void *callback, const wxPoint &pos, const wxSize &size, long style);

    void SetSelected(bool) override {}
    bool DataChanged(void *, bool flag, double, double, double) override { return flag; }
    void SetScale(double) override {}
    bool DrawToDC(wxDC &, bool, bool overlay) override { return overlay; }

    // Hosts the native view handle as a child of parent with id, replacing (and deleting)
    // the window hosted so far; it fills the widget and its mouse goes to the sketch.
    void AttachNativeWindow(wxWindow *parent, wxWindowID id, WXWidget nativeHandle);
    wxNativeWindow *GetNativeWindow() const { return m_nativeWindow; }

private:
    void OnSize(wxSizeEvent &event);

    wxNativeWindow *m_nativeWindow = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxPelgorOutputWidget_WBTool);
};
