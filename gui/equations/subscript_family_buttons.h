// The edit and new-range actions of subscript ranges that the subscript range choosers
// call. They stand in for the subscripts pane's own buttons until that pane is built: the
// edit action opens the range's definition in the equation editor; the new-range action
// makes nothing yet.
#pragma once

#include <cstdint>

class wxWindow;
class wxPelgorEquationTopHost;

// Opens the definition of range symbol for editing. 1 or 4 when the model was changed
// before it returned, anything else when not: the editor is a pane, so a change made there
// comes later and is 0 here.
int OnEditFamButton(wxWindow *parent, wxPelgorEquationTopHost *top, uint32_t symbol);
// Makes a new subscript range: 1 or 4 when one was added; 0, nothing added, for now.
int OnNewFamButton(wxWindow *parent, wxPelgorEquationTopHost *top, wxWindow *button);

// False while OnNewFamButton makes nothing: its buttons stay disabled.
constexpr bool subscript_family_new_built = false;
