// The group box of an on-sketch control: a panel that holds one static box filling it, so
// the box follows the widget's size, and passes label, colour and font on to the box.
#pragma once

#include <wx/panel.h>

class wxStaticBox;

class wxPelgorStaticBox : public wxPanel {
public:
    wxPelgorStaticBox(wxWindow *parent, wxWindowID id, const wxString &label);

    void SetLabel(const wxString &label) override;
    wxString GetLabel() const override;
    bool SetBackgroundColour(const wxColour &colour) override;
    bool SetFont(const wxFont &font) override;
    wxStaticBox *GetBox() const { return m_box; }

private:
    void OnSize(wxSizeEvent &event);

    wxStaticBox *m_box = nullptr;
};
