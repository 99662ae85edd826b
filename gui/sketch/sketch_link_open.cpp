// Following a comment's file or web link: the link policy decides, the user is asked before
// anything leaves the program, and files and addresses go to the desktop's opener, started
// without a shell so that no text of the link is ever read as a command.
#include "gui/sketch/link_messages.h"
#include "gui/sketch/link_policy.h"
#include "gui/app_support/comment_messages.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "gui/app_support/run_mode.h"

bool wxPelgorSketchPanel::OpenLinkedFile(const wxString &target, bool web)
{
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    if (!part || !part->model) return false;
    const int run_mode = m_host->GetRunMode();
    const bool busy = run_mode_in_progress(run_mode) || run_mode == run_mode_sim_setup;
    tag_link_decision d = decide_link(std::string(target.utf8_str()), web,
                                      std::string(m_host->GetModelDirectory().utf8_str()));
    if (ReportRefusedLink(this, d)) return false;
    long question = 0;
    switch (d.verdict) {
    case link_open_model: return !busy && m_host->OpenLinkedModel(wxString::FromUTF8(d.target.c_str()));
    case link_ask_simulate:
        if (busy) return false;
        question = key_cmt_link_simulate;
        break;
    case link_ask_open_file: question = key_cmt_link_open_file; break;
    default: question = key_cmt_link_open_web; break;
    }
    if (!m_linkApprovals.approved(part->model, d.target)) {
        if (ShowLinkMessage(this, question, d.target, true) != wxID_OK) return false;
        m_linkApprovals.approve(part->model, d.target);
    }
    if (d.verdict == link_ask_simulate) {
        m_host->SimulateIntoRunFile(wxString::FromUTF8(d.target.c_str()));
    } else {
        OpenWithDesktop(this, d.target);
    }
    return false;
}
