// The message window and the idle step that fills it.
#include "gui/app/message_window.h"

#include <wx/filename.h>
#include <wx/statusbr.h>

#include "engine/session/simulation_setup.h"
#include "gui/app_support/main_window_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/message_report.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/OldPelgorWorkBenchSetter.h"
#include "gui/output/text_window_bridge.h"
#include "gui/output/wxPelgorTextWindow.h"

namespace {
wxPelgorTextWindow *window = nullptr;
int errors_waiting = 0;  // errors reported by work still running
int units_waiting = 0;   // problems of a units check, the same for its report

wxString errors_text(int count)
{
    return count == 1 ? GetMessageText(key_message_window_one_error)
                      : wxString::Format(GetMessageText(key_message_window_errors), count);
}

wxString units_text(int count)
{
    return count == 1 ? GetMessageText(key_message_window_one_units_problem)
                      : wxString::Format(GetMessageText(key_message_window_units_problems), count);
}

wxString window_title(wxPelgorTopWindow *main)
{
    wxString name = main ? wxFileName(main->GetModelFileName()).GetFullName() : wxString();
    return GetMessageText(key_message_window_title) + name;
}
}  // namespace

wxPelgorTextWindow *open_message_window()
{
    // a window closed with its model stays live until the idle time after this one: lines
    // written into it now would go with it
    if (window && (!wxPelgorTextWindow::IsLive(window) || (wxTheApp && wxTheApp->IsScheduledForDestruction(window))))
        window = nullptr;
    return window;
}

void show_queued_messages()
{
    // An open window shows lines as they come; a closed one opens only for lines worth it,
    // which is known once the work that writes them has ended.
    if (!open_message_window() && engine_job_running()) return;
    tag_message_report report = message_report_take();
    errors_waiting += report.n_errors;
    units_waiting += report.n_units_problems;
    wxPelgorTopWindow *main = wxGetApp().GetMainTopWindow(false);
    // a window kept open through the close of its model holds that model's messages: the
    // next model's go to a window of their own, named for it
    if (open_message_window() && window->IsKeptOpen() && window->GetBaseTitle() != window_title(main))
        window = nullptr;
    if (!report.lines.empty() && (open_message_window() || report.worth_showing)) {
        if (!open_message_window())
            window = newgui_create_text_window(main, app_workbench_setter(), window_title(main).utf8_str(), nullptr,
                                               1, 0);
        for (const std::string &line : report.lines) {
            if (window) newgui_text_window_add_line(window, line.c_str());
        }
    }
    // the end of the work that reported: the window in front, the count in the status bar
    if ((errors_waiting == 0 && units_waiting == 0) || engine_job_running()) return;
    wxString status = errors_waiting > 0 ? errors_text(errors_waiting) : units_text(units_waiting);
    errors_waiting = units_waiting = 0;
    if (open_message_window()) {
        window->Show();
        window->Raise();
    }
    if (wxStatusBar *bar = main ? main->GetStatusBar() : nullptr) bar->SetStatusText(status, 0);
}
