// The screen-reader side of a window: its accessible name and the label it is labelled by,
// read and set on the toolkit's accessibility objects. The only place that calls them.
#pragma once

#include <wx/string.h>

class wxWindow;

// The accessible name of the part of control that takes input (a field's text view, a
// list's rows, a combo box's entry); empty when it has none.
wxString get_accessible_name(wxWindow *control);
// The names of the labels control's input part is labelled by, joined by spaces; empty
// when it has no label.
wxString get_accessible_label(wxWindow *control);
// Makes the static text label the label of control's input part (and control what label
// labels), unless that part already has a label.
void set_accessible_label(wxWindow *control, wxWindow *label);
// Gives control's input part the name name unless it has one.
void set_accessible_name(wxWindow *control, const wxString &name);
