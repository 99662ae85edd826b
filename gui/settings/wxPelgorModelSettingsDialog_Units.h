// The units equivalences page. With a model it edits the model's equivalence lines and its
// strict-units option, and copies the lines from and to the defaults of the settings file;
// without one (the preferences dialog) it edits those defaults.
#pragma once

#include <string>
#include <vector>

#include "gui/settings/model_settings_context.h"
#include "gui/settings/model_settings_page.h"

class wxCheckBox;
class wxEditableListBox;

class wxPelgorModelSettingsDialog_Units : public wxPelgorModelSettingsPage {
public:
    // The page of the model in context.
    wxPelgorModelSettingsDialog_Units(const tag_model_settings_context &context, wxWindow *parent,
                                      wxWindowID id = wxID_ANY, const wxPoint &pos = wxDefaultPosition,
                                      const wxSize &size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    // The page of the default equivalences.
    explicit wxPelgorModelSettingsDialog_Units(wxWindow *parent);

    // Stores the lines (and the strict-units option) in the model, or the default lines in
    // the settings file.
    void OnDismiss(wxCommandEvent &event) override;

    wxEditableListBox *GetList() const { return m_list; }
    wxCheckBox *GetStrictBox() const { return m_strict; }

private:
    void CreateControls();
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string> &lines);
    void OnLoadDefaults(wxCommandEvent &event);
    void OnStoreDefaults(wxCommandEvent &event);

    model_hnd m_model = nullptr;  // null: the default equivalences
    wxEditableListBox *m_list = nullptr;
    wxCheckBox *m_strict = nullptr;
};
