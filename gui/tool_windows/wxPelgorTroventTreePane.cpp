// The Trovent tree's frame.
#include "gui/tool_windows/wxPelgorTroventTreePane.h"

#include "gui/app_support/message_maps.h"
#include "gui/app_support/tool_window_messages.h"
#include "gui/tool_windows/wxPelgorTroventTree.h"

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
}

wxPelgorTroventTreePane::~wxPelgorTroventTreePane() { m_manager.UnInit(); }
