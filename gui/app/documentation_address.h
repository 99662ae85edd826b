// Where the help buttons of the equation editor lead: the documentation site's base address
// is the user's "DocumentationAddress" setting, empty by default, so that nothing is opened
// until one is set.
#pragma once

#include <wx/string.h>

class wxWindow;

// The base address followed by page (a path such as "documentation/groups.html"), with
// one "/" between them; empty when no address is set.
wxString documentation_page_url(const char *page);

// Opens page in the desktop's browser; nothing without an address.
void open_documentation_page(const char *page);

// Enables button only while an address is set.
void enable_help_button(wxWindow *button);
