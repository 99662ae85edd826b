// The sketch panel's output objects: a graph window laid over each input/output object of
// the shown view that names a custom graph or a graph tool's output, built again when the
// view, the runs or the object change, placed on the object at the current zoom and
// scroll, and kept following the live run.
#include "gui/sketch/wxPelgorSketchPanel.h"

#include <set>

#include <wx/log.h>

#include "engine/files/settings_record.h"
#include "engine/runtime/gv.h"
#include "engine/session/display_runs.h"
#include "engine/sketch/io_settings.h"
#include "engine/sketch/sketch_view.h"
#include "gui/app_support/run_mode.h"
#include "gui/output/custom_graph_window.h"
#include "gui/output/graph_data_access.h"
#include "gui/output/live_registry.h"
#include "gui/output/live_steps.h"
#include "gui/output/wxPelgorGraphWidget.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorIOObjectProperties.h"
#include "gui/sketch/wxPelgorSketchGUIObject.h"
#include "gui/sketch/wxPelgorSliderArray.h"

namespace {

// Keeps one window per graph or tool-output object in m_embedded, under the object's index in the
// view, and the slider arrays in a map of their own. CreateEmbeddedGraphs is the way in for a
// rebuild: it drops the old live registrations and windows, then builds new ones, and custom
// graphs are handed to AdoptEmbeddedWidget to be stored and placed. During a live run
// FollowLiveSteps and ApplyLiveResults write into the series of m_flashGraphs, found by the same
// object index, and repaint just the words they touched.
constexpr uint8_t io_object_bit = 0x08;
constexpr int live_dataset = 0;

// The display run whose data follow the live run, -1 outside live mode.
int live_run_of(wxPelgorSketchHost *host)
{
    return host && host->GetRunMode() == run_mode_live ? live_display_run : -1;
}

// True for an output object whose window this panel builds (graphs and tool outputs).
bool is_graph_object(const tag_node_object *record)
{
    return record && record->kind == sketch_kind_comment && (record->flags & io_object_bit) &&
           (record->label_position == io_kind_custom_graph || record->label_position == io_kind_tool_output);
}

}  // namespace

// Ties the forgetting to the guard's lifetime, so no way out has to call ForgetLiveData for the
// owner itself.
wxPelgorSketchPanel::live_registration_guard::~live_registration_guard() { ForgetLiveData(owner); }

bool wxPelgorSketchPanel::EmbeddingPassesMouse()
{
    // The windows keep the mouse in one case only: a host is present, m_kind is 0 and the lock
    // tool is chosen.
    return !m_host || m_kind != 0 || m_host->GetSketchToolID() != sketch_tool_lock;
}

int wxPelgorSketchPanel::EmbeddingLiveRun() { return live_run_of(m_host); }

// Makes widget the window of object index. The map entry has to be set before the placing, because
// PositionEmbeddedWindow finds the window through m_embedded.
void wxPelgorSketchPanel::AdoptEmbeddedWidget(int index, wxPelgorOutputWidget *widget)
{
    auto found = m_embedded.find(index);
    // Adopting the same widget twice must not destroy it, hence the pointer comparison.
    if (found != m_embedded.end() && found->second && found->second != widget) found->second->Destroy();
    m_embedded[index] = widget;
    PositionEmbeddedWindow(index, true);
}

void wxPelgorSketchPanel::PositionEmbeddedWindow(int index, bool resize)
{
    auto found = m_embedded.find(index);
    tag_sketch_view *view = part_view(m_host ? m_host->GetSketchSpecific() : nullptr);
    const tag_node_object *record = view ? GetSketchNode(view, index) : nullptr;
    if (found == m_embedded.end() || !record || !found->second) return;
    // A record holds its centre and half its extents, so x - width is the left edge. The 2 is
    // added after the conversion and stays 2 device pixels at every zoom.
    wxPoint at = LogicalToDevice(wxPoint(record->x - record->width, record->y - record->height)) + wxPoint(2, 2);
    wxWindow *window = found->second;
    // wxSIZE_ALLOW_MINUS_ONE makes wxWidgets take -1 as a real coordinate, which a scrolled object
    // can reach; without it -1 means "leave as it is".
    if (window->GetPosition() != at) window->Move(at, wxSIZE_ALLOW_MINUS_ONE);
    if (!resize) return;
    // Taking 2 off matches the shift of the position, so the right edge stays on the box: with a
    // half width of 40 at zoom 1.5 the box is 120 pixels wide and the window 118, starting 2
    // pixels in.
    wxSize size(static_cast<int>(2 * record->width * m_zoom - 2), static_cast<int>(2 * record->height * m_zoom - 2));
    if (window->GetSize() != size) window->SetSize(size);
}

void wxPelgorSketchPanel::DrawEmbeddedWindows(wxDC &dc, tag_model_window_part *part)
{
    tag_sketch_view *view = part_view(part);
    if (!view) return;
    auto draw = [&](int index, wxPelgorOutputWidget *window) {
        const tag_node_object *record = window ? GetSketchNode(view, index) : nullptr;
        if (!record || IsObjectHiddenByLevel(part, record)) return;
        // where PositionEmbeddedWindow puts the window: the object's box less a 2-pixel
        // strip on the left and top
        const int strip = static_cast<int>(2 / m_zoom);
        // The strip is in sketch units here: 4 at zoom 0.5, 2 at zoom 1, and 0 above zoom 2, where
        // the cast cuts the fraction off.
        wxPoint at(record->x - record->width + strip, record->y - record->height + strip);
        wxPoint origin = dc.GetLogicalOrigin();
        // Moves the window's own 0,0 onto at: with an origin of 10 and at.x of 60 the new origin
        // is -50, so window point 0 lands where sketch point 60 did. The clip rectangle below
        // starts at 0,0 and relies on this being done first.
        dc.SetLogicalOrigin(origin.x - at.x, origin.y - at.y);
        // a selected window would print its selection frame
        const bool selected = window->selected;
        if (selected) window->SetSelected(false);
        {
            // what does not fit the box (a table's further columns) is left out, as on screen
            wxDCClipper inside(dc, wxRect(0, 0, 2 * record->width - strip + 1, 2 * record->height - strip + 1));
            window->DrawToDC(dc, true, false);
        }
        if (selected) window->SetSelected(true);
        dc.SetLogicalOrigin(origin.x, origin.y);
    };
    for (const auto &[index, window] : m_embedded) draw(index, window);
    for (const auto &[index, window] : m_controls.GetWidgets()) draw(index, window);
}

// The mode counts only when index is -1: 0 takes every window, 1 only the wxPelgorGraphWidget
// ones, 2 none. A single index is destroyed whatever the mode.
void wxPelgorSketchPanel::DestroyEmbeddedGraphs(int mode, int index)
{
    Freeze();
    if (index == -1) {
        for (auto it = m_embedded.begin(); it != m_embedded.end();) {
            wxPelgorOutputWidget *window = it->second;
            bool destroy = false;
            if (window) {
                if (mode == 0) destroy = true;
                else if (mode == 1) destroy = dynamic_cast<wxPelgorGraphWidget *>(window) != nullptr;
                else if (mode != 2) wxFAIL_MSG("DestroyEmbeddedGraphs: false");
            }
            if (!destroy) {
                ++it;
                continue;
            }
            // The entry leaves the map before the window is destroyed, so m_embedded never holds a
            // pointer to a dying window; erase also gives the next valid iterator.
            it = m_embedded.erase(it);
            window->Destroy();
        }
    } else {
        auto found = m_embedded.find(index);
        if (found != m_embedded.end()) {
            wxPelgorOutputWidget *window = found->second;
            m_embedded.erase(found);
            if (window) window->Destroy();
        }
    }
    Thaw();
}

// Rebuilds all objects for index -1, otherwise just the one. Mode 2 clears without building:
// neither slider arrays nor windows are made again.
void wxPelgorSketchPanel::CreateEmbeddedGraphs(int mode, int index)
{
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    if (!part || !part->model) return;
    // Freezes nest in wxWidgets, so the pair inside DestroyEmbeddedGraphs does not start painting
    // early. Any return added below has to thaw first.
    Freeze();
    model_hnd model = part->model;
    // the registrations of the last build go with its windows
    PrepareLiveData(this, model);
    // Flash graphs are rebuilt as a whole even when index names one object. Once cleared, the
    // lookups of the live functions find nothing and skip.
    if (m_host->GetRunMode() == run_mode_live || m_host->ShowsBehaviour()) RebuildFlashGraphs();
    else m_flashGraphs.clear();
    DestroyEmbeddedGraphs(mode, index);
    tag_sketch_view *view = part_view(part);
    if (view && mode != 2) CreateSliderArrays(index);
    if (view && mode != 2) {
        tag_model_settings *settings = GetModelSettingsRecord(model);
        int liveRun = live_run_of(m_host);
        // The live run may not be among the settings' display runs yet; the count is checked
        // before the entry is read, and -1 stands for no run.
        int liveRunIndex = liveRun >= 0 && settings && display_run_count(settings) > liveRun
                               ? display_run_entry(settings, liveRun)->run_index
                               : -1;
        for (int i = part_next_index(part) - 1; i >= 1; i--) {
            if (index != -1 && i != index) continue;
            const tag_node_object *record = GetSketchNode(view, i);
            if (!is_graph_object(record)) continue;
            const char *stored = node_object_text(record);
            if (!stored) continue;
            if (record->label_position == io_kind_custom_graph) {
                wxString name = wxString::FromUTF8(decode_comment_reference(model, stored));
                auto *widget = new wxPelgorGraphWidget(this, EmbeddingWorkbench(), wxDefaultPosition, wxDefaultSize,
                                                       wxBORDER_SIMPLE, m_zoom);
                widget->SetPassMouseToParent(EmbeddingPassesMouse());
                // A widget that could not be filled is not in m_embedded yet, so nothing else here
                // would remove it from the panel.
                if (!FillCustomGraphWidget(widget, model, name, liveRunIndex, this)) {
                    widget->Destroy();
                    continue;
                }
                widget->RebuildGraph();
                AdoptEmbeddedWidget(i, widget);
                continue;
            }
            std::string variable, tool;
            tool_output_read(model, stored, &variable, &tool);
            if (variable.empty() || tool.empty()) continue;
            // RunEmbeddedGraphTool is given only the tool's name; the variable and the object
            // index travel in this scope, which must therefore outlive the call and ends before
            // the next object.
            tool_output_target_scope target(this, wxString::FromUTF8(variable.c_str()), i);
            m_host->RunEmbeddedGraphTool(wxString::FromUTF8(tool.c_str()));
        }
    }
    // the live dataset keeps only the series someone asked for: asking now makes the next
    // live runs save the registered ones
    if (live_run_of(m_host) >= 0) ApplyLiveResults();
    Thaw();
}

void wxPelgorSketchPanel::FollowLiveSteps()
{
    tag_sketch_view *view = part_view(m_host ? m_host->GetSketchSpecific() : nullptr);
    // The callback turns an object index and series number into the stored series, or null when
    // the flash graphs no longer have it. The pointer leads into m_flashGraphs, which must not be
    // rebuilt during the call.
    std::set<int> touched = ApplyLiveSteps(
        this,
        [&](int index, int series) -> GraphSeries * {
            auto found = m_flashGraphs.find(index);
            if (found == m_flashGraphs.end() || series < 0 || static_cast<size_t>(series) >= found->second.series.size())
                return nullptr;
            return &found->second.series[static_cast<size_t>(series)];
        },
        nullptr);
    for (int index : touched) {
        FollowFlashGraphRange(m_flashGraphs[index]);
        if (const tag_node_object *word = view ? GetSketchNode(view, index) : nullptr)
            RefreshLiveArea(FlashGraphArea(word));
    }
}

void wxPelgorSketchPanel::CreateSliderArrays(int index)
{
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    tag_sketch_view *view = part_view(part);
    // Old arrays go before the view is checked, so a panel without a view keeps none, and an
    // object that is no longer a slider array loses its own.
    if (index == -1) m_sliderArrays.clear();
    else m_sliderArrays.erase(index);
    if (!view) return;
    for (int i = 1; i < part_next_index(part); i++) {
        if (index != -1 && i != index) continue;
        const tag_node_object *record = GetSketchNode(view, i);
        if (record && record->kind == sketch_kind_comment && (record->flags & io_object_bit) &&
            record->label_position == io_kind_slider_array)
            m_sliderArrays[i] = std::make_unique<wxPelgorSliderArray>(this, part, i);
    }
}

void wxPelgorSketchPanel::DrawSliderArrays(wxDC &dc, tag_model_window_part *part)
{
    tag_sketch_view *view = part_view(part);
    const bool ends = m_host && m_host->ShowsSliderRange();
    for (const auto &[index, array] : m_sliderArrays) {
        // The record is looked up at each drawing, so an array whose object has no record is
        // skipped until the next rebuild.
        tag_node_object *record = GetSketchNode(view, index);
        if (!record || IsObjectHiddenByLevel(part, record)) continue;
        array->DrawOnSketch(0, dc, 0, false, false, ends, record);
    }
}

// Replaces whole series with a run's results, where FollowLiveSteps follows single steps, and
// returns the count ApplyLiveSeries reports.
int wxPelgorSketchPanel::ApplyLiveResults()
{
    tag_sketch_view *view = part_view(m_host ? m_host->GetSketchSpecific() : nullptr);
    std::set<int> touched;
    int rewritten = ApplyLiveSeries(this, live_dataset, [&](int index, int series, const std::vector<double> &x,
                                                            const std::vector<double> &y) {
        auto found = m_flashGraphs.find(index);
        if (found == m_flashGraphs.end() || series < 0 || static_cast<size_t>(series) >= found->second.series.size())
            return;
        GraphSeries &s = found->second.series[static_cast<size_t>(series)];
        s.x = x;
        s.y = y;
        s.baseY = y;
        // A set, so a graph with three rewritten series is refitted and repainted once. Only
        // indexes found above get in, so the m_flashGraphs[index] below never creates an entry.
        touched.insert(index);
    });
    // the ranges follow the new values: ranges fixed at the first live run left a dragged
    // slider's run outside the box. Only the words whose graphs changed are painted again.
    for (int index : touched) RefitFlashGraphRanges(m_flashGraphs[index]);
    for (int index : touched)
        if (const tag_node_object *word = view ? GetSketchNode(view, index) : nullptr)
            RefreshLiveArea(FlashGraphArea(word));
    return rewritten;
}
