// The chart area's measures, bar scale and report file. The numbers come from the shared
// report maths, so the window and pelgor-cli compute them alike.
#include <cmath>
#include <map>

#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "engine/rundata/loaded_runs.h"
#include "engine/analysis/sens_report.h"
#include "engine/analysis/sensitivity_to_all.h"
#include "gui/app_support/message_maps.h"
#include "gui/sens_to_all/sens_to_all_host.h"
#include "gui/app_support/sens_to_all_messages.h"
#include "gui/sens_to_all/wxPelgorSensToAllChartArea.h"

namespace {

// The run table index of the chart's run, loading it when needed; -1 when there is none.
int chart_run_index(const wxString &runName)
{
    // Held in a variable because both lookups below take a pointer into it.
    const std::string name = runName.utf8_string();
    int run = find_loaded_run(name.c_str());
    return run >= 0 ? run : find_run(name.c_str());
}

}  // namespace

void wxPelgorSensToAllChartArea::SetWhatToShow(int what, const wxString &output)
{
    // An unknown measure falls back to the mean absolute change rather than leaving the chart
    // without one.
    if (what < 0 || what >= sens_measure_count) what = sens_mean_absolute_change;
    m_whatToShow = what;
    // The measures are calculated before the sort, so the sort works on the new values.
    CalculateStats(what, output);
    SortResults(0);
}

// Returns a reader that fetches one variable's series by run number, 0 being the base. An empty
// function means there is nothing to read, so callers test it before use. A reader set by a test
// takes precedence over the run files.
sens_series_reader wxPelgorSensToAllChartArea::MakeSeriesReader()
{
    if (m_reader) return m_reader;
    const int run = chart_run_index(m_runName);
    if (run < 0) return {};
    tag_sens_to_all_table table;
    if (read_sensitivity_to_all(run, &table) != 0) {
        wxMessageBox(GetMessageText(key_sa_run_unreadable), GetMessageText(key_sa_caption), wxOK | wxICON_INFORMATION,
                     this);
        return {};
    }
    const int64_t room = table.n_saves;
    // The run index and room are captured by value, so the reader stays usable after this method
    // and its table are gone.
    return [run, room](int number, const wxString &variable, std::vector<double> *values) {
        values->assign(static_cast<size_t>(room > 0 ? room : 0), 0.0);
        int64_t n = get_sensitivity_series(run, number, variable.utf8_str(), values->data(), room);
        // On failure the buffer still holds the zeros filled in above; callers clear it or ignore
        // it.
        if (n < 0) return false;
        values->resize(static_cast<size_t>(n));
        return true;
    };
}

void wxPelgorSensToAllChartArea::CalculateStats(int what, const wxString &output)
{
    // Without a model or a test reader the old measures and the old scale stay.
    if (!m_reader && !m_host->GetCurrentModel()) return;
    sens_series_reader reader = MakeSeriesReader();
    if (!reader) return;
    // one read of the base per output line, however many constants
    std::map<wxString, std::vector<double>> bases;
    for (auto &result : m_results) {
        double M = 0, P = 0;
        bool matched = false;
        for (const wxString &line : m_payoffLines) {
            // Searches from the end, as the weight follows the last slash: "a/b/2" gives the name
            // "a/b". A line with no slash, or with nothing before it, is skipped.
            int slash = line.Find('/', true);
            if (slash < 1) continue;
            const wxString name = line.Left(slash);
            if (name != output) continue;
            auto found = bases.find(name);
            if (found == bases.end()) {
                std::vector<double> base;
                // A base that cannot be read is kept as an empty series, so it is not tried again
                // for every constant.
                if (!reader(0, name, &base)) base.clear();
                found = bases.emplace(name, std::move(base)).first;
            }
            const std::vector<double> &b = found->second;
            const int64_t n = static_cast<int64_t>(b.size());
            std::vector<double> m, p;
            const int minusRun = result->GetRunNumberMinus(), plusRun = result->GetRunNumberPlus();
            // A side counts only if its series is at least as long as the base, because n values
            // are read from both. Otherwise the measure is given a null pointer for that side.
            bool haveM = minusRun >= 0 && reader(minusRun, name, &m) && static_cast<int64_t>(m.size()) >= n;
            bool haveP = plusRun >= 0 && reader(plusRun, name, &p) && static_cast<int64_t>(p.size()) >= n;
            M = sens_report_measure(what, b.data(), haveM ? m.data() : nullptr, n);
            P = sens_report_measure(what, b.data(), haveP ? p.data() : nullptr, n);
            matched = true;
        }
        // When no payoff line names the output, the result keeps the measures it had.
        if (matched) {
            result->SetValueToUseMinus(what, M);
            result->SetValueToUsePlus(what, P);
        }
    }
    // the scale takes the largest finite magnitude: an infinite bar is drawn as an outline
    std::vector<double> magnitudes;
    for (auto &result : m_results) {
        for (int side = 0; side < 2; side++) {
            // Runs that ended on an error are left out. If the sides measure -5, -10, -15, -20,
            // -25 and an errored -30, the scale is 25.
            if (result->GetRunHadFPError(side)) continue;
            double v = result->GetValueToUse(what, side);
            if (std::isfinite(v) && v != missing_value) magnitudes.push_back(v);
        }
    }
    m_scaleMax = sens_report_scale(magnitudes);
    Refresh();
}

bool wxPelgorSensToAllChartArea::ReportText(std::string *text)
{
    const int run = chart_run_index(m_runName);
    std::vector<tag_sens_report_row> rows;
    std::vector<std::string> payoff;
    if (run < 0 || sens_report_rows(run, &rows, &payoff) != 0) return false;
    // the chart's order, hidden constants included; a constant the chart lacks keeps its place at the end
    std::vector<tag_sens_report_row> ordered;
    // Marks the rows already placed, so a row is written once even if two results share a name.
    std::vector<bool> used(rows.size(), false);
    for (auto &result : m_results) {
        const std::string name = result->GetParameter().utf8_string();
        for (size_t k = 0; k < rows.size(); k++) {
            if (!used[k] && rows[k].constant == name) {
                ordered.push_back(rows[k]);
                used[k] = true;
                break;
            }
        }
    }
    // Adds the rows no result claimed, in the order the run gave them.
    for (size_t k = 0; k < rows.size(); k++)
        if (!used[k]) ordered.push_back(rows[k]);
    *text = sens_report_text(payoff, ordered);
    return true;
}

void wxPelgorSensToAllChartArea::WriteReport(wxCommandEvent &)
{
    wxFileDialog dialog(this, GetMessageText(key_sa_report_title), m_host->GetModelDirectory(),
                        GetMessageText(key_sa_report_file), wxString(), wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                        wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() == wxID_CANCEL) return;
    std::string text;
    wxFFile file;
    // The order matters: the text is built before the file is opened, so a report that cannot be
    // made leaves an existing file as it was. Binary mode writes the line ends unchanged, and
    // Close is checked because buffered output may fail only then.
    if (!ReportText(&text) || !file.Open(dialog.GetPath(), wxS("wb")) || !file.Write(text.data(), text.size()) ||
        !file.Close()) {
        wxMessageBox(GetMessageText(key_sa_report_failed), GetMessageText(key_sa_caption), wxOK | wxICON_INFORMATION,
                     this);
        return;
    }
    wxMessageBox(GetMessageText(key_sa_report_written), GetMessageText(key_sa_caption), wxOK | wxICON_INFORMATION, this);
}
