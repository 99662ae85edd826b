// The syntax-error pane's settings dialog.
#include "gui/equations/wxPelgorSyntaxErrorPanelSettings.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "engine/runtime/gv.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"

namespace {
// category labels, in category order
const long category_keys[n_error_categories] = {
    key_errlist_kind_errors,    key_errlist_kind_syntax,    key_errlist_kind_simultaneous, key_errlist_kind_subscripts,
    key_errlist_kind_timebase,  key_errlist_kind_data,      key_errlist_kind_lookups,      key_errlist_kind_arguments,
    key_errlist_kind_functions, key_errlist_kind_problems,  key_errlist_kind_notes,        key_errlist_kind_info};
}  // namespace

// The extra style goes in before Create. Fitting has to wait until CreateControls has filled the
// sizer, and centring comes last because it depends on the final size.
wxPelgorSyntaxErrorPanelSettings::wxPelgorSyntaxErrorPanelSettings(wxWindow *parent)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, GetMessageText(key_errlist_settings_title), wxDefaultPosition,
                     wxDefaultSize, wxCAPTION | wxTAB_TRAVERSAL | wxCLOSE_BOX | wxSYSTEM_MENU, wxS("dialog"));
    CreateControls();
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

void wxPelgorSyntaxErrorPanelSettings::CreateControls()
{
    // Four bytes are used: 0 is the start-floating flag, 1 the index of the show limit, 2 and 3
    // the category masks. StoreValues writes the same layout, so change the two together.
    const uint8_t *fields = session_preferences().syntax_panel_startup;
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *group = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_errlist_settings_title));
    // The controls of the group are children of the static box itself, while the buttons below
    // belong to the dialog.
    wxWindow *box = group->GetStaticBox();
    top->Add(group, 1, wxEXPAND | wxALL, 5);
    auto *grid = new wxFlexGridSizer(0, 2, 0, 0);
    group->Add(grid, 0, wxEXPAND | wxALL, 5);
    m_startupCheckBox = new wxCheckBox(box, wxID_ANY, GetMessageText(key_errlist_start_floating));
    grid->Add(m_startupCheckBox, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // An empty cell beside the check box. Without it the limit's label would move up into this
    // row, and its choice would start the next one.
    grid->Add(5, 5, 0, wxALL, 5);
    grid->Add(new wxStaticText(box, wxID_STATIC, GetMessageText(key_errlist_start_limit)), 0,
              wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_showLimitChoice = new wxChoice(box, wxID_ANY);
    // Filled before the stored index is applied below, because that index is checked against the
    // number of entries.
    wxPelgorSyntaxErrorList::FillShowLimitChoice(m_showLimitChoice);
    grid->Add(m_showLimitChoice, 0, wxEXPAND | wxALL, 5);
    group->Add(new wxStaticText(box, wxID_STATIC, GetMessageText(key_errlist_categories)), 0, wxALL, 5);
    auto *categories = new wxFlexGridSizer(0, 4, 0, 0);
    group->Add(categories, 1, wxEXPAND | wxALL, 0);
    // The slot number ties label, check box and mask test together, so category_keys must stay in
    // category order.
    for (int slot = 0; slot < n_error_categories; slot++) {
        m_boxes[slot] = new wxCheckBox(box, wxID_ANY, GetMessageText(category_keys[slot]));
        m_boxes[slot]->SetValue(error_category_shown(slot, fields[2], fields[3]));
        categories->Add(m_boxes[slot], 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }
    auto *buttons = new wxStdDialogButtonSizer;
    auto *ok = new wxButton(this, wxID_OK, GetMessageText(key_errlist_ok));
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    // Must follow the last AddButton, as it puts the buttons in the platform's order.
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);

    m_startupCheckBox->SetValue(fields[0] != 0);
    // 255 (no selection stored) selects nothing
    m_showLimitChoice->SetSelection(fields[1] < m_showLimitChoice->GetCount() ? fields[1] : wxNOT_FOUND);
    // Handled at the button and not skipped, so the dialog's default OK handling does not run and
    // OnOK has to close the dialog itself. Cancel has no handler here and closes without storing.
    ok->Bind(wxEVT_BUTTON, &wxPelgorSyntaxErrorPanelSettings::OnOK, this);
}

void wxPelgorSyntaxErrorPanelSettings::StoreValues()
{
    uint8_t *fields = session_preferences().syntax_panel_startup;
    fields[0] = m_startupCheckBox->GetValue() ? 1 : 0;
    int choice = m_showLimitChoice->GetSelection();
    // An index of 2 is stored as 2 and selected again next time if the list has at least three
    // entries.
    fields[1] = choice == wxNOT_FOUND ? 255 : static_cast<uint8_t>(choice);
    // The states are gathered first because both mask bytes are made from the whole set in one
    // call.
    std::array<bool, n_error_categories> checked{};
    for (int slot = 0; slot < n_error_categories; slot++) checked[slot] = m_boxes[slot]->GetValue();
    error_category_masks(checked, &fields[2], &fields[3]);
}

void wxPelgorSyntaxErrorPanelSettings::OnOK(wxCommandEvent &)
{
    StoreValues();
    // Ends the modal loop, so the dialog has to be shown with ShowModal.
    EndModal(wxID_OK);
}
