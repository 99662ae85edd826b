// The graph pages of the sensitivity-to-all widget: a grid of small time graphs, one per
// output and constant, each over the base run and the constant's two runs; and the runs
// their menus start.
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include "engine/model/var_lookup.h"
#include "engine/rundata/loaded_runs.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/message_maps.h"
#include "gui/sens_to_all/sens_batch_scope.h"
#include "gui/sens_to_all/sens_to_all_host.h"
#include "gui/app_support/sens_to_all_messages.h"
#include "gui/sens_to_all/wxPelgorSensToAllChartArea.h"
#include "gui/sens_to_all/wxPelgorSensToAllMiniChart.h"
#include "gui/sens_to_all/wxPelgorSensToAllOutputConfig.h"
#include "gui/sens_to_all/wxPelgorSensToAllOutputWidget.h"

namespace {

// The units of variable in the run's own model; empty when it has none.
wxString units_in_run(const wxString &runName, const wxString &variable)
{
    const std::string name = runName.utf8_string();
    int run = find_loaded_run(name.c_str());
    if (run < 0) run = find_run(name.c_str());
    if (run < 0) return wxString();
    // A record obtained here must be released; the returns above and the one below come before
    // there is anything to release. The units are read first, while the run and its model are
    // held.
    tag_run_rec *r = get_run(run);
    if (!r) return wxString();
    wxString units;
    model_hnd model = run_model_of(r);
    int64_t slot = -1;
    // Without a model the symbol is 0, which leaves the units empty just as an unknown variable
    // does.
    if (uint32_t symbol = model ? find_run_element(model, variable.utf8_str(), &slot) : 0)
        units = get_wxstring_units(model, symbol, false);
    release_run(r);
    return units;
}
}  // namespace

void wxPelgorSensToAllOutputWidget::OnGraphThisConstant(wxCommandEvent &, const wxArrayString &constants,
                                                        const wxArrayString &outputs, const wxArrayInt &indices,
                                                        const wxArrayInt &minusRuns, const wxArrayInt &plusRuns,
                                                        int mode)
{
    // Holds back repainting until the method returns, so the page appears whole and not graph by
    // graph.
    wxWindowUpdateLocker freeze(this);
    wxString title;
    if (mode == 0) title = wxString::Format(GetMessageText(key_sa_graphs_on), outputs.empty() ? wxString() : outputs[0]);
    else if (mode == 1) title = wxString::Format(GetMessageText(key_sa_selected_on), outputs.empty() ? wxString() : outputs[0]);
    else title = wxString::Format(GetMessageText(key_sa_graphs_of), constants.empty() ? wxString() : constants[0]);
    // The title identifies a page of all constants or of one constant, so asking again selects the
    // open page. A page of selected constants is always built anew, since the same title may stand
    // for a different selection.
    if (mode != 1) {
        for (size_t i = 0; i < m_notebook->GetPageCount(); i++) {
            if (m_notebook->GetPageText(i) == title) {
                m_notebook->SetSelection(i);
                return;
            }
        }
    }
    // Fetched before any window is made, so a failure leaves no empty tab behind.
    sens_series_reader reader = m_chart->MakeSeriesReader();
    if (!reader) return;

    std::vector<double> times;
    if (!reader(0, wxS("Time"), &times)) {
        // no time series kept: the saved times stand as their numbers
        std::vector<double> any;
        // Any series that can be read tells how many saves there are: three values give the times
        // 0, 1, 2.
        if (!outputs.empty() && reader(0, sens_payoff_element_name(outputs[0]), &any))
            for (size_t i = 0; i < any.size(); i++) times.push_back(static_cast<double>(i));
    }
    const size_t count = outputs.size() * constants.size();
    auto *page = new wxScrolledWindow(m_notebook, wxID_ANY, wxDefaultPosition, wxSize(600, 500), wxHSCROLL | wxVSCROLL,
                                      wxS("panel"));
    page->SetScrollRate(10, 10);  // a narrow window scrolls the cells across rather than squeezing them
    auto *pageSizer = new wxBoxSizer(wxVERTICAL);
    page->SetSizer(pageSizer);
    // At least one column, whatever the option says, and no more columns than graphs: an option of
    // 3 with two graphs gives 2.
    int columns = std::max(1, m_settings.graphs_per_row);
    if (count > 0 && static_cast<size_t>(columns) > count) columns = static_cast<int>(count);
    m_graphColumns = columns;
    auto *grid = new wxFlexGridSizer(columns, 0, 0);
    pageSizer->Add(grid, wxSizerFlags(1).Expand().Border());
    // one cell size for the page: room for every graph's title and value-axis title
    std::vector<wxString> titles, yTitles, units;
    for (const wxString &output : outputs) {
        const wxString variable = sens_payoff_element_name(output);
        const wxString unitsText = units_in_run(m_runName, variable);
        // The value axis shows the units, or the variable's name where there are none. One entry
        // is added per output, so units[o] below matches outputs[o].
        units.push_back(unitsText.empty() ? variable : unitsText);
        yTitles.push_back(units.back());
        for (const wxString &constant : constants) titles.push_back(MakeChartTitle(constant, variable));
    }
    // Measured over all titles before any graph is made, because every cell gets the same minimum
    // size.
    const wxSize cell = wxPelgorSensToAllMiniChart::CellSize(m_settings, page, titles, yTitles);
    for (size_t o = 0; o < outputs.size(); o++) {
        const wxString &output = outputs[o];
        const wxString variable = sens_payoff_element_name(output);
        for (size_t c = 0; c < constants.size(); c++) {
            std::vector<double> base, minus, plus;
            if (!reader(0, variable, &base)) base.clear();
            // A run number of -1, or a list shorter than the constants, leaves the series empty
            // and the graph without that line. A failed read is cleared because the reader may
            // have left zeros in the buffer.
            if (c < minusRuns.size() && minusRuns[c] >= 0 && !reader(minusRuns[c], variable, &minus)) minus.clear();
            if (c < plusRuns.size() && plusRuns[c] >= 0 && !reader(plusRuns[c], variable, &plus)) plus.clear();
            auto *chart = new wxPelgorSensToAllMiniChart(m_host, page, m_settings, output, constants[c],
                                                         c < indices.size() ? indices[c] : -1, times, base, minus, plus,
                                                         units[o]);
            chart->SetMinSize(cell);
            grid->Add(chart, wxSizerFlags(1).Expand());
        }
    }
    // Rounds up: seven graphs in three columns give (7 + 3 - 1) / 3 = 3 rows.
    const int rows = static_cast<int>((count + columns - 1) / columns);
    // The virtual size is the full grid, so the page scrolls when the notebook is smaller than
    // that.
    page->SetVirtualSize(columns * cell.x, rows * cell.y);
    m_notebook->AddPage(page, title, false);
    m_notebook->SetSelection(m_notebook->GetPageCount() - 1);
}

void wxPelgorSensToAllOutputWidget::OnGraphMenu(wxCommandEvent &event)
{
    // The graph's menu sends its constant as the event's string; without one there is nothing to
    // run.
    const wxString constant = event.GetString();
    if (constant.empty()) return;
    // Spans both runs when the command asks for -10 % and +10 %, so they form one batch.
    sens_batch_scope scope(m_host);
    wxCommandEvent batch(wxEVT_MENU, event.GetId());
    // Marks the runs as part of a batch, which keeps the constant from being looked up on the
    // sketch.
    batch.SetInt(1);
    m_chart->OnSimulateThisConstant(batch, constant);
}
