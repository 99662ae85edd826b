// The main window's Output-windows commands: show, hide and close every output window, and
// show the engine's text window, the log view.
#include "engine/runtime/run_flags.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/app/gui_messages.h"
#include "gui/app/message_maps.h"
#include "gui/output/OldPelgorWorkBenchSetter.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/text_window_bridge.h"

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
}

void wxPelgorTopWindow::OnShowTextWindow(wxCommandEvent &)
{
    show_file_in_text_window(this, app_workbench_setter(), GetMessageText(key_log_view_title));
}
