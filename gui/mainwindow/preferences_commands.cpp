// Tools > Preferences, the Options item, the tool bars' preferences item and Select
// Language: the preferences dialog (with Shift the engine's classic options dialog), after
// which every main window is redrawn, and the choice of the program's language; View >
// View Defaults for the current view.
#include <algorithm>

#include <wx/display.h>
#include <wx/menu.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/dialogs/options_dialog.h"

#include "engine/sketch/sketch_view.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/undo_points.h"
#include "gui/mainwindow/wxPelgorMainMenuBar.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/app_support/preference_pages_messages.h"
#include "gui/settings/wxPelgorLanguageSelectionDialog.h"
#include "gui/settings/wxPelgorModelSettingsDialog.h"
#include "gui/settings/wxPelgorViewDefaultsDialog.h"
#include "gui/sketch/model_window_part.h"
#include "gui/settings/wxPelgorSettings_Dialog.h"
#include "gui/settings/wxPelgorSettings_Fonts.h"
#include "gui/settings/wxPelgorSettings_Toolbars.h"

namespace {

// Shift held as the command arrives: the engine's classic options dialog instead, modal
// over the main window; every main window is redrawn after it as after the preferences.
bool RunClassicOptionsOnShift()
{
    if (!wxGetKeyState(WXK_SHIFT)) return false;
    // the dialog's colour buttons and font sample are classes of the classic windows
    if (register_window_classes() == 1) options_dialog();
    for (wxWindow *top : wxTopLevelWindows)
        if (auto *window = dynamic_cast<wxPelgorTopWindow *>(top)) window->RefreshAll(0);
    return true;
}

}  // namespace

void wxPelgorTopWindow::BindPreferencesCommands()
{
    m_menuBar->BindCommandTo(this, id_preferences, [this](wxCommandEvent &) {
        if (!RunClassicOptionsOnShift()) OpenPreferences(preferences_all_pages);
    });
    // a menu item's integer is its checked state, 0: only the tool-bar request (1) narrows
    // the dialog, anything else shows every page
    m_menuBar->BindCommandTo(this, id_options, [this](wxCommandEvent &event) {
        if (RunClassicOptionsOnShift()) return;
        OpenPreferences(event.GetInt() == preferences_toolbar_page ? preferences_toolbar_page : preferences_all_pages);
    });
    m_menuBar->BindCommand(this, id_select_language, &wxPelgorTopWindow::OnSelectLanguage);
    m_menuBar->BindCommand(this, id_toolbar_preferences, &wxPelgorTopWindow::OnToolbarPreferences);
    m_menuBar->BindCommand(this, id_view_defaults, &wxPelgorTopWindow::OnViewDefaults);
}

void wxPelgorTopWindow::OnToolbarPreferences(wxCommandEvent &)
{
    OpenPreferences(preferences_toolbar_page);
}

void wxPelgorTopWindow::OnViewDefaults(wxCommandEvent &)
{
    tag_sketch_view *view = part_view(&m_part);
    if (!m_part.model || !view) return;
    auto open_sketch_settings = [this]() {
        wxCommandEvent event(wxEVT_MENU, id_model_settings);
        event.SetInt(ms_page_sketch);
        OnModelSettings(event);
    };
    wxPelgorViewDefaultsDialog dialog(m_part.model, view_record(view), this, wxGetMousePosition(),
                                      open_sketch_settings);
    // the mouse may stand near a screen edge
    wxRect shown = dialog.GetRect();
    const wxRect screen = wxGetClientDisplayRect();
    if (shown.GetRight() > screen.GetRight()) shown.x = screen.GetRight() - shown.width;
    if (shown.GetBottom() > screen.GetBottom()) shown.y = screen.GetBottom() - shown.height;
    dialog.Move(std::max(shown.x, screen.x), std::max(shown.y, screen.y));
    if (dialog.ShowModal() != view_defaults_ok) return;
    URPoint(GetMessageText(key_pp_vd_undo), undo_kind_model, -1);
    RefreshSketch();
}

void wxPelgorTopWindow::OpenPreferences(int page_mode)
{
    bool rebuild_toolbars = false;
    bool reload_tool_set = false;
    {
        wxPelgorSettings_Dialog dialog(this, page_mode);
        // a cancelled dialog changed nothing: nothing to build again
        const bool applied = dialog.ShowModal() == wxID_OK;
        rebuild_toolbars = applied && dialog.GetFontsPage() && dialog.GetFontsPage()->FontsChanged();
        reload_tool_set = applied && dialog.GetToolbarsPage() && dialog.GetToolbarsPage()->ToolSetChosen();
    }
    bool first = true;
    for (wxWindow *top : wxTopLevelWindows) {
        auto *window = dynamic_cast<wxPelgorTopWindow *>(top);
        if (!window) continue;
        // the engine's tool set is loaded once, by the first window, from the chosen file
        if (reload_tool_set) window->RebuildAnalysisToolBar(first);
        first = false;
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
