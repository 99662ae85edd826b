// The main window's Output-windows and Window commands: show, hide and close every output
// window, bring one to the front, and show the engine's text window, the log view.
#include "engine/runtime/run_flags.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/window_menu_messages.h"
#include "gui/output/OldPelgorWorkBenchSetter.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/text_window_bridge.h"
#include "gui/output/wxPelgorOutputWindow.h"

void wxPelgorTopWindow::BindOutputWindowCommands()
{
    wxPelgorMainMenuBar *bar = m_menuBar;
    bar->BindCommandTo(this, id_show_outputs, [](wxCommandEvent &) { newgui_show_output_windows(); });
    bar->BindCommandTo(this, id_hide_outputs, [](wxCommandEvent &) { newgui_hide_output_windows(); });
    // a live run or game draws into its windows: they stay until it ends
    bar->BindCommandTo(this, id_close_outputs, [](wxCommandEvent &) {
        if (get_sim_mode() == 0) newgui_close_output_windows(1);
    });
    bar->BindCommandTo(this, id_text_window, [this](wxCommandEvent &event) { OnShowTextWindow(event); });
    bar->BindCommandTo(this, id_window_bring_all, [](wxCommandEvent &) { newgui_show_output_windows(); });
    // closed as each window's own Close All closes: a window kept open stays
    bar->BindCommandTo(this, id_window_close_all, [](wxCommandEvent &) {
        if (get_sim_mode() == 0) newgui_close_output_windows(0);
    });
    Bind(wxEVT_MENU, [](wxCommandEvent &event) {
        wxPelgorOutputWindow::RaiseWindowMenuEntry(event.GetId() - id_window_entry_first);
    }, id_window_entry_first, id_window_entry_last);
    for (int id = id_window_entry_first; id <= id_window_entry_last; id++) bar->SetCommandBuilt(id);
    RefreshWindowMenu();
}

void wxPelgorTopWindow::RefreshWindowMenu()
{
    if (!m_menuBar || m_dying) return;
    std::vector<wxString> labels;
    for (const std::vector<wxPelgorOutputWindow *> &group : output_window_menu_groups()) {
        const wxString title = group.front()->GetTitle();
        labels.push_back(group.size() == 1 ? title
                                           : wxString::Format(GetMessageText(key_window_group_entry), title,
                                                              static_cast<int>(group.size())));
    }
    m_menuBar->FillWindowMenu(labels);
}

void wxPelgorTopWindow::OnShowTextWindow(wxCommandEvent &)
{
    show_file_in_text_window(this, app_workbench_setter(), GetMessageText(key_log_view_title));
}
