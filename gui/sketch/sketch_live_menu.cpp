// The live-mode menu of a variable on the sketch: the settings of its slider and its
// override, each handed to the window that hosts the panel.
#include <wx/menu.h>

#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/live_menu_messages.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "gui/app_support/run_mode.h"

namespace {

constexpr int id_slider_settings = live_menu_slider_settings;
constexpr int id_override_dialog = live_menu_override;
constexpr int menu_icon_size = 16;

// While a hook is set it is called in place of the popup menu, and the number it returns is taken
// as the chosen item.
std::function<int(wxMenu *)> live_menu_hook;

void append_item(wxMenu &menu, int id, const char *icon, long label)
{
    // The menu owns the item once it is appended, so nothing here deletes it.
    auto *item = new wxMenuItem(&menu, id, GetMessageText(label));
    item->SetBitmap(LoadSvgBitmap(wxString::FromUTF8(icon), menu_icon_size, menu_icon_size));
    menu.Append(item);
}

}  // namespace

void wxPelgorSketchPanel::SetLiveMenuHookForTest(std::function<int(wxMenu *)> hook) { live_menu_hook = std::move(hook); }

void wxPelgorSketchPanel::ShowDrevlinSliderMenu(int index, bool show_settings)
{
    if (!m_host || m_host->GetRunMode() != run_mode_live) return;
    wxMenu menu;
    if (show_settings) append_item(menu, id_slider_settings, "settings.svg", key_live_menu_slider_settings);
    append_item(menu, id_override_dialog, "drevlin_override.svg", key_live_menu_override);
    // This comes after the last append, so the rules see every item the user will be shown.
    m_host->ApplyCommandRules(&menu);
    // A menu closed without a choice gives wxID_NONE, which matches neither item below, so no
    // window opens. The mouse position is in screen coordinates, while the popup wants the panel's
    // own.
    const int chosen = live_menu_hook ? live_menu_hook(&menu)
                                      : GetPopupMenuSelectionFromUser(menu, ScreenToClient(wxGetMousePosition()));
    if (chosen == id_slider_settings) m_host->ShowDrevlinSliderSettings(index);
    else if (chosen == id_override_dialog) m_host->ShowDrevlinOverrideDialog(index);
    Refresh();
}
