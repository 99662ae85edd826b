// The sensitivity-to-all set-up dialog.
#include "gui/sens_to_all/wxPelgorSensitivityToAllDialog.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "gui/app_support/message_maps.h"
#include "gui/app_support/sens_to_all_messages.h"

// Builds the modal set-up dialog around a payoff panel and lets OK through only while the panel
// has a ticked row. OnOK asks the panel before it ends the modal loop, and the rows stay in the
// panel for the caller to read through GetPanel while the dialog exists.
wxPelgorSensitivityToAllDialog::wxPelgorSensitivityToAllDialog(wxWindow *parent, model_hnd model,
                                                               const wxString &folder)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, GetMessageText(key_sa_window_title), wxDefaultPosition, wxDefaultSize,
                     wxCAPTION | wxRESIZE_BORDER | wxTAB_TRAVERSAL | wxSYSTEM_MENU | wxCLOSE_BOX, wxS("dialog"));
    m_panel = new wxPelgorSensitivityToAllPanel(this, model, folder);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_panel, wxSizerFlags(1).Expand().Border());
    auto *buttons = new wxStdDialogButtonSizer;
    auto *ok = new wxButton(this, wxID_OK);
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    buttons->Realize();
    sizer->Add(buttons, wxSizerFlags().Expand().Border());
    SetSizerAndFit(sizer);
    CentreOnParent();
    // OnOK does not skip the event, so wxDialog's stock OK handling does not run after it and the
    // refusal can keep the dialog open.
    Bind(wxEVT_BUTTON, &wxPelgorSensitivityToAllDialog::OnOK, this, wxID_OK);
}

void wxPelgorSensitivityToAllDialog::OnOK(wxCommandEvent &)
{
    if (!m_panel->HasCheckedRow()) {
        wxMessageBox(GetMessageText(key_sa_need_tick), GetMessageText(key_sa_caption), wxOK | wxICON_INFORMATION, this);
        return;
    }
    EndModal(wxID_OK);
}
