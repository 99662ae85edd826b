// A question answered by pressing one of a column of full-width buttons; Escape and
// closing the window answer -1.
#pragma once

#include <wx/dialog.h>

class wxPelgorSingleChoiceButtonsDialog : public wxDialog {
public:
    // Answer 0 is the bottom button, the last answer the top one; disabled answers cannot
    // be chosen. ShowModal returns the index of the pressed answer or -1.
    wxPelgorSingleChoiceButtonsDialog(int count, const wxString *labels, const bool *enabled, int focus_index,
                                      wxWindow *parent, wxWindowID id, const wxString &title);

    static constexpr int first_button_id = 5999;

private:
    void Finish(int code);
    void OnButton(wxCommandEvent &event);
    void OnButtonKey(wxKeyEvent &event);
    void OnClose(wxCloseEvent &event);
};
