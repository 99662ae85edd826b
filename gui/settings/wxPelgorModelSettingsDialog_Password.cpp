// The password page.
#include "gui/settings/wxPelgorModelSettingsDialog_Password.h"

#include <string>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/files/settings_record.h"
#include "engine/runtime/file_kinds.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/experiments/experiment_controls.h"
#include "engine/files/model_password.h"
#include "gui/app_support/model_settings_messages.h"

namespace {

// The settings word the model check reads: non-zero keeps it from warning about variables
// that no equation uses.
constexpr uint32_t unused_warning_byte = 1115 * 4;

// Shown while a password is stored; never a password itself, the fields are disabled then.
const wxString mask = wxS("****");

// Compares kind codes instead of the extension text. A model without a file name counts as not
// binary, so its password group is disabled.
bool is_binary_model(const wxString &path)
{
    return !path.empty() && file_kind_of(path.utf8_str(), -1) == extension_kind("ymfx", -1);
}

}  // namespace

wxPelgorModelSettingsDialog_Password::wxPelgorModelSettingsDialog_Password(
    const tag_model_settings_context &context, wxWindow *parent, wxWindowID id, const wxPoint &pos,
    const wxSize &size, long style)
    : m_model(context.model), m_fileName(context.file_name)
{
    CreatePage(parent, id, pos, size, style);
    CreateControls();
    FinishPage();
}

// Builds the warning group and the password group, then sets them to the model's present state.
// The handlers are bound at the end, after that state is shown.
void wxPelgorModelSettingsDialog_Password::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxWindow *warnings = nullptr;
    wxStaticBoxSizer *warnings_group = MakeGroupBox(top, key_ms_warnings, &warnings);
    m_noUnusedWarning = new wxCheckBox(warnings, wxID_ANY, GetMessageText(key_ms_no_unused_warning),
                                       wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    warnings_group->Add(m_noUnusedWarning, 0, wxALL, 5);

    wxWindow *box = nullptr;
    wxStaticBoxSizer *group = MakeGroupBox(top, key_ms_password_box, &box);
    m_box = group->GetStaticBox();
    for (long key : {key_ms_password_text_1, key_ms_password_text_2, key_ms_password_text_3})
        group->Add(new_label(box, key, false), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    group->AddSpacer(5);
    // Three columns, filled cell by cell: label, password and help button in the first row, then
    // label, confirmation and delete button in the second.
    auto *grid = new wxFlexGridSizer(3, wxSize(5, 5));
    grid->AddGrowableCol(1);
    group->Add(grid, 0, wxEXPAND | wxALL, 5);
    m_password = new wxTextCtrl(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD,
                                wxDefaultValidator, wxS("text"));
    m_confirm = new wxTextCtrl(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD,
                               wxDefaultValidator, wxS("text"));
    m_delete = new_svg_button(box, wxS("delete.svg"));
    grid->Add(new_label(box, key_ms_password_label, false), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(m_password, 1, wxEXPAND | wxALL, 5);
    grid->Add(new_help_button(box), 0, wxALL, 5);
    grid->Add(new_label(box, key_ms_password_confirm, false), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(m_confirm, 1, wxEXPAND | wxALL, 5);
    grid->Add(m_delete, 0, wxALL, 5);
    m_status = new wxStaticText(box, wxID_STATIC, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                wxS("staticText"));
    group->Add(m_status, 0, wxEXPAND | wxALL, 5);

    tag_model_settings *s = settings_of(m_model);
    // Without a settings record the box is shown unticked, and OnDismiss then skips it.
    m_noUnusedWarning->SetValue(s && *settings_field<uint32_t>(s, unused_warning_byte) != 0);
    // only a binary model file (".ymfx") keeps a password
    m_box->Enable(is_binary_model(m_fileName));
    // Remembered from the time the page opens. OnDelete and OnDismiss rely on it to tell a removed
    // password from one that never existed.
    m_hadPassword = model_has_password(m_model);
    if (m_hadPassword) {
        m_password->ChangeValue(mask);
        m_confirm->ChangeValue(mask);
        // Disabling the fields is more than display: OnDismiss takes a disabled password field as
        // the sign to keep the stored password, so the mask text is never hashed as a new one.
        m_password->Enable(false);
        m_confirm->Enable(false);
        ShowStatus(key_ms_password_set, false);
    }
    // bound after the mask went in, so the mask runs no handler
    m_password->Bind(wxEVT_TEXT, [this](wxCommandEvent &) { UpdateMatchStatus(); });
    m_confirm->Bind(wxEVT_TEXT, [this](wxCommandEvent &) { UpdateMatchStatus(); });
    m_delete->Bind(wxEVT_BUTTON, &wxPelgorModelSettingsDialog_Password::OnDelete, this);
}

// wxNullColour puts the default text colour back, so a neutral message after a red one does not
// stay red.
void wxPelgorModelSettingsDialog_Password::ShowStatus(long key, bool red)
{
    m_status->SetForegroundColour(red ? *wxRED : wxNullColour);
    m_status->SetLabel(GetMessageText(key));
}

// Runs on a text change in either field. Two empty fields count as agreeing, while "abc" against
// "ab" shows the red message until the last letter is typed.
void wxPelgorModelSettingsDialog_Password::UpdateMatchStatus()
{
    bool differ = m_password->GetValue() != m_confirm->GetValue();
    ShowStatus(differ ? key_ms_password_differ : key_ms_password_agree, differ);
}

// Opens the fields for a new password and notes the wish to delete. The model keeps its password
// until OnDismiss, so cancelling the dialog loses nothing.
void wxPelgorModelSettingsDialog_Password::OnDelete(wxCommandEvent &)
{
    m_password->Clear();
    m_confirm->Clear();
    m_password->Enable(true);
    m_confirm->Enable(true);
    m_deleted = true;
    // Has to come after the two Clear calls: they send text events, whose handler would otherwise
    // overwrite this message with the one about agreeing fields.
    if (m_hadPassword) ShowStatus(key_ms_password_removed, true);
}

// Stores the warning choice first, since it applies to models of any file kind, then decides
// whether to set, remove or keep the password.
void wxPelgorModelSettingsDialog_Password::OnDismiss(wxCommandEvent &event)
{
    if (tag_model_settings *s = settings_of(m_model)) {
        uint32_t *word = settings_field<uint32_t>(s, unused_warning_byte);
        uint32_t value = m_noUnusedWarning->GetValue() ? 1 : 0;
        // The word is written, and the model marked, just when it differs from the box, so
        // pressing OK on an untouched page with 0 or 1 stored changes nothing.
        if (*word != value) {
            *word = value;
            MarkChanged(event);
        }
    }
    // the masked fields of a stored password that was not deleted: nothing to do
    if (!m_box->IsEnabled() || !m_password->IsEnabled()) return;
    // Both texts are copied out before the fields are cleared, because the decisions below still
    // need them.
    const std::string text(m_password->GetValue().utf8_str());
    const std::string again(m_confirm->GetValue().utf8_str());
    // the text goes no further than the hash: the fields are emptied at once
    m_password->Clear();
    m_confirm->Clear();
    // A mismatch leaves the stored password in place even if the delete button was pressed before.
    if (text != again) {
        if (m_hadPassword || !text.empty() || !again.empty())
            wxMessageBox(GetMessageText(key_ms_password_kept), GetMessageText(key_caption), wxOK | wxCENTRE, this);
        return;
    }
    // Two empty fields remove a password if there was one and it was deleted on this page. On a
    // model that had none they mean nothing was asked for.
    if (text.empty()) {
        if (m_hadPassword && m_deleted) {
            remove_model_password(m_model);
            MarkChanged(event);
        }
        return;
    }
    // Reached with two equal, non-empty texts. A password typed after the delete button also comes
    // here and replaces the old one without a separate removal.
    set_model_password(m_model, text);
    MarkChanged(event);
}
