// Controls the model dialogs make alike.
#include "gui/dialogs/dialog_controls.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/documentation_address.h"

namespace {
constexpr int icon_pixels = 16;
}

wxStaticText *dialog_label(wxWindow *parent, long key)
{
    // The last argument is the window's name, not its text. The parent destroys its child
    // controls, so callers of these builders must not delete what they get.
    return new wxStaticText(parent, wxID_STATIC, GetMessageText(key), wxDefaultPosition, wxDefaultSize, 0,
                            wxS("staticText"));
}

wxTextCtrl *dialog_field(wxWindow *parent, const wxString &value, long style, const wxString &label)
{
    auto *field = new wxTextCtrl(parent, wxID_ANY, value, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator,
                                 wxS("text"));
    if (!label.empty()) field->SetLabel(label);
    return field;
}

wxCheckBox *dialog_check(wxWindow *parent, long key)
{
    return new wxCheckBox(parent, wxID_ANY, GetMessageText(key), wxDefaultPosition, wxDefaultSize, 0,
                          wxDefaultValidator, wxS("check"));
}

// The default id of -1 is wxID_ANY, which lets the toolkit pick one; pass a standard id where the
// dialog or a button row has to recognise the button.
wxButton *dialog_button(wxWindow *parent, long key, int id)
{
    return new wxButton(parent, id, GetMessageText(key), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                        wxS("button"));
}

// Both ok and cancel are written without a check, so neither may be null.
wxStdDialogButtonSizer *dialog_ok_cancel_row(wxWindow *parent, wxButton **ok, wxButton **cancel)
{
    *ok = dialog_button(parent, key_ok_button, wxID_OK);
    *cancel = dialog_button(parent, key_delete_cancel, wxID_CANCEL);
    auto *row = new wxStdDialogButtonSizer();
    // The sizer sorts its buttons into roles by their ids, so these must stay wxID_OK and
    // wxID_CANCEL. Realize places them in the platform's order and has to come after the last
    // AddButton.
    row->AddButton(*ok);
    row->AddButton(*cancel);
    row->Realize();
    return row;
}

wxBitmapButton *dialog_help_button(wxWindow *parent)
{
    wxBitmapButton *help = dialog_art_button(parent, wxART_HELP, wxS("?"));
    enable_help_button(help);
    return help;
}

wxBitmapButton *dialog_svg_button(wxWindow *parent, const char *member, const wxString &tip)
{
    auto *button = new wxBitmapButton(parent, wxID_ANY, LoadToolBitmap(wxString::FromUTF8(member), icon_pixels, icon_pixels),
                                      wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator,
                                      wxS("button"));
    // The button shows only its picture, so the label serves as its accessible name. Without a tip
    // it has neither name nor tooltip.
    if (!tip.empty()) {
        button->SetToolTip(tip);
        button->SetLabel(tip);
    }
    return button;
}

wxBitmapButton *dialog_art_button(wxWindow *parent, const char *art, const wxString &tip)
{
    wxBitmap bitmap = wxArtProvider::GetBitmap(wxString::FromUTF8(art), wxString::FromUTF8(wxART_OTHER),
                                               wxSize(icon_pixels, icon_pixels));
    auto *button = new wxBitmapButton(parent, wxID_ANY, bitmap, wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW,
                                      wxDefaultValidator, wxS("button"));
    // Unlike the SVG button, this one sets the tip as the label only and shows no tooltip.
    if (!tip.empty()) button->SetLabel(tip);
    return button;
}

void end_dialog(wxDialog *dialog, int code)
{
    // EndModal may only be called while the modal loop runs. Otherwise the code is stored before
    // hiding, so that whoever reacts to the dialog going away can already read it; the dialog is
    // not destroyed and stays its owner's to delete.
    if (dialog->IsModal()) {
        dialog->EndModal(code);
        return;
    }
    dialog->SetReturnCode(code);
    dialog->Hide();
}
