// The file format page: how the model text file is written (sketch format, equation order
// and form, the settings side file, the views' zoom and scroll), with one button for the
// combination that suits version control.
#pragma once

#include "gui/settings/model_settings_context.h"
#include "gui/settings/model_settings_page.h"

class wxBitmapButton;
class wxCheckBox;
class wxChoice;

class wxPelgorModelSettingsDialog_FileFormat : public wxPelgorModelSettingsPage {
public:
    wxPelgorModelSettingsDialog_FileFormat(const tag_model_settings_context &context, wxWindow *parent,
                                           wxWindowID id = wxID_ANY, const wxPoint &pos = wxDefaultPosition,
                                           const wxSize &size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    void OnDismiss(wxCommandEvent &event) override;

    wxBitmapButton *GetVersionControlButton() const { return m_versionControl; }
    wxChoice *GetSketchFormatChoice() const { return m_sketchFormat; }

private:
    void CreateControls();
    bool IsTextModel() const;
    void OnVersionControlDefaults(wxCommandEvent &event);

    model_hnd m_model;
    wxString m_fileName;
    wxCheckBox *m_sideFile = nullptr;
    wxCheckBox *m_noViewScroll = nullptr;
    wxChoice *m_equationForm = nullptr;
    wxChoice *m_equationOrder = nullptr;
    wxChoice *m_viewZoom = nullptr;
    wxChoice *m_sketchFormat = nullptr;
    wxBitmapButton *m_versionControl = nullptr;
};
