// A small modal picker of one element combination ("[a1,b1]") of a subscripted variable:
// the modal result is the chosen combination's position in the list, GetSelection its text.
// Cancelling, the close box and Escape give back the position and text it opened on.
#pragma once

#include <cstdint>

#include <wx/dialog.h>

class wxChoice;
class wxPelgorSubscriptDialogHost;

class wxPelgorSingleSubscriptSelectionDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(wxPelgorSingleSubscriptSelectionDialog);

public:
    wxPelgorSingleSubscriptSelectionDialog() = default;
    // main answers for the model; variable is the subscripted variable whose combinations
    // are listed, initial the position selected first (the caller keeps it inside the list).
    wxPelgorSingleSubscriptSelectionDialog(wxPelgorSubscriptDialogHost *main, wxWindow *parent, uint32_t variable,
                                           int initial, const wxString &label, const wxString &title,
                                           const wxPoint &position = wxDefaultPosition,
                                           const wxSize &size = wxDefaultSize,
                                           long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool Create(wxWindow *parent, const wxString &title, const wxPoint &position, const wxSize &size, long style);
    // The text of the combination the dialog ended on.
    wxString GetSelection() const { return m_chosenText; }
    wxChoice *GetChoice() const { return m_choice; }

    // Ends with the selected position; with nothing selected (an empty list) with
    // wxNOT_FOUND and an empty text, which no caller may take as a position.
    void OnAccept(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);
    void OnClose(wxCloseEvent &event);

private:
    void CreateControls();

    wxPelgorSubscriptDialogHost *m_main = nullptr;
    uint32_t m_variable = 0;
    int m_initial = wxNOT_FOUND;
    wxString m_label;
    wxChoice *m_choice = nullptr;
    wxString m_chosenText;
    wxString m_initialText;
};
