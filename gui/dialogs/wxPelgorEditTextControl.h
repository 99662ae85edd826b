// A self-drawn toolbar control holding a label above a one-line text field, with the hover
// look of the toolbar buttons. Presses go straight to the owner's handlers.
#pragma once

#include "gui/dialogs/wxPelgorControl.h"

class wxStaticText;
class wxTextCtrl;

class wxPelgorEditTextControl : public wxPelgorControl {
public:
    // Made by class name: an empty control without label or field.
    wxPelgorEditTextControl() = default;
    // The press handlers (either may be null) are called on the parent's parent: the window
    // that owns the toolbar.
    wxPelgorEditTextControl(wxWindow *parent, const wxString &label, const wxString &tooltip, int width, int height,
                            wxPelgorControlHandler leftPress, wxPelgorControlHandler rightPress);

    wxTextCtrl *GetTextField() const { return m_text; }
    wxStaticText *GetLabelWindow() const { return m_label; }
    // The fill colour of the face in the current state.
    wxColour FaceColour() const;

    void Draw(wxDC &dc) override;

private:
    wxTextCtrl *m_text = nullptr;
    wxStaticText *m_label = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxPelgorEditTextControl);
};
