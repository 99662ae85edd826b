// The control panel's graph scaling page: the division counts and marker lines of new
// graphs, how their value ranges are rounded, and how the small graphs on sketch variables
// rescale during live runs. Every control stands for one engine preference; any change
// stores them all, and the graphs read them when they are next made or drawn.
#pragma once

#include <wx/window.h>

class control_page_host;
class wxCheckBox;
class wxRadioButton;
class wxSpinCtrl;
class wxTextCtrl;

class wxPelgorGraphScaling : public wxWindow {
    wxDECLARE_DYNAMIC_CLASS(wxPelgorGraphScaling);

public:
    wxPelgorGraphScaling() = default;
    // The caption is not used.
    wxPelgorGraphScaling(control_page_host *topWindow, wxWindow *parent, wxWindowID id = wxID_ANY,
                         const wxString &caption = wxString(), const wxPoint &pos = wxDefaultPosition,
                         const wxSize &size = wxSize(400, 300), long style = wxCAPTION | wxTAB_TRAVERSAL);

    // Shows the preferences as they are now; stores nothing.
    void UpdateControls();

    wxSpinCtrl *GetXDivisions() const { return m_xDivisions; }
    wxSpinCtrl *GetYDivisions() const { return m_yDivisions; }
    wxCheckBox *GetLineAtZero() const { return m_lineZero; }
    wxCheckBox *GetLineAtOne() const { return m_lineOne; }
    wxCheckBox *GetLineAtTime() const { return m_lineTime; }
    wxCheckBox *GetIncludeZero() const { return m_includeZero; }
    wxCheckBox *GetFlashRescale() const { return m_flashRescale; }
    wxCheckBox *GetKeepScale() const { return m_keepScale; }
    wxCheckBox *GetFixedScale() const { return m_fixedScale; }
    wxTextCtrl *GetMarginFactor() const { return m_marginFactor; }
    wxRadioButton *GetExactRanges() const { return m_exact; }
    wxRadioButton *GetRoundedRanges() const { return m_rounded; }

private:
    void CreateControls();
    // Copies every control into its preference.
    void OnApply(wxCommandEvent &event);

    control_page_host *m_topWindow = nullptr;
    wxSpinCtrl *m_xDivisions = nullptr;
    wxSpinCtrl *m_yDivisions = nullptr;
    wxCheckBox *m_lineZero = nullptr;
    wxCheckBox *m_lineOne = nullptr;
    wxCheckBox *m_lineTime = nullptr;
    wxCheckBox *m_includeZero = nullptr;
    wxCheckBox *m_flashRescale = nullptr;
    wxCheckBox *m_keepScale = nullptr;
    wxCheckBox *m_fixedScale = nullptr;
    wxTextCtrl *m_marginFactor = nullptr;
    wxRadioButton *m_exact = nullptr;
    wxRadioButton *m_rounded = nullptr;
};
