// Names a screen reader can say for the controls that have none of their own: a field,
// list or choice takes the static text a user reads as its label (or the label the code
// gave it), a picture button its text or else its tooltip. Applied to each window as it
// is shown.
#pragma once

#include <wx/string.h>

class wxEvent;
class wxStaticText;
class wxWindow;

// The static text that labels control as laid out: the item before it in its sizer (left
// of it in a row, above it in a column), or, when it comes first in a box sizer that is
// itself an item of an outer sizer, the item before that sizer, and when it comes first in
// a panel of its own, the item before that panel. Null when that item is another control,
// when nothing comes before it, and when it is in no sizer and the sibling made just before
// it is no static text.
wxStaticText *find_control_label(wxWindow *control);
// A label's text as a name: without mnemonics, surrounding blanks and a closing colon.
wxString label_as_name(const wxString &label);
// Gives each control in window's tree (window included) that has no accessible name or
// label the ones described above. Controls that already have them keep them; running it
// again changes nothing.
void name_unlabelled_controls(wxWindow *window);
// The application's hook, for every event: a window shown is named at once; a window made
// inside one already shown has its top-level window named after the code that made it has
// returned to the event loop. Other events are left alone.
void name_controls_for_event(const wxEvent &event);
