// A docking pane of the main window meant to hold one window that belongs to a sketch
// object, laid out by a pane manager of its own; it lets the window go as soon as that
// object no longer exists. ShowAppearancePane makes the main window's one pane and shows it.
#pragma once

#include <wx/panel.h>

#include "engine/sketch/sketch_view.h"
#include "gui/output/wxPelgorAuiManager.h"

class wxAuiManager;

class wxAppearanceFloatingPane : public wxPanel {
public:
    // topWindow: the main window the pane docks in (not owned).
    wxAppearanceFloatingPane(wxWindow *topWindow, wxWindow *parent, tag_sketch_view *view, int index,
                             wxWindowID id = wxID_ANY, const wxPoint &pos = wxDefaultPosition,
                             const wxSize &size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                             const wxString &name = wxS("panel"));
    ~wxAppearanceFloatingPane() override;

    // Drops the hosted window when index names no object of view; else nothing changes.
    void SetHostedObject(tag_sketch_view *view, int index);
    // Detaches the hosted window from the pane manager and deletes it.
    void RemoveHostedWindow();
    // Puts window (a child of the pane) into the pane in place of the one it holds; the
    // pane owns it from now on.
    void HostWindow(wxWindow *window);
    wxWindow *GetHostedWindow() const { return m_hostedWindow; }
    wxWindow *GetTopWindowOfPane() const { return m_topWindow; }

private:
    wxWindow *m_hostedWindow = nullptr;
    wxWindow *m_topWindow;
    wxPelgorAuiManager m_paneManager;
};

// The AUI name of the pane in its main window.
extern const char *const appearance_pane_name;

// Shows the main window's appearance pane for object index of view: made on the first call
// (pane is the main window's member that keeps it, null until then) and added to manager,
// the main window's pane manager, docked with a close button; every call points it at the
// object, gives it its current size as its least size and shows it. The pane.
wxAppearanceFloatingPane *ShowAppearancePane(wxWindow *topWindow, wxAuiManager &manager,
                                             wxAppearanceFloatingPane *&pane, tag_sketch_view *view, int index);
