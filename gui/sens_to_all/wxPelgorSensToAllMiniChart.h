// A small time graph of one output over the base run and one constant's -10 % and +10 %
// runs, drawn by the chart graph, with a vertical tool bar to save it as a picture, copy
// it, and write its numbers as a tab-separated file. A right click in the plot offers the
// constant's runs again.
#pragma once

#include <vector>

#include <wx/panel.h>

#include "engine/files/sensitivity_option_set.h"

class wxPelgorChartGraph;
class wxPelgorSensToAllHost;

// "Effect of 'constant'\n on 'output'"; a name starting with a double quote gets no quotes.
wxString MakeChartTitle(const wxString &constant, const wxString &output);
// The tab file: the rows Time, base, -10 % and +10 % of the output, every value "%g" and
// followed by a TAB, each row ended by a line feed.
std::string sens_mini_chart_tab_text(const wxString &outputName, const std::vector<double> &times,
                                     const std::vector<double> &base, const std::vector<double> &minus,
                                     const std::vector<double> &plus);

class wxPelgorSensToAllMiniChart : public wxPanel {
public:
    // Each value series may be empty (that run is left out). output is a payoff element:
    // the chart names the variable before its last "/".
    wxPelgorSensToAllMiniChart(wxPelgorSensToAllHost *host, wxWindow *parent, const tag_sens_to_all_options &options,
                               const wxString &output, const wxString &constant, int constantIndex,
                               const std::vector<double> &times, const std::vector<double> &base,
                               const std::vector<double> &minus, const std::vector<double> &plus,
                               const wxString &yTitle);

    static wxSize GetDefaultSize() { return wxSize(250, 250); }
    // The cell of a small graph on a graph page: room for the widest line of the titles in
    // the options' title font, the number labels and axis titles in their label font (the
    // longest value-axis title standing along the plot), the tool bar and a plot; never
    // below GetDefaultSize. measure gives the default font.
    static wxSize CellSize(const tag_sens_to_all_options &options, const wxWindow *measure,
                           const std::vector<wxString> &titles = {}, const std::vector<wxString> &yTitles = {});
    // The options' title and label fonts (the window's, the title bold, where they name no face).
    static wxFont TitleFont(const tag_sens_to_all_options &options, const wxWindow *measure);
    static wxFont LabelFont(const tag_sens_to_all_options &options, const wxWindow *measure);
    const wxString &GetConstantName() const { return m_constant; }
    const wxString &GetOutputName() const { return m_outputName; }
    int GetConstantIndex() const { return m_constantIndex; }
    wxPelgorChartGraph *GetChartGraph() const { return m_chart; }
    // The menu of a right click in the plot: items 6551 to 6553 for this constant.
    wxMenu *MakePlotMenu();
    bool WriteTabFile(const wxString &path);

private:
    void OnSaveImage(wxCommandEvent &event);
    void OnCopy(wxCommandEvent &event);
    void OnExportTab(wxCommandEvent &event);

    wxPelgorSensToAllHost *m_host;
    wxString m_outputName;
    wxString m_constant;
    int m_constantIndex;
    std::vector<double> m_times, m_base, m_minus, m_plus;
    wxPelgorChartGraph *m_chart = nullptr;
};
