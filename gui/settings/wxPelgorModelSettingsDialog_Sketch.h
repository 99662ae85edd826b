// The sketch defaults page: the model's own sketch defaults (word shapes by variable type,
// the colours and font views use when they have none of their own, the live sliders'
// colours and font) and eight sketch option bits, on three sub-pages. Read once when built,
// written back only on OK.
#pragma once

#include "gui/settings/model_settings_context.h"
#include "gui/settings/model_settings_page.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxFontPickerCtrl;
class wxPelgorColourPickerControl;

class wxPelgorModelSettingsDialog_Sketch : public wxPelgorModelSettingsPage {
public:
    wxPelgorModelSettingsDialog_Sketch(const tag_model_settings_context &context, wxWindow *parent,
                                       wxWindowID id = wxID_ANY, const wxPoint &pos = wxDefaultPosition,
                                       const wxSize &size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    void OnDismiss(wxCommandEvent &event) override;

    // Colour rows: background, outline, fill, arrow, marked arrow.
    enum { colour_background, colour_outline, colour_fill, colour_arrow, colour_marked_arrow, n_colours };
    // Shape rows: level, flow name, auxiliary, constant, data.
    static constexpr int n_shapes = 5;
    static constexpr int n_flags = 8;
    wxCheckBox *GetFlag(int i) const { return m_flags[i]; }
    wxButton *GetColourButton(int i) const { return m_colourButtons[i]; }
    // The automatic box of a colour row; null for the rows without one.
    wxCheckBox *GetColourAutomatic(int i) const { return m_colourAutomatic[i]; }
    wxChoice *GetShape(int i) const { return m_shapes[i]; }
    wxPelgorColourPickerControl *GetSliderPicker(int i) const { return m_sliderPickers[i]; }
    wxCheckBox *GetSliderAutomatic(int i) const { return m_sliderAutomatic[i]; }
    wxCheckBox *GetSliderFontDefault() const { return m_sliderFontDefault; }
    wxFontPickerCtrl *GetSliderFontPicker() const { return m_sliderFont; }
    void ResetColours();
    void ResetShapes();

private:
    void CreateControls();
    wxWindow *MakeGeneralPage(wxWindow *book);
    wxWindow *MakeShapesPage(wxWindow *book);
    wxWindow *MakeSlidersPage(wxWindow *book);
    void UpdateEnables();
    void ChooseColour(wxButton *button);

    model_hnd m_model;
    wxChoice *m_shapes[n_shapes] = {};
    wxCheckBox *m_flags[n_flags] = {};
    wxButton *m_colourButtons[n_colours] = {};
    wxCheckBox *m_colourAutomatic[n_colours] = {};
    wxFontPickerCtrl *m_defaultFont = nullptr;
    wxCheckBox *m_compactSliders = nullptr;
    wxCheckBox *m_noSliderText = nullptr;
    wxPelgorColourPickerControl *m_sliderPickers[4] = {};
    wxCheckBox *m_sliderAutomatic[4] = {};
    wxCheckBox *m_sliderFontDefault = nullptr;
    wxFontPickerCtrl *m_sliderFont = nullptr;
};
