// A control changed as the user would change it in a test: its value set, then the event
// the toolkit sends for that change, so the handlers under test run as in the program.
#pragma once

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/event.h>
#include <wx/window.h>

inline void click(wxWindow *button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

inline void tick(wxCheckBox *box, bool on)
{
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(on);
    box->ProcessWindowEvent(event);
}

inline void choose(wxChoice *choice, int entry)
{
    choice->SetSelection(entry);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(entry);
    choice->ProcessWindowEvent(event);
}
