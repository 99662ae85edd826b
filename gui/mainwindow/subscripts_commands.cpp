// The main window's commands of the subscripts pane: its settings dialog (6283).
#include "gui/equations/wxPelgorSubscriptsPanelSettings.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

void wxPelgorTopWindow::BindSubscriptsCommands()
{
    m_menuBar->BindCommand(this, id_subscripts_settings, &wxPelgorTopWindow::OnSubscriptsPanelSettings);
}

void wxPelgorTopWindow::OnSubscriptsPanelSettings(wxCommandEvent &)
{
    wxPelgorSubscriptsPanelSettings dialog(this);
    dialog.ShowModal();
}
