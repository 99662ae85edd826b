// The Kalman page: the switch of Kalman filtering for the model's runs, its parameter file,
// its payoff definition file, its whole-number setting and the extended payoff reporting
// box the first optimisation page shares. It only edits what the model file keeps.
#pragma once

#include <vector>

#include "gui/experiments/wxPelgorSimControlPage.h"

class wxCheckBox;
class wxTextCtrl;
class wxPelgorSimControlHost;
class wxPelgorSimControl_Dialog;
class wxTextCtrl_ForceFileExtension;

class wxPelgorSimControlDialog_Kalman : public wxPelgorSimControlPage {
public:
    wxPelgorSimControlDialog_Kalman(wxPelgorSimControlHost *host, wxPelgorSimControl_Dialog *dialog, wxWindow *parent,
                                    wxWindowID id = wxID_ANY, const wxPoint &pos = wxDefaultPosition,
                                    const wxSize &size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // Writes every field, whether the switch is on or off; the setting keeps its low 8 bits.
    void OnDismiss(wxCommandEvent &event) override;
    void SetSharedOption(bool value) override;
    void LoadFromModel();
    // The fields follow the switch; switched on with no parameter file, "kalman.prm".
    void UpdateEnabling();

    bool GetKalmanOn() const;
    void SetKalmanOn(bool on);
    wxString GetParameterFile() const;
    void SetParameterFile(const wxString &path);
    wxString GetPayoffFile() const;
    void SetPayoffFile(const wxString &path);
    long GetKalmanValue() const;
    void SetKalmanValue(long value);
    bool GetSharedOption() const;
    wxCheckBox *GetKalmanOnCheck() const { return m_kalmanOnCheck; }
    wxCheckBox *GetExtendedReportingCheck() const { return m_extendedReportingCheck; }
    wxTextCtrl *GetValueCtrl() const { return m_valueCtrl; }
    const std::vector<wxWindow *> &GetEnableList() const { return m_enableList; }

private:
    void CreateControls();
    void OnKalmanOnChanged(wxCommandEvent &event);
    void OnBrowseParameterFile(wxCommandEvent &event);
    void OnBrowsePayoff(wxCommandEvent &event);
    void OnValueHelp(wxCommandEvent &event);
    void OnSharedOptionChanged(wxCommandEvent &event);

    wxPelgorSimControlHost *m_host;
    wxPelgorSimControl_Dialog *m_dialog;
    wxCheckBox *m_kalmanOnCheck = nullptr;
    wxTextCtrl_ForceFileExtension *m_parameterCtrl = nullptr;
    wxTextCtrl_ForceFileExtension *m_payoffCtrl = nullptr;
    wxTextCtrl *m_valueCtrl = nullptr;
    wxCheckBox *m_extendedReportingCheck = nullptr;
    // labels and buttons that follow the switch with the fields
    std::vector<wxWindow *> m_enableList;
};
