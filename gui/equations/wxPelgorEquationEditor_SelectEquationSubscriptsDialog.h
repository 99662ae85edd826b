// A modal dialog of the equation editor that chooses, for one subscripted variable, the
// subscript combination an equation covers ("[north,age]") and, in its exceptions form,
// the combinations excepted from it. Each position offers the subscript named there, the
// ranges it heads and the elements of its family; an exception is added or changed in a
// nested dialog of the combination form.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxChoice;
class wxGrid;
class wxGridEvent;
class wxPelgorEquationTopHost;
class wxSizeEvent;
class wxStaticText;

class wxPelgorEquationEditor_SelectEquationSubscriptsDialog : public wxDialog {
public:
    enum { exceptions_form = 0, combination_form = 1 };
    // A variable has at most 8 subscripts; parts of the text past the eighth get no row.
    static constexpr int positions = 8;

    // subscripts: the list the rows are built from, with or without its brackets;
    // exceptions (may be null): the exception rows the exceptions form starts with. top
    // answers for the model; parent is also the parent of the nested dialogs.
    wxPelgorEquationEditor_SelectEquationSubscriptsDialog(unsigned mode, const wxString &subscripts,
                                                          const wxArrayString *exceptions, wxPelgorEquationTopHost *top,
                                                          wxWindow *parent);

    bool Create();
    // The selected entry of every position joined by "," (nothing selected: an empty
    // part); enclosed in "[" "]" when asked, also when empty.
    wxString GetSelectionText(bool enclose) const;
    // Exceptions form: exceptions gets the rows' texts in order, and their number is
    // returned. Combination form: 0, exceptions unchanged.
    int GetExceptions(wxArrayString &exceptions) const;

    void OnOK(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);
    void OnAddException(wxCommandEvent &event);
    void OnDeleteExceptions(wxCommandEvent &event);
    void OnExceptionDoubleClick(wxGridEvent &event);
    void OnGridSize(wxSizeEvent &event);

    unsigned GetMode() const { return m_mode; }
    wxChoice *GetChoice(int position) const { return position >= 0 && position < positions ? m_choices[position] : nullptr; }
    wxStaticText *GetRangeName(int position) const
    {
        return position >= 0 && position < positions ? m_rangeNames[position] : nullptr;
    }
    wxGrid *GetExceptionGrid() const { return m_grid; }

private:
    void CreateControls();
    // The nested dialog of the combination form on subscripts; the text it ends on, or
    // false when it was cancelled.
    bool AskCombination(const wxString &subscripts, wxString *chosen);

    unsigned m_mode;
    wxString m_subscripts;
    wxArrayString m_initialExceptions;
    wxPelgorEquationTopHost *m_top;
    wxWindow *m_parent;
    wxStaticText *m_labels[positions] = {};
    wxStaticText *m_rangeNames[positions] = {};
    wxChoice *m_choices[positions] = {};
    wxGrid *m_grid = nullptr;
};
