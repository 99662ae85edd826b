// The optimisation page.
#include "gui/experiments/wxPelgorSimControlDialog_Optimize.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/experiments/control_file_questions.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/experiments/sim_control_host.h"
#include "gui/experiments/wxPelgorSimControl_Dialog.h"
#include "gui/experiments/wxTextCtrl_ForceFileExtension.h"

namespace {
// Edits the payoff file and the optimisation control file of a model, for either of two sets of
// settings. The variant given at construction, 0 or 1, picks the labels and, through PayoffField
// and ControlField, the settings fields that are loaded and stored, so the rest of the code is the
// same for both. CreateControls builds the page and loads the names; browsing and resetting change
// only the controls, and OnDismiss writes them back. Only variant 0 has the reporting box, whose
// clicks go to the dialog.
constexpr uint32_t name_spare = 10;
// Each row fills five cells: label, field, browse, edit and help. Spacers stand in for what a row
// lacks.
constexpr int grid_columns = 5;
constexpr int reset_icon_size = 16;
}  // namespace

// The variant has to be set before CreateControls runs, which reads it for the labels, the
// reporting box and the fields to load. The host and dialog pointers are kept but not owned.
wxPelgorSimControlDialog_Optimize::wxPelgorSimControlDialog_Optimize(wxPelgorSimControlHost *host,
                                                                     wxPelgorSimControl_Dialog *dialog,
                                                                     wxWindow *parent, uint32_t variant,
                                                                     wxWindowID id, const wxPoint &pos,
                                                                     const wxSize &size, long style)
    : m_variant(variant), m_host(host), m_dialog(dialog)
{
    CreatePage(parent, id, pos, size, style);
    CreateControls();
    GetSizer()->SetSizeHints(this);
}

// Returns the address of the field inside the settings, so that one function serves both loading
// and storing. Null, for missing settings or a variant above 1, tells the caller to skip the
// field.
uint32_t *wxPelgorSimControlDialog_Optimize::PayoffField(tag_model_settings *s) const
{
    if (!s) return nullptr;
    tag_settings_lines *f = settings_lines(s);
    return m_variant == 0 ? &f->payoff_file : m_variant == 1 ? &f->payoff_file_2 : nullptr;
}

// Works as PayoffField does and has to pick the same set for a variant, or the page would mix the
// files of two optimisations.
uint32_t *wxPelgorSimControlDialog_Optimize::ControlField(tag_model_settings *s) const
{
    if (!s) return nullptr;
    tag_settings_lines *f = settings_lines(s);
    return m_variant == 0 ? &f->optim_control : m_variant == 1 ? &f->optim_control_2 : nullptr;
}

void wxPelgorSimControlDialog_Optimize::CreateControls()
{
    // Where asserts are compiled out, another variant gets the labels of the second page, but both
    // field functions give null, so no file name is loaded or stored.
    wxASSERT(m_variant <= 1);
    const bool first = m_variant == 0;
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *group = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(first ? key_optimization : key_optimization_2));
    wxWindow *box = group->GetStaticBox();
    top->Add(group, 0, wxEXPAND | wxALL, 5);
    auto *grid = new wxFlexGridSizer(grid_columns, 0, 0);
    grid->AddGrowableCol(1);
    group->Add(grid, 0, wxEXPAND | wxALL, 5);
    const int text_flags = wxALIGN_CENTER_VERTICAL | wxALL;
    const int button_flags = wxALIGN_CENTER | wxALL;

    m_payoffCtrl = new wxTextCtrl_ForceFileExtension(wxS("ypd"), box, wxID_ANY);
    m_controlCtrl = new wxTextCtrl_ForceFileExtension(wxS("yoc"), box, wxID_ANY);
    auto *browse_payoff = new_svg_button(box, wxS("open-folder.svg"), GetMessageText(key_payoff_browse));
    auto *browse_control = new_svg_button(box, wxS("open-folder.svg"), GetMessageText(key_optim_browse));
    // editing a named file is not offered: the buttons stand for it, disabled
    auto *edit_payoff = new_svg_button(box, wxS("edit.svg"), GetMessageText(key_edit_file_tip));
    auto *edit_control = new_svg_button(box, wxS("edit.svg"), GetMessageText(key_edit_file_tip));
    edit_payoff->Enable(false);
    edit_control->Enable(false);

    grid->Add(new_label(box, key_payoff_file, true), 0, text_flags, 5);
    grid->Add(m_payoffCtrl, 1, wxEXPAND | text_flags, 5);
    grid->Add(browse_payoff, 0, button_flags, 5);
    grid->Add(edit_payoff, 0, button_flags, 5);
    grid->Add(new_help_button(box), 0, button_flags, 5);
    grid->AddSpacer(0);
    grid->Add(new_label(box, key_payoff_note, false), 0, text_flags, 5);
    // One skipped cell, the note and these three make up the five cells of the row.
    for (int i = 0; i < 3; i++) grid->AddSpacer(0);
    grid->Add(new_label(box, first ? key_optim_control : key_optim_control_2, true), 0, text_flags, 5);
    grid->Add(m_controlCtrl, 1, wxEXPAND | text_flags, 5);
    grid->Add(browse_control, 0, button_flags, 5);
    grid->Add(edit_control, 0, button_flags, 5);
    grid->Add(new_help_button(box), 0, button_flags, 5);
    // For the second variant m_extendedReportingCheck stays null, and code that can run on either
    // page has to test it.
    if (first) {
        m_extendedReportingCheck = new wxCheckBox(box, wxID_ANY, GetMessageText(key_extended_payoff), wxDefaultPosition,
                                                  wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
        grid->Add(m_extendedReportingCheck, 0, text_flags, 5);
        for (int i = 0; i < 3; i++) grid->AddSpacer(0);
        grid->Add(new_help_button(box), 0, button_flags, 5);
    }
    auto *reset = new wxButton(box, wxID_ANY, GetMessageText(key_reset_settings), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, wxS("button"));
    reset->SetBitmap(LoadToolBitmap(wxS("reset_settings.svg"), reset_icon_size, reset_icon_size), wxLEFT);
    // The button fills only the first cell of its row. That works because it is the last one; a
    // row added after it would need four spacers first.
    grid->Add(reset, 0, wxALIGN_CENTER_VERTICAL, 0);

    browse_payoff->Bind(wxEVT_BUTTON, &wxPelgorSimControlDialog_Optimize::OnBrowsePayoff, this);
    browse_control->Bind(wxEVT_BUTTON, &wxPelgorSimControlDialog_Optimize::OnBrowseControl, this);
    reset->Bind(wxEVT_BUTTON, &wxPelgorSimControlDialog_Optimize::OnResetSettings, this);
    // Bound only when the box exists, which is why OnSharedOptionChanged can use the pointer
    // without a test.
    if (m_extendedReportingCheck)
        m_extendedReportingCheck->Bind(wxEVT_CHECKBOX, &wxPelgorSimControlDialog_Optimize::OnSharedOptionChanged, this);

    tag_model_settings *s = host_settings(m_host);
    // Stored names pass through the same setter as browsed ones, so both appear in the same form.
    if (uint32_t *payoff = PayoffField(s)) SetPayoffFile(settings_wxstring(s, *payoff));
    if (uint32_t *control = ControlField(s)) SetControlFile(settings_wxstring(s, *control));
    if (s && m_extendedReportingCheck) m_extendedReportingCheck->SetValue(settings_lines(s)->payoff_flag != 0);
}

// Turns the path into one relative to the model's folder before showing it, for loading and
// browsing alike. It needs a host; during construction it is reached only once settings were found
// through that host. ChangeValue sends no text event.
void wxPelgorSimControlDialog_Optimize::SetPayoffFile(const wxString &path)
{
    m_payoffCtrl->ChangeValue(path_relative_to_folder(m_host->GetModelDirectory(), path));
}

void wxPelgorSimControlDialog_Optimize::SetControlFile(const wxString &path)
{
    m_controlCtrl->ChangeValue(path_relative_to_folder(m_host->GetModelDirectory(), path));
}

wxString wxPelgorSimControlDialog_Optimize::GetPayoffFile() const { return m_payoffCtrl->GetValue(); }

wxString wxPelgorSimControlDialog_Optimize::GetControlFile() const { return m_controlCtrl->GetValue(); }

// Without the box, on the second page, the answer is false.
bool wxPelgorSimControlDialog_Optimize::GetSharedOption() const
{
    return m_extendedReportingCheck && m_extendedReportingCheck->GetValue();
}

// Does nothing on the second page. On the first, SetValue sends no event, so a value that comes
// from the dialog is not sent back to it.
void wxPelgorSimControlDialog_Optimize::SetSharedOption(bool value)
{
    if (m_extendedReportingCheck) m_extendedReportingCheck->SetValue(value);
}

void wxPelgorSimControlDialog_Optimize::OnSharedOptionChanged(wxCommandEvent &)
{
    // Runs only on a click by the user; the dialog may be null, and then the change stays on this
    // page.
    if (m_dialog) m_dialog->SetSharedOptionCheckBox(m_extendedReportingCheck->GetValue());
}

void wxPelgorSimControlDialog_Optimize::OnBrowsePayoff(wxCommandEvent &)
{
    wxString chosen = choose_file(this, GetMessageText(key_payoff_browse), GetMessageText(key_payoff_filter),
                                  m_host->GetModelDirectory(), wxFD_OPEN);
    // An empty result means that no file was chosen, and the field keeps its name.
    if (!chosen.empty()) SetPayoffFile(chosen);
}

void wxPelgorSimControlDialog_Optimize::OnBrowseControl(wxCommandEvent &)
{
    wxString chosen = choose_file(this, GetMessageText(key_optim_browse), GetMessageText(key_optim_filter),
                                  m_host->GetModelDirectory(), wxFD_OPEN);
    if (!chosen.empty()) SetControlFile(chosen);
}

void wxPelgorSimControlDialog_Optimize::OnResetSettings(wxCommandEvent &)
{
    // Closing the question without an answer counts as cancel, so nothing is cleared then.
    if (wxMessageBox(GetMessageText(key_reset_question), GetMessageText(key_caption),
                     wxOK | wxCANCEL | wxCENTRE, this) == wxCANCEL)
        return;
    // Only the controls are cleared here; the model keeps its names until OnDismiss runs.
    m_payoffCtrl->ChangeValue(wxString());
    m_controlCtrl->ChangeValue(wxString());
    SetSharedOption(false);
}

// Tests only that both names are filled in, not that the files exist or can be read. The payoff
// file is looked at first, so with both fields empty one message appears, the one about the payoff
// file. The value 0 stands for nothing missing.
bool wxPelgorSimControlDialog_Optimize::IsReadyToRun()
{
    long missing = m_payoffCtrl->GetValue().empty() ? key_payoff_missing
                   : m_controlCtrl->GetValue().empty() ? key_optim_control_missing
                                                       : 0;
    if (!missing) return true;
    wxMessageBox(GetMessageText(missing), GetMessageText(key_caption), wxOK | wxCENTRE);
    return false;
}

void wxPelgorSimControlDialog_Optimize::OnDismiss(wxCommandEvent &)
{
    wxASSERT(m_variant <= 1);
    tag_model_settings *s = host_settings(m_host);
    if (!s) return;
    // Each field address is fetched right before its own store, so none is held across the other
    // one.
    if (uint32_t *control = ControlField(s)) store_settings_wxstring(s, control, m_controlCtrl->GetValue(), name_spare);
    if (uint32_t *payoff = PayoffField(s)) store_settings_wxstring(s, payoff, m_payoffCtrl->GetValue(), name_spare);
    // The second page has no box and leaves payoff_flag alone, so it cannot overwrite what the
    // first page stored.
    if (m_extendedReportingCheck) settings_lines(s)->payoff_flag = m_extendedReportingCheck->GetValue() ? 1 : 0;
}
