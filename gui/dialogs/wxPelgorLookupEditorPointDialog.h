// The small dialog that edits the x and y of one lookup point, each under its axis caption.
#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

class wxPelgorLookupEditorPointDialog : public wxDialog {
public:
    wxPelgorLookupEditorPointDialog(wxWindow *parent, const wxString &title, const wxString &xCaption,
                                    const wxString &yCaption, float x, float y);

    // The values after OK: a field that does not read as a number keeps its old value.
    float GetX() const;
    float GetY() const;

    wxTextCtrl *xText = nullptr;
    wxTextCtrl *yText = nullptr;

private:
    void CreateControls(const wxString &xCaption, const wxString &yCaption);
    float m_x, m_y;
};
