// The view defaults dialog: the background, outline, fill, arrow and marked-arrow colours
// and the font of one view of a model, each either the view's own or automatic (the view
// then follows the model's sketch settings). OK writes the view's record in place and ends
// with 4; Cancel, Escape and the close box write nothing.
#pragma once

#include <functional>

#include <wx/dialog.h>

#include "engine/model/model_block.h"

class wxButton;
class wxCheckBox;
class wxFontPickerCtrl;
struct tag_view_record;

// Modal results: the toolkit's OK and Cancel style values, not its button ids.
enum : int {
    view_defaults_ok = 4,
    view_defaults_cancel = 16,
};

class wxPelgorViewDefaultsDialog : public wxDialog {
public:
    // model gives the automatic font; open_model_sketch_settings opens the model settings at
    // their sketch page (the main window's command), over this dialog.
    wxPelgorViewDefaultsDialog(model_hnd model, tag_view_record *view, wxWindow *parent, const wxPoint &centre,
                               std::function<void()> open_model_sketch_settings,
                               const wxSize &size = wxSize(600, 300),
                               long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    bool Create(wxWindow *parent, const wxPoint &centre, const wxSize &size, long style);

    void OnOK(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);
    // A colour button's click: the colour dialog on the button's colour.
    void ChooseButtonColour(wxButton *button);

    // background, outline, fill, arrow, marked arrow
    static constexpr int n_colours = 5;
    wxButton *m_colourButtons[n_colours] = {};
    wxCheckBox *m_automatic[n_colours] = {};
    wxCheckBox *m_fontAutomatic = nullptr;
    wxFontPickerCtrl *m_fontPicker = nullptr;

private:
    void CreateControls();
    // A colour button is enabled while its box is clear; the picker while the font box is.
    void UpdateEnables();
    void OnModelSketchSettings(wxCommandEvent &event);
    // The view's colour fields in the order of the buttons.
    int32_t *ColourField(int index) const;

    model_hnd m_model;
    tag_view_record *m_view;
    std::function<void()> m_openModelSketchSettings;
};
