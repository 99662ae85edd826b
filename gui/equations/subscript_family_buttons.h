// The edit and new-range actions the subscript range choosers call. When the window
// behind the chooser also hosts the subscripts pane, both go to the pane's modal range
// dialog; otherwise edit opens the range's definition in the equation editor and new
// makes nothing.
#pragma once

#include <cstdint>

class wxWindow;
class wxPelgorEquationTopHost;

// Opens the definition of range symbol for editing. 1 or 4 when the model was changed
// before it returned, anything else when not.
int OnEditFamButton(wxWindow *parent, wxPelgorEquationTopHost *top, uint32_t symbol);
// Makes a new subscript range: 1 or 4 when one was added, anything else when not.
int OnNewFamButton(wxWindow *parent, wxPelgorEquationTopHost *top, wxWindow *button);
// Whether OnNewFamButton can make a range for this host (its button is disabled if not).
bool CanMakeSubscriptFamily(wxPelgorEquationTopHost *top);
