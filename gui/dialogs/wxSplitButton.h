// A button of two parts side by side: a main part with a label that sends a button command
// when pressed and released on it, and a narrow arrow part that pops up the button's menu.
#pragma once

#include <wx/panel.h>

class wxMenu;

class wxSplitButton : public wxPanel {
public:
    wxSplitButton(wxWindow *parent, wxWindowID id, const wxString &label, const wxPoint &pos = wxDefaultPosition,
                  const wxSize &size = wxDefaultSize);
    ~wxSplitButton() override;

    // Filled by the owner; its selections arrive as menu commands from the button.
    wxMenu *GetMenu() const { return menu; }
    // Shows or hides the arrow part; hidden, the whole button is the main part.
    void ShowArrowButton(bool show);
    bool Enable(bool enable = true) override;
    // Whether x (in the button's pixels) lies on the main part.
    bool OnMainPart(int x) const;

    int mainState = 0;   // renderer flags: 0 normal, 4 pressed, 16 current, 1 disabled
    int arrowState = 0;
    int arrowWidth = 20;  // 0 while the arrow part is hidden
    bool pressedOnMain = false;

private:
    void OnPaint(wxPaintEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);

    bool enabled = true;
    wxColour normalColour, disabledColour;
    wxString label;
    wxMenu *menu;
};
