// Chart descriptions made from model variables and the model's display runs.
#include "gui/output/chart_model_series.h"

#include <string>

#include "engine/files/settings_record.h"
#include "engine/model/display_names.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/symbol_table.h"
#include "engine/model/writer.h"
#include "engine/session/display_runs.h"
#include "engine/analysis/tool_variable_list.h"
#include "gui/app_support/chart_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/output/graph_data_access.h"
#include "gui/output/model_texts.h"
#include "gui/output/series_drawing.h"
#include "gui/output/var_references.h"

namespace {

constexpr int palette_size = 12;

// An element reference as the user reads it: quotes taken off where the name needs none.
wxString display_text(const wxString &reference)
{
    const wxString text = UnquoteVarReference(reference, true, false);
    return text.empty() ? reference : text;
}

// The element references of a variable, as the analysis tools list them; none for a name
// the model does not have.
std::vector<wxString> elements_of(model_hnd model, const wxString &reference)
{
    std::string unused;
    std::vector<wxString> out;
    if (!ReferenceSymbol(model, reference)) return out;
    for (const std::string &element :
         tool_variable_list(model, reference.utf8_string(), tool_list_variable, &unused, true, true))
        out.push_back(wxString::FromUTF8(element.c_str()));
    return out;
}

}  // namespace

wxPelgorChart BuildModelChart(model_hnd model, tag_chart_variables variables)
{
    wxPelgorChart chart;
    tag_model_settings *settings = GetModelSettingsRecord(model);
    if (!settings) return chart;
    if (!variables.fixedList) {
        variables.names.clear();
        const wxString workbench = workbench_display_name(model);
        if (!workbench.empty()) variables.names.push_back(workbench);
    }
    const wxString timeBase = time_base_name(settings);
    const wxString timeUnits = variable_units_text(model, ReferenceSymbol(model, timeBase));
    chart.xTitle = timeUnits.empty() ? timeBase : timeBase + wxS(" (") + timeUnits + wxS(")");

    const int runs = count_marked_runs(model);
    for (const wxString &reference : variables.names) {
        const wxString units = variable_units_text(model, ReferenceSymbol(model, reference));
        // a units text that repeats is stacked again: each line stands for its variable
        if (!units.empty()) chart.yTitle += (chart.yTitle.empty() ? wxString() : wxString(wxS("\n"))) + units;
        for (const wxString &element : elements_of(model, reference)) {
            const wxString label = display_text(element);
            for (int i = 0; i < runs; i++) {
                GraphSeries data = GetVarData(display_run_entry(settings, i)->run_index, element, false, timeBase, true);
                wxPelgorChartSet set;
                set.name = label + wxS(":") + GetDisplayRunName(settings, i);
                set.colour = GetPaletteColour(static_cast<int>(chart.sets.size() % palette_size));
                set.x = std::move(data.x);
                set.y = std::move(data.y);
                set.scatter = variables.scatter;
                set.variable = element;
                set.run = GetDisplayRunName(settings, i);
                chart.sets.push_back(std::move(set));
            }
        }
    }

    if (variables.names.size() == 1) {
        const std::vector<wxString> elements = elements_of(model, variables.names[0]);
        chart.title = elements.size() == 1 ? display_text(elements[0]) : variables.names[0];
    } else {
        chart.title = GetMessageText(key_chart_several_variables);
    }
    return chart;
}
