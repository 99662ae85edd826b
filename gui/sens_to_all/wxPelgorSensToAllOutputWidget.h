// The content of a sensitivity-to-all window: a notebook whose first page stacks the
// payoff and measure strip, a tool bar (select, sort, display switches, Report…) and the
// chart area; further pages hold grids of small time graphs asked for from the chart.
// The first page cannot be closed; a graph page is destroyed with its tab.
#pragma once

#include <wx/aui/auibook.h>
#include <wx/checkbox.h>

#include "engine/files/sensitivity_option_set.h"
#include "gui/output/wxPelgorOutputWidget.h"

class wxPelgorSensToAllChartArea;
class wxPelgorSensToAllHost;
class wxPelgorSensToAllOutputConfig;

// The widget's tool bar commands (the chart area's are in its header).
enum : int {
    id_sa_select_all = 6542,
    id_sa_deselect_all = 6543,
    id_sa_sort_largest = 6544,
    id_sa_sort_smallest = 6545,
    id_sa_sort_az = 6546,
    id_sa_sort_za = 6547,
};

class wxPelgorSensToAllOutputWidget : public wxPelgorOutputWidget {
public:
    wxPelgorSensToAllOutputWidget(const wxString &runName, wxPelgorSensToAllHost *host, wxWindow *parent,
                                  const tag_sens_to_all_options &settings, const wxSize &size);

    int LoadSensRun();
    wxAuiNotebook *GetOutputNotebook() const { return m_notebook; }
    wxPelgorSensToAllChartArea *GetChartArea() const { return m_chart; }
    wxPelgorSensToAllOutputConfig *GetOutputConfig() const { return m_config; }
    wxWindow *GetMainPage() const { return m_mainPage; }
    wxCheckBox *GetCheckBox(int which) const { return m_checks[which]; }

    // Builds (or, for one constant or all constants on an output, selects the page built
    // before) a page of small graphs: every output against every constant. mode 0 all
    // shown constants, 1 the selected ones, 2 one constant against all payoff lines.
    void OnGraphThisConstant(wxCommandEvent &event, const wxArrayString &constants, const wxArrayString &outputs,
                             const wxArrayInt &indices, const wxArrayInt &minusRuns, const wxArrayInt &plusRuns,
                             int mode);
    // A small graph's menu item 6551 to 6553: its constant's runs as a batch.
    void OnGraphMenu(wxCommandEvent &event);
    // The columns of the last graph page built.
    int GetGraphColumns() const { return m_graphColumns; }

    // --- output widget operations: nothing to do for this widget ---
    void SetSelected(bool) override {}
    bool DataChanged(void *, bool flag, double, double, double) override { return flag; }
    void SetScale(double) override {}
    bool DrawToDC(wxDC &, bool, bool overlay) override { return overlay; }

private:
    void CreateControls();
    wxWindow *CreateSensTab(wxAuiNotebook *notebook);
    void CreateSensToolBar(wxWindow *page, wxSizer *sizer);
    void OnPageClose(wxAuiNotebookEvent &event);
    void OnSize(wxSizeEvent &event);
    void OnIdle(wxIdleEvent &event);

    int m_graphColumns = 0;
    bool m_needsLayout = false;
    wxPelgorSensToAllHost *m_host;
    wxPelgorSensToAllOutputConfig *m_config = nullptr;
    wxPelgorSensToAllChartArea *m_chart = nullptr;
    wxWindow *m_mainPage = nullptr;
    tag_sens_to_all_options m_settings;
    wxAuiNotebook *m_notebook = nullptr;
    wxString m_runName;
    wxCheckBox *m_checks[3] = {nullptr, nullptr, nullptr};
};
