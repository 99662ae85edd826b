// Where the help pages lead: the pages at the documentation site's base address, the
// user's "DocumentationAddress" setting, when one is set; else the help pages the program
// ships in its data folder, a page it does not ship opening their index.
#pragma once

#include <wx/string.h>

class wxWindow;

// The base address followed by page (a path such as "documentation/groups.html"), with
// one "/" between them; without an address, the shipped page's file address, or the help
// index's for a page not shipped; empty only when neither is there.
wxString documentation_page_url(const char *page);

// Opens page in the desktop's browser; nothing when there is no page to open.
void open_documentation_page(const char *page);

// Opens the read-me: "readme.html" at the address, else the one the program ships.
void open_read_me_page();

// Enables button only while there is a page to open.
void enable_help_button(wxWindow *button);
