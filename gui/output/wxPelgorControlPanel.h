// The control panel of a main window: a tabbed notebook whose pages (datasets, custom
// graphs, time axis, variables, graph scaling, views, placeholders) are made when first
// shown, brought up to date on request and destroyed when their tab is closed. Closing the
// last tab hides the panel's pane instead.
#pragma once

#include <set>

#include <wx/aui/auibook.h>

#include "gui/output/wxPelgorControlPanelHost.h"

class wxPelgorCustomGraphControlPanelPane;
class wxPelgorDatasetManager;
class wxPelgorGraphScaling;
class wxPelgorTimeAxis;
class wxPelgorPlaceholderControlPanelPane;
class wxPelgorVariableList;

class wxPelgorControlPanel : public wxAuiNotebook {
public:
    wxPelgorControlPanel(wxPelgorControlPanelHost *topWindow, wxWindow *parent, wxWindowID id = wxID_ANY,
                         const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize, long style = 0);
    ~wxPelgorControlPanel() override = default;

    void ShowDatasetsPage();
    void ShowCustomGraphsPage();
    void ShowTimeAxisPage();
    void ShowVariablesPage();
    void ShowGraphScalingPage();
    void ShowViewsPage();
    void ShowPlaceholderPage();

    void SelectPage(wxWindow *page);
    // Refreshes every page that exists.
    void UpdatePages();
    void UpdateDatasetsPage();
    void UpdateCustomGraphsPage();
    // The pages' text-entry windows, which keep their keystrokes.
    void AddKeyInputWindows(std::set<wxWindow *> &windows);
    // Stores the pane's floating place into the preferences while the pane is shown.
    void SavePaneGeometry(const class wxAuiPaneInfo &pane);

    wxPelgorDatasetManager *GetDatasetsPage() const { return m_datasetsPage; }
    wxPelgorVariableList *GetVariablesPage() const { return m_variablesPage; }
    wxPelgorVariableList *GetViewsPage() const { return m_viewsPage; }
    wxPelgorGraphScaling *GetGraphScalingPage() const { return m_graphScalingPage; }
    wxPelgorCustomGraphControlPanelPane *GetCustomGraphsPage() const { return m_customGraphsPage; }
    wxPelgorTimeAxis *GetTimeAxisPage() const { return m_timeAxisPage; }
    wxPelgorPlaceholderControlPanelPane *GetPlaceholderPage() const { return m_placeholderPage; }

private:
    void CreatePages();
    void OnPageClose(wxAuiNotebookEvent &event);
    // Adds page as the last tab, selected, under the message of key.
    void AddPageTab(wxWindow *page, long key);
    // Brings a shown page forward and lets it lay itself out again.
    void Present(wxWindow *page);

    wxPelgorControlPanelHost *m_topWindow = nullptr;
    wxPelgorDatasetManager *m_datasetsPage = nullptr;
    wxPelgorVariableList *m_variablesPage = nullptr;
    wxPelgorTimeAxis *m_timeAxisPage = nullptr;
    wxPelgorGraphScaling *m_graphScalingPage = nullptr;
    wxPelgorCustomGraphControlPanelPane *m_customGraphsPage = nullptr;
    wxPelgorPlaceholderControlPanelPane *m_placeholderPage = nullptr;
    wxPelgorVariableList *m_viewsPage = nullptr;
};
