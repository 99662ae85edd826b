#include "gui/sketch/link_messages.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "gui/app_support/message_maps.h"
#include "gui/app_support/comment_messages.h"
#include "gui/sketch/link_policy.h"

namespace {
std::function<int(const wxString &)> answer_for_test;
}  // namespace

void SetLinkAnswersForTest(std::function<int(const wxString &)> answer) { answer_for_test = std::move(answer); }

int ShowLinkMessage(wxWindow *parent, long key, const std::string &target, bool question)
{
    const wxString text = wxString::Format(GetMessageText(key), wxString::FromUTF8(target.c_str()));
    if (answer_for_test) return answer_for_test(text);
    long style = question ? wxOK | wxCANCEL | wxICON_QUESTION : wxOK | wxICON_WARNING;
    wxMessageDialog dialog(parent, text, GetMessageText(key_cmt_link_caption), style | wxCENTRE);
    if (question) dialog.SetOKCancelLabels(GetMessageText(key_cmt_link_open_button), wxID_CANCEL);
    return dialog.ShowModal();
}

bool ReportRefusedLink(wxWindow *parent, const tag_link_decision &decision)
{
    long key = 0;
    switch (decision.verdict) {
    case link_refuse_missing: key = key_cmt_link_missing; break;
    case link_refuse_program: key = key_cmt_link_refused_program; break;
    case link_refuse_scheme: key = key_cmt_link_refused_scheme; break;
    default: return false;
    }
    ShowLinkMessage(parent, key, decision.target, false);
    return true;
}

void OpenWithDesktop(wxWindow *parent, const std::string &target)
{
    const std::string command = link_opener_command();
    const char *argv[] = {command.c_str(), target.c_str(), nullptr};
    if (wxExecute(argv, wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE) <= 0)
        ShowLinkMessage(parent, key_cmt_link_opener_failed, target, false);
}
