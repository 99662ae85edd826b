// Building the Table tool's table window from the tool's settings and the display runs.
#include "gui/output/tool_table_builder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "engine/files/settings_record.h"
#include "engine/model/display_names.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/rundata/run_series.h"
#include "engine/runtime/gv.h"
#include "engine/session/display_runs.h"
#include "engine/analysis/table_tool.h"
#include "engine/analysis/tool_registry.h"
#include "engine/analysis/tool_variable_list.h"
#include "engine/session/session.h"
#include "engine/model/model_block.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/message_maps.h"
#include "gui/output/graph_data_access.h"
#include "gui/output/live_registry.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/single_time_table.h"
#include "gui/output/tool_output_target.h"
#include "gui/output/var_references.h"
#include "gui/output/wxPelgorGrid.h"
#include "gui/output/wxPelgorGridTable.h"
#include "gui/output/wxPelgorTableAttrProvider.h"
#include "gui/output/wxPelgorTableWidget.h"
#include "gui/output/wxPelgorTableWindow.h"

// Turns a tool's settings and the display runs into a table, in a window of its own or embedded in
// a sketch object. CreateToolTable reads the options through this function, gathers the variable
// references, finds or makes the widget, configures it only when it is new, and fills it with
// values at one time or with whole series through AddTableSeries. The order matters: the table
// times must be computed before series are resampled, and a new virtual table is attached only
// once its series are in. A reused window instead has its added rows and columns announced to the
// grid.
tag_table_tool_options table_tool_options(const tag_table_settings &s)
{
    tag_table_tool_options o;
    o.font = s.table_font;
    o.toolTime = s.stat_time;
    // An interval of zero or below becomes missing_value, meaning no fixed step; 0.5 is kept as it
    // stands.
    o.timeStep = s.column_interval > 0 ? s.column_interval : missing_value;
    o.listMode = static_cast<int8_t>(s.variable_choice);
    o.listFlag1 = s.causes_flag_1 != 0;
    o.listFlag2 = s.causes_flag_2 != 0;
    o.abbreviate = s.number_style != 0;
    o.timeRunningDown = s.follow_rows != 0;
    o.timeChoice = static_cast<int8_t>(s.stat_time_choice);
    o.singleTime = s.array_layout != 0;
    // the field need not end in a NUL when all eight bytes are used
    o.numberFormat = wxString::FromUTF8(s.number_format, strnlen(s.number_format, sizeof s.number_format));
    // This also catches bytes that are not valid UTF-8, which FromUTF8 turns into an empty string.
    if (o.numberFormat.empty()) o.numberFormat = wxS("%g");
    return o;
}

namespace {
// A face the system does not have falls back to a face it has: setting such a name on a
// font would leave no font at all, and a table drawn in it shows no text.
wxFont font_of(const yfont &f)
{
    // A size of 0 or below takes the point size of the normal font, as an empty face name takes
    // its face.
    wxFontInfo info(f.size > 0 ? f.size : wxNORMAL_FONT->GetPointSize());
    info.FaceName(f.face[0] ? wxString::FromUTF8(f.face) : wxNORMAL_FONT->GetFaceName())
        .Bold((f.style & font_bold) != 0)
        .Italic((f.style & font_italic) != 0);
    return wxFont(info);
}

wxColour colour_of(const yfont &f)
{
    if (f.colour < 0) return *wxBLACK;  // none, or the owner's default
    // Red sits in the low byte, then green, then blue: 0x0000FF gives pure red and 0xFF0000 pure
    // blue.
    return wxColour(f.colour & 0xFF, (f.colour >> 8) & 0xFF, (f.colour >> 16) & 0xFF);
}

// The tolerance for matching times is half the run's SAVEPER, so 0.25 gives 0.125. A negative run,
// a missing constant or a value not above zero gives 0.5, which is half of an interval of 1.
double half_output_interval(int run)
{
    float saveper = 0;
    if (run >= 0 && get_run_constant("SAVEPER", run, &saveper) && saveper > 0) return saveper / 2;
    return 0.5;
}

// The time of a single-time table: the tool's own, or one of the time axis's in the
// model's time base.
double single_time_of(model_hnd model, tag_model_settings *ms, const tag_table_tool_options &options)
{
    // Choice 3 returns the tool's time as stored, without conversion; the times read from the
    // model settings below go through the time base first.
    if (options.timeChoice == 3) return options.toolTime;
    // Every choice other than 1, 2 and 3 ends at the current time, so an unexpected value still
    // yields a usable byte position.
    uint32_t byte = options.timeChoice == 1   ? settings_axis_start_byte
                    : options.timeChoice == 2 ? settings_axis_end_byte
                                              : settings_current_time_byte;
    return ToTimeBase(model, settings_value<double>(ms, byte));
}

// The row count is taken before and after the filling, so that rows new to a reused window can be
// marked from first up to, but not including, end: 4 rows before and 6 after mark 4 to 6. A fresh
// table, or one that gained no rows, gets -1 for both.
void fill_single_time(wxPelgorTableWidget *widget, model_hnd model, const std::vector<wxString> &references,
                      const wxString &timeName, double tolerance, bool fresh)
{
    int first = widget->grid->GetTable()->GetNumberRows();
    widget->variableNames = references;
    AddSingleTimeSeries(widget, model, references, timeName, widget->singleTime, tolerance);
    widget->DataChanged(model, true, -DBL_MAX, DBL_MAX, tolerance);
    int end = widget->grid->GetTable()->GetNumberRows();
    bool marked = !fresh && first != end;
    widget->newDataFirstRow = marked ? first : -1;
    widget->newDataEndRow = marked ? end : -1;
}
}  // namespace

// The search runs from the end of the list and stops at the first matching key. If that window is
// of another class, the cast makes the result null and no older window is tried.
wxPelgorTableWindow *reusable_window(const wxString &key)
{
    std::vector<wxPelgorOutputWindow *> &list = get_output_windows_list();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->GetReuseKey() == key) return dynamic_cast<wxPelgorTableWindow *>(*it);
    return nullptr;
}

// Series are appended by reference and, within a reference, by display run, so two time variables
// over three runs add six. The grid is not told of them here; fill_time_series does that once all
// are in. Without model settings no run is read, but the corner text is still set.
int AddTableSeries(wxPelgorTableWidget *widget, model_hnd model, const std::vector<wxString> &references,
                   const wxString &timeName, const wxString &timeUnits, double tolerance, uint64_t *timeCount,
                   const void *liveOwner)
{
    tag_model_settings *settings = GetModelSettingsRecord(model);
    int runs = settings ? display_run_count(settings) : 0;
    int added = 0;
    for (const wxString &reference : references) {
        // An unknown name leaves sym at 0 and lookup false; the reference is still read, just not
        // requested as a lookup.
        uint32_t sym = ReferenceSymbol(model, reference);
        tag_sym_entry *entry = sym ? sym_entry(model, sym) : nullptr;
        bool lookup = entry && entry->type == LOOKUP;
        for (int i = 0; i < runs; i++) {
            GraphSeries s = GetVarData(display_run_entry(settings, i)->run_index, reference, lookup, timeName, true);
            s.varName = reference + wxS(" : ") + GetDisplayRunName(settings, i);
            if (s.isLookup) {
                *timeCount = std::max<uint64_t>(*timeCount, s.x.size());
                // A lookup has its own points instead of the shared time axis, so its point count
                // may need more cells than there are times; that is why *timeCount is raised
                // first. It counts as two entries, one for X and one for Y.
                widget->AddLookupRows(s);
                added += 2;
            } else {
                // One time series is enough to turn the labels on for the whole table; a new table
                // of lookups alone keeps an empty corner.
                widget->noTimeLabels = false;
                widget->AddSeries(s);
                // Resampling works on the entry just appended, so it has to follow AddSeries. The
                // same last position is the index registered for the live run.
                widget->ResampleSeries(widget->series.back(), tolerance);
                added++;
                if (liveOwner && i == live_display_run)
                    RegisterLiveSeries(liveOwner, model, reference, widget, static_cast<int>(widget->series.size()) - 1);
            }
        }
    }
    wxString corner;
    if (!widget->noTimeLabels)
        corner = widget->showDates ? widget->dateAxisTitle : timeName + wxS(" (") + timeUnits + wxS(")");
    widget->grid->SetName(corner);
    return added;
}

namespace {
// Adds the series and then brings the grid into line. A new table is simply attached over the
// finished data, while a reused one must be told how many rows and columns were gained, because
// wxGrid keeps its own counts.
void fill_time_series(wxPelgorTableWidget *widget, model_hnd model, const std::vector<wxString> &references,
                      const wxString &timeName, const wxString &timeUnits, double tolerance, bool fresh,
                      const void *liveOwner)
{
    // Both sizes are taken before AddTableSeries, which appends to the series and may raise
    // timeCount for a long lookup.
    uint64_t before = widget->series.size();
    uint64_t timeCount = widget->timeSeries.x.size();
    int added = AddTableSeries(widget, model, references, timeName, timeUnits, tolerance, &timeCount, liveOwner);
    if (fresh) {
        widget->timeCount = timeCount;
        widget->AttachVirtualTable();
        return;
    }
    wxPelgorGridTable *table = widget->VirtualTable();
    // An empty table counts as one shown entry, hence the minimum of 1: going from 0 to 3 series
    // announces 2 more, and going from 2 to 5 announces 3.
    int shownBefore = std::max<int>(1, static_cast<int>(before));
    int shownNow = std::max<int>(1, static_cast<int>(widget->series.size()));
    // The added entries are marked up to, but not including, the end: 5 series of which 3 are new
    // give 2 to 5. When nothing was added the earlier mark stays.
    if (added > 0) {
        widget->newDataFirstRow = shownNow - added;
        widget->newDataEndRow = shownNow;
    }
    // New series are columns when time runs down and rows otherwise; extra time points, handled
    // below, grow the table in the other direction.
    if (widget->timeRunningDown) table->NotifyColsAppended(shownNow - shownBefore);
    else table->NotifyRowsAppended(shownNow - shownBefore);
    if (timeCount > widget->timeCount) {
        // The time extent only grows. From 10 to 25 points 15 are announced, but from 0 to 25 only
        // 24, since an empty extent also counts as one.
        int more = static_cast<int>(timeCount - std::max<uint64_t>(1, widget->timeCount));
        widget->timeCount = timeCount;
        if (widget->timeRunningDown) table->NotifyRowsAppended(more);
        else table->NotifyColsAppended(more);
    }
}
}  // namespace

// Two variables steer the stages below. A non-null target means that the table belongs to a sketch
// object, so there are no notices and no window; fresh is false only when an earlier window of the
// same tool was found, which is then extended rather than configured again.
wxPelgorTableWindow *CreateToolTable(wxWindow *parent, void *tool, SetWorkBenchVarCallbackClass *workbench,
                                     model_hnd model)
{
    auto *settings = static_cast<tag_table_settings *>(tool_settings(static_cast<tool_hnd>(tool)));
    tag_model_settings *ms = GetModelSettingsRecord(model);
    if (!settings || !ms) return nullptr;
    tag_table_tool_options options = table_tool_options(*settings);
    // a sketch running the tool for one of its output objects takes the table itself
    wxPelgorEmbeddingTarget *target = current_tool_output_window();
    const int runs = display_run_count(ms);
    // Only a run of the tool on its own stops here. A sketch object still gets its table without
    // any display run, and without a notice.
    if (runs <= 0 && !target) {
        wxMessageBox(GetMessageText(key_table_no_run), GetMessageText(key_notice_caption), wxOK | wxCENTRE, parent);
        return nullptr;
    }
    std::string listTitle;
    std::vector<std::string> found;
    wxString title;
    if (target) {
        // the object's variable, not the workbench's; an empty list leaves an empty table
        wxString reference;
        current_tool_output_title(reference);
        listTitle = reference.utf8_str().data();
        found = tool_variable_list(model, listTitle, options.listMode, &listTitle, options.listFlag1,
                                   options.listFlag2, settings->kind_filter);
        // Quotes come off only where the bare name is a plain one. A list title that is not a
        // reference gives an empty title.
        title = UnquoteVarReference(wxString::FromUTF8(listTitle).Trim(), true, false);
    } else {
        found = table_tool_references(model, settings, &listTitle);
        if (found.empty()) {
            wxMessageBox(GetMessageText(key_table_nothing_listed), GetMessageText(key_notice_caption),
                         wxOK | wxCENTRE, parent);
            return nullptr;
        }
        title = GetMessageText(key_table_title_prefix) + wxString::FromUTF8(listTitle).Trim();
    }
    std::vector<wxString> references;
    for (const std::string &r : found) references.push_back(wxString::FromUTF8(r));

    wxString timeName = wxString::FromUTF8(symbol_display_name(model, model_time_symbol(model), 0));
    wxString timeUnits = get_wxstring_units(model, model_time_symbol(model), false);
    // The first display run supplies the time axis and the tolerance for all the series. With no
    // run the index is -1, for which the tolerance becomes 0.5.
    int firstRun = runs > 0 ? display_run_entry(ms, 0)->run_index : -1;
    double tolerance = half_output_interval(firstRun);
    // The tool's address identifies its window, so the same tool finds it again while another tool
    // gets a window of its own.
    wxString key = wxString::Format(wxS("table:%p"), tool);

    wxPelgorTableWindow *window = nullptr;
    wxPelgorTableWidget *widget = nullptr;
    // This stays true for an embedded widget, which is made anew at each run of the tool.
    bool fresh = true;
    if (target) {
        widget = new wxPelgorTableWidget(false, target->EmbeddingParent(), target->EmbeddingWorkbench(),
                                         options.timeRunningDown, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE,
                                         true);
        widget->clearOnDataChange = true;
        widget->SetPassMouseToParent(target->EmbeddingPassesMouse());
    } else {
        window = reusable_window(key);
        fresh = window == nullptr;
        if (fresh) {
            window = new wxPelgorTableWindow(parent, workbench, title, options.timeRunningDown);
            window->SetReuseKey(key);
        }
        widget = window->tableWidget;
    }
    // Repainting is held back until the matching Thaw below; a return added between the two would
    // leave the widget frozen.
    widget->Freeze();
    widget->emptyLabel = title;
    // Only a new widget takes the options. A font, number format or time step changed since then
    // does not reach a window that is reused.
    if (fresh) {
        widget->outputKind = output_table;
        widget->abbreviateNumbers = options.abbreviate;
        widget->timeStep = options.timeStep;
        widget->numberFormat = options.numberFormat;
        // times as the model's graphs show them: as dates when the model asks for dates
        // (before the font, which makes the columns wide enough for a date)
        widget->ShowModelDates(ms);
        widget->SetTableFont(font_of(options.font), colour_of(options.font));
        if (options.singleTime) {
            double t = single_time_of(model, ms, options);
            // Any value other than DBL_MAX marks the widget as a single-time table; the choice of
            // filling below tests exactly this.
            widget->singleTime = t;
            auto *table = new wxGridStringTable(0, 0);
            table->SetAttrProvider(new wxPelgorTableAttrProvider(widget));
            // Passing true gives the table to the grid, and the table in turn owns its attribute
            // provider, so neither is deleted here.
            widget->grid->SetTable(table, true, wxGrid::wxGridSelectCells);
            if (window) window->SetTitle(title + wxString::Format(GetMessageText(key_table_at_time), t));
            widget->grid->SetName(wxString::Format(GetMessageText(key_table_corner_time), t));
        } else {
            widget->noTimeLabels = true;
            // Time is read as a series over itself, and its x values are copied to y and baseY so
            // that axis and values agree. ComputeTableTimes then derives the table times from it,
            // which the resampling in AddTableSeries relies on.
            GraphSeries time = GetVarData(firstRun, timeName, false, timeName, true);
            time.varName = timeName;
            time.xName = timeName;
            time.units = time.xUnits = timeUnits;
            time.y = time.x;
            time.baseY = time.x;
            widget->timeSeries = time;
            widget->ComputeTableTimes(tolerance);
        }
    }
    // a window keeps the form it was made with
    if (widget->singleTime != DBL_MAX) fill_single_time(widget, model, references, timeName, tolerance, fresh);
    else {
        // in live mode the window follows the live run as the outputs on the sketch do
        const void *liveOwner = nullptr;
        if (target) {
            // the sketch made its record ready before it ran the tool
            if (target->EmbeddingLiveRun() >= 0) liveOwner = target->EmbeddingOwner();
        } else if (session_live_state() != 0) {
            // The key is the address of the wxPelgorOutputWindow part. The cast comes before the
            // conversion to a void pointer because a base can lie at another address than the
            // derived object.
            liveOwner = static_cast<const wxPelgorOutputWindow *>(window);
            PrepareLiveWindow(liveOwner, model);
        }
        fill_time_series(widget, model, references, timeName, timeUnits, tolerance, fresh, liveOwner);
    }
    widget->Thaw();
    if (target) {
        widget->AutoSizeLabels();
        widget->grid->EnableGridLines(false);
        widget->SetScale(target->EmbeddingZoom());
        widget->grid->SetGridCursor(-1, -1);
        widget->SetSomeCellSelected(false);
        // The widget is handed over last, once it is filled, sized and scaled. The null returned
        // next tells the caller that there is no window to list.
        target->AdoptEmbeddedWidget(current_tool_output_kind(), widget);
        return nullptr;
    }
    window->FitAndShow(fresh);
    if (fresh) return window;
    wxGrid *grid = widget->grid;
    // Brings the last rows of a reused window into view. Rows times row height, 800 for 40 rows of
    // 20, is at least the last scroll position, and wxWidgets limits it to the end; the horizontal
    // position is kept.
    int units = grid->GetNumberRows() * grid->GetDefaultRowSize();
    grid->Scroll(grid->GetViewStart().x, units);
    return nullptr;
}
