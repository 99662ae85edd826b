#include "gui/app/documentation_address.h"

#include <wx/window.h>

#include "gui/app/newguiutils.h"
#include "gui/app/settings_value.h"

wxString documentation_page_url(const char *page)
{
    // read at each use: the program lets the settings go after its start
    wxString url = read_setting_value("DocumentationAddress").Trim().Trim(false);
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
