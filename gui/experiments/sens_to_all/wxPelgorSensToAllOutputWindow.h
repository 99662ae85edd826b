// The floating window of one sensitivity-to-all run: the output widget and a Close button.
// It opens at the tool options' window size and cannot be made smaller.
#pragma once

#include <wx/aui/framemanager.h>

#include "engine/files/sensitivity_option_set.h"
#include "gui/experiments/tools/wxPelgorOutputToolWindow.h"

class wxPelgorSensToAllHost;
class wxPelgorSensToAllOutputWidget;

class wxPelgorSensToAllOutputWindow : public wxPelgorOutputToolWindow {
public:
    wxPelgorSensToAllOutputWindow(const wxString &runName, wxPelgorSensToAllHost *host, wxWindow *parent,
                                  const tag_sens_to_all_options &settings);
    ~wxPelgorSensToAllOutputWindow() override;

    wxPelgorSensToAllOutputWidget *GetWidget() const { return m_widget; }
    void OnClose(wxCloseEvent &event) override;

private:
    void OnCloseButton(wxCommandEvent &event);

    tag_sens_to_all_options m_settings;
    wxAuiManager m_aui;
    wxPelgorSensToAllHost *m_host;
    wxPelgorSensToAllOutputWidget *m_widget = nullptr;
};
