// The rescale command's dialog: a horizontal and a vertical percentage, whether each applies
// to positions and to sizes, whether the vertical one follows the horizontal one, and the
// current view or all views. It checks the percentages it uses and changes nothing itself.
#pragma once

#include <wx/dialog.h>

class wxCheckBox;
class wxRadioButton;
class wxTextCtrl;

class wxPelgorRescaleSketchesDialog : public wxDialog {
public:
    explicit wxPelgorRescaleSketchesDialog(wxWindow *parent);

    // A percentage text read as a number; -1 when it is not wholly one.
    double GetHorizontalPercent() const;
    double GetVerticalPercent() const;
    bool GetScaleXPositions() const;
    bool GetScaleWidths() const;
    bool GetScaleYPositions() const;
    bool GetScaleHeights() const;
    bool GetSameFactor() const;
    bool GetAllViews() const;

    // Ends with wxID_OK once the percentages in use lie within 20 to 500, else says which
    // one does not and stays open.
    void OnOK(wxCommandEvent &event);

    wxTextCtrl *GetHorizontalText() const { return m_horizontalPercent; }
    wxTextCtrl *GetVerticalText() const { return m_verticalPercent; }
    wxCheckBox *GetSameFactorCheck() const { return m_sameFactor; }
    wxCheckBox *GetScaleWidthsCheck() const { return m_scaleWidths; }
    wxCheckBox *GetScaleHeightsCheck() const { return m_scaleHeights; }
    wxRadioButton *GetAllViewsButton() const { return m_allViews; }
    // Tests see the refusal here instead of in a message box.
    static void SetRefusalHookForTest(void (*hook)(long message)) { s_refusalHook = hook; }

private:
    void CreateControls();
    void Refuse(long message);

    wxTextCtrl *m_horizontalPercent = nullptr;
    wxCheckBox *m_scaleXPositions = nullptr;
    wxCheckBox *m_scaleWidths = nullptr;
    wxTextCtrl *m_verticalPercent = nullptr;
    wxCheckBox *m_scaleYPositions = nullptr;
    wxCheckBox *m_scaleHeights = nullptr;
    wxCheckBox *m_sameFactor = nullptr;
    wxRadioButton *m_currentViewOnly = nullptr;
    wxRadioButton *m_allViews = nullptr;
    static void (*s_refusalHook)(long message);
};
