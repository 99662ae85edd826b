// The colour and font dialogs of the floating object panels, run modally with every other
// window disabled, and the answers tests give in their place.
#pragma once

#include <functional>

class wxColour;
class wxFontData;
class wxWindow;

// The program's colour dialog on parent, started at colour: true with the chosen colour
// when the user accepts; colour is unchanged otherwise.
bool choose_panel_colour(wxWindow *parent, wxColour &colour);
// The font dialog on parent, started from data: true with the chosen font and colour in
// data when the user accepts; data is unchanged otherwise.
bool choose_panel_font(wxWindow *parent, wxFontData &data);

// Tests answer the dialogs here instead of showing them: the return code (wxID_OK
// accepts) and the chosen colour or font data. Empty functions: the dialogs show.
using panel_colour_answer = std::function<int(wxColour &)>;
using panel_font_answer = std::function<int(wxFontData &)>;
void set_panel_dialog_answers_for_test(panel_colour_answer colour, panel_font_answer font);
