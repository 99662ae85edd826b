// The Graph and Strip Graph tools' graph windows: the variables and display runs that give
// series, their labels, the tool's options on the graph widget, the questions about too
// much output, and the windows' sizes and places.
#include "gui/output/tool_graphs.h"

#include <algorithm>
#include <cmath>
#include <cfloat>
#include <map>

#include <wx/display.h>
#include <wx/msgdlg.h>

#include "engine/files/settings_record.h"
#include "engine/model/display_names.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/writer.h"
#include "engine/runtime/dates.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/scratch.h"
#include "engine/session/display_runs.h"
#include "engine/analysis/tool_variable_list.h"
#include "engine/session/session.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/output/graph_data_access.h"
#include "gui/output/live_registry.h"
#include "gui/output/model_texts.h"
#include "gui/output/tool_output_target.h"
#include "gui/output/var_references.h"
#include "gui/output/wxPelgorGraph.h"
#include "gui/output/wxPelgorGraphWidget.h"
#include "gui/output/wxPelgorGraphWindow.h"

namespace {

// Exactly 16 series pass without a question, and 16 is also what a No answer leaves, so these two
// numbers have to be changed together.
constexpr int many_series = 17;    // from this many series on the user is asked
constexpr int series_if_no = 16;   // what No leaves
constexpr double points_per_inch = 72.0;

// Shared by GetRecordedTitle and SetRecordedTitle, and made on first use. The key is the bare
// window address, so an entry has to go when its window is destroyed; otherwise a later window at
// the same address would inherit the title.
std::map<wxWindow *, wxString> &recorded_titles()
{
    static std::map<wxWindow *, wxString> titles;
    return titles;
}

// Cuts the subscripts off a reference and trims both ends: "sales[east]" gives "sales". A
// reference without a bracket comes back whole, so plain names can be passed too.
wxString name_part(const wxString &reference)
{
    wxString name = reference.BeforeFirst('[');
    return name.Trim(true).Trim(false);
}

// Gives 0 for an empty name without a lookup. The graph builders take 0 as "no such variable" and
// pass over the reference, so keep that meaning.
uint32_t symbol_of(model_hnd model, const wxString &name)
{
    if (name.empty()) return 0;
    return find_symbol(model, scratch_strdup(name.utf8_str()), 0);
}

bool is_lookup(model_hnd model, uint32_t sym)
{
    tag_sym_entry *e = sym_entry(model, sym);
    return e && e->type == LOOKUP;
}

std::vector<wxString> to_wx(const std::vector<std::string> &names)
{
    std::vector<wxString> out;
    for (const std::string &n : names) out.push_back(wxString::FromUTF8(n.c_str()));
    return out;
}

// A size of zero or less falls back to 10 points, so a record that names only a face still gives a
// usable font.
wxFont font_of(const yfont &font)
{
    wxFontInfo info(font.size > 0 ? font.size : 10);
    info.FaceName(wxString::FromUTF8(font.face))
        .Bold((font.style & font_bold) != 0)
        .Italic((font.style & font_italic) != 0)
        .Underlined((font.style & font_underline) != 0)
        .Strikethrough((font.style & font_strikeout) != 0);
    return wxFont(info);
}

// The lowest byte is red, the next green, the third blue; the top byte is ignored. 0x00FF8000 thus
// gives red 0, green 128, blue 255. A negative value means "no colour" to the callers, which test
// for it before they come here.
wxColour colour_of(int32_t ref)
{
    return wxColour(static_cast<unsigned char>(ref & 0xFF), static_cast<unsigned char>((ref >> 8) & 0xFF),
                    static_cast<unsigned char>((ref >> 16) & 0xFF));
}

// A tool font on a widget font and colour; the colour as the display draws it (inverted
// with the dark display), as every preference colour of a graph is. A null record or one
// without a colour leaves the widget's own.
void apply_font(const yfont *record, wxFont *font, wxColour *colour)
{
    if (!record) return;
    // Font and colour are taken separately. A record with neither size nor face can still change
    // the colour, and one with a negative colour can still change the font.
    if (record->size > 0 || record->face[0]) *font = font_of(*record);
    if (record->colour >= 0) *colour = get_display_colour(colour_of(record->colour));
}

// The fixed time range on the widget, and dates on its time axis when the model asks for
// them (its dates flag and its date format both set).
void apply_time_axis(wxPelgorGraphWidget *widget, model_hnd model, tag_model_settings *settings)
{
    if (!settings) return;
    // Both ends are stored in the model's own time and converted here, so that they lie on the
    // same scale as the times the bar graph converts with ToTimeBase.
    widget->fixedXMin = ToTimeBase(model, settings_value<double>(settings, settings_axis_start_byte));
    widget->fixedXMax = ToTimeBase(model, settings_value<double>(settings, settings_axis_end_byte));
    widget->ShowModelDates(settings);
}

// Asks how many of n series to make: n, 16, or 0 when the request ends. The question
// (formatted with n) and its caption are the builder's.
size_t ask_series_limit(size_t n, long question = key_too_many_series, long caption = key_too_many_series_caption)
{
    // Small requests, including n of 0, return at once. A result of 0 therefore has two meanings,
    // nothing to show or a cancelled question, and callers check whether their list is empty to
    // tell them apart.
    if (n < many_series) return n;
    wxString text = wxString::Format(GetMessageText(question), static_cast<unsigned>(n));
    int answer = wxMessageBox(text, GetMessageText(caption),
                              wxYES_NO | wxCANCEL | wxCENTRE | wxNO_DEFAULT, nullptr);
    if (answer == wxYES) return n;
    if (answer == wxNO) return series_if_no;
    return 0;
}

void notice(wxWindow *parent, long key)
{
    wxMessageBox(GetMessageText(key), GetMessageText(key_notice_caption), wxOK | wxCENTRE, parent);
}


// What every graph builder starts from: the model's settings, its display-run count and
// the sketch that takes the output for one of its output objects (null when none does).
// false, after the notice, when no run is marked and no sketch takes the output.
bool start_graph_request(wxWindow *parent, model_hnd model, tag_model_settings **settings, int *runs,
                         wxPelgorEmbeddingTarget **target)
{
    *settings = GetModelSettingsRecord(model);
    *runs = count_marked_runs(model);
    *target = current_tool_output_window();
    // With a sketch as the target, zero runs is not an error: the builder goes on and hands over a
    // widget without series.
    if (*runs == 0 && !*target) {
        notice(parent, key_no_runs_for_graph);
        return false;
    }
    return true;
}

// The references a graph tool shows, its title and whether its labels keep the reference.
struct tool_references {
    std::vector<wxString> list;
    wxString title;
    // Cleared only when the selection covers more than one variable; series_label then asks for
    // the name unquoted.
    bool withReference = true;
};

// The variable of the sketch's output object while a sketch takes the output; else the
// variables selected on the sketch (when asked), else the workbench variable's elements,
// sorted by name without regard to case.
tool_references collect_tool_references(model_hnd model, wxPelgorEmbeddingTarget *target, bool useSelection)
{
    tool_references refs;
    std::vector<wxString> &list = refs.list;
    wxString &title = refs.title;
    // Left empty while a sketch takes the output. That alone keeps both the selection branch and
    // the fallback below from running for an embedded graph, even when its own list is empty.
    wxString workbench = target ? wxString() : workbench_display_name(model);
    if (target) {
        wxString reference;
        current_tool_output_title(reference);
        std::string unused;
        list = to_wx(tool_variable_list(model, reference.utf8_str().data(), tool_list_variable, &unused, true, true));
        title = list.size() == 1 ? UnquoteVarReference(list[0], true, false) : reference;
    } else if (useSelection && !workbench.empty()) {
        // the variables selected on the sketch; with none, the workbench variable's elements
        std::string listTitle;
        list = to_wx(tool_variable_list(model, workbench.utf8_str().data(), tool_list_selected, &listTitle, true, true));
        title = wxString::FromUTF8(listTitle.c_str());
        size_t variables = 0;
        wxString last;
        // Counts changes of name between neighbours, ignoring case. A list such as a, b, a counts
        // three instead of two, but the only question asked is whether there is more than one
        // variable, and that answer is right in any order.
        for (const wxString &n : list)
            if (!name_part(n).IsSameAs(last, false)) variables++, last = name_part(n);
        if (variables > 1) refs.withReference = false;
    }
    // Reached when no selection was asked for or when it gave nothing. The title is the bare
    // variable name here, and a list of one element replaces it below with the full reference.
    if (list.empty() && !workbench.empty()) {
        std::string unused;
        list = to_wx(tool_variable_list(model, workbench.utf8_str().data(), tool_list_variable, &unused, true, true));
        title = UnquoteVarName(name_part(workbench), false);
    }
    if (!target) {
        if (list.size() == 1) title = UnquoteVarReference(list[0], true, false);
        // Only the names are compared, so the stable sort matters: the elements of one variable
        // compare equal and keep the order in which the list gave them. An embedded list is not
        // sorted at all.
        std::stable_sort(list.begin(), list.end(), [](const wxString &a, const wxString &b) {
            return name_part(a).CmpNoCase(name_part(b)) < 0;
        });
    }
    return refs;
}

// A series label: the run alone for a single reference, else the reference (with its
// name quoted as written while withReference holds) and the run.
wxString series_label(const std::vector<wxString> &list, const wxString &reference, bool withReference,
                      const wxString &run)
{
    // The test is on the length of the whole list, not on the series made, so the labels stay the
    // same in form when a limit or an empty series cuts the output short. With several references
    // a label reads like "sales[east] : base".
    if (list.size() == 1) return run;
    wxString label = UnquoteVarReference(reference, !withReference, false);
    return label.empty() ? run : label + wxS(" : ") + run;
}

// The widget a graph builder fills: a new one for the sketch's output object while a
// sketch takes the output, else the graph widget of a new window (*window) with its icon
// and the recorded title of its kind.
wxPelgorGraphWidget *new_graph_target(wxPelgorEmbeddingTarget *target, wxWindow *parent,
                                      SetWorkBenchVarCallbackClass *callback, const wxString &windowTitle,
                                      const wxString &icon, long kindKey, wxPelgorGraphWindow **window)
{
    // The embedded widget is a child of the sketch's own parent window and takes its zoom. *window
    // is not touched on this path, so callers set it to null beforehand and must not use it when
    // there is a target.
    if (target) {
        auto *widget = new wxPelgorGraphWidget(target->EmbeddingParent(), target->EmbeddingWorkbench(),
                                               wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE,
                                               target->EmbeddingZoom());
        widget->SetPassMouseToParent(target->EmbeddingPassesMouse());
        return widget;
    }
    *window = new wxPelgorGraphWindow(parent, callback, windowTitle);
    (*window)->SetIcon(LoadArchiveIcon(icon));
    SetRecordedTitle(*window, GetMessageText(kindKey));
    return (*window)->graphWidget;
}

// The filled widget goes into the sketch's output object.
void adopt_embedded(wxPelgorEmbeddingTarget *target, wxPelgorGraphWidget *widget)
{
    // Rebuilt before the handover, so all series and options must be on the widget by the time
    // this is called; it is the builders' last step on the embedded path.
    widget->RebuildGraph();
    target->AdoptEmbeddedWidget(current_tool_output_kind(), widget);
}
}  // namespace

// Gives an empty string for a window that never had a title recorded; the map does not grow by
// asking.
wxString GetRecordedTitle(wxWindow *window)
{
    auto it = recorded_titles().find(window);
    return it == recorded_titles().end() ? wxString() : it->second;
}

void SetRecordedTitle(wxWindow *window, const wxString &title)
{
    // The handler is bound only with the first title of a window. Later calls just replace the
    // text, so handlers do not pile up.
    if (!recorded_titles().count(window))
        window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent &event) {
            // Destroy events of child windows travel up to their parents, so the object must be
            // compared. Without the test, the end of any child control would drop the title of a
            // window that is still open.
            if (event.GetEventObject() == window) recorded_titles().erase(window);
            event.Skip();
        });
    recorded_titles()[window] = title;
}

// Works out a client size in pixels from a size in inches, at 72 to the inch, and holds each side
// to 95% of the display. The sides are cut separately, so a large request may lose its
// proportions. Option 2 gives 432 by 288.
wxSize GraphWindowClientSize(int option, float width, float height, bool metric, const wxSize &display)
{
    double w = 6, h = 4;
    // Only the low byte of the option counts. A value outside 0 to 4 keeps the 6 by 4 inches set
    // above.
    switch (static_cast<int8_t>(option)) {
    case 0:
        w = width;
        h = height;
        // Only the custom size follows the centimetre preference; the fixed sizes are in inches.
        // 10 by 10 cm becomes about 3.94 inches, or 283 pixels a side.
        if (metric) {
            w /= 2.54;
            h /= 2.54;
        }
        // Written as a negated comparison so that a NaN fails it as well. One side that is too
        // small replaces both, so that a good width is not paired with a default height.
        if (!(w > 0.4) || !(h > 0.4)) w = 6, h = 4;
        break;
    case 1: w = 4, h = 3; break;
    case 2: w = 6, h = 4; break;
    case 3: w = 8, h = 6; break;
    // Far larger than a screen on purpose of the cut below: 21600 pixels a side become 1824 by
    // 1026 on a 1920 by 1080 display.
    case 4: w = 300, h = 300; break;
    default: break;
    }
    int pw = static_cast<int>(w * points_per_inch), ph = static_cast<int>(h * points_per_inch);
    return wxSize(std::min(pw, static_cast<int>(0.95 * display.x)), std::min(ph, static_cast<int>(0.95 * display.y)));
}

void SizeGraphWindow(wxWindow *window, int option, float width, float height)
{
    window->SetClientSize(
        GraphWindowClientSize(option, width, height, session_preferences().use_centimetres != 0, wxGetDisplaySize()));
}

// Gathers the references, settles how many series to make, then fills one widget with a series for
// each reference and run. Null is returned when the request ends and also after an embedded graph
// is made, so null does not mean failure. A window is returned without being shown here.
wxPelgorGraphWindow *CreateToolGraph(wxWindow *parent, SetWorkBenchVarCallbackClass *callback, model_hnd model,
                                     const tag_tool_graph_request &request)
{
    tag_model_settings *settings = nullptr;
    int runs = 0;
    wxPelgorEmbeddingTarget *target = nullptr;
    if (!start_graph_request(parent, model, &settings, &runs, &target)) return nullptr;
    tool_references refs = collect_tool_references(model, target, request.use_selection);
    // A title from the request replaces the collected one only for a window; an embedded graph
    // keeps the title of its output object.
    if (!target && request.title_text && *request.title_text) refs.title = wxString::FromUTF8(request.title_text);
    const std::vector<wxString> &list = refs.list;
    const wxString &title = refs.title;
    const bool withReference = refs.withReference;

    // an embedded graph asks nothing: its object's rectangle holds what it holds
    size_t all = list.size() * static_cast<size_t>(runs);
    // The limit counts series, not variables. Five references with four runs make 20, so the user
    // is asked, and No leaves 16: the first four references with all their runs.
    size_t limit = target ? all : ask_series_limit(all);
    // An empty list also gives a limit of 0, but is let through and yields a window without
    // series.
    if (limit == 0 && !list.empty() && !target) return nullptr;

    wxPelgorGraphWindow *window = nullptr;
    wxPelgorGraphWidget *widget = new_graph_target(target, parent, callback, GetMessageText(key_graph_window_title) + title,
                                                   wxS("line-chart.svg"), key_graph_window_kind, &window);
    // in live mode a window follows the live run as the outputs on the sketch do
    const bool liveWindow = !target && session_live_state() != 0;
    // The index of the run to follow among the display runs. -1 matches no run, so nothing is
    // registered in the loop below.
    const int liveRun = target ? target->EmbeddingLiveRun() : liveWindow ? live_display_run : -1;
    // The cast to the base class comes before the pointer loses its type. The registry then gets
    // the same address that code holding the window as a wxPelgorOutputWindow would pass, even if
    // the base does not lie at the start of the object.
    const void *liveOwner = target ? target->EmbeddingOwner() : static_cast<const wxPelgorOutputWindow *>(window);
    if (liveWindow) PrepareLiveWindow(liveOwner, model);
    widget->defaultGraphName = title;
    widget->stackSeries = request.stack_series;
    widget->showMarkers = request.show_markers;
    widget->showLegend = request.show_legend;
    widget->blackText = request.black_and_white;
    widget->usePatterns = request.patterns;
    widget->xLabelsBetweenTicks = request.labels_between_ticks;
    widget->yAxisGrouping = request.axis_mode;
    apply_font(request.fonts[0], &widget->titleFont, &widget->titleColour);
    apply_font(request.fonts[1], &widget->numberLabelFont, &widget->numberLabelColour);
    apply_font(request.fonts[2], &widget->legendFont, &widget->legendColour);
    apply_font(request.fonts[3], &widget->plotCaptionFont, &widget->plotCaptionColour);
    widget->plotCaption = wxString::FromUTF8(request.caption_text ? request.caption_text : "");
    widget->footerText = wxString::FromUTF8(request.footer_text ? request.footer_text : "");
    apply_time_axis(widget, model, settings);

    wxString timeBase = time_base_name(settings);
    wxString timeUnits = variable_units_text(model, symbol_of(model, timeBase));
    for (const wxString &reference : list) {
        if (widget->series.size() >= limit) break;
        uint32_t sym = symbol_of(model, name_part(reference));
        if (!sym) continue;
        // Index of the first run's series for this reference, or -1 while there is none. Two
        // references with two runs give series 0 to 3 with differenceFrom -1, 0, -1, 2.
        int first = -1;
        for (int i = 0; i < runs && widget->series.size() < limit; i++) {
            GraphSeries s = GetVarData(display_run_entry(settings, i)->run_index, reference, is_lookup(model, sym),
                                       timeBase, true);
            s.differenceFrom = first;
            s.graphName = title;
            s.xName = timeBase;
            s.xUnits = timeUnits;
            s.varName = series_label(list, reference, withReference, GetDisplayRunName(settings, i));
            s.units = variable_units_text(model, sym);
            // Skipped before the palette index is taken, so an empty series uses up neither a
            // colour nor a place under the limit. If the first run is the one skipped, first stays
            // -1 and the later runs have no series to differ from.
            if (!request.keep_empty_series && s.x.empty()) continue;
            s.cumulative = request.cumulative;
            // each series its own palette colour, in the order made
            s.paletteIndex = static_cast<int32_t>(widget->series.size());
            widget->AddSeries(s);
            const int added = static_cast<int>(widget->series.size()) - 1;
            if (i == 0) first = added;
            // the live run's series follow it as it is simulated again
            if (i == liveRun) RegisterLiveSeries(liveOwner, model, reference, widget, added);
        }
    }
    if (target) {
        adopt_embedded(target, widget);
        return nullptr;
    }
    // An x of -1 stands for "no rectangle remembered", and the requested size is used. Otherwise
    // the window takes both place and size from the rectangle, and the size option has no effect.
    if (wxPelgorGraphWindow::lastClosedRect.x == -1)
        SizeGraphWindow(window, request.size_option, request.custom_width, request.custom_height);
    else
        window->SetSize(wxPelgorGraphWindow::lastClosedRect, wxSIZE_USE_EXISTING);
    return window;
}

// Spreads the listed variables over several windows, one strip after another, and shows each
// window as it is placed. An empty result means no runs, no variables or a cancelled question.
// Unlike the other two builders it does not look for a sketch as target.
std::vector<wxPelgorGraphWindow *> CreateStripGraphs(wxWindow *parent, SetWorkBenchVarCallbackClass *callback,
                                                     model_hnd model, const tag_strip_graph_request &request)
{
    std::vector<wxPelgorGraphWindow *> windows;
    tag_model_settings *settings = GetModelSettingsRecord(model);
    int runs = count_marked_runs(model);
    if (runs == 0) {
        notice(parent, key_no_runs_for_graph);
        return windows;
    }
    // At least 1, because the value is a divisor below and also the step of the main loop: with 0
    // the inner loop would take no variable and the outer one would never end.
    const int perWindow = std::max(1, request.per_window);
    const int maxWindows = std::max(1, request.max_windows);
    std::string listTitle;
    std::vector<wxString> list = to_wx(tool_variable_list(model, workbench_display_name(model).utf8_str().data(),
                                                          request.list_mode, &listTitle, request.list_initial,
                                                          request.list_dynamic, request.kind_filter));
    wxString title = GetMessageText(key_strip_window_title) + wxString::FromUTF8(listTitle.c_str());
    if (list.empty()) {
        notice(parent, key_no_variables_to_show);
        return windows;
    }
    bool showAll = true;
    const int length = static_cast<int>(list.size());
    // With 25 variables, 4 to a window and at most 5 windows, 25 exceeds 20 and the question names
    // 7 windows. Yes makes all 7, past the maximum; No keeps one window's worth of 4.
    if (length > perWindow * maxWindows) {
        int needed = (length + perWindow - 1) / perWindow;
        int answer = wxMessageBox(wxString::Format(GetMessageText(key_too_many_strip_windows), needed),
                                  GetMessageText(key_notice_caption), wxYES_NO | wxCANCEL | wxCENTRE, parent);
        if (answer == wxCANCEL) return windows;
        if (answer != wxYES && answer != wxNO) return windows;
        showAll = answer == wxYES;
    }

    // Lookups go last, in windows of their own: they are drawn against their own x values.
    const int limit = showAll ? length : std::min(length, perWindow);
    int lookupCount = 0;
    // p stays put after a rotation because the next entry has slid into its place, and examined
    // ends the loop before moved entries are seen again. With all examined, A, L1, B, L2 becomes
    // A, B, L1, L2: both groups keep their order, and lookupCount is 2.
    for (int examined = 0, p = 0; examined < limit && p < length; examined++) {
        if (is_lookup(model, symbol_of(model, name_part(list[p])))) {
            std::rotate(list.begin() + p, list.begin() + p + 1, list.end());
            lookupCount++;
        } else {
            p++;
        }
    }

    wxString timeBase = time_base_name(settings);
    wxString timeUnits = variable_units_text(model, symbol_of(model, timeBase));
    const wxSize display = wxGetDisplaySize();
    // Strip sizes are always in centimetres, whatever the preference says: 5.08 cm is 2 inches, or
    // 144 pixels.
    const double stripWidth = request.strip_width / 2.54 * points_per_inch;
    const double stripHeight = request.strip_height / 2.54 * points_per_inch;
    int x0 = -1, nextX = -1, rowY = -1;
    bool lookupsReached = false;
    int i = 0;
    while (i < limit) {
        // The lookups fill the last lookupCount places, so the first one is at length -
        // lookupCount. Testing here, before the window is set up, lets sharedXAxis be right from
        // the start when a window begins with a lookup.
        if (!lookupsReached && i + lookupCount >= length) lookupsReached = true;
        auto *window = new wxPelgorGraphWindow(parent, callback, title);
        window->SetIcon(LoadArchiveIcon(wxS("strip_graph.svg")));
        window->SetStripWindow(true);
        wxPelgorGraphWidget *widget = window->graphWidget;
        widget->defaultGraphName = title;
        widget->legendFirst = true;
        widget->sharedXAxis = !lookupsReached;
        widget->showMarkers = request.show_markers;
        widget->blackText = request.black_and_white;
        widget->usePatterns = request.patterns;
        widget->xLabelsBetweenTicks = request.labels_between_ticks;
        apply_font(request.font, &widget->titleFont, &widget->titleColour);
        apply_font(request.font, &widget->numberLabelFont, &widget->numberLabelColour);
        apply_font(request.font, &widget->legendFont, &widget->legendColour);
        window->UpdateMenuChecks();
        apply_time_axis(widget, model, settings);

        const int start = i;
        while (i < length && i < start + perWindow && i < limit) {
            // Fires only after this window has taken at least one variable, since the same test
            // has already been made at its start; no empty window results. With three to a window,
            // A, B, L1, L2 gives one window with A and B and another with L1 and L2.
            if (!lookupsReached && i + lookupCount >= length) {
                lookupsReached = true;
                break;  // the lookups begin in a window of their own
            }
            const wxString &reference = list[static_cast<size_t>(i++)];
            uint32_t sym = symbol_of(model, name_part(reference));
            // The index has already moved on, so an unknown name cannot stall the loop, though it
            // still uses up one of the window's places.
            if (!sym) continue;
            int first = -1;
            for (int r = 0; r < runs; r++) {
                GraphSeries s = GetVarData(display_run_entry(settings, r)->run_index, reference,
                                           is_lookup(model, sym), timeBase, true);
                // The reverse of CreateToolGraph: the graph is named after the reference and the
                // series after the run, with the run's index as palette index, so a run has the
                // same colour in every strip.
                s.graphName = UnquoteVarReference(reference, true, false);
                s.varName = GetDisplayRunName(settings, r);
                s.xName = timeBase;
                s.xUnits = timeUnits;
                s.units = variable_units_text(model, sym);
                s.paletteIndex = r;
                s.isLookup = lookupsReached;
                s.differenceFrom = first;
                widget->AddSeries(s);
                if (r == 0) first = static_cast<int>(widget->series.size()) - 1;
            }
        }

        // Each strip gets the requested plot height; the window grows to hold them all.
        window->SetSize(100, 100);
        // The window was first made tiny because a panel's virtual size is never reported smaller
        // than its client area. The graphs must exist before their minimum sizes can be set.
        widget->RebuildGraph();
        std::vector<wxSize> remembered;
        for (wxPelgorGraph *graph : widget->graphs) {
            remembered.push_back(graph->GetMinSize());
            // The bottom-most entry of margins is added on top, so that the strip height is left
            // for the plot itself.
            graph->SetMinSize(wxSize(remembered.back().x, static_cast<int>(stripHeight + graph->margins[3])));
        }
        window->panel->FitInside();
        wxSize virtualSize = window->panel->GetVirtualSize();
        // The raised minimums serve only to measure the virtual size. They are put back so that
        // the graphs are not held at that height when the window is resized later.
        for (size_t k = 0; k < widget->graphs.size(); k++) widget->graphs[k]->SetMinSize(remembered[k]);
        int clientWidth = std::min(std::max(virtualSize.x, static_cast<int>(stripWidth)),
                                   static_cast<int>(0.95 * display.x));
        // On a display 1080 high the client height is at most 948, that is 972 less 24.
        int clientHeight = std::min(virtualSize.y, static_cast<int>(0.9 * display.y) - 24);
        window->SetClientSize(clientWidth, clientHeight);

        wxPoint at = window->GetScreenPosition();
        wxSize size = window->GetSize();
        // The place the system gave the first window anchors the rest: x0 is the left edge to
        // return to, rowY the height at which windows are put.
        if (x0 == -1) {
            x0 = nextX = at.x;
            rowY = at.y;
        }
        // Tests the full height of the strips, not the window's cut height. On overflow the window
        // goes up to 24, or higher if it would still not fit, and later windows keep that height.
        if (at.y + virtualSize.y > display.y) rowY = std::min(24, display.y - size.y);
        // With x0 at 100, windows 600 wide and a display of 1920, the places are 100, 700 and
        // 1300; the fourth would end at 2500 and goes back to 100.
        if (nextX + size.x > display.x) nextX = x0;
        window->Move(nextX, rowY);
        nextX += size.x;
        window->Show();
        windows.push_back(window);
    }
    return windows;
}

// Follows the steps of CreateToolGraph, but reduces each series to its value at one time unless
// the whole series is wanted. Null again covers both an ended request and a finished embedded
// graph.
wxPelgorGraphWindow *CreateBarGraphAtTime(wxWindow *parent, SetWorkBenchVarCallbackClass *callback, model_hnd model,
                                          const tag_bar_graph_request &request)
{
    tag_model_settings *settings = nullptr;
    int runs = 0;
    wxPelgorEmbeddingTarget *target = nullptr;
    if (!start_graph_request(parent, model, &settings, &runs, &target)) return nullptr;
    tool_references refs = collect_tool_references(model, target, true);
    const std::vector<wxString> &list = refs.list;
    wxString title = refs.title;

    wxString timeBase = time_base_name(settings);
    wxString timeUnits = variable_units_text(model, symbol_of(model, timeBase));
    const tag_model_state_fields *range = settings ? model_state_fields(settings) : nullptr;
    const double saveInterval = range && !range->range_invalid ? range->range_step : 1.0;
    // Half a save interval either way, so a time between two saved points still lies within reach
    // of one: an interval of 0.25 gives 0.125, converted to the time base.
    const double tolerance = ToTimeBaseLength(model, saveInterval / 2);
    // Later compared for exact equality, which works because the value is only ever assigned,
    // never computed.
    const double none = DBL_MAX;  // the whole series, no single time
    double t = none;
    if (settings) {
        switch (request.time_choice) {
        case bar_time_start: t = ToTimeBase(model, settings_value<double>(settings, settings_axis_start_byte)); break;
        case bar_time_end: t = ToTimeBase(model, settings_value<double>(settings, settings_axis_end_byte)); break;
        case bar_time_explicit: t = request.explicit_time; break;
        case bar_time_whole: break;
        default: t = ToTimeBase(model, settings_value<double>(settings, settings_current_time_byte)); break;
        }
    } else if (request.time_choice == bar_time_explicit) {
        t = request.explicit_time;
    }

    size_t all = list.size() * static_cast<size_t>(runs);
    size_t limit = target ? all : ask_series_limit(all, key_too_many_bars, key_too_many_bars_caption);
    if (limit == 0 && !list.empty() && !target) return nullptr;

    wxPelgorGraphWindow *window = nullptr;
    // Made with an empty title, because the text of the time depends on the widget's date
    // settings, which are known only once the widget exists. The window's title is set further
    // down.
    wxPelgorGraphWidget *widget = new_graph_target(target, parent, callback, wxString(), wxS("bar-graph.svg"),
                                                   key_bar_graph_window_kind, &window);
    // the dates of the model's time axis name the time in the title too
    widget->ShowModelDates(settings);
    if (t != none) {
        wxString when = wxString::Format(wxS("%g"), t);
        if (widget->showDates)
            when = wxString::FromUTF8(format_value_field(widget->dateFormat.utf8_str(),
                                                         static_cast<int>(widget->dateUnit), widget->dateOrigin + t));
        title += GetMessageText(key_bar_graph_at_time) + when;
    }
    if (window) window->SetTitle(GetMessageText(key_bar_graph_window_title) + title);
    widget->defaultGraphName = title;
    widget->outputKind = output_bar_graph;
    widget->blackText = request.black_and_white;
    widget->usePatterns = request.patterns;
    widget->fillAreas = true;
    if (request.font) {
        // one font for everything, its colour as stored
        if (request.font->size > 0 || request.font->face[0]) widget->numberLabelFont = font_of(*request.font);
        // Taken without get_display_colour, unlike in apply_font, so it does not change with the
        // dark display.
        if (request.font->colour >= 0) widget->numberLabelColour = colour_of(request.font->colour);
        widget->titleFont = widget->legendFont = widget->numberLabelFont;
        widget->titleColour = widget->legendColour = widget->numberLabelColour;
    }

    // Only an embedded bar graph follows the live run. Without a target this is -1 and matches no
    // run, which is also what keeps the target pointer below from being used when null.
    const int liveRun = target ? target->EmbeddingLiveRun() : -1;
    int made = 0;  // with fewer than two runs each variable takes the next colour
    for (const wxString &reference : list) {
        if (widget->series.size() >= limit) break;
        uint32_t sym = symbol_of(model, name_part(reference));
        if (!sym) continue;
        int first = -1;
        for (int r = 0; r < runs && widget->series.size() < limit; r++) {
            GraphSeries s = GetVarData(display_run_entry(settings, r)->run_index, reference, is_lookup(model, sym),
                                       timeBase, true);
            s.differenceFrom = first;
            // With several runs the colour tells the runs apart; with one run, three variables get
            // 0, 1 and 2. The counter moves before the empty test, so a skipped series still uses
            // up a colour.
            s.paletteIndex = runs >= 2 ? r : made;
            made++;
            if (t != none) {
                // The value is read before x and y are overwritten, as it comes from the full
                // series. Afterwards x holds one point, so the empty test below can drop a series
                // only when the whole of it is shown.
                double y = s.ValueAtTime(nullptr, t, tolerance);
                s.x.assign(1, t);
                s.y.assign(1, y);
            }
            s.graphName = title;
            s.xName = timeBase;
            s.xUnits = timeUnits;
            s.varName = series_label(list, reference, refs.withReference, GetDisplayRunName(settings, r));
            s.units = variable_units_text(model, sym);
            if (s.x.empty()) continue;
            widget->AddSeries(s);
            const int added = static_cast<int>(widget->series.size()) - 1;
            if (r == 0) first = added;
            if (r == liveRun) RegisterLiveSeries(target->EmbeddingOwner(), model, reference, widget, added);
        }
    }
    if (target) {
        adopt_embedded(target, widget);
        return nullptr;
    }
    // The fixed 6 by 4 inch size; the two lengths passed are read only for option 0. Unlike
    // CreateToolGraph, the last closed window's rectangle is not used.
    SizeGraphWindow(window, 2, 6.0f, 4.0f);
    return window;
}
