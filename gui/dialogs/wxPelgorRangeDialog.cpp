// The subscript range dialog.
#include "gui/dialogs/wxPelgorRangeDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/app_support/subscripts_panel_messages.h"

namespace {
constexpr int definition_chars = 40;  // the definition field's width in characters
}  // namespace

// A name given here marks an existing range: it is shown read-only and only the definition can
// change. An empty name makes both fields editable.
wxPelgorRangeDialog::wxPelgorRangeDialog(wxWindow *parent, const wxString &name, const wxString &definition,
                                         range_check check)
    : m_check(std::move(check))
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, GetMessageText(key_range_dialog_title), wxDefaultPosition, wxDefaultSize,
                     wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, wxS("dialog"));
    CreateControls(name, definition, !name.empty());
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

void wxPelgorRangeDialog::CreateControls(const wxString &name, const wxString &definition, bool nameFixed)
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *grid = new wxFlexGridSizer(2);
    grid->AddGrowableCol(1);
    top->Add(grid, 1, wxEXPAND | wxALL, wxSizerFlags::GetDefaultBorder());
    grid->Add(dialog_label(this, key_range_dialog_name), 0, wxALIGN_CENTER_VERTICAL | wxALL,
              wxSizerFlags::GetDefaultBorder());
    m_name = dialog_field(this, name, nameFixed ? wxTE_READONLY : 0, GetMessageText(key_range_dialog_name));
    grid->Add(m_name, 1, wxEXPAND | wxALL, wxSizerFlags::GetDefaultBorder());
    grid->Add(dialog_label(this, key_range_dialog_definition), 0, wxALIGN_CENTER_VERTICAL | wxALL,
              wxSizerFlags::GetDefaultBorder());
    m_definition = dialog_field(this, definition, 0, GetMessageText(key_range_dialog_definition));
    m_definition->SetMinSize(wxSize(m_definition->GetCharWidth() * definition_chars, -1));
    grid->Add(m_definition, 1, wxEXPAND | wxALL, wxSizerFlags::GetDefaultBorder());
    // Starts empty; Accept writes the check's message here.
    m_message = new wxStaticText(this, wxID_ANY, wxString());
    m_message->SetForegroundColour(*wxRED);
    top->Add(m_message, 0, wxEXPAND | wxALL, wxSizerFlags::GetDefaultBorder());
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, wxSizerFlags::GetDefaultBorder());

    // This handler runs before the dialog's own OK handling and does not skip the event, so OK
    // can't close the dialog past the check.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Accept(); }, wxID_OK);
    (nameFixed ? m_definition : m_name)->SetFocus();
}

// Both texts are passed to the check exactly as typed. Without a check function the input counts
// as correct; the test also avoids calling an empty std::function, which would throw.
void wxPelgorRangeDialog::Accept()
{
    const wxString problem = m_check ? m_check(m_name->GetValue(), m_definition->GetValue()) : wxString();
    if (!problem.empty()) {
        m_message->SetLabel(problem);
        Layout();
        // The message may need more room than the empty text did, so the dialog is fitted again
        // and its minimum size raised to match.
        if (GetSizer()) GetSizer()->SetSizeHints(this);
        return;
    }
    // EndModal is only valid while the dialog is shown modally; otherwise hiding it is the way to
    // finish.
    if (IsModal()) EndModal(wxID_OK);
    else Hide();
}
