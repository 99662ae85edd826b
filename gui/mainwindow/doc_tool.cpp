// Starting the documentation tool. It is started directly with an argument list: a model
// path with blanks or quotation marks reaches it whole, and nothing is read by a shell.
#include "gui/mainwindow/doc_tool.h"

#include <string>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/settings_file.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/settings_value.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/app_support/project_messages.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace {
const char tool_key[] = "LumadocPath";
// While this holds a function, ask, inform and pick_tool send their text to it and open no dialog.
// Setting an empty function brings the dialogs back.
std::function<wxString(const wxString &)> answer_for_test;

bool ask(wxWindow *parent, const wxString &text)
{
    // Only the exact text "yes" counts as consent. Any other answer, an empty one included, is a
    // refusal.
    if (answer_for_test) return answer_for_test(text) == wxS("yes");
    return wxMessageBox(text, GetMessageText(key_doc_tool_caption), wxYES_NO | wxCENTRE, parent) == wxYES;
}

void inform(wxWindow *parent, const wxString &text)
{
    if (answer_for_test) {
        answer_for_test(text);
        return;
    }
    wxMessageBox(text, GetMessageText(key_doc_tool_caption), wxOK | wxCENTRE, parent);
}

wxString pick_tool(wxWindow *parent)
{
    const wxString title = GetMessageText(key_doc_tool_pick_title);
    if (answer_for_test) return answer_for_test(title);
    wxFileDialog dialog(parent, title, wxString(), wxString(), wxS("*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

bool is_program(const wxString &path)
{
    // Both tests are needed: on Unix a folder usually carries the execute permission too, and
    // FileExists is what turns it away.
    return wxFileName::FileExists(path) && wxFileName::IsFileExecutable(path);
}
}  // namespace

void SetDocumentationToolAnswersForTest(std::function<wxString(const wxString &)> answer)
{
    answer_for_test = std::move(answer);
}

wxString documentation_tool_path() { return read_setting_value(tool_key); }

void set_documentation_tool_path(const wxString &path)
{
    // Taken before the read below, which may change it. The write at the end depends on whether
    // the table was already in memory when the call began, and a failed read leaves the stored
    // setting untouched.
    const bool loaded = ini_table_loaded();
    if (!loaded && read_ini_file(nullptr, nullptr, 1) != 1) return;
    // The UTF-8 buffer can be a temporary that lives only until the end of this statement, so the
    // pointer must not be kept for later use. An empty path is passed as null.
    write_profile_string(tool_key, path.empty() ? nullptr : static_cast<const char *>(path.utf8_str()));
    write_ini_file(loaded ? 3 : 1);
}

bool locate_documentation_tool(wxWindow *parent)
{
    if (!ask(parent, GetMessageText(key_doc_tool_locate_question))) return false;
    const wxString path = pick_tool(parent);
    if (path.empty()) return false;
    if (!is_program(path)) {
        inform(parent, wxString::Format(GetMessageText(key_doc_tool_not_program), path));
        return false;
    }
    // Reached only after the checks above, so a cancelled choice or a file that cannot run leaves
    // the earlier setting in place.
    set_documentation_tool_path(path);
    inform(parent, GetMessageText(key_doc_tool_located));
    return true;
}

bool run_documentation_tool(const wxString &modelPath, wxWindow *parent)
{
    const wxString tool = documentation_tool_path();
    // The tool is checked before the model path, so a user with an unsaved model can still locate
    // the tool. A file that exists but cannot run is reported below instead of leading to the
    // locate question.
    if (tool.empty() || !wxFileName::FileExists(tool)) {
        locate_documentation_tool(parent);
        return false;
    }
    if (!is_program(tool)) {
        inform(parent, wxString::Format(GetMessageText(key_doc_tool_not_program), tool));
        return false;
    }
    if (modelPath.empty()) {
        inform(parent, GetMessageText(key_doc_tool_unsaved));
        return false;
    }
    // These strings own the bytes argv points to, so they must stay alive until wxExecute returns.
    // The null pointer ends the argument list.
    const std::string program(tool.utf8_str()), model(modelPath.utf8_str());
    const char *argv[] = {program.c_str(), model.c_str(), nullptr};
    // An asynchronous start returns the process id without waiting, so success means the tool was
    // started, not that it finished its work.
    if (wxExecute(argv, wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE) <= 0) {
        inform(parent, wxString::Format(GetMessageText(key_doc_tool_start_failed), tool));
        return false;
    }
    return true;
}

void wxPelgorTopWindow::BindDocumentationToolCommands()
{
    // m_modelPath is read when the command runs, not when it is bound, so a model opened or saved
    // under a new name later is the one passed.
    m_menuBar->BindCommandTo(this, id_run_doc_tool, [this](wxCommandEvent &) {
        run_documentation_tool(m_modelPath, this);
    });
    m_menuBar->BindCommandTo(this, id_locate_doc_tool, [this](wxCommandEvent &) { locate_documentation_tool(this); });
}
