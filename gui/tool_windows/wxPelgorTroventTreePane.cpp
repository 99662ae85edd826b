// The Trovent tree's frame.
#include "gui/tool_windows/wxPelgorTroventTreePane.h"

#include <wx/display.h>

#include "gui/app_support/message_maps.h"
#include "gui/app_support/tool_window_messages.h"
#include "gui/tool_windows/wxPelgorTroventTree.h"

// Docks the tree widget in the window and then fits the window to the tree. The docking update has
// to come before FitToTree, which reads the border around the tree from the laid-out client sizes.
// The size passed in serves as the first size and then as the lower limit.
wxPelgorTroventTreePane::wxPelgorTroventTreePane(model_hnd model, wxWindow *parent, const wxSize &size,
                                                 const tag_tool_set *table, int slot)
    : wxPelgorOutputToolWindow(parent, GetMessageText(key_tw_trovent_title))
{
    SetSize(size);
    m_tree = new wxPelgorTroventTree(model, this, size, table, slot);
    m_tree->SetName(GetMessageText(key_tw_trovent_title));
    m_manager.SetManagedWindow(this);
    m_manager.AddPane(m_tree, wxAuiPaneInfo().CenterPane().Caption(wxString()));
    m_manager.Update();
    FitToTree(size);
}

void wxPelgorTroventTreePane::FitToTree(const wxSize &least)
{
    const wxSize needed = m_tree->NeededClientSize();
    if (needed.x <= 0 || needed.y <= 0) return;
    const wxSize decorations = GetSize() - GetClientSize();
    // the pane's border and the widget's own lie around the tree
    wxSize client = needed + (GetClientSize() - m_tree->GetClientSize());
    // The screen limit is applied after the minimum, so it wins when the two conflict.
    client.IncTo(least - decorations);
    const int display = wxDisplay::GetFromWindow(GetParent() ? GetParent() : this);
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    client.DecTo(wxSize(screen.width * 9 / 10, screen.height * 9 / 10) - decorations);
    SetClientSize(client);
    m_manager.Update();
}

// The docking manager must let go of the window before the window is destroyed.
wxPelgorTroventTreePane::~wxPelgorTroventTreePane() { m_manager.UnInit(); }
