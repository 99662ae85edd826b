// The sensitivity run's simulations read for the windows, and its graph of bounds.
#include "gui/output/sensitivity_outputs.h"

#include <algorithm>

#include <wx/msgdlg.h>

#include "engine/files/settings_record.h"
#include "engine/model/display_names.h"
#include "engine/runtime/gv.h"
#include "engine/session/display_runs.h"
#include "engine/model/model_block.h"
#include "engine/analysis/sensitivity_to_all.h"
#include "engine/analysis/statistics.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/sensitivity_output_messages.h"
#include "gui/output/graph_data_access.h"
#include "gui/output/model_texts.h"
#include "gui/output/output_helpers.h"
#include "gui/output/tool_graphs.h"
#include "gui/output/var_references.h"
#include "gui/output/wxPelgorGraphWidget.h"
#include "gui/output/wxPelgorGraphWindow.h"

namespace {

void notice(wxWindow *parent, const wxString &text)
{
    wxMessageBox(text, GetMessageText(key_notice_caption), wxOK | wxCENTRE, parent);
}

// The median of the values (sorted in place): the middle one, or the mean of the two.
double median_of(std::vector<double> &values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size(), half = n / 2;
    return n % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

}  // namespace

tag_sensitivity_run first_sensitivity_run(model_hnd model)
{
    tag_sensitivity_run found;
    tag_model_settings *settings = GetModelSettingsRecord(model);
    const int runs = settings ? display_run_count(settings) : 0;
    for (int i = 0; i < runs; i++) {
        const int run = display_run_entry(settings, i)->run_index;
        const int32_t simulations = run >= 0 ? sensitivity_simulations_recorded(run) : -1;
        if (simulations < 1) continue;
        found = {i, run, simulations, GetDisplayRunName(settings, i)};
        break;
    }
    return found;
}

tag_sensitivity_values read_sensitivity_values(model_hnd model, const tag_sensitivity_run &run,
                                               const wxString &reference)
{
    tag_sensitivity_values read;
    if (run.run < 0) return read;
    const wxString timeName = wxString::FromUTF8(symbol_display_name(model, model_time_symbol(model), 0));
    read.times = GetVarData(run.run, timeName, false, timeName, true).x;
    const std::string name(reference.utf8_str());
    const int64_t n = static_cast<int64_t>(read.times.size());
    for (int32_t k = 1; k <= run.simulations && n > 0; k++) {
        std::vector<double> values(static_cast<size_t>(n), missing_value);
        const int64_t got = get_sensitivity_series(run.run, k, name.c_str(), values.data(), n);
        // not recorded (-1) or not readable (-2, reported): no simulation has it
        if (got < 0) {
            read.simulations.clear();
            break;
        }
        read.simulations.push_back(std::move(values));
    }
    return read;
}

wxPelgorGraphWindow *CreateSensitivityGraph(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench,
                                            model_hnd model, const wxString &reference)
{
    const tag_sensitivity_run run = first_sensitivity_run(model);
    if (run.display < 0) {
        notice(parent, GetMessageText(key_spread_no_run));
        return nullptr;
    }
    const tag_sensitivity_values read = read_sensitivity_values(model, run, reference);
    const wxString title = UnquoteVarReference(reference, true, false);
    if (read.simulations.empty()) {
        notice(parent, wxString::Format(GetMessageText(key_spread_not_recorded), run.name, title));
        return nullptr;
    }

    // per level its lower and upper bound, and the median, at every saved time
    constexpr size_t levels = std::size(sensitivity_graph_levels);
    const size_t n = read.times.size();
    std::vector<std::vector<double>> lower(levels, std::vector<double>(n, missing_value));
    std::vector<std::vector<double>> upper = lower;
    std::vector<double> median(n, missing_value);
    std::vector<double> sample, copy;
    for (size_t t = 0; t < n; t++) {
        sample.clear();
        for (const std::vector<double> &simulation : read.simulations)
            if (!is_missing(simulation[t])) sample.push_back(simulation[t]);
        if (sample.empty()) continue;
        copy.resize(sample.size());
        for (size_t l = 0; l < levels; l++)
            confidence_bounds(sample.data(), copy.data(), static_cast<int32_t>(sample.size()), &lower[l][t],
                              &upper[l][t], 1 - sensitivity_graph_levels[l]);
        median[t] = median_of(sample);
    }

    auto *window = new wxPelgorGraphWindow(parent, workbench, GetMessageText(key_spread_graph_title) + title);
    window->SetIcon(LoadArchiveIcon(wxS("sens.svg")));
    SetRecordedTitle(window, GetMessageText(key_spread_graph_title));
    wxPelgorGraphWidget *widget = window->graphWidget;
    widget->defaultGraphName = title;
    const wxString units = variable_units_text(model, ReferenceSymbol(model, reference));
    // the time axis as the other graphs label it: the time base and its units
    const wxString timeBase = time_base_name(GetModelSettingsRecord(model));
    const wxString timeUnits = variable_units_text(model, ReferenceSymbol(model, timeBase));
    auto add = [&](const wxString &label, const wxColour &colour, GraphSeries s) {
        s.graphName = title;
        s.varName = run.name + wxS(" ") + label;
        s.xName = timeBase;
        s.xUnits = timeUnits;
        s.units = units;
        s.paletteIndex = -1;
        s.colour = colour;
        widget->AddSeries(s);
    };
    // The first series is drawn last, on top: the median line, then the bands from the
    // narrowest out, so that each lies over the wider ones.
    GraphSeries line;
    line.x = read.times;
    line.y = median;
    line.lineStyle = 2;
    add(GetMessageText(key_spread_median), sensitivity_median_colour, line);
    for (size_t l = levels; l-- > 0;) {
        // a band is one filled outline: along the upper bound, then back along the lower.
        // Its times run there and back, so it offers no values at a time (no alternative
        // times): the pointer, stacking and differences pass it by.
        GraphSeries band;
        for (size_t t = 0; t < n; t++)
            if (!is_missing(upper[l][t]) && !is_missing(lower[l][t])) {
                band.x.push_back(read.times[t]);
                band.y.push_back(upper[l][t]);
            }
        for (size_t t = n; t-- > 0;)
            if (!is_missing(upper[l][t]) && !is_missing(lower[l][t])) {
                band.x.push_back(read.times[t]);
                band.y.push_back(lower[l][t]);
            }
        band.filled = true;
        band.useAltTimes = true;
        add(wxString::Format(GetMessageText(key_spread_band), sensitivity_graph_levels[l] * 100),
            sensitivity_band_colours[l], band);
    }
    SizeGraphWindow(window, 2, 0, 0);
    return window;
}
