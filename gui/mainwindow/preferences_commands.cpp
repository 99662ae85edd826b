// Tools > Preferences, the Options item and Select Language: the preferences dialog, after
// which every main window is redrawn, and the choice of the program's language.
#include <wx/menu.h>
#include <wx/toplevel.h>

#include "gui/app/gui_messages.h"
#include "gui/app/message_maps.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorMainMenuBar.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/settings/wxPelgorLanguageSelectionDialog.h"
#include "gui/settings/wxPelgorSettings_Dialog.h"
#include "gui/settings/wxPelgorSettings_Fonts.h"

void wxPelgorTopWindow::BindPreferencesCommands()
{
    m_menuBar->BindCommandTo(this, id_preferences,
                             [this](wxCommandEvent &) { OpenPreferences(preferences_all_pages); });
    // a menu item's integer is its checked state, 0: only the tool-bar request (1) narrows
    // the dialog, anything else shows every page
    m_menuBar->BindCommandTo(this, id_options, [this](wxCommandEvent &event) {
        OpenPreferences(event.GetInt() == preferences_toolbar_page ? preferences_toolbar_page : preferences_all_pages);
    });
    m_menuBar->BindCommand(this, id_select_language, &wxPelgorTopWindow::OnSelectLanguage);
}

void wxPelgorTopWindow::OpenPreferences(int page_mode)
{
    bool rebuild_toolbars = false;
    {
        wxPelgorSettings_Dialog dialog(this, page_mode);
        dialog.ShowModal();
        rebuild_toolbars = dialog.GetFontsPage() && dialog.GetFontsPage()->FontsChanged();
    }
    for (wxWindow *top : wxTopLevelWindows) {
        auto *window = dynamic_cast<wxPelgorTopWindow *>(top);
        if (!window) continue;
        if (rebuild_toolbars) window->RebuildToolBars();
        window->RefreshAll(0);
    }
}

void wxPelgorTopWindow::OnSelectLanguage(wxCommandEvent &)
{
    wxPelgorLanguageSelectionDialog dialog(this, wxID_ANY, wxS("Pelgor ") + wxStripMenuCodes(GetMessageText(key_select_language)));
    if (dialog.ShowModal() != language_dialog_ok || dialog.GetLanguageFile().empty()) return;
    // every label and message shown from now on comes in the new language
    RebuildMessageMaps();
}
