// The Kalman page.
#include "gui/experiments/wxPelgorSimControlDialog_Kalman.h"

#include <cstdlib>
#include <string>

#include <wx/artprov.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/experiments/control_file_questions.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/experiments/sim_control_host.h"
#include "gui/experiments/wxPelgorSimControl_Dialog.h"
#include "gui/experiments/wxTextCtrl_ForceFileExtension.h"

namespace {
// Edits the Kalman settings of a model: a switch, two file names, a whole number and a reporting
// box. CreateControls builds the grid, binds the handlers and ends with LoadFromModel, which fills
// the fields and has UpdateEnabling match them to the switch. Edits stay in the controls until
// OnDismiss writes them to the settings. The reporting box shows payoff_flag, which the first
// optimisation page loads and stores too, so a click here is passed to the dialog and
// SetSharedOption takes a value from outside.
constexpr uint32_t name_spare = 10;
// The columns are label, field, browse, edit and help. The sizer fills cells strictly in order, so
// a row with fewer controls needs spacers up to five, or all later controls shift.
constexpr int grid_columns = 5;
const char *const default_parameter_file = "kalman.prm";
}  // namespace

// Both pointers are kept but not owned. The dialog may be null, in which case clicks on the
// reporting box stay on this page.
wxPelgorSimControlDialog_Kalman::wxPelgorSimControlDialog_Kalman(wxPelgorSimControlHost *host,
                                                                 wxPelgorSimControl_Dialog *dialog, wxWindow *parent,
                                                                 wxWindowID id, const wxPoint &pos,
                                                                 const wxSize &size, long style)
    : m_host(host), m_dialog(dialog)
{
    CreatePage(parent, id, pos, size, style);
    CreateControls();
    GetSizer()->SetSizeHints(this);
}

void wxPelgorSimControlDialog_Kalman::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *group = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_kalman));
    wxWindow *box = group->GetStaticBox();
    top->Add(group, 0, wxEXPAND | wxALL, 5);
    auto *grid = new wxFlexGridSizer(grid_columns, 0, 0);
    grid->AddGrowableCol(1);
    group->Add(grid, 0, wxEXPAND | wxALL, 5);
    const int text_flags = wxALIGN_CENTER_VERTICAL | wxALL;
    const int button_flags = wxALIGN_CENTER | wxALL;
    auto check = [box](long key) {
        return new wxCheckBox(box, wxID_ANY, GetMessageText(key), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, wxS("check"));
    };

    // Tab order follows the order of creation, not the place in the grid, so the switch and the
    // fields are made before the buttons.
    m_kalmanOnCheck = check(key_kalman);
    m_parameterCtrl = new wxTextCtrl_ForceFileExtension(wxS("prm"), box, wxID_ANY);
    m_payoffCtrl = new wxTextCtrl_ForceFileExtension(wxS("ypd"), box, wxID_ANY);
    m_valueCtrl = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                 wxS("text"));
    m_extendedReportingCheck = check(key_extended_payoff);
    wxStaticText *parameter_label = new_label(box, key_kalman_params, false);
    wxStaticText *payoff_label = new_label(box, key_payoff_file, true);
    wxStaticText *note = new_label(box, key_kalman_note, false);
    wxStaticText *value_label = new_label(box, key_kalman_value, false);
    auto *browse_parameter = new_svg_button(box, wxS("open-folder.svg"), GetMessageText(key_kalman_params_browse));
    auto *browse_payoff = new_svg_button(box, wxS("open-folder.svg"), GetMessageText(key_payoff_browse));
    auto *edit_parameter = new_svg_button(box, wxS("edit.svg"), GetMessageText(key_edit_file_tip));
    auto *edit_payoff = new_svg_button(box, wxS("edit.svg"), GetMessageText(key_edit_file_tip));
    auto *value_help = new_art_button(box, wxART_HELP, GetMessageText(key_kalman_value));

    grid->Add(m_kalmanOnCheck, 0, text_flags, 5);
    // An empty sizer stands in for the field of this row and keeps the cell count right.
    grid->Add(new wxBoxSizer(wxHORIZONTAL));
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    grid->Add(new_help_button(box), 0, button_flags, 5);
    grid->Add(parameter_label, 0, text_flags, 5);
    grid->Add(m_parameterCtrl, 1, wxEXPAND | text_flags, 5);
    grid->Add(browse_parameter, 0, button_flags, 5);
    grid->Add(edit_parameter, 0, button_flags, 5);
    grid->Add(new_help_button(box), 0, button_flags, 5);
    grid->Add(payoff_label, 0, text_flags, 5);
    grid->Add(m_payoffCtrl, 1, wxEXPAND | text_flags, 5);
    grid->Add(browse_payoff, 0, button_flags, 5);
    grid->Add(edit_payoff, 0, button_flags, 5);
    grid->Add(new_help_button(box), 0, button_flags, 5);
    // The skipped first cell puts the note under the payoff field; with the three spacers after it
    // the row has 1 + 1 + 3 = 5 cells.
    grid->AddSpacer(0);
    grid->Add(note, 0, text_flags, 5);
    for (int i = 0; i < 3; i++) grid->AddSpacer(0);
    grid->Add(value_label, 0, text_flags, 5);
    grid->Add(m_valueCtrl, 0, wxEXPAND | text_flags, 5);
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    grid->Add(value_help, 0, button_flags, 5);
    grid->Add(m_extendedReportingCheck, 0, text_flags, 5);
    for (int i = 0; i < 3; i++) grid->AddSpacer(0);
    grid->Add(new_help_button(box), 0, button_flags, 5);
    // the edit buttons open no editor: they follow the switch but stay disabled
    m_enableList = {parameter_label, browse_parameter, payoff_label, browse_payoff, note, value_label};
    // These two are not in m_enableList, so UpdateEnabling never touches them and disabling them
    // once is enough. The help buttons are left out of the list too, and so stay usable while the
    // switch is off.
    edit_parameter->Enable(false);
    edit_payoff->Enable(false);

    m_kalmanOnCheck->Bind(wxEVT_CHECKBOX, &wxPelgorSimControlDialog_Kalman::OnKalmanOnChanged, this);
    browse_parameter->Bind(wxEVT_BUTTON, &wxPelgorSimControlDialog_Kalman::OnBrowseParameterFile, this);
    browse_payoff->Bind(wxEVT_BUTTON, &wxPelgorSimControlDialog_Kalman::OnBrowsePayoff, this);
    value_help->Bind(wxEVT_BUTTON, &wxPelgorSimControlDialog_Kalman::OnValueHelp, this);
    m_extendedReportingCheck->Bind(wxEVT_CHECKBOX, &wxPelgorSimControlDialog_Kalman::OnSharedOptionChanged, this);
    // Comes last because it needs all controls and the filled m_enableList.
    LoadFromModel();
}

void wxPelgorSimControlDialog_Kalman::LoadFromModel()
{
    // Without settings the controls keep their initial state: switch off and fields empty.
    if (tag_model_settings *s = host_settings(m_host)) {
        tag_settings_lines *f = settings_lines(s);
        m_kalmanOnCheck->SetValue(f->kalman_option != 0);
        m_parameterCtrl->ChangeValue(settings_wxstring(s, f->kalman_params));
        m_payoffCtrl->ChangeValue(settings_wxstring(s, f->kalman_payoff));
        // The stored byte is read as signed, so 255 shows as -1. This matches the low 8 bits that
        // OnDismiss keeps.
        SetKalmanValue(static_cast<int8_t>(f->payoff_number));
        m_extendedReportingCheck->SetValue(f->payoff_flag != 0);
    }
    // Outside the condition on purpose: the fields must follow the switch even when there were no
    // settings to load.
    UpdateEnabling();
}

// Switching off only disables the fields; their texts stay and are there again when it is switched
// on.
void wxPelgorSimControlDialog_Kalman::UpdateEnabling()
{
    const bool on = m_kalmanOnCheck->GetValue();
    for (wxWindow *w : {static_cast<wxWindow *>(m_parameterCtrl), static_cast<wxWindow *>(m_payoffCtrl),
                        static_cast<wxWindow *>(m_valueCtrl), static_cast<wxWindow *>(m_extendedReportingCheck)})
        w->Enable(on);
    for (wxWindow *w : m_enableList) w->Enable(on);
    // Fills an empty field only, so a name the user gave is kept. As LoadFromModel ends here too,
    // a model with the switch on and no parameter file shows the default name, and OnDismiss then
    // stores it.
    if (on && m_parameterCtrl->GetValue().empty()) m_parameterCtrl->ChangeValue(wxString::FromUTF8(default_parameter_file));
}

void wxPelgorSimControlDialog_Kalman::OnKalmanOnChanged(wxCommandEvent &) { UpdateEnabling(); }

void wxPelgorSimControlDialog_Kalman::OnBrowseParameterFile(wxCommandEvent &)
{
    wxString title = GetMessageText(key_kalman_params_browse);
    // The dialog title doubles as the label of the file filter.
    wxString chosen = choose_file(this, title, title + wxS(" (*.prm)|*.prm"), m_host->GetModelDirectory(), wxFD_OPEN);
    // An empty result means that no file was chosen, and the field keeps its name.
    if (!chosen.empty()) m_parameterCtrl->ChangeValue(chosen);
}

void wxPelgorSimControlDialog_Kalman::OnBrowsePayoff(wxCommandEvent &)
{
    wxString chosen = choose_file(this, GetMessageText(key_payoff_browse), GetMessageText(key_payoff_filter),
                                  m_host->GetModelDirectory(), wxFD_OPEN);
    if (!chosen.empty()) m_payoffCtrl->ChangeValue(chosen);
}

void wxPelgorSimControlDialog_Kalman::OnValueHelp(wxCommandEvent &)
{
    wxMessageBox(GetMessageText(key_kalman_value_help), GetMessageText(key_caption), wxOK | wxICON_INFORMATION, this);
}

void wxPelgorSimControlDialog_Kalman::OnSharedOptionChanged(wxCommandEvent &)
{
    if (m_dialog) m_dialog->SetSharedOptionCheckBox(m_extendedReportingCheck->GetValue());
}

// SetValue sends no checkbox event, so a value set from outside is not reported back to the dialog
// and the two cannot call each other in a loop.
void wxPelgorSimControlDialog_Kalman::SetSharedOption(bool value) { m_extendedReportingCheck->SetValue(value); }

bool wxPelgorSimControlDialog_Kalman::GetSharedOption() const { return m_extendedReportingCheck->GetValue(); }

bool wxPelgorSimControlDialog_Kalman::GetKalmanOn() const { return m_kalmanOnCheck->GetValue(); }

void wxPelgorSimControlDialog_Kalman::SetKalmanOn(bool on)
{
    // Setting the box by code sends no event, so OnKalmanOnChanged does not run and the fields
    // have to be updated by hand.
    m_kalmanOnCheck->SetValue(on);
    UpdateEnabling();
}

wxString wxPelgorSimControlDialog_Kalman::GetParameterFile() const { return m_parameterCtrl->GetValue(); }

void wxPelgorSimControlDialog_Kalman::SetParameterFile(const wxString &path) { m_parameterCtrl->ChangeValue(path); }

wxString wxPelgorSimControlDialog_Kalman::GetPayoffFile() const { return m_payoffCtrl->GetValue(); }

void wxPelgorSimControlDialog_Kalman::SetPayoffFile(const wxString &path) { m_payoffCtrl->ChangeValue(path); }

long wxPelgorSimControlDialog_Kalman::GetKalmanValue() const
{
    // a number followed by other characters gives the number; no number gives 0
    std::string text(m_valueCtrl->GetValue().utf8_str());
    // Base 10 is fixed, so "010" gives 10, not 8, and "0x10" gives 0 because reading stops at the
    // x. Leading blanks and a sign are accepted.
    return strtol(text.c_str(), nullptr, 10);
}

void wxPelgorSimControlDialog_Kalman::SetKalmanValue(long value)
{
    m_valueCtrl->ChangeValue(wxString::Format(wxS("%ld"), value));
}

void wxPelgorSimControlDialog_Kalman::OnDismiss(wxCommandEvent &)
{
    tag_model_settings *s = host_settings(m_host);
    if (!s) return;
    settings_lines(s)->kalman_option = m_kalmanOnCheck->GetValue() ? 1 : 0;
    // The settings lines are fetched anew for each store and once more after both. Keep it so:
    // nothing here promises that a pointer taken before a text is stored still holds afterwards.
    store_settings_wxstring(s, &settings_lines(s)->kalman_params, m_parameterCtrl->GetValue(), name_spare);
    store_settings_wxstring(s, &settings_lines(s)->kalman_payoff, m_payoffCtrl->GetValue(), name_spare);
    tag_settings_lines *f = settings_lines(s);
    // Keeps the low 8 bits: 300 is stored as 44, and -1 as 255, which LoadFromModel shows as -1
    // again. Values from -128 to 127 come back unchanged.
    f->payoff_number = static_cast<uint8_t>(GetKalmanValue() & 0xFF);
    f->payoff_flag = m_extendedReportingCheck->GetValue() ? 1 : 0;
}
