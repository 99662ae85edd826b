// The optimisation page: the payoff definition file and the optimisation control file the
// model keeps for an optimisation, and (first variant) the extended payoff reporting box
// the Kalman page shares. It only edits the names; nothing here runs an optimisation.
#pragma once

#include <cstdint>

#include "gui/experiments/wxPelgorSimControlPage.h"

class wxCheckBox;
class wxPelgorSimControlHost;
class wxPelgorSimControl_Dialog;
class wxTextCtrl_ForceFileExtension;

class wxPelgorSimControlDialog_Optimize : public wxPelgorSimControlPage {
public:
    // variant 0 edits the first pair of names and has the shared box; 1 the second pair.
    wxPelgorSimControlDialog_Optimize(wxPelgorSimControlHost *host, wxPelgorSimControl_Dialog *dialog,
                                      wxWindow *parent, uint32_t variant, wxWindowID id = wxID_ANY,
                                      const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize,
                                      long style = wxTAB_TRAVERSAL);

    void OnDismiss(wxCommandEvent &event) override;
    // Both files named; else false after the message of the first one missing.
    bool IsReadyToRun() override;
    void SetSharedOption(bool value) override;
    bool GetSharedOption() const;
    wxString GetPayoffFile() const;
    wxString GetControlFile() const;
    // Set the field, made relative to the model's folder when it lies inside it.
    void SetPayoffFile(const wxString &path);
    void SetControlFile(const wxString &path);
    wxTextCtrl_ForceFileExtension *GetPayoffCtrl() const { return m_payoffCtrl; }
    wxTextCtrl_ForceFileExtension *GetControlCtrl() const { return m_controlCtrl; }
    wxCheckBox *GetExtendedReportingCheck() const { return m_extendedReportingCheck; }
    // Empties both names and clears the box once the user agrees.
    void OnResetSettings(wxCommandEvent &event);

private:
    void CreateControls();
    void OnBrowsePayoff(wxCommandEvent &event);
    void OnBrowseControl(wxCommandEvent &event);
    void OnSharedOptionChanged(wxCommandEvent &event);
    // The two name fields of the record this variant edits; null for another variant.
    uint32_t *PayoffField(struct tag_model_settings *s) const;
    uint32_t *ControlField(struct tag_model_settings *s) const;

    uint32_t m_variant;
    wxPelgorSimControlHost *m_host;
    wxPelgorSimControl_Dialog *m_dialog;
    wxTextCtrl_ForceFileExtension *m_payoffCtrl = nullptr;
    wxTextCtrl_ForceFileExtension *m_controlCtrl = nullptr;
    wxCheckBox *m_extendedReportingCheck = nullptr;
};
