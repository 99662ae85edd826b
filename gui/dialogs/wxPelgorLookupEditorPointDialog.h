// The small dialog that edits the x and y of one lookup point as text, each with the axis
// caption beside it. It knows nothing of lookups: the caller stores the two numbers.
// Ends with 4 after OK, 16 after Cancel and wxID_CANCEL from the title bar's close box.
#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

constexpr int point_dialog_accepted = 4;    // the toolkit's OK style flag
constexpr int point_dialog_cancelled = 16;  // its Cancel style flag

class wxPelgorLookupEditorPointDialog : public wxDialog {
public:
    wxPelgorLookupEditorPointDialog(wxWindow *parent, const wxString &title, const wxString &xCaption,
                                    const wxString &yCaption, wxWindowID id, const wxPoint &pos, const wxSize &size,
                                    long style, double x, double y);

    // The values as OK read them; before OK (and after Cancel) those the dialog opened with.
    double GetX() const { return m_x; }
    double GetY() const { return m_y; }

    wxTextCtrl *xText = nullptr;
    wxTextCtrl *yText = nullptr;

private:
    bool Create(wxWindow *parent, const wxString &title, const wxPoint &pos, const wxSize &size, long style);
    void CreateControls(const wxString &xCaption, const wxString &yCaption, double x, double y);
    void OnOK(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);

    double m_x, m_y;
};
