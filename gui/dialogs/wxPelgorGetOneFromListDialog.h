// The engine's question "choose one of these": a prompt over a list of texts; the chosen
// index, or -1 when nothing is chosen or the dialog is cancelled.
#pragma once

#include <wx/dialog.h>

class wxListBox;

class wxPelgorGetOneFromListDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(wxPelgorGetOneFromListDialog);

public:
    wxPelgorGetOneFromListDialog() = default;
    // prompt and items are UTF-8; items are read in the constructor only. selected: the
    // entry to preselect, -1 (or any index outside the list) for none.
    wxPelgorGetOneFromListDialog(const char *prompt, const char *const *items, int count, int selected,
                                 wxWindow *parent, wxWindowID id = wxID_ANY, const wxPoint &pos = wxDefaultPosition,
                                 const wxSize &size = wxSize(400, 300),
                                 long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool Create(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos, const wxSize &size,
                long style);
    wxListBox *GetList() const { return m_list; }

    // The modal result is the selected index, or -1 (cancel, the close box, no selection).
    void OnAccept(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);
    void OnClose(wxCloseEvent &event);

private:
    void CreateControls();

    wxString m_prompt;
    const char *const *m_items = nullptr;
    int m_count = 0;
    int m_selected = -1;
    wxListBox *m_list = nullptr;
};
