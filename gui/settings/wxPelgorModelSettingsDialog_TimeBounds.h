// The time bounds page: INITIAL TIME, FINAL TIME, TIME STEP and SAVEPER with their shared
// unit. A control variable that is not one number shows an edit button instead of a field.
#pragma once

#include <string>

#include "gui/settings/model_settings_context.h"
#include "gui/settings/model_settings_page.h"
#include "gui/settings/time_bounds_values.h"

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxTextCtrl;

class wxPelgorModelSettingsDialog_TimeBounds : public wxPelgorModelSettingsPage {
public:
    wxPelgorModelSettingsDialog_TimeBounds(const tag_model_settings_context &context, wxWindow *parent,
                                           wxWindowID id = wxID_ANY, const wxPoint &pos = wxDefaultPosition,
                                           const wxSize &size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // Writes what changed; a field that does not start with a number is named in a message
    // and leaves its variable as it was.
    void OnDismiss(wxCommandEvent &event) override;
    // False, after a message naming it and with its field in focus, while TIME STEP or an
    // own SAVEPER reads 0 or below: no run could take it, so the dialog stays open.
    bool IsReadyToRun() override;

    // For tests: the value field of bound (null when an edit button stands for it).
    wxWindow *GetValueControl(int bound) const { return m_value[bound]; }
    wxComboBox *GetUnitBox() const { return m_unitBox; }
    wxCheckBox *GetSaveperIsStepBox() const { return m_saveperIsStep; }

private:
    void CreateControls();
    tag_time_bounds_form ReadForm() const;
    void OnSaveperIsStep(wxCommandEvent &event);
    // While SAVEPER = TIME STEP is ticked, its field shows the TIME STEP being typed.
    void ShowStepAsSaveper();

    tag_model_settings_context m_context;
    tag_time_bounds_form m_shown;  // the form as filled, to write only what changed
    std::string m_mixedUnits;
    wxWindow *m_value[n_time_bounds] = {};  // wxTextCtrl, or wxComboBox for TIME STEP
    wxComboBox *m_unitBox = nullptr;
    wxCheckBox *m_saveperIsStep = nullptr;
};
