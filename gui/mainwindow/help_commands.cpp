// The Help menu: the help topics, the read-me and the web page at the documentation base
// address, or without one the pages the program ships; the problem report, the About box
// and the start screen.
#include <fstream>
#include <sstream>

#include <wx/datetime.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/settings_file.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/main_window_messages.h"
#include "gui/app_support/settings_value.h"
#include "gui/mainwindow/problem_report.h"
#include "gui/mainwindow/wxPelgorProblemReportDialog.h"
#include "gui/settings/settings_folder.h"

#include "gui/app_support/documentation_address.h"
#include "gui/mainwindow/about_box.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorSplashScreen.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

// Entries that need nothing from the window are lambdas without a capture; the start screen takes
// the window itself, and the two longer handlers are methods.
void wxPelgorTopWindow::BindHelpCommands()
{
    m_menuBar->BindCommandTo(this, id_help_index, [](wxCommandEvent &) { open_documentation_page("index.html"); });
    m_menuBar->BindCommandTo(this, id_help_read_me, [](wxCommandEvent &) { open_read_me_page(); });
    m_menuBar->BindCommandTo(this, id_help_web_page, [](wxCommandEvent &) { open_documentation_page(""); });
    m_menuBar->BindCommand(this, id_about, &wxPelgorTopWindow::OnAbout);
    m_menuBar->BindCommand(this, id_report_problem, &wxPelgorTopWindow::OnReportProblem);
    m_menuBar->BindCommandTo(this, id_start_screen, [this](wxCommandEvent &) { show_start_screen_on_request(this); });
}

// The report is gathered from the dialog, written to the settings folder, and then the user is
// told where it went. Cancelling the dialog leaves before anything is read or written.
void wxPelgorTopWindow::OnReportProblem(wxCommandEvent &)
{
    wxPelgorProblemReportDialog dialog(this);
    if (dialog.ShowModal() != wxID_OK) return;
    tag_problem_report report;
    report.toolkit_gui = session_preferences().toolkit_gui != 0;
    report.email = std::string(dialog.GetEmail().utf8_str());
    report.description = std::string(dialog.GetDescription().utf8_str());
    // The settings go in only if the user ticked them; otherwise both settings fields keep their
    // initial values.
    if (dialog.GetIncludeSettings()) {
        char path[1100];
        engine_ini_path(path, 0);
        // Binary mode keeps the line ends exactly as they are on disk. If the file cannot be
        // opened, the text stays empty and the report is still written, with the path filled in.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        report.settings_path = path;
        report.settings_text = text.str();
    }
    std::string folder(GetSettingsFolder().utf8_str());
    // Local time down to the second, so 9 March at 14:05:07 gives a stamp ending in 0309-140507.
    std::string stamp(wxDateTime::Now().Format(wxS("%Y%m%d-%H%M%S")).utf8_str());
    std::string written = write_problem_report(report, folder, stamp);
    // An empty path back means the write failed; the message then shows the folder that was tried,
    // as there is no file to name.
    bool ok = !written.empty();
    wxString shown = wxString::FromUTF8(ok ? written : folder);
    // the file is passed on only where the settings name a report address
    const std::string address = problem_report_address(std::string(read_setting_value("CrashReportHost").utf8_str()));
    // Failure is tested first, so an address is mentioned only for a report that exists. Without
    // an address the user learns just where the file is.
    wxString said = !ok ? wxString::Format(GetMessageText(key_report_not_written), shown)
                  : address.empty()
                      ? wxString::Format(GetMessageText(key_report_written_unsent), shown)
                      : wxString::Format(GetMessageText(key_report_written), shown, wxString::FromUTF8(address));
    wxMessageBox(said, GetMessageText(key_report_title), wxOK | wxCENTRE | (ok ? wxICON_INFORMATION : wxICON_ERROR),
                 this);
}

void wxPelgorTopWindow::OnAbout(wxCommandEvent &)
{
    // The box comes by pointer, unlike the report dialog on the stack. Closing a modal dialog only
    // hides it, so without Destroy each opening would leave another hidden window behind.
    wxDialog *box = make_about_box(this);
    box->ShowModal();
    box->Destroy();
}
