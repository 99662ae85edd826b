// The question bar.
#include "gui/app_support/wxPelgorQuestionBar.h"

wxPelgorQuestionBar::wxPelgorQuestionBar(wxWindow *parent) : wxInfoBar(parent, wxID_ANY)
{
    // shown and hidden at once: a bar sliding in moves the window's content under the pointer
    SetShowHideEffects(wxSHOW_EFFECT_NONE, wxSHOW_EFFECT_NONE);
    SetEffectDuration(0);
    Bind(wxEVT_BUTTON, &wxPelgorQuestionBar::OnButton, this, wxID_YES);
    Bind(wxEVT_BUTTON, &wxPelgorQuestionBar::OnButton, this, wxID_NO);
}

void wxPelgorQuestionBar::Ask(const wxString &text, const wxString &yes, const wxString &no,
                              std::function<void(bool)> answer)
{
    Withdraw();
    AddButton(wxID_YES, yes);
    AddButton(wxID_NO, no);
    m_answer = std::move(answer);
    ShowMessage(text, wxICON_QUESTION);
}

void wxPelgorQuestionBar::Withdraw()
{
    m_answer = nullptr;
    if (IsShown()) Dismiss();
    for (wxWindowID id : {wxID_YES, wxID_NO})
        if (HasButtonId(id)) RemoveButton(id);
}

void wxPelgorQuestionBar::OnButton(wxCommandEvent &event)
{
    std::function<void(bool)> answer = std::move(m_answer);
    const bool yes = event.GetId() == wxID_YES;
    Withdraw();
    // the answer may open a dialog: it runs once the click has been handled
    if (answer) CallAfter([answer, yes]() { answer(yes); });
}
