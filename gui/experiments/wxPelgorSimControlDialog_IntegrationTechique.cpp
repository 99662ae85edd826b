// The integration page.
#include "gui/experiments/wxPelgorSimControlDialog_IntegrationTechique.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "engine/sim/run_driver.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/experiments/experiment_controls.h"

// Shows the model's integration method as a choice of two items and writes it back when the page
// is dismissed. The position of an item is also its stored code, so the selection and the field of
// the run request convert directly into each other. The constructor builds the page and fills the
// choice; OnDismiss asks the model for its run request again instead of keeping a pointer.
wxPelgorSimControlDialog_IntegrationTechique::wxPelgorSimControlDialog_IntegrationTechique(
    model_hnd model, wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style)
    : m_model(model)
{
    CreatePage(parent, id, pos, size, style);
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

void wxPelgorSimControlDialog_IntegrationTechique::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *group = new wxStaticBoxSizer(wxHORIZONTAL, this, GetMessageText(key_integration));
    wxWindow *box = group->GetStaticBox();
    top->Add(group, 0, wxEXPAND | wxALL, 5);
    m_methodChoice = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                  wxDefaultValidator, wxS("choice"));
    group->Add(new_label(box, key_integration_type, true), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    group->Add(m_methodChoice, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    group->Add(new_help_button(box), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    FillMethodChoice();
}

void wxPelgorSimControlDialog_IntegrationTechique::FillMethodChoice()
{
    m_methodChoice->Clear();
    // The order of these two lines is part of the stored format: position 0 is code 0, position 1
    // is code 1.
    m_methodChoice->Append(GetMessageText(key_integration_euler));
    m_methodChoice->Append(GetMessageText(key_integration_rk4));
    tag_run_request *request = model_run_request(m_model);
    // The code is read as a signed byte, so 255 becomes -1, the same value a model without a run
    // request gives.
    int method = request ? static_cast<int8_t>(request->integration) : -1;
    // a code of no known method shows no choice
    m_methodChoice->SetSelection(method == 0 || method == 1 ? method : wxNOT_FOUND);
}

wxString wxPelgorSimControlDialog_IntegrationTechique::GetMethodText() const
{
    return m_methodChoice->GetStringSelection();
}

void wxPelgorSimControlDialog_IntegrationTechique::SetMethodText(const wxString &text)
{
    // A text that matches no item leaves the selection as it was.
    m_methodChoice->SetStringSelection(text);
}

void wxPelgorSimControlDialog_IntegrationTechique::OnDismiss(wxCommandEvent &)
{
    tag_run_request *request = model_run_request(m_model);
    if (!request) return;
    // A stored code such as 5 shows as no choice, and becomes 0 here unless the user picks item 1.
    request->integration = m_methodChoice->GetSelection() == 1 ? 1 : 0;
}
