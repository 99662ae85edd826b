// The program's variable picker for the experiment and graph windows: the filtered picker
// in the mode, title and list each kind of request asks for.
#pragma once

#include <wx/string.h>

#include "engine/model/model_block.h"

class wxWindow;

// true and *name set (with any subscript chosen) when the user accepted a name.
bool ShowVariablePicker(wxWindow *parent, model_hnd model, int kind, const wxString &initial, wxString *name);
