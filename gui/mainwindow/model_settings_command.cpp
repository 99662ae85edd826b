// Model > Model Settings and the settings step of File > New: the model settings dialog on
// the window's model, one "Model settings" undo point when a page changed something.
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "engine/files/model_recheck.h"

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/app_support/model_settings_messages.h"
#include "gui/settings/wxPelgorModelSettingsDialog.h"
#include "gui/app_support/run_mode.h"

void wxPelgorTopWindow::OnModelSettings(wxCommandEvent &event)
{
    // the settings a run reads must not change under it
    if (IsRunInProgress() || m_runMode != run_mode_idle) {
        wxMessageBox(GetMessageText(key_run_in_progress), GetMessageText(key_caption), wxOK | wxCENTRE, this);
        return;
    }
    if (!m_part.model) return;
    // Shift reads the model's file again instead (what is unsaved is asked about first)
    if (wxGetKeyState(WXK_SHIFT)) {
        if (m_modelPath.empty()) {
            wxMessageBox(GetMessageText(key_reload_needs_file), GetMessageText(key_pref_notice_caption), wxOK | wxCENTRE);
            return;
        }
        // a copy: closing the model clears the window's own path
        const wxString path = m_modelPath;
        OpenModelFileRequest(path, false);
        return;
    }
    tag_model_settings_context context;
    context.model = m_part.model;
    context.file_name = m_modelPath;
    context.edit_equation = [this](uint32_t symbol) { EditVariableEquation(symbol, -1, 0); };
    wxPelgorModelSettingsDialog dialog(context, 1, this, GetMessageText(key_ms_model_settings_title), event.GetInt());
    const int result = dialog.ShowModal();
    if (dialog.HasChanged()) URPoint(GetMessageText(key_ms_undo), undo_kind_model, -1);
    if (result != wxID_OK && !dialog.HasChanged()) return;
    UpdateTitle();
    RefreshSketch();
}

void wxPelgorTopWindow::ShowNewModelSettings()
{
    if (!m_part.model) return;
    tag_model_settings_context context;
    context.model = m_part.model;
    wxPelgorModelSettingsDialog dialog(context, 0, this, GetMessageText(key_ms_model_settings_title), 0);
    // Cancel keeps the defaults the new model was made with
    if (dialog.ShowModal() != wxID_OK || !dialog.HasChanged()) return;
    recheck_model_after_edit(m_part.model, "");
    // the settings are where the new model starts from: nothing to save yet
    StartUndoHistory();
    RefreshSketch();
}
