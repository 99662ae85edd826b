// The in-place name editor: a one-line text control over a word, a valve or the point of
// a new word; Enter or a click elsewhere commits the name, Escape closes without a change.
#pragma once

#include <cstdint>

#include <wx/textctrl.h>

class wxPelgorSketchPanel;

class wxPelgorPopTextCtrl : public wxTextCtrl {
public:
    // mode 0 names a word (object 0: a new word made with tool), a valve's flow or renames
    // a word's variable; mode 1 (slider_value_mode) takes a value for the live slider of
    // object, shown with six significant digits; mode 2 (gaming_value_mode) takes a value
    // for the gaming variable of a word while a game is paused; mode 3
    // (constant_value_mode) takes a constant's value for the run the simulation set-up
    // will start. window_point is the object's centre in the panel's pixels.
    static constexpr int slider_value_mode = 1;
    static constexpr int gaming_value_mode = 2;
    static constexpr int constant_value_mode = 3;
    wxPelgorPopTextCtrl(wxPelgorSketchPanel *panel, int mode, int object, const wxPoint &window_point,
                        const wxString &description, int tool);

    // Applies the text; from_focus_loss: the user clicked elsewhere.
    void CommitName(bool from_focus_loss);
    // Closes the control once; it is destroyed on a later turn of the event loop.
    void Finished();
    int GetObjectIndex() const { return m_object; }
    bool IsClosing() const { return m_closing; }

private:
    void FitToText();
    // A number typed for a gaming variable goes into the game; any other text changes nothing.
    void CommitGamingValue();
    // A number typed for a constant goes into the values the set-up's run starts from and
    // waits with the main window for the launch; any other text changes nothing.
    void CommitConstantValue();
    // A number (C form: a point for the decimals, the whole text) moves the slider and,
    // when its value changed, asks for a live run; any other text changes nothing.
    void CommitSliderValue();
    void OnEditorKey(wxKeyEvent &event);
    void OnEditorText(wxCommandEvent &event);
    void OnEditorEnter(wxCommandEvent &event);
    void LostFocus(wxFocusEvent &event);

    wxPelgorSketchPanel *m_panel;
    int m_object;
    int m_tool;
    int m_mode;
    wxString m_description;
    wxString m_initialText;
    bool m_ignoreFocusLoss = false;
    bool m_closing = false;
};
