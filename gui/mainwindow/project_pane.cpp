// The main window's project pane: made at the first use of tool 6207, shown and hidden by
// it, and following the current model's folder.
#include <wx/filename.h>

#include "gui/app_support/message_maps.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/app_support/project_messages.h"
#include "gui/mainwindow/wxPelgorProjectExplorer.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace {
const wxString project_pane_name = wxS("ProjectExplorer");
}  // namespace

void wxPelgorTopWindow::BindProjectCommands()
{
    m_menuBar->BindCommandTo(this, id_project_explorer, [this](wxCommandEvent &) { ToggleProjectPane(); });
    BindDocumentationToolCommands();
}

void wxPelgorTopWindow::ToggleProjectPane()
{
    if (!m_projectExplorer) {
        const wxString folder = m_modelPath.empty() ? wxString() : wxFileName(m_modelPath).GetPath();
        m_projectExplorer = new wxPelgorProjectExplorer(this, wxID_ANY, folder);
        m_projectExplorer->SetPelgorTopWindowParent(this);
        wxAuiPaneInfo info;
        info.Name(project_pane_name).Caption(GetMessageText(key_pex_pane_caption)).Left().Layer(1)
            .BestSize(FromDIP(wxSize(240, 400))).MinSize(FromDIP(wxSize(120, 120))).Hide();
        m_auiManager.AddPane(m_projectExplorer, info);
    }
    wxAuiPaneInfo &pane = m_auiManager.GetPane(project_pane_name);
    const bool show = !pane.IsShown();
    pane.Show(show);
    m_projectExplorer->Show(show);
    m_auiManager.Update();
}

void wxPelgorTopWindow::FollowModelInProjectPane()
{
    if (!m_projectExplorer) return;
    // the same folder is watched anew: it may have been removed and made again since
    m_projectExplorer->SetRootPath(m_modelPath.empty() ? wxString() : wxFileName(m_modelPath).GetPath());
}
