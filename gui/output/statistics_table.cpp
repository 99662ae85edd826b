// Building and refilling the statistics table over time.
#include "gui/output/statistics_table.h"

#include <algorithm>

#include <wx/msgdlg.h>

#include "engine/files/display_runs.h"
#include "engine/model/display_names.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/runtime/gv.h"
#include "gui/app/gui_messages.h"
#include "gui/app/message_maps.h"
#include "gui/output/graph_data_access.h"
#include "gui/output/output_helpers.h"
#include "gui/output/output_windows_list.h"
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
}  // namespace

wxPelgorTableWindow *create_statistics_table(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench, model_hnd model,
                                             const std::vector<wxString> &references, const wxString &listTitle,
                                             const int32_t percentileEntries[8])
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
    if (run_time_count(display_run_entry(settings, 0)->run_index) <= 0) {
        notice(parent, GetMessageText(key_table_no_run));
        return nullptr;
    }
    wxString title = GetMessageText(key_stats_title_prefix) + listTitle;
    wxString key = GetMessageText(key_stats_reuse_key) + wxS("_time");
    for (double p : percentiles) key += wxString::Format(wxS("_%f"), p * 100);

    wxPelgorTableWindow *window = nullptr;
    std::vector<wxPelgorOutputWindow *> &list = get_output_windows_list();
    for (auto it = list.rbegin(); it != list.rend() && !window; ++it)
        if ((*it)->GetReuseKey() == key) window = dynamic_cast<wxPelgorTableWindow *>(*it);
    bool fresh = window == nullptr;
    if (fresh) {
        window = new wxPelgorTableWindow(parent, workbench, title, false);
        window->SetReuseKey(key);
    }
    wxPelgorTableWidget *widget = window->tableWidget;
    widget->outputKind = output_tool_table;
    widget->clearOnDataChange = true;
    widget->percentiles = percentiles;
    widget->emptyLabel = title;
    if (fresh) {
        make_columns(widget, percentiles);
        widget->grid->SetName(GetMessageText(key_stats_over_time));
    }
    widget->series.clear();
    wxString timeName = wxString::FromUTF8(symbol_display_name(model, GV.time_symbol, 0));
    for (const wxString &reference : references)
        for (int i = 0; i < runs; i++) {
            GraphSeries s = GetVarData(display_run_entry(settings, i)->run_index, reference, false, timeName, true);
            s.varName = reference + wxS(" : ") + GetDisplayRunName(settings, i);
            widget->AddSeries(s);
        }
    widget->DataChanged(model, true, -DBL_MAX, DBL_MAX, 0.0);
    window->FitAndShow(fresh);
    return fresh ? window : nullptr;
}
