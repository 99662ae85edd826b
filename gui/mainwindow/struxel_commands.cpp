/*
 * Shows or hides one struxel browser pane of the main window. The AUI manager is the only record
 * of it: the lookup goes by pane name, and the toggle adds the pane when that lookup finds
 * nothing. The struxel model must open first, or the toggle ends with a message.
 */
#include "gui/mainwindow/struxel_commands.h"

#include <wx/msgdlg.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/struxel_messages.h"
#include "gui/sketch/wxPelgorStruxelsWindow.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace {

const wxString pane_name = wxS("struxels");

}  // namespace

wxPelgorStruxelsWindow *FindStruxelBrowser(wxPelgorTopWindow *frame)
{
    wxAuiPaneInfo &pane = frame->GetAuiManager().GetPane(pane_name);
    return pane.IsOk() ? dynamic_cast<wxPelgorStruxelsWindow *>(pane.window) : nullptr;
}

void ToggleStruxelBrowser(wxPelgorTopWindow *frame)
{
    if (!wxPelgorStruxelsWindow::OpenStruxelModel(frame)) {
        wxMessageBox(GetMessageText(key_struxel_not_found), wxS("Message"), wxOK | wxCENTRE, frame);
        return;
    }
    wxAuiManager &aui = frame->GetAuiManager();
    if (!FindStruxelBrowser(frame)) {
        tag_struxel_host host;
        host.paste = [frame] {
            if (wxPelgorSketchPanel *panel = frame->GetSketchPanel()) panel->Paste(false);
        };
        host.allowed = [frame](int id) { return frame->CommandAllowedNow(id); };
        auto *browser = new wxPelgorStruxelsWindow(frame, host);
        wxString caption = wxStripMenuCodes(GetMessageText(key_struxels));
        caption.Replace(wxS("..."), wxString());
        aui.AddPane(browser,
                    wxAuiPaneInfo().Name(pane_name).Caption(caption).Right().Position(1).Hide().MinSize(800, 600));
    }
    // AddPane stored the pane hidden, so this one flip shows a new browser and switches an
    // existing one; Update makes the change visible.
    wxAuiPaneInfo &pane = aui.GetPane(pane_name);
    pane.Show(!pane.IsShown());
    aui.Update();
}
