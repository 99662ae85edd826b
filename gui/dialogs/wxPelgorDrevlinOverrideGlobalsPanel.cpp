// The whole-model setting of the live override dialog.
#include "gui/dialogs/wxPelgorDrevlinOverrideGlobalsPanel.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "engine/runtime/run_flags.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/override_messages.h"

wxPelgorDrevlinOverrideGlobalsPanel::wxPelgorDrevlinOverrideGlobalsPanel(wxWindow *parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, wxS("panel"))
{
    auto *box = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_ovr_globals_box));
    m_holdLevels = new wxCheckBox(box->GetStaticBox(), wxID_ANY, GetMessageText(key_ovr_hold_levels), wxDefaultPosition,
                                  wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    m_holdLevels->SetToolTip(GetMessageText(key_ovr_hold_levels_help));
    m_holdLevels->SetValue(get_hold_levels() != 0);
    box->Add(m_holdLevels, wxSizerFlags().Border(wxALL, 10));
    SetSizerAndFit(box);
}

void wxPelgorDrevlinOverrideGlobalsPanel::OnOKButton(wxCommandEvent &) { set_hold_levels(m_holdLevels->GetValue() ? 1 : 0); }
