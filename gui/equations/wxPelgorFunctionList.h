// The function picker: a modal list of the built-in functions of the categories ticked
// above it (at first the category chosen last), from which the user picks one call form
// to insert into an equation.
#pragma once

#include <vector>

#include <wx/dialog.h>

#include "engine/model/model_block.h"

class wxCheckBox;
class wxListBox;

class wxPelgorFunctionList : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(wxPelgorFunctionList);

public:
    wxPelgorFunctionList() = default;
    // model supplies the lookups category; it may be null.
    wxPelgorFunctionList(wxWindow *parent, model_hnd model, wxWindowID id = wxID_ANY,
                         const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize,
                         long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style);
    void CreateControls();

    // The selected line (name and argument template); empty when no line is selected.
    wxString GetSelectedFunction() const;
    // Ticks only the category of index (0 .. 7), lists it and makes it the program-wide choice.
    void SelectCategory(int index);
    // Ticks or unticks every category box and lists what is ticked.
    void SetAllCategories(bool on);
    wxCheckBox *GetCategoryBox(int index) const { return m_boxes.at(static_cast<size_t>(index)); }
    wxListBox *GetList() const { return m_list; }

    // The modal result is wxOK (4) after OK or a double click on a line, and wxCANCEL (16)
    // after Cancel, Escape or the close box.
    void OnOK(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);
    void OnClose(wxCloseEvent &event);
    // A box changed: with Control held it becomes the only ticked one; the list follows.
    void OnCategoryChecked(wxCommandEvent &event);
    void OnListDoubleClick(wxCommandEvent &event);

private:
    void PopulateFunctions();

    model_hnd m_model = nullptr;  // borrowed
    std::vector<wxCheckBox *> m_boxes;  // one per category, in category order
    wxListBox *m_list = nullptr;
};
