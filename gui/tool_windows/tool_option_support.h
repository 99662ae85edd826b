// What the analysis-tool option dialogs share: the default tool font and its byte-wise
// test, the font dialog over a working font, numbers shown and read back in fields, and the
// help buttons.
#pragma once

#include <wx/string.h>

#include "engine/runtime/yfont.h"

class wxBitmapButton;
class wxButton;
class wxSizer;
class wxWindow;

// The font the engine gives a new Table or Runs Compare tool.
yfont default_tool_font();
// All 40 bytes equal.
bool is_default_tool_font(const yfont &font);
// Shows the font dialog over parent, starting from font; on OK stores the choice in font and
// returns true.
bool choose_tool_font(wxWindow *parent, yfont &font);
// The face name of font, for the font button.
wxString font_face_label(const yfont &font);

// "%g" of value.
wxString number_text(double value);
// The text as a number (C notation, blanks around it allowed); false when it is not one,
// an empty text included.
bool read_number(const wxString &text, double *value);
// A whole number in base 10 that fits 32 bits unsigned; false otherwise.
bool read_unsigned(const wxString &text, uint32_t *value);

// A 16-pixel help button that opens a page of the documentation site (enabled only while
// an address is set).
wxBitmapButton *make_help_button(wxWindow *parent, const char *page);

// The OK and Cancel buttons of an option dialog (Cancel is the dialog's Escape), and their
// row at the foot of the dialog's sizer in the platform's order (OK becomes the default
// button).
void make_ok_cancel(wxWindow *dialog, wxButton **ok, wxButton **cancel);
void add_ok_cancel_row(wxSizer *sizer, wxButton *ok, wxButton *cancel);
