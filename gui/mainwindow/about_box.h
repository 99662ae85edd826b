// The About box: product name, family, full version, the notices and the toolkit's credit
// with the wx version the program runs on, above an OK button.
#pragma once

class wxDialog;
class wxWindow;

// The box, made but not shown; the caller shows and destroys it.
wxDialog *make_about_box(wxWindow *parent);
