// The questions and refusals met when a link leaves the program, shared by the sketch's
// comment links and the project pane, and the desktop opener they hand targets to.
#pragma once

#include <functional>
#include <string>

#include <wx/string.h>

class wxWindow;
struct tag_link_decision;

// Shows message key about target: a question (Open or Cancel; wxID_OK for Open) or, with
// question false, a notice.
int ShowLinkMessage(wxWindow *parent, long key, const std::string &target, bool question);
// A refusing decision gets its message; true when the decision was a refusal.
bool ReportRefusedLink(wxWindow *parent, const tag_link_decision &decision);
// Hands target to the desktop's opener, started without a shell so that no text of it is
// ever read as a command; says so when the opener could not start.
void OpenWithDesktop(wxWindow *parent, const std::string &target);
// Tests answer the messages in place of the user (nullptr: the real dialogs again).
void SetLinkAnswersForTest(std::function<int(const wxString &)> answer);
