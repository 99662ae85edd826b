#include "gui/equations/wxPelgorReformCleanDialog.h"

#include <utility>

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "engine/files/model_reform.h"
#include "engine/files/settings_record.h"
#include "gui/app/gui_messages.h"
#include "gui/app/gui_text.h"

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
    auto *reformBox = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_reform_equations));
    auto *cleanBox = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_reform_comments));
    const long reformLabels[] = {key_reform_keep_typed, key_reform_normal_form};
    const long cleanLabels[] = {key_reform_comments_keep, key_reform_comments_clean, key_reform_comments_join};
    // each box is its own group: its first button starts the group
    for (int i = 0; i < 2; i++)
        m_reformButtons[i] = new wxRadioButton(reformBox->GetStaticBox(), wxID_ANY, GetMessageText(reformLabels[i]),
                                               wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    for (int i = 0; i < 3; i++)
        m_cleanButtons[i] = new wxRadioButton(cleanBox->GetStaticBox(), wxID_ANY, GetMessageText(cleanLabels[i]),
                                              wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    auto *ok = new wxButton(this, wxID_OK, GetMessageText(key_reform_ok));
    auto *cancel = new wxButton(this, wxID_CANCEL, GetMessageText(key_delete_cancel));
    // the help pages wait for a documentation address, which nothing sets yet
    auto *help = new wxButton(this, wxID_HELP);
    help->Disable();
    ok->SetDefault();

    for (wxRadioButton *b : m_reformButtons) reformBox->Add(b, wxSizerFlags().Border());
    for (wxRadioButton *b : m_cleanButtons) cleanBox->Add(b, wxSizerFlags().Border());
    auto *groups = new wxBoxSizer(wxHORIZONTAL);
    groups->Add(reformBox, wxSizerFlags(1).Expand().Border());
    groups->Add(cleanBox, wxSizerFlags(1).Expand().Border());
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
}

// The model's own reform and clean lines; a model without settings starts from the first
// button of each group, and a value outside a group leaves its first button.
void wxPelgorReformCleanDialog::SelectFromSettings()
{
    int reform = 0, clean = 0;
    if (tag_model_settings *s = settings_of(m_model)) {
        reform = settings_lines(s)->reform_option_1;
        clean = settings_lines(s)->reform_option_2;
    }
    m_reformButtons[reform == 1 ? 1 : 0]->SetValue(true);
    m_cleanButtons[clean >= 0 && clean <= 2 ? clean : 0]->SetValue(true);
}

void wxPelgorReformCleanDialog::OnOK(wxCommandEvent &)
{
    // the engine's options are written only now, so a cancelled dialog leaves them alone
    reform_options.reform = m_reformButtons[1]->GetValue() ? 1 : 0;
    reform_options.clean_mode = m_cleanButtons[1]->GetValue() ? 1 : m_cleanButtons[2]->GetValue() ? 2 : 0;
    reform_options.source_encoding = charset_utf8;
    reform_options.target_encoding = charset_utf8;
    // a failure is reported by the engine, and the model it leaves is the one to show
    model_hnd rewritten = m_model;
    write_model_from_window(nullptr, m_model, reform_as_set, &rewritten);
    if (rewritten != m_model && m_adopt) m_adopt(rewritten);
    m_model = rewritten;
    EndModal(wxID_OK);
}

void wxPelgorReformCleanDialog::OnCancel(wxCommandEvent &) { EndModal(wxID_CANCEL); }
