// The subscripts pane's settings dialog and the record of its floating place.
#include "gui/equations/wxPelgorSubscriptsPanelSettings.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "engine/runtime/gv.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/subscripts_pane_messages.h"

// Builds a modal dialog with one check box for how the subscripts pane starts, and records a
// floating pane's place. The box is loaded from slot 0 of subscripts_panel_settings while the
// controls are built, and goes back there through StoreValues, which OnOK calls before it ends the
// modal loop. SaveCoords is static and shares no state with the dialog, only the session
// preferences.
wxPelgorSubscriptsPanelSettings::wxPelgorSubscriptsPanelSettings(wxWindow *parent, const wxPoint &position,
                                                                 const wxSize &size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, GetMessageText(key_subscripts_settings_title), position, size, style,
                     wxS("dialog"));
    CreateControls();
    // SetSizeHints fits the dialog to its controls and makes that the minimum, so the size
    // argument gives way. Centring comes afterwards because it needs the final size, and it
    // replaces the position argument too.
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

void wxPelgorSubscriptsPanelSettings::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *group = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_subscripts_settings_title));
    top->Add(group, 1, wxEXPAND | wxALL, 5);
    auto *grid = new wxFlexGridSizer(0, 2, 0, 0);
    group->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_startupCheckBox = new wxCheckBox(group->GetStaticBox(), wxID_ANY, GetMessageText(key_errlist_start_floating));
    grid->Add(m_startupCheckBox, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(5, 5, 0, wxALL, 5);
    auto *ok = new wxButton(this, wxID_ANY, GetMessageText(key_errlist_ok));
    top->Add(ok, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    // only a stored 1 floats the pane, so only a 1 shows ticked
    m_startupCheckBox->SetValue(session_preferences().subscripts_panel_settings[0] == 1);
    // The button has no standard id, so wxDialog's own handling of wxID_OK does not apply and this
    // binding is what closes the dialog.
    ok->Bind(wxEVT_BUTTON, &wxPelgorSubscriptsPanelSettings::OnOK, this);
}

void wxPelgorSubscriptsPanelSettings::StoreValues()
{
    session_preferences().subscripts_panel_settings[0] = m_startupCheckBox->GetValue() ? 1 : 0;
}

void wxPelgorSubscriptsPanelSettings::OnOK(wxCommandEvent &)
{
    StoreValues();
    EndModal(wxOK);
}

void wxPelgorSubscriptsPanelSettings::SaveCoords(wxWindow *window, const wxAuiPaneInfo &pane)
{
    if (!window || !pane.IsShown()) return;
    int32_t *coords = session_preferences().subscripts_panel_coords;
    coords[0] = pane.floating_pos.x;
    coords[1] = pane.floating_pos.y;
    coords[2] = pane.floating_size.x;
    coords[3] = pane.floating_size.y;
}
