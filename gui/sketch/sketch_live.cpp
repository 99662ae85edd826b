// The sketch panel in live mode: its sliders follow the mouse and the keys, and each move
// asks the live worker for a re-simulation, at most one per paint.
#include "gui/sketch/wxPelgorSketchPanel.h"

#include <vector>

#include "engine/runtime/gv.h"
#include "gui/sketch/live_options.h"
#include "gui/app_support/run_mode.h"

namespace {
constexpr int code_drag = 0;
constexpr int code_click = 2;

// The model asks for one run when a slider is let go instead of runs while it moves.
bool runs_at_release(wxPelgorSketchHost *host)
{
    tag_model_window_part *part = host->GetSketchSpecific();
    tag_model_block *head = part ? model_head(part->model) : nullptr;
    return head && (head->model_options & model_option_live_at_release);
}
}  // namespace

void wxPelgorSketchPanel::UpdateDrevlinSliders()
{
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    if (part && m_host->GetRunMode() == run_mode_live) m_live.Build(part);
    else m_live.Clear();
    m_controls.PrepareAll();
    // the flash graphs and embedded graphs register for the live run, or stop following it
    CreateEmbeddedGraphs(1, -1);
    Refresh();
}

void wxPelgorSketchPanel::RefreshLiveSlider(int index)
{
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    const auto &sliders = m_live.GetSliders();
    auto found = sliders.find(index);
    // the time slider's display time and the values slider arrays show are not followed
    // place by place: all is painted
    if (!part || found == sliders.end() || found->second.kind != wxPelgorLiveSketch::kind_value ||
        !m_sliderArrays.empty()) {
        Refresh();
        return;
    }
    // every slider of the variable shows the new value
    for (const auto &[other, slider] : sliders)
        if (other == index || slider.slot == found->second.slot) RefreshLiveArea(m_live.SliderArea(part, other));
}

void wxPelgorSketchPanel::RefreshLiveArea(const wxRect &area)
{
    // two pixels more for the rounding of the zoom
    wxRect device = wxRect(LogicalToDevice(area.GetTopLeft()), LogicalToDevice(area.GetBottomRight())).Inflate(2);
    // nothing moved: the hit regions stay, and the paint draws only what meets the area
    wxScrolled<wxWindow>::Refresh(false, &device);
}

bool wxPelgorSketchPanel::LiveSliderPressed(const wxPoint &point)
{
    if (!m_host || m_host->GetRunMode() != run_mode_live) return false;
    int index = m_live.HitSlider(point);
    if (index < 0) return false;
    m_liveDragIndex = index;
    const int current = m_live.GetCurrent();
    const bool changed = m_live.DragTo(index, point.x);
    // the pressed slider becomes the current one: the bead of the one before changes colour
    if (changed || current != index) Refresh();
    if (changed && m_live.DrivesRuns(index) && m_live.TakeRequestTurn()) m_host->RequestLiveRunFromSketch(code_click);
    return true;
}

void wxPelgorSketchPanel::LiveSliderDragged(const wxPoint &point)
{
    if (m_liveDragIndex < 0 || !m_host) return;
    if (!m_live.DragTo(m_liveDragIndex, point.x)) return;
    RefreshLiveSlider(m_liveDragIndex);
    // the time slider moves the display time only
    if (!m_live.DrivesRuns(m_liveDragIndex)) return;
    if (runs_at_release(m_host)) {
        m_liveDragMoved = true;
        return;
    }
    if (m_live.TakeRequestTurn()) m_host->RequestLiveRunFromSketch(code_drag);
}

void wxPelgorSketchPanel::LiveSliderReleased()
{
    m_liveDragIndex = -1;
    if (m_host && runs_at_release(m_host)) {
        if (m_liveDragMoved) m_host->RequestLiveRunFromSketch(code_click);
        m_liveDragMoved = false;
        return;
    }
    // the last position is simulated even when no paint came after it
    if (m_host && m_live.TakePendingAtEnd()) m_host->RequestLiveRunFromSketch(code_drag);
}

bool wxPelgorSketchPanel::LiveSliderKey(int code, int tool)
{
    if (!m_host || m_host->GetRunMode() != run_mode_live || tool != sketch_tool_lock) return false;
    const auto &sliders = m_live.GetSliders();
    std::vector<int> stepped;
    for (int index : m_selection)
        if (sliders.count(index)) stepped.push_back(index);
    if (stepped.empty() && sliders.count(m_live.GetCurrent())) stepped.push_back(m_live.GetCurrent());
    if (stepped.empty()) return false;
    bool rerun = false, changed = false;
    for (int index : stepped)
        if (m_live.Step(index, code != WXK_LEFT)) {
            changed = true;
            rerun = rerun || m_live.DrivesRuns(index);
        }
    if (changed) Refresh();
    if (rerun && m_live.TakeRequestTurn()) m_host->RequestLiveRunFromSketch(code_drag);
    return true;
}

void wxPelgorSketchPanel::CreateDrevlinSlider(int index, const tag_test_input_entry &entry, const double *value)
{
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    if (!part) return;
    m_live.CreateOverrideSlider(part, index, entry, value);
    // the slider takes the place of the word's behaviour graph, once the caller is done
    if (m_live.GetSliders().count(index) && m_flashGraphs.count(index))
        CallAfter([this, index]() {
            m_flashGraphs.erase(index);
            Refresh();
        });
    Refresh();
}
