// Model > Reform/Clean (6211): the model written out as model text and read back in the
// form chosen in the dialog, as one undo step.
#include <algorithm>

#include <wx/msgdlg.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/equations/wxPelgorReformCleanDialog.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

void wxPelgorTopWindow::BindReformCleanCommand()
{
    m_menuBar->BindCommand(this, id_reform_clean, &wxPelgorTopWindow::OnReformClean);
}

void wxPelgorTopWindow::OnReformClean(wxCommandEvent &)
{
    if (!m_part.model || !LeaveLiveSimulation()) return;
    // the rewrite starts from the saved file's state of the model: unsaved work is saved
    // first, and a save that fails or is cancelled ends the command
    if (IsModified()) {
        int answer = wxMessageBox(GetMessageText(key_reform_save_first), GetMessageText(key_save_changes_caption),
                                  wxYES_NO | wxCANCEL | wxCENTRE, this);
        if (answer != wxYES || !SaveModel(false)) return;
    }
    wxPelgorReformCleanDialog dialog(this, m_part.model, [this](model_hnd rewritten) {
        m_part.model = rewritten;
        // the old views went with the old model: the sketch is built again from the new one
        int views = model_head(rewritten)->sketch_view_count;
        ShowView(std::clamp(static_cast<int>(m_part.view_index), 0, std::max(views - 1, 0)), true);
        if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->Refresh();
    });
    if (dialog.ShowModal() != wxID_OK) return;
    URPoint(GetMessageText(key_reform_undo), undo_kind_model, -1);
}
