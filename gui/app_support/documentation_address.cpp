/*
 * Builds the addresses of help pages and passes them to the browser. With an address setting, the
 * page name is joined to it and nothing on disk is consulted; without one, the engine's page path
 * becomes a file URL. An empty URL is the shared sign for "nothing to open": the open functions
 * then return quietly and the help button is disabled.
 */
#include "gui/app_support/documentation_address.h"

#include <string>

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/window.h>

#include "engine/runtime/help_pages.h"
#include "gui/app_support/newguiutils.h"

namespace {

// read at each use: the program lets the settings go after its start
wxString address_setting() { return wxString::FromUTF8(documentation_address()); }

wxString file_url(const std::string &path)
{
    if (path.empty()) return wxString();
    return wxFileSystem::FileNameToURL(wxFileName(wxString::FromUTF8(path)));
}

}  // namespace

wxString documentation_page_url(const char *page)
{
    wxString url = address_setting();
    if (url.empty()) return file_url(help_page_path(page ? page : ""));
    if (!url.EndsWith(wxS("/"))) url += wxS("/");
    return url + wxString::FromUTF8(page);
}

void open_documentation_page(const char *page)
{
    wxString url = documentation_page_url(page);
    if (!url.empty()) open_url_in_browser(url);
}

void open_read_me_page()
{
    wxString url;
    // Without an address the read-me is looked up directly, because documentation_page_url would
    // lead a page not shipped to the help index.
    if (!address_setting().empty()) url = documentation_page_url("readme.html");
    else if (help_file_exists(help_read_me_file())) url = file_url(help_read_me_file());
    if (!url.empty()) open_url_in_browser(url);
}

void enable_help_button(wxWindow *button) { button->Enable(!documentation_page_url("").empty()); }
