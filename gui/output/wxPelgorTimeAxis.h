// The control panel's time-axis page: the time-base variable of the axis, the start,
// current and end times of the model's settings (slider and spin fields) and the two label
// flags that decide whether output labels carry names and units.
#pragma once

#include <set>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/window.h>

#include "gui/output/wxPelgorControlPanelHost.h"
#include "gui/output/wxPelgorTripleSlider.h"

class wxPelgorTimeAxis : public wxWindow {
public:
    wxPelgorTimeAxis() = default;
    wxPelgorTimeAxis(wxPelgorControlPanelHost *topWindow, wxWindow *parent, wxWindowID id = wxID_ANY,
                     const wxString &caption = wxString(), const wxPoint &pos = wxDefaultPosition,
                     const wxSize &size = wxDefaultSize, long style = 0);
    bool Create(wxWindow *parent, wxWindowID id, const wxString &caption, const wxPoint &pos, const wxSize &size,
                long style);

    // Shows the current model's axis, times and label flags afresh.
    void UpdateControls();
    // The spin fields keep their keystrokes.
    void AddKeyInputWindows(std::set<wxWindow *> &windows);

    wxChoice *GetAxisChoice() const { return m_axisChoice; }
    wxSpinCtrl *GetStartSpin() const { return m_startSpin; }
    wxSpinCtrl *GetCurrentSpin() const { return m_currentSpin; }
    wxSpinCtrl *GetEndSpin() const { return m_endSpin; }
    wxPelgorTripleSlider *GetSlider() const { return m_slider; }
    wxCheckBox *GetNameCheck() const { return m_nameCheck; }
    wxCheckBox *GetUnitsCheck() const { return m_unitsCheck; }
    wxButton *GetResetButton() const { return m_resetButton; }

private:
    void CreateControls();
    void OnAxisVariableChoice(wxCommandEvent &event);
    void OnSlider(wxCommandEvent &event);
    void OnResetRange(wxCommandEvent &event);
    void OnStartSpin(wxSpinEvent &event);
    void OnCurrentSpin(wxSpinEvent &event);
    void OnEndSpin(wxSpinEvent &event);
    void OnShowNameCheck(wxCommandEvent &event);
    void OnShowUnitsCheck(wxCommandEvent &event);
    void StoreTime(uint32_t byte, double value);

    wxPelgorControlPanelHost *m_topWindow = nullptr;
    wxChoice *m_axisChoice = nullptr;
    wxCheckBox *m_nameCheck = nullptr;
    wxCheckBox *m_unitsCheck = nullptr;
    wxButton *m_resetButton = nullptr;
    wxSpinCtrl *m_startSpin = nullptr;
    wxSpinCtrl *m_currentSpin = nullptr;
    wxSpinCtrl *m_endSpin = nullptr;
    wxPelgorTripleSlider *m_slider = nullptr;
    bool m_inSliderEvent = false;

    wxDECLARE_DYNAMIC_CLASS(wxPelgorTimeAxis);
};
