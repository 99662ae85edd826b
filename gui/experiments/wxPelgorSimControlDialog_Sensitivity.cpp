// The sensitivity page: two file names of the model settings, browsed for or edited in
// the sensitivity setup and save-list dialogs, which open modally in their edit-only run
// modes and are removed here once they end.
#include "gui/experiments/wxPelgorSimControlDialog_Sensitivity.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/experiments/control_file_questions.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/experiments/experiment_host.h"
#include "gui/experiments/sensitivity_file_names.h"
#include "gui/experiments/sim_control_host.h"
#include "gui/experiments/wxPelgorSavelistDialog.h"
#include "gui/experiments/wxPelgorSensitivitySetupDialog.h"
#include "gui/experiments/wxTextCtrl_ForceFileExtension.h"

// Holds the names of the sensitivity control file and the save list, read from the model at
// construction and written back by OnDismiss. Each name can be typed, browsed for, or taken from a
// set-up dialog that runs modally while the host's run mode is switched for it. IsReadyToRun opens
// those same dialogs for names still empty, then stores the result itself. The caption argument is
// ignored.
wxPelgorSimControlDialog_Sensitivity::wxPelgorSimControlDialog_Sensitivity(wxPelgorSimControlHost *host,
                                                                           wxWindow *parent, wxWindowID id,
                                                                           const wxString &, const wxPoint &pos,
                                                                           const wxSize &size, long style)
    : m_host(host)
{
    CreatePage(parent, id, pos, size, style);
    CreateControls();
}

experiment_host *wxPelgorSimControlDialog_Sensitivity::SetupHost() const
{
    // This is a cast across to another interface of the same host object. It gives null when the
    // host does not implement experiment_host, and callers take that to mean that no set-up dialog
    // can be opened.
    return dynamic_cast<experiment_host *>(m_host);
}

void wxPelgorSimControlDialog_Sensitivity::CreateControls()
{
    auto *group = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_sens_page_group));
    wxWindow *box = group->GetStaticBox();
    m_controlFile = new wxTextCtrl_ForceFileExtension(wxS("ysc"), box, wxID_ANY);
    m_saveList = new wxTextCtrl_ForceFileExtension(wxS("lst"), box, wxID_ANY);
    m_controlFile->SetName(GetMessageText(key_sens_page_control));
    m_saveList->SetName(GetMessageText(key_sens_page_save_list));
    wxBitmapButton *browseControl = new_svg_button(box, wxS("open-folder.svg"), GetMessageText(key_exp_open_tip));
    wxBitmapButton *editControl = new_svg_button(box, wxS("edit.svg"), GetMessageText(key_sens_page_edit_tip));
    wxBitmapButton *controlHelp = new_help_button(box);
    wxBitmapButton *browseList = new_svg_button(box, wxS("open-folder.svg"), GetMessageText(key_exp_open_tip));
    wxBitmapButton *editList = new_svg_button(box, wxS("edit.svg"), GetMessageText(key_sens_page_edit_tip));
    wxBitmapButton *listHelp = new_help_button(box);
    auto *reset = new wxButton(box, wxID_ANY, GetMessageText(key_reset_settings), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, wxS("button"));
    reset->SetBitmap(LoadToolBitmap(wxS("reset_settings.svg"), 16, 16), wxLEFT);
    // Without a set-up host the edit buttons stay grey. The edit methods test for the host again,
    // because IsReadyToRun calls them without going through the buttons.
    bool canEdit = SetupHost() != nullptr;
    editControl->Enable(canEdit);
    editList->Enable(canEdit);

    auto *grid = new wxFlexGridSizer(5, 0, 0);
    grid->AddGrowableCol(1);
    wxSizerFlags cell = wxSizerFlags().CentreVertical().Border();
    wxSizerFlags button = wxSizerFlags().Centre().Border();
    grid->Add(new_label(box, key_sens_page_control, true), cell);
    grid->Add(m_controlFile, wxSizerFlags(1).Expand().CentreVertical().Border());
    grid->Add(browseControl, button);
    grid->Add(editControl, button);
    grid->Add(controlHelp, button);
    grid->Add(new_label(box, key_sens_page_save_list, true), cell);
    grid->Add(m_saveList, wxSizerFlags(1).Expand().CentreVertical().Border());
    grid->Add(browseList, button);
    grid->Add(editList, button);
    grid->Add(listHelp, button);
    // The two rows above fill ten cells of five columns, so this eleventh item starts a third row
    // under the labels.
    grid->Add(reset, wxSizerFlags().CentreVertical());
    group->Add(grid, wxSizerFlags().Expand().Border());
    auto *top = new wxBoxSizer(wxVERTICAL);
    top->Add(group, wxSizerFlags().Expand().Border());
    SetSizer(top);

    browseControl->Bind(wxEVT_BUTTON, &wxPelgorSimControlDialog_Sensitivity::OnBrowseControlFile, this);
    editControl->Bind(wxEVT_BUTTON, &wxPelgorSimControlDialog_Sensitivity::OnEditControlFile, this);
    browseList->Bind(wxEVT_BUTTON, &wxPelgorSimControlDialog_Sensitivity::OnBrowseSaveList, this);
    editList->Bind(wxEVT_BUTTON, &wxPelgorSimControlDialog_Sensitivity::OnEditSaveList, this);
    reset->Bind(wxEVT_BUTTON, &wxPelgorSimControlDialog_Sensitivity::OnResetSettings, this);

    model_hnd model = m_host->GetCurrentModel();
    // ChangeValue loads the names without raising text events.
    m_controlFile->ChangeValue(GetSensitivityControlName(model));
    m_saveList->ChangeValue(GetSensitivitySaveListName(model));
}

wxString wxPelgorSimControlDialog_Sensitivity::GetSensitivityControlFile() const { return m_controlFile->GetValue(); }
void wxPelgorSimControlDialog_Sensitivity::SetSensitivityControlFile(const wxString &name) { m_controlFile->SetValue(name); }
wxString wxPelgorSimControlDialog_Sensitivity::GetSaveListFile() const { return m_saveList->GetValue(); }
void wxPelgorSimControlDialog_Sensitivity::SetSaveListFile(const wxString &name) { m_saveList->SetValue(name); }

// Both fields are stored as they stand, so an emptied field clears the name in the model.
// IsReadyToRun also calls this with a blank event, which works because the event is not used.
void wxPelgorSimControlDialog_Sensitivity::OnDismiss(wxCommandEvent &)
{
    model_hnd model = m_host->GetCurrentModel();
    SetSensitivityControlName(model, m_controlFile->GetValue());
    SetSensitivitySaveListName(model, m_saveList->GetValue());
}

bool wxPelgorSimControlDialog_Sensitivity::IsReadyToRun()
{
    // Noted before the steps below, since they may fill the fields and hide that something was
    // missing.
    const bool offered = m_saveList->GetValue().empty() || m_controlFile->GetValue().empty();
    if (m_saveList->GetValue().empty()) EditSaveList(true);
    // The control file step opens only once a save list is named, so giving up on the first dialog
    // leads straight to the message. For example, with both fields empty, a user who names a.lst
    // and then closes the set-up without a name gets a.lst stored, the control file message, and
    // false.
    if (!m_saveList->GetValue().empty() && m_controlFile->GetValue().empty()) EditControlFile();
    if (offered) {
        // the dialog wrote its pages before it asked: what the steps named goes in too
        wxCommandEvent apply;
        OnDismiss(apply);
    }
    // Zero stands for nothing missing. The save list is tested first, so when both names are empty
    // its message is the one shown.
    long missing = m_saveList->GetValue().empty()       ? key_sens_page_no_save_list
                   : m_controlFile->GetValue().empty() ? key_sens_page_no_control
                                                        : 0;
    if (!missing) return true;
    wxMessageBox(GetMessageText(missing), GetMessageText(key_caption), wxOK | wxCENTRE);
    return false;
}

void wxPelgorSimControlDialog_Sensitivity::Browse(wxTextCtrl_ForceFileExtension *field, long title, long filter)
{
    wxString chosen = choose_file(this, GetMessageText(title), GetMessageText(filter),
                                  m_host->GetModelDirectory(), wxFD_OPEN);
    // An empty choice leaves the field alone.
    if (!chosen.empty()) field->SetValue(chosen);
}

void wxPelgorSimControlDialog_Sensitivity::OnBrowseControlFile(wxCommandEvent &)
{
    Browse(m_controlFile, key_sens_page_control_title, key_sens_file_filter);
}

void wxPelgorSimControlDialog_Sensitivity::OnBrowseSaveList(wxCommandEvent &)
{
    Browse(m_saveList, key_sens_page_save_list_title, key_save_list_filter);
}

void wxPelgorSimControlDialog_Sensitivity::OnEditControlFile(wxCommandEvent &) { EditControlFile(); }

// Opening the editor by hand does not tick everything in a new list; IsReadyToRun asks for that
// when it offers the step.
void wxPelgorSimControlDialog_Sensitivity::OnEditSaveList(wxCommandEvent &) { EditSaveList(false); }

void wxPelgorSimControlDialog_Sensitivity::EditControlFile()
{
    experiment_host *host = SetupHost();
    if (!host) return;
    // The mode is remembered and switched before the dialog is built, so the dialog sees the
    // edit-only mode from its constructor on.
    int mode = host->GetRunMode();
    host->SetRunMode(run_mode_sens_setup);
    // Declared outside the block so that the name outlives the dialog, which is destroyed before
    // the run mode is looked at again.
    wxString name;
    {
        wxPelgorSensitivitySetupDialog dialog(m_controlFile->GetValue(), host, this);
        dialog.ShowModal();
        name = dialog.GetFileName();
    }
    // a step that ended through the main window set the mode already; a window closed by
    // other means must not leave the set-up mode behind
    if (host->GetRunMode() == run_mode_sens_setup) host->SetRunMode(mode);
    // A dialog that ends without a name keeps the old one, so this step cannot clear the field.
    if (!name.empty()) m_controlFile->SetValue(name);
}

void wxPelgorSimControlDialog_Sensitivity::EditSaveList(bool tick_all)
{
    experiment_host *host = SetupHost();
    if (!host) return;
    int mode = host->GetRunMode();
    host->SetRunMode(run_mode_save_list);
    wxString name;
    {
        wxPelgorSavelistDialog dialog(0, m_saveList->GetValue(), host, this);
        // The ticks are preset only when the dialog has no file name, so the selection of an
        // existing list is not overwritten.
        if (tick_all && dialog.GetFileName().empty()) {
            dialog.SetAllTicks(true);
            // The ticks were set by code rather than by the user, so the dialog is told outright
            // that it holds a change.
            dialog.SetModified(true);
        }
        dialog.ShowModal();
        name = dialog.GetFileName();
    }
    // The old mode returns only if the save-list mode is still set. If the dialog's end moved the
    // host to another mode, that newer mode stays.
    if (host->GetRunMode() == run_mode_save_list) host->SetRunMode(mode);
    if (!name.empty()) m_saveList->SetValue(name);
}

void wxPelgorSimControlDialog_Sensitivity::OnResetSettings(wxCommandEvent &)
{
    // wxMessageBox answers with wxOK or wxCANCEL, not with the wxID_ values that ShowModal
    // returns.
    if (wxMessageBox(GetMessageText(key_sens_page_reset_question), GetMessageText(key_save_changes_caption),
                     wxOK | wxCANCEL, this) == wxCANCEL)
        return;
    // Only the fields are emptied here. The model keeps its names until OnDismiss stores the empty
    // ones, and a later IsReadyToRun will offer both steps again.
    m_controlFile->SetValue(wxString());
    m_saveList->SetValue(wxString());
}
