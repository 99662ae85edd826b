// A message box whose Yes, No, OK and Cancel buttons carry the caller's labels.
#pragma once

#include <wx/string.h>

class wxWindow;

// Shows the toolkit's message dialog with the buttons of style, labelled as given, and
// returns the toolkit's answer flag: wxYES, wxNO, wxOK, wxCANCEL or wxHELP. A style
// without an icon gets the question icon when it has Yes, else the information icon. x and
// y are not used: the dialog is placed where the toolkit puts it.
int wxPelgorMessageBox(const wxString &message, const wxString &caption, const wxString &yesLabel,
                       const wxString &noLabel, const wxString &okLabel, const wxString &cancelLabel, long style,
                       wxWindow *parent, int x = -1, int y = -1);
