/*
 * Builds a documentation page's address from the "DocumentationAddress" setting, read through
 * GV.line_buffer. A missing or blank setting gives an empty address, which opens nothing and
 * disables the help button; otherwise exactly one slash is added where it lacks one.
 */
#include "gui/equations/documentation_address.h"

#include <wx/window.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/settings_file.h"
#include "gui/app/newguiutils.h"

wxString documentation_page_url(const char *page)
{
    if (!get_profile_string("DocumentationAddress", "")) return wxString();
    wxString url = wxString::FromUTF8(GV.line_buffer).Trim().Trim(false);
    if (url.empty()) return url;
    if (!url.EndsWith(wxS("/"))) url += wxS("/");
    return url + wxString::FromUTF8(page);
}

void open_documentation_page(const char *page)
{
    wxString url = documentation_page_url(page);
    if (!url.empty()) open_url_in_browser(url);
}

void enable_help_button(wxWindow *button) { button->Enable(!documentation_page_url("").empty()); }
