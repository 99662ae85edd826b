// Helpers that the model's sketch defaults page and the view defaults dialog share: a
// colour button's colour as the engine keeps it (-1 when its automatic box is ticked), and
// the two note lines above a default-font row.
#pragma once

#include <cstdint>

class wxButton;
class wxCheckBox;
class wxSizer;
class wxWindow;

// out = -1 when automatic is given and ticked; else the button's background colour, red in
// the low byte.
void StoreButtonColour(const wxButton *button, const wxCheckBox *automatic, int32_t &out);
// Two static texts on parent that explain the automatic font, each added to sizer.
void AddDefaultFontNotes(wxWindow *parent, wxSizer *sizer);
