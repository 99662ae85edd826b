// Where a floating pane that works on one object of the sketch goes: at the place asked
// for, held inside the display's area, unless it would cover the object; then beside the
// object (right, left, below, above: the first side where it fits the area whole).
#pragma once

#include <wx/gdicmn.h>

// The top-left corner for a pane of size inside area (screen coordinates) that is asked to
// stand at preferred and must leave avoid (the object's box on the screen) clear. When no
// side fits, the place asked for, held inside the area.
wxPoint place_pane_beside(const wxRect &area, const wxSize &size, const wxPoint &preferred, const wxRect &avoid);
