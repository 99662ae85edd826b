// The tick list of the save-list dialog: a check list box that can flip one entry.
#pragma once

#include <wx/checklst.h>

class wxPelgorSaveListCheckListBox : public wxCheckListBox {
public:
    wxPelgorSaveListCheckListBox(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size,
                                 const wxArrayString &choices, long style, const wxValidator &validator,
                                 const wxString &name)
        : wxCheckListBox(parent, id, pos, size, choices, style, validator, name)
    {
    }
    // Ticks an unticked entry and unticks a ticked one.
    virtual void Toggle(unsigned int index) { Check(index, !IsChecked(index)); }
};
