// The control panel settings dialog.
#include "gui/settings/wxPelgorControlPanelSettings.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "engine/runtime/gv.h"
#include "gui/app/gui_messages.h"
#include "gui/app/message_maps.h"
#include "gui/output/control_page_messages.h"
#include "gui/settings/model_settings_messages.h"

namespace {

// The preference byte behind each box, in box order.
uint8_t &box_preference(int i)
{
    switch (i) {
    case 0: return engine_preferences.control_panel_startup3;
    case 1: return engine_preferences.control_panel_startup1[0];
    case 2: return engine_preferences.control_panel_startup1[1];
    case 3: return engine_preferences.control_panel_startup1[2];
    case 4: return engine_preferences.control_panel_startup1[3];
    case 5: return engine_preferences.control_panel_startup2[0];
    case 6: return engine_preferences.control_panel_startup2[1];
    default: return engine_preferences.control_panel_startup2[2];
    }
}

const long box_labels[wxPelgorControlPanelSettings::n_boxes] = {
    key_cp_settings_floating, key_datasets_tab,      key_custom_graphs_tab, key_time_axis_page,
    key_vars_page,            key_graph_scaling_tab, key_views_tab,         key_placeholder_page};
constexpr int placeholder_box = 7;

}  // namespace

wxPelgorControlPanelSettings::wxPelgorControlPanelSettings(wxWindow *parent)
{
    // the dialog's own clicks are none of the main window's business
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, GetMessageText(key_cp_settings_title), wxDefaultPosition, wxDefaultSize,
                     wxCAPTION | wxTAB_TRAVERSAL, wxS("dialog"));
    CreateControls();
    GetSizer()->SetSizeHints(this);
    CentreOnParent(wxBOTH);
}

void wxPelgorControlPanelSettings::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *group = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, GetMessageText(key_cp_settings_group),
                                                       wxDefaultPosition, wxDefaultSize, 0, wxS("groupBox")),
                                       wxVERTICAL);
    top->Add(group, 1, wxEXPAND | wxALL, 5);
    wxWindow *box = group->GetStaticBox();
    for (int i = 0; i < n_boxes; i++) {
        m_boxes[i] = new wxCheckBox(box, wxID_ANY, GetMessageText(box_labels[i]), wxDefaultPosition, wxDefaultSize,
                                    0, wxDefaultValidator, wxS("check"));
        group->Add(m_boxes[i], 1, wxALL, 5);
        m_boxes[i]->SetValue(box_preference(i) != 0);
    }
    // the placeholder page shows what its preference says; it is not chosen here
    m_boxes[placeholder_box]->Disable();
    auto *ok = new wxButton(this, wxID_OK, GetMessageText(key_ok_button));
    top->Add(ok, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    ok->Bind(wxEVT_BUTTON, &wxPelgorControlPanelSettings::OnOK, this);
    // no close box and no Cancel: Escape does not end the dialog either
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent &event) {
        if (event.CanVeto()) event.Veto();
    });
}

void wxPelgorControlPanelSettings::OnOK(wxCommandEvent &)
{
    for (int i = 1; i < n_boxes; i++) box_preference(i) = m_boxes[i]->GetValue() ? 1 : 0;
    box_preference(0) = m_boxes[0]->GetValue() ? 1 : 0;
    EndModal(wxOK);
}
