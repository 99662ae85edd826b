// The Sketch page of the preferences: what new views and models take (font, colours,
// classic style), the arrow style, the sizes new words and valves get, and the look of the
// live-simulation sliders. The classic-style and compact-slider flags and the font have
// settings keys; the other values last until the program ends.
#pragma once

#include <cstdint>

#include <wx/colour.h>
#include <wx/font.h>

#include "gui/settings/wxPelgorSettings_Base.h"

class wxCheckBox;
class wxFontPickerCtrl;
class wxNotebook;
class wxTextCtrl;
class wxPelgorColourPickerControl;

class wxPelgorSettings_Sketch : public wxPelgorSettings_Base {
public:
    wxPelgorSettings_Sketch() = default;
    wxPelgorSettings_Sketch(wxWindow *parent, const wxPoint &pos = wxDefaultPosition,
                            const wxSize &size = wxSize(400, 300), long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style);

    // Writes every control into the preferences (the font only when its picker changed);
    // needs no restart.
    void OnDismiss(wxCommandEvent &event);
    // The four slider pickers back to the standard colours, which OnDismiss then stores.
    void OnResetSliderColours(wxCommandEvent &event);

    wxCheckBox *m_compactSliders = nullptr;
    wxCheckBox *m_classicSketch = nullptr;
    wxFontPickerCtrl *m_font = nullptr;
    wxPelgorColourPickerControl *m_fillColour = nullptr;
    wxPelgorColourPickerControl *m_outlineColour = nullptr;
    wxPelgorColourPickerControl *m_backgroundColour = nullptr;
    wxPelgorColourPickerControl *m_shadowColour = nullptr;
    wxCheckBox *m_filledHeads = nullptr;
    wxCheckBox *m_polarityAtHead = nullptr;
    wxTextCtrl *m_polarityOffset = nullptr;
    wxTextCtrl *m_headWidth = nullptr;
    wxTextCtrl *m_headLength = nullptr;
    wxPelgorColourPickerControl *m_arrowColour = nullptr;
    wxPelgorColourPickerControl *m_secondArrowColour = nullptr;
    wxPelgorColourPickerControl *m_sliderBar = nullptr;
    wxPelgorColourPickerControl *m_sliderTrack = nullptr;
    wxPelgorColourPickerControl *m_sliderKnob = nullptr;
    wxPelgorColourPickerControl *m_sliderActiveKnob = nullptr;
    wxTextCtrl *m_valveHeight = nullptr;
    wxTextCtrl *m_valveWidth = nullptr;
    wxTextCtrl *m_boxWidth = nullptr;
    wxTextCtrl *m_boxHeight = nullptr;
    wxTextCtrl *m_circleSize = nullptr;

private:
    void CreateControls();
    wxWindow *CreateAppearancePage(wxNotebook *book);
    wxWindow *CreateSlidersPage(wxNotebook *book);
    void FillControls();
    void FillSliderColours();
    // The integer fields with the settings they show, in one order for filling and storing.
    struct integer_field {
        wxTextCtrl *const *field;
        int32_t *setting;
    };
    static constexpr int n_integer_fields = 8;
    void IntegerFields(integer_field (&fields)[n_integer_fields]);

    // the picker's font as the page opened
    wxFont m_shownFont;
    wxColour m_shownFontColour;
};
