// The main window's keys pressed in another window of its model.
#include <wx/menu.h>

#include "gui/app_support/frame_keys.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

bool wxPelgorTopWindow::TakeModelKey(const wxKeyEvent &event)
{
    if (m_dying) return false;
    // the engine works on this window's model while its commands run, as after a menu opens
    MakeModelCurrent();
    UpdateCommandStates();
    wxMenuItem *item = nullptr;
    const int id = frame_key_command(this, event, &item);
    if (id == wxNOT_FOUND) return false;
    // the model's key all the same: it must not fall to the other window's text
    if (item && !item->IsEnabled()) return true;
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(this);
    // a check item turns over as it does when its menu chooses it
    if (item && item->IsCheckable()) {
        item->Check(!item->IsChecked());
        command.SetInt(item->IsChecked() ? 1 : 0);
    }
    ProcessWindowEvent(command);
    return true;
}
