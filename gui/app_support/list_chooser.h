// The pick-one list of the engine in the toolkit GUI: a plain single-choice dialog, until
// the program has a list dialog of its own.
#pragma once

#include <wx/arrstr.h>
#include <wx/window.h>

// Shows items with the title, selected preselected when it is 0 or more (nothing
// selected otherwise). The chosen index, or -1 when cancelled or when there is nothing to
// choose. Main thread.
int ChooseOneFromList(wxWindow *parent, const wxString &title, const wxArrayString &items, int selected);
