// A one-line text editor shown over the place the user clicked, without a frame: the
// field, then a cancel ("✕") and an accept ("✓") button as high and wide as the field is
// high. Return or "✓" ends it with wxID_OK, "✕" with wxID_CANCEL. The caller places it.
#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

class wxPelgorAxisEditMiniDialog : public wxDialog {
public:
    wxPelgorAxisEditMiniDialog(wxWindow *parent, const wxString &text);

    wxString GetValue() const;

    wxTextCtrl *field = nullptr;
};
