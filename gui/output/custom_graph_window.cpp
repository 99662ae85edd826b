// A custom graph definition in a graph window: the engine's builder settles the series
// (elements, runs, labels, scale groups, widths), the values come from the runs through
// GetVarData, and the definition's texts and options go onto the graph widget.
#include "gui/output/custom_graph_window.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>

#include <wx/msgdlg.h>

#include "engine/files/graph_definitions.h"
#include "engine/files/settings_record.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gv.h"
#include "engine/analysis/custom_graph.h"
#include "engine/session/session.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/output/graph_data_access.h"
#include "gui/app_support/graph_page_messages.h"
#include "gui/output/live_registry.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/var_references.h"
#include "gui/output/wxPelgorGraphWidget.h"
#include "gui/output/wxPelgorGraphWindow.h"
#include "gui/output/model_texts.h"
#include "gui/output/custom_table_window.h"

namespace {

// Legend byte bits of a definition.
constexpr uint8_t hide_legend = 1;

wxString wx(const std::string &text) { return wxString::FromUTF8(text.c_str()); }

bool is_lookup(model_hnd model, const std::string &element)
{
    std::string name = element.substr(0, element.find('['));
    uint32_t sym = name.empty() ? 0 : find_symbol(model, name.data(), 0);
    tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
    return e && e->type == LOOKUP;
}

// The runs the definition names by file that no one has loaded: the builder loads and
// unloads them again, so they are loaded here around the reading. Old index to file.
std::map<int, std::string> named_runs(const tag_graph_def *def, tag_hblk_head **heap)
{
    std::map<int, std::string> runs;
    for (const tag_graph_item *item = graph_at<tag_graph_item>(heap, def->first); item;
         item = graph_at<tag_graph_item>(heap, item->next)) {
        if (!item->dataset) continue;
        const char *file = change_extension(graph_text(heap, item->dataset), default_run_file_type(), 1);
        if (!file || find_loaded_run(file) >= 0) continue;
        std::string kept = file;
        int index = find_run(kept.c_str());
        if (index >= 0) runs[index] = kept;
    }
    return runs;
}

// Series read from loaded run liveRun are registered under owner to follow live runs.
void fill_widget(wxPelgorGraphWidget *widget, model_hnd model, const tag_graph_def *def,
                 const tag_graph_record *g, const std::map<int, int> &reloaded, int liveRun, const void *owner)
{
    const wxString title = wx(g->title);
    widget->defaultGraphName = title;
    widget->stackSeries = g->graph_type == 2;
    widget->showMarkers = g->dots != 0;
    widget->showLegend = (def->no_legend & hide_legend) == 0;
    widget->xLabelsBetweenTicks = g->label_intervals != 0;
    // the definition's scale groups are the y axes
    widget->yAxisGrouping = 3;
    widget->plotCaption = wx(g->stamp_a);
    widget->footerText = wx(g->stamp_b);
    if (g->x_min != FLT_MAX) widget->fixedXMin = g->x_min;
    if (g->x_max != -FLT_MAX) widget->fixedXMax = g->x_max;
    const wxString timeBase = time_base_name(GetModelSettingsRecord(model));
    const wxString xName = g->x_variable.empty() ? timeBase : wx(g->x_variable);
    size_t series = 0;
    for (size_t group = 0; group < g->groups.size(); group++) {
        for (int32_t n = 0; n < g->groups[group].count && series < g->elements.size(); n++, series++) {
            int run = g->runs[series];
            auto again = reloaded.find(run);
            if (again != reloaded.end()) run = again->second;
            const std::string &element = g->elements[series];
            GraphSeries s = g->x_not_time ? GetVarDataAgainst(run, wx(element), xName, timeBase)
                                          : GetVarData(run, wx(element), is_lookup(model, element), timeBase, true);
            s.graphName = title;
            s.varName = wx(g->labels[series]);
            s.units = wx(g->groups[group].label);
            s.xName = xName;
            s.axisNumber = static_cast<uint32_t>(group);
            s.cumulative = g->graph_type == 1;
            s.markers = g->dots != 0;
            s.paletteIndex = static_cast<int32_t>(series);
            if (series < g->widths.size()) s.lineStyle = g->widths[series];
            if (g->groups[group].y_min != FLT_MAX) s.fixedMin = g->groups[group].y_min;
            if (g->groups[group].y_max != -FLT_MAX) s.fixedMax = g->groups[group].y_max;
            widget->AddSeries(s);
            // a live series follows its variable over time, which an x-y pair is not
            if (liveRun >= 0 && run == liveRun && !g->x_not_time)
                RegisterLiveSeries(owner, model, wx(element), widget, static_cast<int>(widget->series.size()) - 1);
        }
    }
}

enum built_graph { graph_missing, graph_other_kind, graph_built };

// The title a graph of def shows: its TITLE, else its name.
wxString definition_title(model_hnd model, const tag_graph_def *def)
{
    tag_graph_set *set = graph_set_at(model_graph_set_index(model));
    if (!set || !set->heap) return wxString();
    const char *text = graph_text(set->heap, def->head.title ? def->head.title : def->head.name);
    return wx(text ? text : "");
}

// Builds the named graph definition of model's current set and hands the definition and
// its built record to use (the record null when there was nothing to draw); the runs the
// definition names by file are loaded only around it. embedded: for a sketch's output
// object (no box for a graph without runs or values). graph_other_kind: a definition of
// another kind, use not called.
built_graph with_built_graph(model_hnd model, const wxString &name, bool embedded,
                             const std::function<void(const tag_graph_def *, const tag_graph_record *,
                                                      const std::map<int, int> &)> &use)
{
    tag_graph_set *set = graph_set_at(model_graph_set_index(model));
    if (!set || set->free || !set->heap) return graph_missing;
    std::string text(name.utf8_str());
    uint32_t off = find_graph_definition(set, text.c_str(), 0);
    if (!off) return graph_missing;
    if (graph_at<tag_graph_head>(set->heap, off)->kind != graph_kind_graph) return graph_other_kind;
    std::map<int, std::string> named = named_runs(graph_at<tag_graph_def>(set->heap, off), set->heap);
    tag_graph_def def;
    std::memcpy(&def, graph_at<tag_graph_def>(set->heap, off), sizeof def);
    tag_graph_record *g = build_custom_graph(model, &def, nullptr, set->heap,
                                             tag_tool_session{session_preferences(), session_live_state(), embedded});
    // the runs named by file are read once more for the window, then let go
    std::map<int, int> reloaded;
    for (const auto &[index, file] : named)
        if (int again = find_run(file.c_str()); again >= 0) reloaded[index] = again;
    use(&def, g, reloaded);
    if (g) graph_close_output(g);
    for (const auto &[index, again] : reloaded) unload_run(again);
    return graph_built;
}
}  // namespace

bool FillCustomGraphWidget(wxPelgorGraphWidget *widget, model_hnd model, const wxString &name, int liveRun,
                           const void *owner)
{
    bool filled = false;
    with_built_graph(model, name, true, [&](const tag_graph_def *def, const tag_graph_record *g,
                                            const std::map<int, int> &reloaded) {
        if (g) {
            fill_widget(widget, model, def, g, reloaded, liveRun, owner);
            filled = true;
            return;
        }
        // no runs yet (a model just opened) or no values: the graph stands there empty
        // under its title until a run fills it; only a live run's graphs stay away
        if (session_live_state() != 0) return;
        widget->defaultGraphName = definition_title(model, def);
        filled = true;
    });
    return filled;
}

wxPelgorOutputWindow *ShowCustomGraph(wxWindow *parent, SetWorkBenchVarCallbackClass *callback, model_hnd model,
                                     const wxString &name)
{
    wxPelgorGraphWindow *window = nullptr;
    built_graph built = with_built_graph(model, name, false, [&](const tag_graph_def *def, const tag_graph_record *g,
                                                                 const std::map<int, int> &reloaded) {
        if (!g) return;
        const wxString title = GetMessageText(key_cp_graph_kind) + wxS(" | ") + wx(g->title);
        window = new wxPelgorGraphWindow(parent, callback, title);
        window->SetIcon(LoadArchiveIcon(wxS("line-chart.svg")));
        fill_widget(window->graphWidget, model, def, g, reloaded, -1, nullptr);
    });
    // tables and bar graphs have windows of their own
    if (built == graph_other_kind) return ShowCustomTableOrBars(parent, callback, model, name);
    if (!window) return nullptr;
    window->Show();
    window->graphWidget->RebuildGraph();
    window->UpdateMenuChecks();
    lower_latest_output_windows(nullptr);
    output_window_append(window);
    window->Raise();
    return window;
}
