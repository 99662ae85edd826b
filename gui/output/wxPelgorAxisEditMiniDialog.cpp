// The axis edit mini dialog.
#include "gui/output/wxPelgorAxisEditMiniDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"

wxPelgorAxisEditMiniDialog::wxPelgorAxisEditMiniDialog(wxWindow *parent, const wxString &text)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxS("dialog"))
{
    field = new wxTextCtrl(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                           wxDefaultValidator, wxS("text"));
    field->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent &) { EndModal(wxID_OK); });
    const int h = field->GetSize().GetHeight();
    // the standard ids: the toolkit's own dialog handling ends the modal loop with them;
    // without the exact fit the toolkit's padding leaves no room for the glyph in a square
    // as high as the field
    auto *cancel = new wxButton(this, wxID_CANCEL, wxS("\u2715"), wxDefaultPosition, wxSize(h, h), wxBU_EXACTFIT,
                                wxDefaultValidator, wxS("button"));
    auto *accept = new wxButton(this, wxID_OK, wxS("\u2713"), wxDefaultPosition, wxSize(h, h), wxBU_EXACTFIT,
                                wxDefaultValidator, wxS("button"));
    // the glyphs say little to a screen reader
    cancel->SetToolTip(GetMessageText(key_delete_cancel));
    accept->SetToolTip(GetMessageText(key_ok_button));

    auto *row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(field, wxSizerFlags(1).Expand());
    row->Add(cancel, wxSizerFlags());
    row->Add(accept, wxSizerFlags());
    SetSizerAndFit(row);
}

wxString wxPelgorAxisEditMiniDialog::GetValue() const { return field->GetValue(); }
