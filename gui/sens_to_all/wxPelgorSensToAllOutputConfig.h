// The strip above the sensitivity-to-all chart: which payoff variable the bars measure
// (a choice of the run's payoff names) and by which of the nine measures. A new choice goes
// straight to the chart area, which fills the strip after every load.
#pragma once

#include <wx/choice.h>
#include <wx/panel.h>

class wxPelgorSensToAllChartArea;

// Empties choice and appends the nine measures' names, entry i for measure i.
void PopulateWhatToShowChoice(wxChoice *choice);
// The variable name of a payoff element: the text before its last "/" when that "/" is not
// its first character, else the whole element.
wxString sens_payoff_element_name(const wxString &element);

class wxPelgorSensToAllOutputConfig : public wxPanel {
public:
    wxPelgorSensToAllOutputConfig(wxPelgorSensToAllChartArea *chart, wxWindow *parent);

    // The payoff names of the chart's lines (the last line's chosen), the payoff text with
    // the lines and their weights as the names' hover text, and the measure. An empty list
    // keeps the names and the hover text shown before.
    void UpdateFromChartArea();
    // Hands the chosen measure and payoff name to the chart area.
    void ApplyWhatToShow();
    wxString GetPayoffName() const;
    wxChoice *GetPayoffChoice() const { return m_payoff; }
    wxChoice *GetWhatToShowChoice() const { return m_whatToShow; }

private:
    void CreateControls();
    void OnChoice(wxCommandEvent &event);

    wxPelgorSensToAllChartArea *m_chart;
    wxChoice *m_payoff = nullptr;
    wxChoice *m_whatToShow = nullptr;
};
