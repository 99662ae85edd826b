// The control panel settings dialog.
#include "gui/settings/wxPelgorControlPanelSettings.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/utils.h>

#include "engine/runtime/gv.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/control_page_messages.h"
#include "gui/app_support/model_settings_messages.h"

namespace {

// The preference byte behind each box, in box order.
uint8_t &box_preference(int i)
{
    switch (i) {
    case 0: return session_preferences().control_panel_startup3;
    case 1: return session_preferences().control_panel_startup1[0];
    case 2: return session_preferences().control_panel_startup1[1];
    case 3: return session_preferences().control_panel_startup1[2];
    case 4: return session_preferences().control_panel_startup1[3];
    case 5: return session_preferences().control_panel_startup2[0];
    case 6: return session_preferences().control_panel_startup2[1];
    default: return session_preferences().control_panel_startup2[2];
    }
}

const long box_labels[wxPelgorControlPanelSettings::n_boxes] = {
    key_cp_settings_floating, key_datasets_tab,      key_custom_graphs_tab, key_time_axis_page,
    key_vars_page,            key_graph_scaling_tab, key_views_tab,         key_placeholder_page};
constexpr int placeholder_box = 7;
// Room beside the title in the window manager's title bar, for the window's icon and its
// three buttons, in pixels at 96 dpi.
constexpr int title_bar_margin = 96;

// The dialog's title and its group's label: the text of the menu item that opens it.
wxString settings_title()
{
    wxString title = wxStripMenuCodes(GetMessageText(key_control_panel_settings));
    title.EndsWith(wxS("..."), &title);
    return title;
}

}  // namespace

wxPelgorControlPanelSettings::wxPelgorControlPanelSettings(wxWindow *parent)
{
    // the dialog's own clicks are none of the main window's business
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, settings_title(), wxDefaultPosition, wxDefaultSize, wxCAPTION | wxTAB_TRAVERSAL,
                     wxS("dialog"));
    CreateControls();
    GetSizer()->SetSizeHints(this);
    FitTitle();
    CentreOnParent(wxBOTH);
}

void wxPelgorControlPanelSettings::FitTitle()
{
    // the window manager draws the title in a bold face: the boxes alone may leave the
    // dialog too narrow for it
    int width = 0;
    const wxFont bold = GetFont().Bold();
    GetTextExtent(GetTitle(), &width, nullptr, nullptr, nullptr, &bold);
    wxSize least = GetMinClientSize();
    const int needed = width + FromDIP(title_bar_margin);
    if (least.x >= needed) return;
    least.x = needed;
    SetMinClientSize(least);
    SetClientSize(least);
}

void wxPelgorControlPanelSettings::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *group = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, settings_title(), wxDefaultPosition,
                                                       wxDefaultSize, 0, wxS("groupBox")),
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
