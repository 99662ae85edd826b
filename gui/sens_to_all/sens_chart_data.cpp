// The chart area's data: construction, loading the results of a run, the payoff lines,
// sorting, the selection and the visibility rule.
#include <algorithm>
#include <cmath>

#include <wx/msgdlg.h>

#include "engine/model/writer.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/analysis/sensitivity_to_all.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/message_maps.h"
#include "gui/sens_to_all/sens_to_all_host.h"
#include "gui/app_support/sens_to_all_messages.h"
#include "gui/sens_to_all/wxPelgorSensToAllChartArea.h"
#include "gui/sens_to_all/wxPelgorSensToAllOutputConfig.h"
#include "gui/sketch/sketch_records.h"

namespace {

// Colour words hold red in the low byte.
wxColour colour_of(int32_t word) { return wxColour(word & 0xff, (word >> 8) & 0xff, (word >> 16) & 0xff); }

// The sort key the settings' first order names.
int key_of_order(int32_t order)
{
    // The settings hold orders 0 to 3, while SortResults has its own keys: 0 gives 5 (largest
    // effect first), 1 gives 6 (smallest first), 2 gives 3 (names from A to Z) and 3 gives 4 (Z to
    // A). A number outside that range falls back to key 5.
    static const int keys[] = {5, 6, 3, 4};
    return order >= 0 && order < 4 ? keys[order] : 5;
}

// A name's sort text: one pair of enclosing double quotes taken off, case folded.
wxString sort_name(const wxString &name)
{
    // The quotes are taken off for the comparison alone, so "Unit Cost" in quotes sorts as unit
    // cost, among the unquoted names. The length test keeps a name that is a lone quote character
    // from being cut.
    wxString s = name;
    if (s.length() >= 2 && s[0] == '"' && s.Last() == '"') s = s.Mid(1, s.length() - 2);
    return s.Lower();
}

}  // namespace

// Takes its look from the settings and keeps the run's name, but reads no results: the chart stays
// empty until LoadResultsFromRun or LoadResults is called. A font without a face name gives way to
// the window's own font, and a negative font colour means black.
wxPelgorSensToAllChartArea::wxPelgorSensToAllChartArea(wxPelgorSensToAllHost *host,
                                                       wxPelgorSensToAllOutputWidget *widget, wxWindow *parent,
                                                       const tag_sens_to_all_options &settings,
                                                       const wxString &runName)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL, wxS("panel")),
      m_host(host),
      m_widget(widget),
      m_mouse(this, this),
      m_settings(settings),
      m_whatToShow(settings.what_to_show),
      m_runName(runName)
{
    hideUnchanged = settings.hide_no_effect != 0;
    showValueLabels = settings.show_bar_values != 0;
    toolTipsOn = settings.show_hover_text != 0;
    if (settings.chart_font.face[0]) m_font = wxFont(yfont_to_wxFont(settings.chart_font));
    if (!m_font.IsOk()) m_font = GetFont();
    m_textColour = get_display_colour(settings.chart_font.colour >= 0 ? colour_of(settings.chart_font.colour) : *wxBLACK);
    m_plusColour = get_display_colour(colour_of(settings.plus_colour));
    m_minusColour = get_display_colour(colour_of(settings.minus_colour));
    m_errorColour = get_display_colour(wxColour(255, 60, 0));
    m_background = get_display_colour(*wxWHITE);
    // HoverText uses the measure directly as an index into its table of texts, so a number out of
    // range in the settings must be replaced before the first mouse move.
    if (m_whatToShow < 0 || m_whatToShow >= sens_measure_count) m_whatToShow = sens_mean_absolute_change;
    // wxAutoBufferedPaintDC in OnPaint requires this style; it also stops the system from erasing
    // the background first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &wxPelgorSensToAllChartArea::OnPaint, this);
    BindCommands();
}

wxPelgorSensToAllChartArea::~wxPelgorSensToAllChartArea() = default;

// The context menu is popped up on this window, so its commands arrive here. Two-id bindings cover
// a range with both ends included, so the order of the ids matters: an id moved out of its range
// loses its handler, and a new one placed inside gets that handler too.
void wxPelgorSensToAllChartArea::BindCommands()
{
    Bind(wxEVT_MENU, &wxPelgorSensToAllChartArea::OnGraphAllConstants, this, id_sa_graph_all);
    Bind(wxEVT_MENU, &wxPelgorSensToAllChartArea::OnGraphSelectedConstants, this, id_sa_graph_selected);
    Bind(wxEVT_MENU, &wxPelgorSensToAllChartArea::OnGraphThisConstant, this, id_sa_graph_this);
    Bind(wxEVT_MENU, &wxPelgorSensToAllChartArea::OnSimulateSelectedConstants, this, id_sa_simulate_both,
         id_sa_simulate_plus_selected);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent &event) { OnSimulateThisConstant(event); }, id_sa_simulate_minus,
        id_sa_live_plus);
    Bind(wxEVT_MENU, &wxPelgorSensToAllChartArea::OnSensSelectedConstants, this, id_sa_sens_this, id_sa_sens_shown);
    Bind(wxEVT_MENU, &wxPelgorSensToAllChartArea::OnFindThisConstant, this, id_sa_find);
}

// Replaces the chart's contents with those of the named run and returns 0 on every path, so the
// result does not tell success from failure. The old results go first: with no model, no such run
// or a run of another kind, the chart is left empty.
int wxPelgorSensToAllChartArea::LoadResultsFromRun(const wxString &runName)
{
    m_runName = runName;
    ClearResults();
    // The settings pane is told of the empty chart before the early returns below, so it does not
    // go on showing the previous run.
    if (m_config) m_config->UpdateFromChartArea();
    model_hnd model = m_host->GetCurrentModel();
    if (!model) return 0;
    const std::string name = runName.utf8_string();
    int run = find_loaded_run(name.c_str());
    if (run < 0) run = find_run(name.c_str());
    if (run < 0) return 0;
    // A record obtained here has to be handed back with release_run; both branches below do so.
    tag_run_rec *r = get_run(run);
    if (!r) {
        wxMessageBox(GetMessageText(key_sa_run_unreadable), GetMessageText(key_sa_caption), wxOK | wxICON_INFORMATION,
                     this);
        return 0;
    }
    bool sensitivity = r->header.kind == 'S' || r->header.kind == 's';
    tag_sens_to_all_table table;
    if (sensitivity && read_sensitivity_to_all(run, &table) == 0 && !table.entries.empty()) {
        model_hnd runModel = run_model_of(r);
        std::vector<wxString> names;
        std::vector<int> numbers, directions;
        std::vector<bool> errors;
        std::vector<double> defaults, values;
        // The six vectors run in parallel: the same index means the same entry in each.
        // LoadResults depends on it, so every pass must add one element to all of them, even for
        // an entry without a slot, which gets an empty name.
        for (const tag_sens_entry &e : table.entries) {
            const char *text = e.slot >= 0 ? slot_display_name(runModel, e.slot) : "";
            names.push_back(wxString::FromUTF8(text ? text : ""));
            numbers.push_back(e.run_number);
            directions.push_back(e.direction);
            errors.push_back(e.error != 0);
            defaults.push_back(e.default_value);
            values.push_back(e.value);
        }
        std::vector<wxString> payoff;
        for (const std::string &line : table.payoff_lines) payoff.push_back(wxString::FromUTF8(line));
        // Names, numbers and payoff lines are copies by now, so the run can be given back before
        // the chart is filled.
        release_run(r);
        LoadResults(names, numbers, directions, errors, defaults, values, payoff);
    } else {
        release_run(r);
    }
    if (m_config) {
        m_config->UpdateFromChartArea();
        m_config->ApplyWhatToShow();
    }
    Refresh();
    return 0;
}

// Folds one entry per run into one result per constant, with side 0 for the lowered and side 1 for
// the raised value. After the base entry, A with direction -1 in run 1 and A with +1 in run 2
// become a single result A holding run 1 on side 0 and run 2 on side 1. The other vectors must be
// at least as long as names.
void wxPelgorSensToAllChartArea::LoadResults(const std::vector<wxString> &names, const std::vector<int> &runNumbers,
                                             const std::vector<int> &directions, const std::vector<bool> &errors,
                                             const std::vector<double> &defaults, const std::vector<double> &values,
                                             const std::vector<wxString> &payoffLines)
{
    ClearResults();
    SetPayoffLines(payoffLines);
    // entry 0 is the base run; each constant gets one result whatever its entries' order
    for (size_t k = 1; k < names.size(); k++) {
        // Direction 0 belongs to neither side, so such an entry leaves no result.
        if (directions[k] == 0) continue;
        int index = FindResult(names[k]);
        if (index < 0) {
            m_results.push_back(std::make_unique<wxPelgorSensToAllResult>(names[k]));
            index = static_cast<int>(m_results.size()) - 1;
        }
        wxPelgorSensToAllResult &result = *m_results[index];
        const int side = directions[k] < 0 ? 0 : 1;
        result.SetRunNumber(runNumbers[k], side);
        result.SetConstantValueUsedDefault(defaults[k]);
        result.SetConstantValueUsed(side, values[k]);
        result.SetRunHadFPError(errors[k], side);
    }
    // Passing a key other than 0 also makes it the remembered one, so loading a run returns the
    // chart to the order of the settings.
    SortResults(key_of_order(m_settings.constant_order));
}

// Keeps the lines for the chart and builds the explaining text from them. Empty lines are dropped:
// a, an empty line and b are stored as b, a.
void wxPelgorSensToAllChartArea::SetPayoffLines(const std::vector<wxString> &lines)
{
    m_payoffLines.clear();
    m_payoffInfo = GetMessageText(key_sa_payoff_info_head) + wxS("\n\n") + GetMessageText(key_sa_payoff_info_lines) +
                   wxS("\n\n");
    // the chart keeps them in the reverse order of the run's
    for (const wxString &line : lines)
        if (!line.empty()) m_payoffLines.Insert(line, 0);
    for (const wxString &line : m_payoffLines) m_payoffInfo += line + wxS("\n");
    // Without payoff lines the text would end in blank lines; the trim removes them.
    m_payoffInfo.Trim(true).Trim(false);
}

// Key 0 repeats the last sort, for use after the measure has changed. Keys 1 and 2 order by the
// lowered side, 7 and 8 by the raised side, 5 and 6 by the larger size of the two; the first of
// each pair puts the largest value on top. An unknown key leaves the order as it is.
void wxPelgorSensToAllChartArea::SortResults(int key)
{
    if (key == 0) key = m_sortKey;
    else m_sortKey = key;
    const int w = m_whatToShow;
    // NaN orders below every number, so the order stays a strict one
    auto num = [](double v) { return std::isnan(v) ? -HUGE_VAL : v; };
    auto minus = [&](const wxPelgorSensToAllResult &r) { return num(r.GetValueToUseMinus(w)); };
    auto plus = [&](const wxPelgorSensToAllResult &r) { return num(r.GetValueToUsePlus(w)); };
    // Sizes count without their sign: -3 and 2 give 3. A NaN side loses to a usable one, and a
    // constant with NaN on both sides goes last under key 5 and first under key 6.
    auto larger = [&](const wxPelgorSensToAllResult &r) {
        return std::max(num(std::fabs(r.GetValueToUseMinus(w))), num(std::fabs(r.GetValueToUsePlus(w))));
    };
    // true when a must come after b
    auto after = [&](const wxPelgorSensToAllResult &a, const wxPelgorSensToAllResult &b) {
        switch (key) {
        case 1: return minus(a) < minus(b);
        case 2: return minus(a) > minus(b);
        case 3: return sort_name(a.GetParameter()) > sort_name(b.GetParameter());
        case 4: return sort_name(a.GetParameter()) < sort_name(b.GetParameter());
        case 5: return larger(a) < larger(b);
        case 6: return larger(a) > larger(b);
        case 7: return plus(a) < plus(b);
        case 8: return plus(a) > plus(b);
        default: return false;
        }
    };
    // the selection follows its constants, not their places
    std::set<const wxPelgorSensToAllResult *> selected;
    // Sorting moves the owning pointers, not the results they point to, so an address still names
    // the same constant afterwards.
    for (int i : m_selection)
        if (i >= 0 && static_cast<size_t>(i) < m_results.size()) selected.insert(m_results[i].get());
    // The arguments are swapped because after tells whether its first one belongs behind. Being
    // stable, the sort leaves constants with equal values in their former order.
    std::stable_sort(m_results.begin(), m_results.end(),
                     [&](const auto &a, const auto &b) { return after(*b, *a); });
    m_selection.clear();
    for (size_t i = 0; i < m_results.size(); i++)
        if (selected.count(m_results[i].get())) m_selection.insert(static_cast<int>(i));
    Refresh();
}

// Works on all results, so constants hidden by the visibility rule are selected as well.
void wxPelgorSensToAllChartArea::SelectAllConstants(wxCommandEvent &)
{
    for (size_t i = 0; i < m_results.size(); i++) m_selection.insert(static_cast<int>(i));
    Refresh();
}

void wxPelgorSensToAllChartArea::DeselectAllConstants(wxCommandEvent &)
{
    m_selection.clear();
    Refresh();
}

// Compares the exact text, with case and quotes, unlike the sort; -1 means that no result has the
// name.
int wxPelgorSensToAllChartArea::FindResult(const wxString &name) const
{
    for (size_t i = 0; i < m_results.size(); i++)
        if (m_results[i]->GetParameter() == name) return static_cast<int>(i);
    return -1;
}

// The selection and the context row are indexes into m_results, so they have to be reset together
// with it.
void wxPelgorSensToAllChartArea::ClearResults()
{
    m_results.clear();
    m_selection.clear();
    m_contextRow = -1;
}

// A row is hidden when both sides are below the tolerance for the measure now displayed, so
// another measure can bring it back. With a tolerance of 0.01, -0.005 and 0.002 hide the row,
// while -0.005 and 0.3 keep it; a value equal to the tolerance counts as a change.
bool wxPelgorSensToAllChartArea::IsResultShown(const wxPelgorSensToAllResult &result) const
{
    if (!hideUnchanged) return true;
    const double tolerance = GetZeroToleranceValue();
    // a missing or NaN measure is no known "no change": it keeps its row
    auto unchanged = [tolerance](double v) { return std::fabs(v) < tolerance; };
    return !(unchanged(result.GetValueToUseMinus(m_whatToShow)) && unchanged(result.GetValueToUsePlus(m_whatToShow)));
}
