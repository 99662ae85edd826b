// A borderless list of choices shown at a screen position that behaves as a popup menu: a
// click on an entry sends the owner a menu command with the entry's id and closes the
// list; losing the keyboard focus closes it without a command.
#pragma once

#include <map>

#include <wx/dialog.h>

class wxListBox;

class wxPelgorPopupMenu : public wxDialog {
public:
    // owner receives the commands and is the dialog's parent.
    wxPelgorPopupMenu(wxWindow *owner, const wxPoint &position);
    ~wxPelgorPopupMenu() override = default;

    // Appends text with its command id; the list grows to hold it, with a margin of 20
    // pixels left and right and 10 above and below.
    void AddItem(int commandId, const wxString &text);
    wxListBox *GetListBox() const { return m_listBox; }

    void OnListBox(wxCommandEvent &event);
    void OnKillFocus(wxFocusEvent &event);

private:
    void CreateControls();

    wxListBox *m_listBox = nullptr;
    wxWindow *m_owner;
    std::map<int, int> m_itemIds;  // list position -> command id
};
