// View > Reorder Views: the view names in a list that the user puts in order with Move Up
// and Move Down; OK hands the new order back.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxButton;
class wxListBox;

class wxPelgorViewOrderDialog : public wxDialog {
public:
    wxPelgorViewOrderDialog(wxWindow *parent, const wxArrayString &names);

    // order[i] is the index, in the list given, of the view now at place i.
    const std::vector<int> &GetOrder() const { return m_order; }
    // Moves the selected entry one place up (delta -1) or down (+1); nothing at an end.
    void MoveSelection(int delta);
    wxListBox *GetList() const { return m_list; }
    wxButton *GetUpButton() const { return m_up; }
    wxButton *GetDownButton() const { return m_down; }

private:
    void CreateControls();
    void UpdateButtons();
    void OnUp(wxCommandEvent &event);
    void OnDown(wxCommandEvent &event);
    void OnSelect(wxCommandEvent &event);

    wxArrayString m_names;
    std::vector<int> m_order;
    wxListBox *m_list = nullptr;
    wxButton *m_up = nullptr;
    wxButton *m_down = nullptr;
};
