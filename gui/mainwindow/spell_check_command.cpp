// Model > Spell Check (6212): the spell-check dialog over this window's model, the sketch
// drawn again afterwards and one undo point when a name or the model's words changed.
#include <wx/msgdlg.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/dialogs/spell_check_service.h"
#include "gui/dialogs/wxPelgorSpellCheckDialog.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace {
// Lets the dialog reach the model and the name check through the frame without knowing the frame's
// class.
class frame_spell_host : public wxPelgorSpellCheckHost {
public:
    explicit frame_spell_host(wxPelgorTopWindow *frame) : m_frame(frame) {}
    model_hnd GetCurrentModel() override { return m_frame->GetModel(); }
    uint32_t ValidateVariableName(const wxString &typed, uint32_t existing, wxString *message) override
    {
        return m_frame->ValidateVariableName(typed, existing, message);
    }

private:
    // Borrowed, not owned: the frame must outlive the host.
    wxPelgorTopWindow *m_frame;
};
}  // namespace

void wxPelgorTopWindow::BindSpellCheckCommand()
{
    m_menuBar->BindCommand(this, id_spell_check, &wxPelgorTopWindow::OnSpellCheck);
}

void wxPelgorTopWindow::OnSpellCheck(wxCommandEvent &)
{
    // The check is refused during a run, before the dialog is created.
    if (IsRunInProgress()) {
        wxMessageBox(GetMessageText(key_run_in_progress), GetMessageText(key_caption), wxOK, this);
        return;
    }
    if (!m_part.model) return;
    // The host is declared outside the inner block, so it outlives the dialog that holds its
    // address.
    frame_spell_host host(this);
    bool changed;
    {
        // The block destroys the dialog before the sketch is redrawn, so its answer is copied out
        // first.
        wxPelgorSpellCheckDialog dialog(this, &host, ProgramSpellDictionaryFolders());
        dialog.ShowModal();
        changed = dialog.ChangedModel();
    }
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) {
        panel->ClearLoopHighlight();
        panel->ClearDrawingCaches();
    }
    RefreshSketch();
    // The redraw happens either way, but an undo point is recorded only for a change.
    if (changed) URPoint(GetMessageText(key_spell_check).BeforeFirst('\t'), undo_kind_model, -1);
    Raise();
}
