// Model > Spell Check (6212): the spell-check dialog over this window's model, the sketch
// drawn again afterwards and one undo point when a name or the model's words changed.
#include <wx/msgdlg.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/settings_file.h"
#include "gui/app/gui_messages.h"
#include "gui/app/message_maps.h"
#include "gui/dialogs/spell_checker.h"
#include "gui/dialogs/wxPelgorSpellCheckDialog.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace {
// Where dictionaries are looked for: the folders the settings list, by default the
// program's data folder and then the folder the system's dictionary packages install into.
std::vector<wxString> dictionary_folders()
{
    char shared[4096];
    const wxString data = wxString::FromUTF8(shared_data_dir(shared, sizeof shared));
    const wxString stored = get_profile_string(spell_folders_key, "") ? wxString::FromUTF8(GV.line_buffer) : wxString();
    return SpellDictionaryFolders(stored, data);
}

class frame_spell_host : public wxPelgorSpellCheckHost {
public:
    explicit frame_spell_host(wxPelgorTopWindow *frame) : m_frame(frame) {}
    model_hnd GetCurrentModel() override { return m_frame->GetModel(); }
    uint32_t ValidateVariableName(const wxString &typed, uint32_t existing, wxString *message) override
    {
        return m_frame->ValidateVariableName(typed, existing, message);
    }

private:
    wxPelgorTopWindow *m_frame;
};
}  // namespace

void wxPelgorTopWindow::BindSpellCheckCommand()
{
    m_menuBar->BindCommand(this, id_spell_check, &wxPelgorTopWindow::OnSpellCheck);
}

void wxPelgorTopWindow::OnSpellCheck(wxCommandEvent &)
{
    if (IsRunInProgress()) {
        wxMessageBox(GetMessageText(key_run_in_progress), GetMessageText(key_caption), wxOK, this);
        return;
    }
    if (!m_part.model) return;
    frame_spell_host host(this);
    bool changed;
    {
        wxPelgorSpellCheckDialog dialog(this, &host, dictionary_folders());
        dialog.ShowModal();
        changed = dialog.ChangedModel();
    }
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) {
        panel->ClearLoopHighlight();
        panel->ClearDrawingCaches();
    }
    RefreshSketch();
    if (changed) URPoint(GetMessageText(key_spell_check).BeforeFirst('\t'), undo_kind_model, -1);
    Raise();
}
