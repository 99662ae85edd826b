// A modal dialog that chooses subscript ranges of the current model: in the list form up to
// eight ranges in order, giving "[a,b]"; in the single form one range, giving its bare name.
// Every position lists the ranges that head their own family, sorted by name; an edit
// button opens the chosen range's definition, and the lists follow a changed model.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxBitmapButton;
class wxChoice;
class wxStaticText;
class wxPelgorEquationTopHost;

class wxPelgorSubscriptRangeSelectionDialog : public wxDialog {
public:
    enum { list_form = 0, single_form = 1 };
    static constexpr int positions = 8;

    // mode: list_form or single_form; the single form starts on the range named initial
    // (letter case ignored), else on none. top answers for the current model.
    wxPelgorSubscriptRangeSelectionDialog(unsigned mode, const wxString &initial, wxPelgorEquationTopHost *top,
                                          wxWindow *parent, wxWindowID id = wxID_ANY,
                                          const wxPoint &position = wxDefaultPosition,
                                          const wxSize &size = wxDefaultSize,
                                          long style = wxCAPTION | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    // The ranges that head their own family, by name (upper case first); the list form
    // puts an empty entry first.
    wxArrayString GetListOfSubscriptRangesInModel() const;
    // The chosen ranges of the enabled positions joined by ","; the list form encloses a
    // non-empty result in brackets.
    wxString GetSelectedSubscripts() const;
    // List form: a position is usable while every position before it holds a range; an
    // edit button while its position is usable and holds one.
    void EnableControls();
    // The lists built again from the model, each position keeping its range where it still
    // exists.
    void RefreshSubscriptChoices();

    void OnSubscriptChoice(wxCommandEvent &event);
    void OnEditSubscriptRange(wxCommandEvent &event);
    void OnNewSubscriptRange(wxCommandEvent &event);
    // Refuses one range at two positions (message 5889), else ends with wxID_OK.
    void OnOK(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);
    void OnHelp(wxCommandEvent &event);

    wxChoice *GetChoice(int position) const { return position >= 0 && position < positions ? m_choices[position] : nullptr; }
    wxBitmapButton *GetEditButton(int position) const
    {
        return position >= 0 && position < positions ? m_editButtons[position] : nullptr;
    }
    // Tests see a refusal here instead of in a message box.
    static void SetRefusalHookForTest(void (*hook)(const wxString &text)) { s_refusalHook = hook; }

private:
    void CreateControls();

    unsigned m_mode;
    wxPelgorEquationTopHost *m_top;
    wxStaticText *m_labels[positions] = {};
    wxChoice *m_choices[positions] = {};
    wxBitmapButton *m_editButtons[positions] = {};
    static void (*s_refusalHook)(const wxString &text);
};
