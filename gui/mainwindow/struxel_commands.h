// Tools > Struxels: the struxel browser docked at the right of the main window.
#pragma once

class wxPelgorTopWindow;
class wxPelgorStruxelsWindow;

// Shows the browser (made on first use), or hides it when it is shown. When the struxel
// library cannot be found the user is told, and nothing is shown.
void ToggleStruxelBrowser(wxPelgorTopWindow *frame);
// The browser once made, else null.
wxPelgorStruxelsWindow *FindStruxelBrowser(wxPelgorTopWindow *frame);
