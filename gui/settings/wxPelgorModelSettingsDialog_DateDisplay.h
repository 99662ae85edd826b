// The date display page: the label of Time, the date format, the date at model time 0 and
// the unit in which model time counts, used while the model shows dates.
#pragma once

#include "gui/settings/model_settings_context.h"
#include "gui/settings/model_settings_page.h"

class wxChoice;
class wxComboBox;
class wxTextCtrl;

class wxPelgorModelSettingsDialog_DateDisplay : public wxPelgorModelSettingsPage {
public:
    wxPelgorModelSettingsDialog_DateDisplay(const tag_model_settings_context &context, wxWindow *parent,
                                            wxWindowID id = wxID_ANY, const wxPoint &pos = wxDefaultPosition,
                                            const wxSize &size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    void OnDismiss(wxCommandEvent &event) override;

    wxComboBox *GetFormatBox() const { return m_format; }
    wxChoice *GetUnitChoice() const { return m_unit; }

private:
    void CreateControls();
    // The base date and unit controls as one text, to tell whether the user changed them.
    wxString BaseText() const;

    model_hnd m_model;
    wxTextCtrl *m_label = nullptr;
    wxComboBox *m_format = nullptr;
    wxTextCtrl *m_year = nullptr;
    wxChoice *m_month = nullptr;
    wxChoice *m_day = nullptr;
    wxChoice *m_unit = nullptr;
    wxString m_shownBase;
};
