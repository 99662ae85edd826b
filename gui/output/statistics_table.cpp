// Building and refilling the statistics table over time, over subscripts and over the
// simulations of a sensitivity run.
#include "gui/output/statistics_table.h"

#include <algorithm>
#include <cmath>

#include <wx/msgdlg.h>

#include "engine/session/display_runs.h"
#include "engine/model/model_block.h"
#include "engine/files/settings_record.h"
#include "engine/rundata/run_series.h"
#include "engine/model/display_names.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/runtime/gv.h"
#include "gui/app_support/gui_messages.h"
#include "gui/output/tool_table_builder.h"
#include "gui/app_support/message_maps.h"
#include "gui/output/graph_data_access.h"
#include "gui/output/output_helpers.h"
#include "gui/output/output_windows_list.h"
#include "gui/app_support/sensitivity_output_messages.h"
#include "gui/output/sensitivity_outputs.h"
#include "gui/output/var_references.h"
#include "gui/output/wxPelgorGrid.h"
#include "gui/output/wxPelgorTableAttrProvider.h"
#include "gui/output/wxPelgorTableWidget.h"
#include "gui/output/wxPelgorTableWindow.h"

namespace {
void notice(wxWindow *parent, const wxString &text)
{
    wxMessageBox(text, GetMessageText(key_notice_caption), wxOK | wxCENTRE, parent);
}

void make_columns(wxPelgorTableWidget *widget, const std::vector<double> &percentiles)
{
    auto *table = new wxGridStringTable(0, 0);
    table->SetAttrProvider(new wxPelgorTableAttrProvider(widget));
    widget->grid->SetTable(table, true, wxGrid::wxGridSelectCells);
    const long keys[] = {key_stats_col_count,  key_sens_col_minimum,  key_sens_col_maximum, key_sens_arg_mean,
                         key_stats_col_median, key_stats_col_std_dev, key_stats_col_cv};
    std::vector<wxString> labels;
    for (long key : keys) labels.push_back(GetMessageText(key));
    for (double p : percentiles) labels.push_back(wxString::Format(wxS("%g %%"), p * 100));
    table->AppendCols(static_cast<int>(labels.size()));
    for (size_t c = 0; c < labels.size(); c++) table->SetColLabelValue(static_cast<int>(c), labels[c]);
}
double run_constant(int run, const char *name, double fallback)
{
    float value = 0;
    return get_run_constant(name, run, &value) ? value : fallback;
}

// The time of the modes that work at one time, in the model's time base.
double chosen_time(model_hnd model, tag_model_settings *settings, int run, int timeChoice, double callerTime)
{
    switch (timeChoice) {
    case 3: return callerTime;
    case 1: return ToTimeBase(model, run_constant(run, "INITIAL TIME", 0.0));
    case 2: return ToTimeBase(model, run_constant(run, "FINAL TIME", 0.0));
    default: return ToTimeBase(model, settings_value<double>(settings, settings_current_time_byte));
    }
}

// Over subscripts: the references of one variable (its elements, one after another) in
// one display run form a group, whose row gives the statistics of their values at time.
void add_subscript_groups(wxPelgorTableWidget *widget, tag_model_settings *settings,
                          const std::vector<wxString> &references, const wxString &timeName, double time,
                          double tolerance)
{
    uint32_t group = 0;
    for (size_t first = 0; first < references.size();) {
        wxString name = ReferenceName(references[first]);
        size_t end = first;
        while (end < references.size() && ReferenceName(references[end]) == name) end++;
        for (int i = 0; i < display_run_count(settings); i++, group++)
            for (size_t r = first; r < end; r++) {
                GraphSeries s = GetVarData(display_run_entry(settings, i)->run_index, references[r], false, timeName,
                                           true, time - tolerance, time + tolerance);
                s.varName = name + wxS(" : ") + GetDisplayRunName(settings, i);
                s.axisNumber = group;
                widget->AddSeries(s);
            }
        first = end;
    }
}
// A sensitivity run's rows: a heading row with the time, then for each reference the
// statistics of the values the run's simulations gave it at the saved time nearest.
void fill_sensitivity_rows(wxPelgorTableWidget *widget, model_hnd model, const tag_sensitivity_run &run,
                           const std::vector<wxString> &references, double time)
{
    wxGridTableBase *table = widget->grid->GetTable();
    if (!table) return;
    widget->grid->Freeze();
    if (table->GetNumberRows() > 0) table->DeleteRows(0, table->GetNumberRows());
    auto append_row = [&](const wxString &label) {
        table->AppendRows(1);
        table->SetRowLabelValue(table->GetNumberRows() - 1, label);
    };
    append_row(wxString::Format(wxS("Time %g"), time));
    for (const wxString &reference : references) {
        const tag_sensitivity_values read = read_sensitivity_values(model, run, reference);
        size_t at = 0;
        for (size_t t = 1; t < read.times.size(); t++)
            if (std::fabs(read.times[t] - time) < std::fabs(read.times[at] - time)) at = t;
        GraphSeries s;
        s.varName = reference + wxS(" : ") + run.name;
        for (const std::vector<double> &simulation : read.simulations)
            if (at < simulation.size() && !is_missing(simulation[at])) s.y.push_back(simulation[at]);
        widget->AddSeries(s);
        append_row(s.varName);
        std::vector<double> values = s.y;
        FillStatisticsRow(table, values, table->GetNumberRows() - 1, widget->abbreviateNumbers, widget->percentiles);
    }
    widget->FinishStringTableFill();
    widget->grid->Thaw();
}
}  // namespace

wxPelgorTableWindow *create_statistics_table(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench, model_hnd model,
                                             const std::vector<wxString> &references, const wxString &listTitle,
                                             const int32_t percentileEntries[8], int mode, int timeChoice,
                                             double callerTime)
{
    std::vector<double> percentiles;
    for (int i = 0; i < 8; i++)
        if (percentileEntries[i] != 0) percentiles.push_back(percentileEntries[i] / 1000.0);
    std::sort(percentiles.begin(), percentiles.end());

    tag_model_settings *settings = GetModelSettingsRecord(model);
    int runs = settings ? display_run_count(settings) : 0;
    if (runs <= 0) {
        notice(parent, GetMessageText(key_table_no_run));
        return nullptr;
    }
    if (references.empty()) {
        notice(parent, GetMessageText(key_table_nothing_listed));
        return nullptr;
    }
    int firstRun = display_run_entry(settings, 0)->run_index;
    if (run_time_count(firstRun) <= 0) {
        notice(parent, GetMessageText(key_table_no_run));
        return nullptr;
    }
    const tag_sensitivity_run sensitivity = mode == 1 ? first_sensitivity_run(model) : tag_sensitivity_run{};
    if (mode == 1 && sensitivity.display < 0) {
        notice(parent, GetMessageText(key_spread_no_run));
        return nullptr;
    }
    const char *keySuffix = mode == 1 ? "_sens" : mode == 2 ? "_subs" : "_time";
    const char *titleSuffix = mode == 1 ? " sensitivity" : mode == 2 ? " over subs" : "";
    long gridLabel = mode == 1 ? key_stats_sensitivity : mode == 2 ? key_stats_over_subs : key_stats_over_time;
    wxString title = GetMessageText(key_stats_title_prefix) + listTitle + wxString::FromUTF8(titleSuffix);
    wxString key = GetMessageText(key_stats_reuse_key) + wxString::FromUTF8(keySuffix);
    for (double p : percentiles) key += wxString::Format(wxS("_%f"), p * 100);
    double tolerance = run_constant(firstRun, "TIME STEP", 1.0) / 2;
    double chosen = mode == 0 ? DBL_MAX : chosen_time(model, settings, firstRun, timeChoice, callerTime);

    wxPelgorTableWindow *window = reusable_window(key);
    bool fresh = window == nullptr;
    if (fresh) {
        window = new wxPelgorTableWindow(parent, workbench, title, false);
        window->SetReuseKey(key);
    }
    wxPelgorTableWidget *widget = window->tableWidget;
    widget->outputKind = output_tool_table;
    widget->statisticsMode = mode;
    widget->clearOnDataChange = true;
    widget->percentiles = percentiles;
    widget->emptyLabel = title;
    widget->currentTime = chosen;
    if (fresh) {
        make_columns(widget, percentiles);
        widget->grid->SetName(GetMessageText(gridLabel));
        widget->showTimeRow = mode != 0;
    }
    widget->series.clear();
    wxString timeName = wxString::FromUTF8(symbol_display_name(model, model_time_symbol(model), 0));
    if (mode == 0) {
        for (const wxString &reference : references)
            for (int i = 0; i < runs; i++) {
                GraphSeries s = GetVarData(display_run_entry(settings, i)->run_index, reference, false, timeName, true);
                s.varName = reference + wxS(" : ") + GetDisplayRunName(settings, i);
                widget->AddSeries(s);
            }
    } else if (mode == 2) {
        add_subscript_groups(widget, settings, references, timeName, chosen, tolerance);
    }
    // a sensitivity run's rows come from its own writer
    if (mode == 1) fill_sensitivity_rows(widget, model, sensitivity, references, chosen);
    else widget->DataChanged(model, true, -DBL_MAX, DBL_MAX, tolerance);
    window->FitAndShow(fresh);
    return fresh ? window : nullptr;
}
