// A self-drawn toolbar button: an icon above a small label, with a hover look while the
// pointer is over it and a selected look while it is toggled on. Presses go straight to
// the owner's handlers; the button sends no command events.
#pragma once

#include <wx/bitmap.h>

#include "gui/dialogs/wxPelgorControl.h"

class wxStaticText;
class wxToolBar;

class wxPelgorToolbarButton : public wxPelgorControl {
public:
    // Made by class name: an empty button (no label, no icon, all flags false).
    wxPelgorToolbarButton() = default;
    // owner: the window the press handlers are called on (either may be null).
    wxPelgorToolbarButton(wxWindowID id, wxWindow *parent, const wxString &label, const wxString &tooltip,
                          const wxBitmap &bitmap, wxEvtHandler *owner, wxPelgorControlHandler leftPress,
                          wxPelgorControlHandler rightPress);

    void SetToggle(bool toggled) { m_toggled = toggled; }
    bool IsToggled() const { return m_toggled; }
    // Sets the window's and the recorded size and lays the label out again.
    void ResizeControl(const wxSize &size);

    const wxBitmap &GetIcon() const { return m_icon; }
    wxStaticText *GetLabelWindow() const { return m_label; }
    wxPoint GetLabelPosition() const { return m_labelPosition; }
    wxSize GetLabelSize() const { return m_labelSize; }
    // The fill and border colours of the face in the current state.
    void FaceColours(wxColour *fill, wxColour *border) const;

    void Draw(wxDC &dc) override;

private:
    void LayoutLabel();

    bool m_toggled = false;
    wxBitmap m_icon;
    wxStaticText *m_label = nullptr;
    wxPoint m_labelPosition;
    wxSize m_labelSize;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxPelgorToolbarButton);
};

// Gives every toolbar button on bar the size of the largest recorded one and returns it;
// 0 by 0 when the bar has none (its other tools stay as they are).
wxSize UnifyToolbarButtonSizes(wxToolBar *bar);
