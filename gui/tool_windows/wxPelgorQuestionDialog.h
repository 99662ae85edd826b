// A modal question with three buttons whose labels the caller gives; it ends with the
// number of the pressed button, 1 to 3 from the left.
#pragma once

#include <wx/dialog.h>

class wxPelgorQuestionDialog : public wxDialog {
public:
    wxPelgorQuestionDialog(wxWindow *parent, const wxString &caption, const wxString &message,
                           const wxString &first, const wxString &second, const wxString &third,
                           const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxSize(400, 300),
                           long style = wxCAPTION | wxTAB_TRAVERSAL);

private:
    void CreateControls(const wxString &message, const wxString labels[3]);
};

// Asks the question over parent (or the application's top window when null) and returns the
// pressed button's number; 0 when the program no longer serves requests. From a worker
// thread the question is shown on the main thread and the worker waits for the answer.
int newgui_question_dialog(wxWindow *parent, const char *caption, const char *message, const char *first,
                           const char *second, const char *third);
