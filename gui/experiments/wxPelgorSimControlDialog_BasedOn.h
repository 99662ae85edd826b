// The based-on page: an earlier run of the same model that the next run is based on, with
// a time of that run behind a check box. The run file is checked before it is stored: a
// run data file of a simulation, sensitivity or payoff run, made from this very model.
#pragma once

#include "gui/experiments/wxPelgorSimControlPage.h"

class wxBitmapButton;
class wxCheckBox;
class wxTextCtrl;
class wxPelgorSimControlHost;
class wxTextCtrl_ForceFileExtension;

class wxPelgorSimControlDialog_BasedOn : public wxPelgorSimControlPage {
public:
    wxPelgorSimControlDialog_BasedOn(wxPelgorSimControlHost *host, wxWindow *parent, wxWindowID id = wxID_ANY,
                                     const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize,
                                     long style = wxTAB_TRAVERSAL);

    // Checks the run file (with messages) and stores it with the box and the time; a
    // refused file clears the based-on run and its box.
    void OnDismiss(wxCommandEvent &event) override;
    // true when path is empty or names a usable run. A name without extension that does
    // not open is tried once more as the bare name with ".ydfx" (the field then shows it);
    // a file that does not open empties the field.
    bool CheckBaseRun(const wxString &path, bool messages);
    void UpdateEnabling();

    bool GetOption() const;
    void SetOption(bool on);
    // The time field as a number: the missing value when empty; the missing value empties it.
    double GetValue() const;
    void SetValue(double value);
    wxString GetBaseRun() const;
    void SetBaseRun(const wxString &path);
    wxTextCtrl_ForceFileExtension *GetBaseRunCtrl() const { return m_baseRunCtrl; }
    wxCheckBox *GetOptionCheckBox() const { return m_optionCheckBox; }
    wxTextCtrl *GetValueCtrl() const { return m_valueCtrl; }

private:
    void CreateControls();
    void OnBrowseBaseRun(wxCommandEvent &event);
    void OnOptionChanged(wxCommandEvent &event);
    void ShowMessage(const wxString &text);

    wxPelgorSimControlHost *m_host;
    wxTextCtrl_ForceFileExtension *m_baseRunCtrl = nullptr;
    wxBitmapButton *m_browseButton = nullptr;
    wxBitmapButton *m_helpButton = nullptr;
    wxCheckBox *m_optionCheckBox = nullptr;
    wxTextCtrl *m_valueCtrl = nullptr;
};
