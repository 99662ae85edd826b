// Following a comment's file or web link: the link policy decides, the user is asked before
// anything leaves the program, and files and addresses go to the desktop's opener, started
// without a shell so that no text of the link is ever read as a command.
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "gui/app/message_maps.h"
#include "gui/sketch/comment_messages.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {
std::function<int(const wxString &)> link_answer_for_test;

int show_link_message(wxWindow *parent, const wxString &text, bool question)
{
    if (link_answer_for_test) return link_answer_for_test(text);
    long style = question ? wxOK | wxCANCEL | wxICON_QUESTION : wxOK | wxICON_WARNING;
    wxMessageDialog dialog(parent, text, GetMessageText(key_cmt_link_caption), style | wxCENTRE);
    if (question) dialog.SetOKCancelLabels(GetMessageText(key_cmt_link_open_button), wxID_CANCEL);
    return dialog.ShowModal();
}

wxString formatted(long key, const std::string &target)
{
    return wxString::Format(GetMessageText(key), wxString::FromUTF8(target.c_str()));
}

// Starts the opener on target without waiting for it; false when it could not start.
bool run_opener(const std::string &target)
{
    const std::string command = link_opener_command();
    const char *argv[] = {command.c_str(), target.c_str(), nullptr};
    return wxExecute(argv, wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE) > 0;
}
}  // namespace

void wxPelgorSketchPanel::SetLinkAnswersForTest(std::function<int(const wxString &)> answer)
{
    link_answer_for_test = std::move(answer);
}

bool wxPelgorSketchPanel::OpenLinkedFile(const wxString &target)
{
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    if (!part || !part->model) return false;
    const int run_mode = m_host->GetRunMode();
    const bool busy = run_mode >= 1 && run_mode <= 3;
    tag_link_decision d = decide_link(std::string(target.utf8_str()), false,
                                      std::string(m_host->GetModelDirectory().utf8_str()));
    long question = 0;
    switch (d.verdict) {
    case link_open_model: return !busy && m_host->OpenLinkedModel(wxString::FromUTF8(d.target.c_str()));
    case link_refuse_missing: show_link_message(this, formatted(key_cmt_link_missing, d.target), false); return false;
    case link_refuse_program: show_link_message(this, formatted(key_cmt_link_refused_program, d.target), false); return false;
    case link_refuse_scheme: show_link_message(this, formatted(key_cmt_link_refused_scheme, d.target), false); return false;
    case link_ask_simulate:
        if (busy) return false;
        question = key_cmt_link_simulate;
        break;
    case link_ask_open_file: question = key_cmt_link_open_file; break;
    default: question = key_cmt_link_open_web; break;
    }
    if (!m_linkApprovals.approved(part->model, d.target)) {
        if (show_link_message(this, formatted(question, d.target), true) != wxID_OK) return false;
        m_linkApprovals.approve(part->model, d.target);
    }
    if (d.verdict == link_ask_simulate) {
        m_host->SimulateIntoRunFile(wxString::FromUTF8(d.target.c_str()));
    } else if (!run_opener(d.target)) {
        show_link_message(this, formatted(key_cmt_link_opener_failed, d.target), false);
    }
    return false;
}
