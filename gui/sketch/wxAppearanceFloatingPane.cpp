// The appearance pane: its own pane manager, the window it hosts while the object lives,
// and the main window's one pane made and shown on demand.
#include "gui/sketch/wxAppearanceFloatingPane.h"

#include <wx/aui/framemanager.h>

#include "gui/app_support/message_maps.h"
#include "gui/app_support/object_panel_messages.h"

// Keeps a dockable pane whose hosted window lives no longer than the sketch object it belongs to.
// ShowAppearancePane creates the pane on first use, registers it with the main window's manager
// and, on later calls, reuses it through the caller's pointer. Inside, m_paneManager lays out the
// hosted window, and HostWindow and SetHostedObject both drop an old window through
// RemoveHostedWindow.
const char *const appearance_pane_name = "appearance float";

wxAppearanceFloatingPane::wxAppearanceFloatingPane(wxWindow *topWindow, wxWindow *parent, tag_sketch_view *view,
                                                   int index, wxWindowID id, const wxPoint &pos, const wxSize &size,
                                                   long style, const wxString &name)
    : wxPanel(parent, id, pos, size, style, name), m_topWindow(topWindow)
{
    m_paneManager.SetManagedWindow(this);
    SetHostedObject(view, index);
    m_paneManager.Update();
}

// wxAUI hooks its manager into the managed window, so it must be unhooked before that window goes.
wxAppearanceFloatingPane::~wxAppearanceFloatingPane() { m_paneManager.UnInit(); }

void wxAppearanceFloatingPane::SetHostedObject(tag_sketch_view *view, int index)
{
    // a deleted object keeps its number until the view is closed up: it is gone as well
    const unsigned char *record = GetSketchObject(view, index);
    if (!record || record[2] == 0) RemoveHostedWindow();
}

void wxAppearanceFloatingPane::RemoveHostedWindow()
{
    if (!m_hostedWindow) return;
    // Detached before it is destroyed, so that the manager keeps no pointer to a dead window.
    m_paneManager.DetachPane(m_hostedWindow);
    m_hostedWindow->Destroy();
    m_hostedWindow = nullptr;
    m_paneManager.Update();
}

void wxAppearanceFloatingPane::HostWindow(wxWindow *window)
{
    // The old window goes first, so the pane has one centre window at most; a null window just
    // leaves it empty.
    RemoveHostedWindow();
    m_hostedWindow = window;
    if (window) m_paneManager.AddPane(window, wxAuiPaneInfo().CenterPane());
    m_paneManager.Update();
}

wxAppearanceFloatingPane *ShowAppearancePane(wxWindow *topWindow, wxAuiManager &manager,
                                             wxAppearanceFloatingPane *&pane, tag_sketch_view *view, int index)
{
    if (!pane) {
        pane = new wxAppearanceFloatingPane(topWindow, topWindow, view, index, wxID_ANY, wxDefaultPosition,
                                            wxDefaultSize, wxTAB_TRAVERSAL, wxS("panel"));
        manager.AddPane(pane, wxAuiPaneInfo()
                                  .Name(wxString::FromUTF8(appearance_pane_name))
                                  .Caption(GetMessageText(key_panel_appearance))
                                  .LeftDockable(true)
                                  .RightDockable(true)
                                  .CloseButton(true));
    }
    pane->SetHostedObject(view, index);
    wxAuiPaneInfo &info = manager.GetPane(pane);
    // Taken anew at each call, so a pane the user has enlarged can't afterwards be made smaller
    // than that.
    info.MinSize(pane->GetSize());
    if (!info.IsShown()) info.Show();
    manager.Update();
    return pane;
}
