// The floating window of one sensitivity-to-all run: the output widget and a Close button.
// It opens at least at the tool options' window size, taller when the chart's rows need
// it, never beyond the screen's work area.
#pragma once

#include <wx/aui/framemanager.h>

#include "engine/files/sensitivity_option_set.h"
#include "gui/tool_windows/wxPelgorOutputToolWindow.h"

class wxPelgorSensToAllHost;
class wxPelgorSensToAllOutputWidget;

class wxPelgorSensToAllOutputWindow : public wxPelgorOutputToolWindow {
public:
    wxPelgorSensToAllOutputWindow(const wxString &runName, wxPelgorSensToAllHost *host, wxWindow *parent,
                                  const tag_sens_to_all_options &settings);
    ~wxPelgorSensToAllOutputWindow() override;

    wxPelgorSensToAllOutputWidget *GetWidget() const { return m_widget; }
    // Grows the window so every shown row of the chart is in view, within the work area of
    // the screen the window is on; never below the options' size (unless the screen is).
    void FitToContent();
    void OnClose(wxCloseEvent &event) override;

private:
    void OnCloseButton(wxCommandEvent &event);

    tag_sens_to_all_options m_settings;
    wxAuiManager m_aui;
    wxPelgorSensToAllHost *m_host;
    wxPelgorSensToAllOutputWidget *m_widget = nullptr;
};
