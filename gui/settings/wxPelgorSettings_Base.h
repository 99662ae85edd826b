// The common type of the preference pages: each page is built and filled from the current
// preferences when the dialog opens, and writes its controls back in its OnDismiss, which
// sets the event's integer to 1 when a change needs the program started again.
#pragma once

#include <wx/panel.h>

class wxPelgorSettings_Base : public wxPanel {
public:
    wxPelgorSettings_Base() = default;
};

// Creates a page's panel the way every page does: command events of its controls stay in
// the page, the window name is "panel", and the sizer's hints set the page's size.
bool create_settings_page(wxPanel *page, wxWindow *parent, wxWindowID id, const wxPoint &pos,
                          const wxSize &size, long style);
// Gives a page its sizer's size hints and centres it, after its controls are built.
void finish_settings_page(wxPanel *page);
