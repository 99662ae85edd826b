// Custom table and bar-graph definitions in output windows.
#include "gui/output/custom_table_window.h"

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <wx/msgdlg.h>

#include "engine/files/graph_definitions.h"
#include "engine/files/graph_sets.h"
#include "engine/files/settings_record.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/runtime/dates.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/names.h"
#include "engine/session/display_runs.h"
#include "gui/app_support/graph_page_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/output/custom_graph_window.h"
#include "gui/output/graph_data_access.h"
#include "gui/output/model_texts.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/var_references.h"
#include "gui/output/wxPelgorGraphWidget.h"
#include "gui/output/wxPelgorGraphWindow.h"
#include "gui/output/wxPelgorGrid.h"
#include "gui/output/wxPelgorTableWidget.h"
#include "gui/output/wxPelgorTableWindow.h"

namespace {

// Takes a null pointer as empty text, so results of graph_text and settings_heap_text can be
// passed in directly.
wxString wx(const char *text) { return wxString::FromUTF8(text ? text : ""); }

// The named definition of model's current set and its heap; null when there is none.
const tag_graph_head *definition(model_hnd model, const wxString &name, tag_hblk_head ***heap)
{
    // The result points into the set's heap and is not a copy. *heap is written only on success,
    // so callers must test the result before using it.
    tag_graph_set *set = graph_set_at(model_graph_set_index(model));
    if (!set || set->free || !set->heap) return nullptr;
    std::string text(name.utf8_str());
    uint32_t off = find_graph_definition(set, text.c_str(), 0);
    if (!off) return nullptr;
    *heap = set->heap;
    return graph_at<tag_graph_head>(set->heap, off);
}

bool is_lookup(model_hnd model, const wxString &reference)
{
    // A reference that resolves to no symbol counts as no lookup.
    uint32_t sym = ReferenceSymbol(model, reference);
    const tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
    return e && e->type == LOOKUP;
}

double half_saveper(int run)
{
    float saveper = 0;
    if (run >= 0 && get_run_constant("SAVEPER", run, &saveper) && saveper > 0) return saveper / 2;
    return 0.5;
}

// The run an entry reads: its DATASET's run (a name, or "*n" for display run n), else the
// display run its run number picks. -1 when there is none; *label gets the run's name.
int entry_run(tag_model_settings *settings, const char *dataset, int number, wxString *label)
{
    const int count = display_run_count(settings);
    if (dataset && *dataset) {
        int n = 0;
        // The number counts from one and may have several digits: "*2" reads display run index 1,
        // and "*12" index 11. A number outside the display runs gives -1 and leaves the label
        // alone.
        if (sscanf(dataset, "*%d", &n) == 1) {
            if (n < 1 || n > count) return -1;
            *label = GetDisplayRunName(settings, n - 1);
            return display_run_entry(settings, n - 1)->run_index;
        }
        // The run is looked up, and named in the label, without its file extension. The label is
        // set even when the lookup then finds no run, so callers go by the returned index.
        const char *bare = change_extension(dataset, file_kind_none, 1);
        *label = wx(bare ? bare : dataset);
        return find_run(bare ? bare : dataset);
    }
    // Without a dataset text the number is resolved against the count of display runs; a negative
    // result means that there is no such run.
    const int k = ResolveRunIndex(number, count, 0);
    if (k < 0) return -1;
    *label = GetDisplayRunName(settings, k);
    return display_run_entry(settings, k)->run_index;
}

void apply_dates(wxPelgorOutputWidget *widget, tag_model_settings *settings)
{
    tag_settings_lines *lines = settings_lines(settings);
    const char *format = lines->date_format ? settings_heap_text(settings, lines->date_format) : nullptr;
    // Dates need both the setting switched on and a format that is not empty; otherwise the widget
    // keeps plain times.
    if (settings_value<int32_t>(settings, settings_dates_shown_byte) == 0 || !format || !*format) return;
    widget->showDates = true;
    widget->dateFormat = wx(format);
    // The origin is worked out in the same unit that dateUnit receives next, so the two have to
    // change together.
    widget->dateOrigin = date_value_in_units(lines->date_time_unit, lines->base_year, lines->base_month,
                                             lines->base_day);
    widget->dateUnit = lines->date_time_unit;
    uint32_t label = settings_value<uint32_t>(settings, settings_date_label_byte);
    widget->dateAxisTitle = wx(label ? settings_heap_text(settings, label) : nullptr);
}

wxFont font_of(const yfont &f)
{
    // Starts from a copy of the normal font and overrides just what the definition sets, so a size
    // of 0 or an empty face keeps the normal one.
    wxFont font = *wxNORMAL_FONT;
    if (f.size > 0) font.SetPointSize(f.size);
    if (f.face[0]) font.SetFaceName(wxString::FromUTF8(f.face));
    if (f.style & font_bold) font.MakeBold();
    if (f.style & font_italic) font.MakeItalic();
    return font;
}

// A bound counts as given unless it is the missing value or one of the two float extremes that
// mark an unset minimum or maximum.
bool set_number(float value) { return !is_missing(value) && value != FLT_MAX && value != -FLT_MAX; }

// One VAR entry of a kept bar-graph text.
struct bar_entry {
    // An empty label is replaced by one made of the variable and its run; an empty dataset asks
    // for a bar from every display run.
    wxString name, label, dataset;
};
struct bar_definition {
    wxString title;
    // Left missing when the text has no BAR-TIME line, which makes the graph use the model's
    // current time.
    double bar_time = missing_value;
    // Without Y-MIN and Y-MAX lines the bounds stay at these reversed extremes and go unchanged to
    // every bar's fixedMin and fixedMax.
    double y_min = DBL_MAX, y_max = -DBL_MAX;
    bool legend = true;
    std::vector<bar_entry> entries;
};

// The bar graph a definition kept as its text describes: its keyword lines, each ":KEYWORD
// value", in the form the model file holds them.
bar_definition read_bar_text(const char *text)
{
    // Goes through the text line by line and collects settings in d. Lines that do not start with
    // a colon after blanks, and keywords not known here, are passed over, so null or empty text
    // gives the defaults with no entries.
    bar_definition d;
    std::string all = text ? text : "";
    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find('\n', at);
        std::string line = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // A last line without a newline moves the position to the end of the text, which ends the
        // loop.
        at = end == std::string::npos ? all.size() : end + 1;
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] != ':') continue;
        line.erase(0, start + 1);
        // The keyword ends at the first separator: ":BAR-TIME 20" gives the keyword BAR-TIME and
        // the value "20". With no separator the whole line is the keyword and the value is empty.
        size_t cut = line.find_first_of(" \t,#=");
        std::string keyword = line.substr(0, cut);
        std::string value = cut == std::string::npos ? "" : line.substr(cut + 1);
        // For a value of blanks alone the search gives npos, and the erase then empties it.
        value.erase(0, value.find_first_not_of(" \t"));
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
        // Folding works in place on the string's buffer, and the key is then read from it as a C
        // string, so keywords match in either case.
        fold_case(keyword.data());
        const std::string key(keyword.c_str());
        if (key == "VAR") {
            bar_entry e;
            // The part after the first bar is the label: "Sales|Total" reads variable Sales and
            // labels it Total.
            size_t bar = value.find('|');
            e.name = wxString::FromUTF8(value.substr(0, bar));
            if (bar != std::string::npos) e.label = wxString::FromUTF8(value.substr(bar + 1));
            d.entries.push_back(e);
        } else if ((key == "DATASET" || key == "RUN" || key == "FILE") && !d.entries.empty()) {
            // A dataset line belongs to the VAR line most recently read, so order matters in the
            // text; one that comes before any VAR is passed over.
            d.entries.back().dataset = wxString::FromUTF8(value.substr(0, value.find('|')));
        } else if (key == "TITLE") {
            d.title = wxString::FromUTF8(value);
        } else if (key == "BAR-TIME") {
            // atof gives 0 for text that holds no number, so a BAR-TIME line with an empty value
            // means time 0 and not the current time.
            d.bar_time = atof(value.c_str());
        } else if (key == "Y-MIN") {
            d.y_min = atof(value.c_str());
        } else if (key == "Y-MAX") {
            d.y_max = atof(value.c_str());
        } else if (key == "NO-LEGEND") {
            d.legend = false;
        }
    }
    return d;
}

void notice(wxWindow *parent, const wxString &name)
{
    wxMessageBox(wxString::Format(GetMessageText(key_cp_nothing_to_show), name), GetMessageText(key_cp_graph_kind),
                 wxOK | wxICON_INFORMATION, parent);
}

}  // namespace

// Puts the options on the widget, then the time axis, then one row per item, and attaches the grid
// last. The checks come before the widget is touched, so a false result leaves it as it was.
bool FillCustomTableWidget(wxPelgorTableWidget *widget, model_hnd model, const wxString &name)
{
    tag_hblk_head **heap = nullptr;
    const tag_graph_head *head = definition(model, name, &heap);
    tag_model_settings *settings = GetModelSettingsRecord(model);
    if (!head || head->kind != graph_kind_table || !settings || display_run_count(settings) <= 0) return false;
    // Works from a copy of the definition, so its fields do not depend on the heap block staying
    // in place while run data is read.
    tag_table_def def;
    std::memcpy(&def, head, sizeof def);

    const wxString timeName = time_base_name(settings);
    const wxString timeUnits = variable_units_text(model, ReferenceSymbol(model, timeName));
    // There is at least one display run by now, so entry 0 exists. That first run sets the time
    // axis and the tolerance for the whole table, including rows read from other runs.
    const int firstRun = display_run_entry(settings, 0)->run_index;
    const double tolerance = half_saveper(firstRun);
    widget->outputKind = output_table;
    widget->emptyLabel = wx(graph_text(heap, def.head.title));
    // The colour holds red in its lowest byte, then green, then blue: 0x0000FF is pure red. A
    // negative value means no colour was set and gives black.
    widget->SetTableFont(font_of(def.font), def.font.colour < 0 ? *wxBLACK
                                                                  : wxColour(def.font.colour & 0xFF,
                                                                             (def.font.colour >> 8) & 0xFF,
                                                                             (def.font.colour >> 16) & 0xFF));
    widget->abbreviateNumbers = def.pretty_numbers != 0;
    widget->timeRunningDown = def.time_down != 0;
    // The step must be positive as well as set; otherwise the widget keeps its own.
    if (set_number(def.print_every) && def.print_every > 0) widget->timeStep = def.print_every;
    if (set_number(def.x_min)) widget->fromTime = def.x_min;
    if (set_number(def.x_max)) widget->toTime = def.x_max;
    apply_dates(widget, settings);

    // Time is read as a variable over itself, and its x values are copied to y and baseY, so that
    // the value at each point is the time itself.
    GraphSeries time = GetVarData(firstRun, timeName, false, timeName, true);
    time.varName = time.xName = timeName;
    time.units = time.xUnits = timeUnits;
    time.y = time.baseY = time.x;
    widget->timeSeries = time;
    // Step, range and time series must be on the widget before this call, and the rows are
    // resampled only after it.
    widget->ComputeTableTimes(tolerance);

    // Stays true only if no row has a label to show; a single visible one brings back the labels
    // for the whole table.
    bool hideRowLabels = true;
    uint64_t timeCount = widget->timeSeries.x.size();
    for (uint32_t off = def.first; off;) {
        const tag_graph_item item = *graph_at<tag_graph_item>(heap, off);
        // Moving on before the row is handled lets each continue below go to the next item instead
        // of repeating this one.
        off = item.next;
        const char *label = graph_text(heap, item.second);
        if (!item.name) {
            // a comment row: its text alone
            GraphSeries comment;
            // A label of just "|" makes an empty spacer row.
            comment.varName = wx(label && std::strcmp(label, "|") != 0 ? label : "");
            if (!comment.varName.empty()) hideRowLabels = false;
            widget->AddSeries(comment);
            continue;
        }
        // a label of its own shows the row labels, unless it is empty or "'" (none shown)
        const bool blank = label && (!*label || std::strcmp(label, "'") == 0);
        if (!blank) hideRowLabels = false;
        const wxString reference = wx(graph_text(heap, item.name));
        wxString runName;
        const int run = entry_run(settings, graph_text(heap, item.dataset), item.dataset_index, &runName);
        // An entry whose run cannot be found loses its row, but the rest of the table is still
        // built.
        if (run < 0) continue;
        GraphSeries s = GetVarData(run, reference, is_lookup(model, reference), timeName, true);
        // There are three cases: no label gives the variable and run name, a blank one gives empty
        // text, and any other is shown as it stands.
        s.varName = label ? wx(blank ? "" : label) : UnquoteVarReference(reference, true, false) + wxS(" : ") + runName;
        s.varReference = reference;
        if (s.isLookup) {
            // A lookup has its own x points instead of the table's times, so the table grows to
            // the longest one: with 5 times and an 11-point lookup, timeCount becomes 11.
            timeCount = std::max<uint64_t>(timeCount, s.x.size());
            widget->AddLookupRows(s);
            continue;
        }
        // Reached only by rows that run over time, so a table of nothing but lookups leaves this
        // flag as it found it.
        widget->noTimeLabels = false;
        s.units = variable_units_text(model, ReferenceSymbol(model, reference));
        widget->AddSeries(s);
        // The entry in the widget's own list is resampled, not the local s, with the tolerance
        // already used for the table times.
        widget->ResampleSeries(widget->series.back(), tolerance);
    }
    // The count is final only after the loop, since lookups may raise it, and it has to be set
    // before the table is attached.
    widget->timeCount = timeCount;
    widget->AttachVirtualTable();
    // The grid's name describes the time axis: the date title when dates are shown, else the time
    // variable with its units in brackets.
    widget->grid->SetName(widget->showDates ? widget->dateAxisTitle : timeName + wxS(" (") + timeUnits + wxS(")"));
    widget->AutoSizeLabels();
    widget->grid->EnableGridLines(false);
    if (def.no_time) widget->grid->HideColLabels();
    if (hideRowLabels) widget->grid->HideRowLabels();
    return true;
}

bool FillCustomBarGraphWidget(wxPelgorGraphWidget *widget, model_hnd model, const wxString &name)
{
    tag_hblk_head **heap = nullptr;
    const tag_graph_head *head = definition(model, name, &heap);
    tag_model_settings *settings = GetModelSettingsRecord(model);
    if (!head || head->kind != graph_kind_bar || !head->kept_text || !settings) return false;
    // a kept definition's lines follow its head
    const uint32_t textOff = *reinterpret_cast<const uint32_t *>(reinterpret_cast<const unsigned char *>(head) +
                                                                   sizeof(tag_graph_head));
    bar_definition d = read_bar_text(graph_text(heap, textOff));
    const wxString timeName = time_base_name(settings);
    // Having no display runs is allowed here, unlike in the table: the tolerance falls back to
    // 0.5, and entries that name a run can still give bars.
    const int firstRun = display_run_count(settings) > 0 ? display_run_entry(settings, 0)->run_index : -1;
    const double tolerance = half_saveper(firstRun);
    // The time in the text wins; otherwise the settings' current time is converted to the model's
    // time base.
    const double at = !is_missing(d.bar_time) ? d.bar_time
                                              : ToTimeBase(model, settings_value<double>(settings, settings_current_time_byte));
    const wxString title = d.title.empty() ? wx(graph_text(heap, head->title)) : d.title;
    widget->outputKind = output_bar_graph;
    widget->defaultGraphName = title;
    // Either the text or the legend bit of the head can switch the legend off.
    widget->showLegend = d.legend && (head->head_legend & 1) == 0;
    apply_dates(widget, settings);
    for (size_t group = 0; group < d.entries.size(); group++) {
        const bar_entry &e = d.entries[group];
        if (e.name.empty()) continue;
        // an entry without a run of its own has a bar for every display run
        std::vector<int> numbers;
        // The single 0 only makes the loop run once, because entry_run ignores the number when a
        // dataset is given. Two entries without datasets and three display runs give up to six
        // bars.
        if (!e.dataset.empty()) numbers.push_back(0);
        else
            for (int r = 0; r < display_run_count(settings); r++) numbers.push_back(r);
        for (int number : numbers) {
            wxString runName;
            std::string dataset(e.dataset.utf8_str());
            const int run = entry_run(settings, dataset.c_str(), number, &runName);
            if (run < 0) continue;
            GraphSeries s = GetVarData(run, e.name, false, timeName, true);
            // The whole series is read to find its value at the bar time, then cut down to that
            // one point, which is what the bar draws.
            const double value = s.ValueAtTime(nullptr, at, tolerance);
            s.x.assign(1, at);
            s.y.assign(1, value);
            s.graphName = title;
            s.varName = e.label.empty() ? UnquoteVarReference(e.name, true, false) + wxS(" : ") + runName : e.label;
            s.units = variable_units_text(model, ReferenceSymbol(model, e.name));
            s.axisNumber = 0;
            // Using the count of series added so far gives every bar its own palette index, with
            // no gap for runs that were skipped.
            s.paletteIndex = static_cast<int32_t>(widget->series.size());
            s.filled = true;
            s.fixedMin = d.y_min;
            s.fixedMax = d.y_max;
            widget->AddSeries(s);
        }
    }
    // A graph without a single bar counts as not filled, which makes ShowCustomTableOrBars drop
    // the window and tell the user.
    return !widget->series.empty();
}

wxPelgorOutputWindow *ShowCustomTableOrBars(wxWindow *parent, SetWorkBenchVarCallbackClass *callback,
                                            model_hnd model, const wxString &name)
{
    tag_hblk_head **heap = nullptr;
    const tag_graph_head *head = definition(model, name, &heap);
    if (!head) return nullptr;
    const uint8_t kind = head->kind;
    wxPelgorOutputWindow *shown = nullptr;
    if (kind == graph_kind_table) {
        const wxString prefix = GetMessageText(key_cp_table_kind);
        // The direction is read from the definition first because the window takes it in its
        // constructor.
        const bool timeDown = reinterpret_cast<const tag_table_def *>(head)->time_down != 0;
        auto *window = new wxPelgorTableWindow(parent, callback, prefix + wxS(" | ") + name, timeDown);
        window->SetIcon(LoadArchiveIcon(wxS("table_time_across.svg")));
        // The window is filled before it is shown, so on failure it can be destroyed unseen, and
        // the notice takes parent as its owner.
        if (!FillCustomTableWidget(window->tableWidget, model, name)) {
            window->Destroy();
            notice(parent, name);
            return nullptr;
        }
        window->FitAndShow(true);
        shown = window;
    } else if (kind == graph_kind_bar) {
        const wxString prefix = GetMessageText(key_cp_bar_kind);
        auto *window = new wxPelgorGraphWindow(parent, callback, prefix + wxS(" | ") + name);
        window->SetIcon(LoadArchiveIcon(wxS("bar-graph.svg")));
        if (!FillCustomBarGraphWidget(window->graphWidget, model, name)) {
            window->Destroy();
            notice(parent, name);
            return nullptr;
        }
        window->Show();
        window->graphWidget->RebuildGraph();
        window->UpdateMenuChecks();
        shown = window;
    } else {
        // Plain graphs end here too; ShowCustomGraph draws those itself and calls this function
        // only for the other kinds.
        return nullptr;
    }
    // Earlier windows are lowered before the new one joins the list, so that it is not among them.
    lower_latest_output_windows(nullptr);
    output_window_append(shown);
    shown->Raise();
    return shown;
}
