// Controls the model dialogs make alike: labels, fields, check boxes and buttons carrying
// the window names screen readers and tests find them by, and the 16-pixel icon buttons.
#pragma once

#include <wx/string.h>

class wxBitmapButton;
class wxButton;
class wxCheckBox;
class wxDialog;
class wxStaticText;
class wxStdDialogButtonSizer;
class wxTextCtrl;
class wxWindow;

wxStaticText *dialog_label(wxWindow *parent, long key);
// A single-line field (style adds to it) named "text"; label, when given, is what a
// screen reader says for it.
wxTextCtrl *dialog_field(wxWindow *parent, const wxString &value = wxString(), long style = 0,
                         const wxString &label = wxString());
wxCheckBox *dialog_check(wxWindow *parent, long key);
wxButton *dialog_button(wxWindow *parent, long key, int id = -1);
// The platform's row of an OK (wxID_OK) and a Cancel button (wxID_CANCEL), put in ok and
// cancel for the caller to bind.
wxStdDialogButtonSizer *dialog_ok_cancel_row(wxWindow *parent, wxButton **ok, wxButton **cancel);
// The help button: the toolkit's help art; disabled while no documentation address is set.
wxBitmapButton *dialog_help_button(wxWindow *parent);
// A button showing an SVG member of the resource archive at 16 by 16 pixels, with tip
// (also its accessible name) when given.
wxBitmapButton *dialog_svg_button(wxWindow *parent, const char *member, const wxString &tip = wxString());
// A button showing a toolkit art id at 16 by 16 pixels.
wxBitmapButton *dialog_art_button(wxWindow *parent, const char *art, const wxString &tip = wxString());
// Ends a modal dialog with code; one shown without its modal loop is hidden, keeping code
// as its return code.
void end_dialog(wxDialog *dialog, int code);
