// A question the program raises unasked, put as a bar in the window it is about instead of
// a box in front of it: the bar is seen at once, and it takes no click or key meant for
// the window, whose work goes on beside it. It stays until it is answered or taken away.
#pragma once

#include <functional>

#include <wx/infobar.h>

class wxPelgorQuestionBar : public wxInfoBar {
public:
    explicit wxPelgorQuestionBar(wxWindow *parent);

    // Shows text with two answers; a click on the first calls answer(true), on the second
    // answer(false), after the bar has gone. A question still open is replaced unanswered.
    void Ask(const wxString &text, const wxString &yes, const wxString &no, std::function<void(bool)> answer);
    // Takes an open question away unanswered; nothing when none is open.
    void Withdraw();
    bool IsAsking() const { return static_cast<bool>(m_answer); }

private:
    void OnButton(wxCommandEvent &event);

    std::function<void(bool)> m_answer;
};
