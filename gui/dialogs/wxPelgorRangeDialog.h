// The modal dialog in which a subscript range is named and defined (its elements, or a
// mapping or numbered form, as the equation language writes it after the colon). OK hands
// both texts to the caller's check; the dialog stays open, showing the check's message,
// until the check passes or the user cancels.
#pragma once

#include <functional>

#include <wx/dialog.h>

class wxStaticText;
class wxTextCtrl;

class wxPelgorRangeDialog : public wxDialog {
public:
    // check returns an empty text when the range was stored, else what is wrong.
    using range_check = std::function<wxString(const wxString &name, const wxString &definition)>;

    // name empty: a new range whose name is typed; else the range's name, fixed.
    wxPelgorRangeDialog(wxWindow *parent, const wxString &name, const wxString &definition, range_check check);

    wxTextCtrl *GetNameField() const { return m_name; }
    wxTextCtrl *GetDefinitionField() const { return m_definition; }
    wxStaticText *GetMessage() const { return m_message; }
    // What OK does: the check, then the end of the dialog when it passed.
    void Accept();

private:
    void CreateControls(const wxString &name, const wxString &definition, bool nameFixed);

    range_check m_check;
    wxTextCtrl *m_name = nullptr;
    wxTextCtrl *m_definition = nullptr;
    wxStaticText *m_message = nullptr;
};
