// The modal variable picker of the experiment and graph windows: the program's filtered
// picker, which the window library that has it installs at start, in the form each kind of
// request asks for; a plain list of the kind's names where no picker is installed.
#pragma once

#include <functional>

#include <wx/string.h>
#include <wx/window.h>

#include "engine/model/model_block.h"

// Kinds: any simulated variable, a lookup, or a constant other than the control variables
// (what a sensitivity run can vary and what its distributions' arguments can name: their
// values are known before it runs).
constexpr int picker_variable = 2;
constexpr int picker_lookup = 3;
constexpr int picker_constant = 4;

// true and *name set when the user chose a name; initial is preselected when listed.
bool PickVariableName(wxWindow *parent, model_hnd model, int kind, const wxString &initial, wxString *name);

// Tests answer in place of the list: the hook gets the kind and the initial text and
// gives the chosen name, or an empty text for a cancel. An empty hook restores the list.
using variable_picker_hook = std::function<wxString(int kind, const wxString &initial)>;
void SetVariablePickerForTest(variable_picker_hook hook);

// The payoff of a sensitivity-to-all run: a level, an auxiliary or an initial value.
constexpr int picker_outcome = 5;

// Shows the picker for kind and answers as PickVariableName does.
using variable_picker_dialog = bool (*)(wxWindow *parent, model_hnd model, int kind, const wxString &initial,
                                        wxString *name);
// Null takes the installed picker away again.
void InstallVariablePicker(variable_picker_dialog picker);
