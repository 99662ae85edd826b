// The modal live override dialog and its entry point.
#include "gui/dialogs/wxPelgorDrevlinOverrideDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "gui/app_support/message_maps.h"
#include "gui/app_support/override_messages.h"
#include "gui/dialogs/wxPelgorDrevlinOverrideGlobalsPanel.h"
#include "gui/dialogs/wxPelgorDrevlinOverrideParameterPanel.h"

wxPelgorDrevlinOverrideDialog::wxPelgorDrevlinOverrideDialog(wxWindow *parent, wxPelgorDrevlinOverrideHost *host)
    : wxDialog(parent, wxID_ANY, GetMessageText(key_ovr_pane_caption), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, wxS("dialog"))
{
    m_parameters = new wxPelgorDrevlinOverrideParameterPanel(this, host, false);
    m_globals = new wxPelgorDrevlinOverrideGlobalsPanel(this);
    auto *buttons = new wxStdDialogButtonSizer();
    auto *ok = new wxButton(this, wxID_OK, GetMessageText(key_ovr_ok));
    auto *cancel = new wxButton(this, wxID_CANCEL, GetMessageText(key_ovr_cancel));
    buttons->AddButton(ok);
    buttons->AddButton(cancel);
    buttons->Realize();
    ok->SetDefault();

    auto *top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_parameters, wxSizerFlags(1).Expand().Border(wxALL, 10));
    top->Add(m_globals, wxSizerFlags().Expand().Border(wxALL, 10));
    top->Add(buttons, wxSizerFlags().Expand().Border(wxALL, 10));
    SetSizerAndFit(top);

    ok->Bind(wxEVT_BUTTON, &wxPelgorDrevlinOverrideDialog::OnOK, this);
    cancel->Bind(wxEVT_BUTTON, &wxPelgorDrevlinOverrideDialog::OnCancel, this);
}

void wxPelgorDrevlinOverrideDialog::UpdateParameter(int index)
{
    m_parameters->PopulateFromSketchObject(index, false);
    GetSizer()->SetSizeHints(this);
}

void wxPelgorDrevlinOverrideDialog::OnOK(wxCommandEvent &event)
{
    m_keptKind = 0;
    if (m_parameters->ReadOverrideFields()) {
        tag_test_input_entry entry;
        if (m_parameters->GetEntry(&entry)) m_keptKind = entry.function;
    }
    m_globals->OnOKButton(event);
    EndModal(wxID_OK);
}

void wxPelgorDrevlinOverrideDialog::OnCancel(wxCommandEvent &) { EndModal(wxID_CANCEL); }

int show_drevlin_override_dialog(wxWindow *parent, int index, wxPelgorDrevlinOverrideHost *host)
{
    wxPelgorDrevlinOverrideDialog dialog(parent, host);
    dialog.UpdateParameter(index);
    return dialog.ShowModal() == wxID_OK ? 1 : 0;
}
