#include "gui/equations/wxPelgorReformCleanDialog.h"
#include "engine/runtime/session_record.h"

#include <utility>

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "engine/files/model_reform.h"
#include "engine/files/settings_record.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/documentation_address.h"

namespace {
// UTF-8, the first of the engine's character sets: the same on both sides, so the text is
// not converted on the way back.
constexpr uint8_t charset_utf8 = 1;
}  // namespace

wxPelgorReformCleanDialog::wxPelgorReformCleanDialog(wxWindow *parent, model_hnd model, model_adopter adopt)
    : m_model(model), m_adopt(std::move(adopt))
{
    Create(parent);
}

bool wxPelgorReformCleanDialog::Create(wxWindow *parent)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, wxID_ANY, GetMessageText(key_reform_title), wxDefaultPosition, wxDefaultSize,
                          wxCAPTION | wxSYSTEM_MENU | wxTAB_TRAVERSAL, wxS("dialog")))
        return false;
    CreateControls();
    SelectFromSettings();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void wxPelgorReformCleanDialog::CreateControls()
{
    auto *orderBox = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_reform_order));
    auto *formBox = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_reform_form));
    const long orderLabels[] = {key_reform_by_group, key_reform_by_name};
    const long formLabels[] = {key_reform_as_typed, key_reform_parsed, key_reform_squeezed};
    // each box is its own group: its first button starts the group
    for (int i = 0; i < 2; i++)
        m_orderButtons[i] = new wxRadioButton(orderBox->GetStaticBox(), wxID_ANY, GetMessageText(orderLabels[i]),
                                               wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    for (int i = 0; i < 3; i++)
        m_formButtons[i] = new wxRadioButton(formBox->GetStaticBox(), wxID_ANY, GetMessageText(formLabels[i]),
                                              wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    auto *ok = new wxButton(this, wxID_OK, GetMessageText(key_ok_button));
    auto *cancel = new wxButton(this, wxID_CANCEL, GetMessageText(key_delete_cancel));
    auto *help = new wxButton(this, wxID_HELP);
    enable_help_button(help);
    ok->SetDefault();

    for (wxRadioButton *b : m_orderButtons) orderBox->Add(b, wxSizerFlags().Border());
    for (wxRadioButton *b : m_formButtons) formBox->Add(b, wxSizerFlags().Border());
    auto *groups = new wxBoxSizer(wxHORIZONTAL);
    groups->Add(orderBox, wxSizerFlags(1).Expand().Border());
    groups->Add(formBox, wxSizerFlags(1).Expand().Border());
    auto *buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(ok);
    buttons->AddButton(cancel);
    buttons->AddButton(help);
    buttons->Realize();
    auto *top = new wxBoxSizer(wxVERTICAL);
    top->Add(groups, wxSizerFlags(1).Expand().DoubleBorder());
    top->Add(buttons, wxSizerFlags().Expand().Border());
    SetSizer(top);

    ok->Bind(wxEVT_BUTTON, &wxPelgorReformCleanDialog::OnOK, this);
    cancel->Bind(wxEVT_BUTTON, &wxPelgorReformCleanDialog::OnCancel, this);
    // the page opens beside the dialog, which stays as it is
    help->Bind(wxEVT_BUTTON, [](wxCommandEvent &) { open_documentation_page("documentation/reform_clean.html"); });
}

// The model's stored order and form choices; a model without settings starts from the first
// button of each group, and a value outside a group leaves its first button.
void wxPelgorReformCleanDialog::SelectFromSettings()
{
    int order = 0, form = 0;
    if (tag_model_settings *s = settings_of(m_model)) {
        order = settings_lines(s)->reform_option_1;
        form = settings_lines(s)->reform_option_2;
    }
    m_orderButtons[order == 1 ? 1 : 0]->SetValue(true);
    m_formButtons[form >= 0 && form <= 2 ? form : 0]->SetValue(true);
}

void wxPelgorReformCleanDialog::OnOK(wxCommandEvent &)
{
    // the engine's options are written only now, so a cancelled dialog leaves them alone
    reform_options.order = m_orderButtons[1]->GetValue() ? 1 : 0;
    reform_options.form = m_formButtons[1]->GetValue() ? 1 : m_formButtons[2]->GetValue() ? 2 : 0;
    reform_options.source_encoding = charset_utf8;
    reform_options.target_encoding = charset_utf8;
    // a failure is reported by the engine, and the model it leaves is the one to show
    model_hnd rewritten = m_model;
    write_model_from_window(session_preferences(), m_model, reform_as_set, &rewritten);
    if (rewritten != m_model && m_adopt) m_adopt(rewritten);
    m_model = rewritten;
    EndModal(wxID_OK);
}

void wxPelgorReformCleanDialog::OnCancel(wxCommandEvent &) { EndModal(wxID_CANCEL); }
