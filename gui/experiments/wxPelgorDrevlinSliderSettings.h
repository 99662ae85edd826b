// The settings of one live slider: its range (minimum, maximum, increment), its value, the
// element of a subscripted constant it drives, the value the live run started with, and
// optionally the range written into the variable's equation. A maximum below the minimum
// is refused with a message; nothing is written before OK.
#pragma once

#include <cstdint>

#include <wx/dialog.h>

#include "engine/model/model_block.h"

class wxCheckBox;
class wxChoice;
class wxTextCtrl;

// A live slider as the dialog edits it.
struct tag_slider_settings {
    int64_t slot;
    uint32_t symbol;
    double minimum, maximum, increment;
};

// What the dialog asks of the sketch that owns the slider.
class wxPelgorDrevlinSliderHost {
public:
    virtual ~wxPelgorDrevlinSliderHost() = default;
    virtual model_hnd GetSliderModel() = 0;
    // The value the next live run starts slot with.
    virtual double GetSliderValue(int64_t slot) = 0;
    // Stores the slider's new settings and value: true when the value changed (a live run
    // is then wanted).
    virtual bool StoreSlider(const tag_slider_settings &settings, double value, bool has_value) = 0;
    virtual void RequestLiveRun() = 0;
};

class wxPelgorDrevlinSliderSettings : public wxDialog {
public:
    wxPelgorDrevlinSliderSettings(wxWindow *parent, wxPelgorDrevlinSliderHost *host, const tag_slider_settings &slider,
                                  const wxString &variable_name);

    // Writes the fields into the slider (element: an index into the variable's elements, -1
    // the choice's); false, with the refusal said, when the maximum lies below the minimum.
    bool SaveChanges(int64_t element);

    wxTextCtrl *GetValueText() const { return m_valueText; }
    wxTextCtrl *GetMinText() const { return m_minText; }
    wxTextCtrl *GetMaxText() const { return m_maxText; }
    wxTextCtrl *GetIncrementText() const { return m_incrementText; }
    wxChoice *GetElementChoice() const { return m_elementChoice; }
    wxCheckBox *GetApplyToEquationCheck() const { return m_applyToEquation; }

private:
    void CreateControls();
    void ShowElementValue();
    void OnValueTextChanged(wxCommandEvent &event);
    void OnSubscriptSelection(wxCommandEvent &event);
    void OnDrevlinReset(wxCommandEvent &event);
    void OnOK(wxCommandEvent &event);

    wxPelgorDrevlinSliderHost *m_host;
    tag_slider_settings m_slider;
    int64_t m_firstSlot = -1;
    int64_t m_elementIndex = -1;
    bool m_suppressTextEvents = false;
    bool m_valueModified = false;
    wxTextCtrl *m_valueText = nullptr;
    wxTextCtrl *m_minText = nullptr;
    wxTextCtrl *m_maxText = nullptr;
    wxTextCtrl *m_incrementText = nullptr;
    wxChoice *m_elementChoice = nullptr;
    wxCheckBox *m_applyToEquation = nullptr;
};
