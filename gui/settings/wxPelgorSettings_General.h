// The General page of the preferences: opening the last model at start-up ("StartEmpty"
// in the settings file), how messages and warnings are reported, the unit of length, where
// a newly loaded run goes and whether a run may overwrite its data file unasked.
#pragma once

#include "gui/settings/wxPelgorSettings_Base.h"

class wxCheckBox;
class wxChoice;

class wxPelgorSettings_General : public wxPelgorSettings_Base {
public:
    wxPelgorSettings_General() = default;
    wxPelgorSettings_General(wxWindow *parent, const wxPoint &pos = wxDefaultPosition,
                             const wxSize &size = wxSize(400, 300), long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style);

    // Writes the controls into the preferences and "StartEmpty" into the settings file.
    // Needs no restart: the event's integer is left alone.
    void OnDismiss(wxCommandEvent &event);

    wxCheckBox *m_option4813 = nullptr;
    wxCheckBox *m_showMacroInternals = nullptr;
    wxCheckBox *m_quietWhileRunning = nullptr;
    wxCheckBox *m_silentWhileRunning = nullptr;
    wxCheckBox *m_openLastModel = nullptr;
    wxCheckBox *m_option4788 = nullptr;
    wxCheckBox *m_hideWarnings = nullptr;
    wxCheckBox *m_showAllWarnings = nullptr;
    wxChoice *m_lengthUnit = nullptr;
    wxChoice *m_newRunPosition = nullptr;
    wxChoice *m_overwriteQuestion = nullptr;

private:
    bool m_shownMacroInternals = false;  // as the page opened

    void CreateControls();
    void FillControls();
    // Every warning can be asked for only while warnings are not hidden.
    void UpdateEnableState();
    void OnHideWarnings(wxCommandEvent &event);
};
