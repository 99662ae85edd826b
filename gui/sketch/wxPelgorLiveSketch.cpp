// Live sliders and behaviour graphs of the sketch.
#include "gui/sketch/wxPelgorLiveSketch.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include <wx/brush.h>
#include <wx/pen.h>

#include "engine/files/selected_slot.h"
#include "engine/model/node_codes.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/sync.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_view.h"
#include "gui/app/draw_helpers.h"
#include "gui/sketch/live_options.h"
#include "gui/sketch/sketch_records.h"

namespace {

constexpr int track_min_width = 70;
constexpr int track_height = 8;
constexpr int track_gap = 3;
constexpr int graph_width = 64;
constexpr int graph_height = 28;
constexpr int results_try_ms = 20;
constexpr double missing_f32 = static_cast<float>(missing_value);

wxRect slider_track(const tag_node_object *word)
{
    int width = std::max<int>(track_min_width, 2 * word->width);
    return wxRect(word->x - width / 2, word->y + word->height + track_gap, width, track_height);
}

wxRect graph_box(const tag_node_object *word)
{
    return wxRect(word->x - graph_width / 2, word->y + word->height + track_gap, graph_width, graph_height);
}

int64_t slot_count()
{
    tag_model_block *head = model_head(GV.current_model);
    return head ? static_cast<int64_t>(head->level_slot_count + head->aux_slot_count) : 0;
}

void draw_graph(wxDC &dc, const wxRect &box, const float *times, const float *values, int32_t count)
{
    float lo = FLT_MAX, hi = -FLT_MAX, t0 = times[0], t1 = times[count - 1];
    for (int32_t i = 0; i < count; i++)
        if (values[i] != missing_f32) {
            lo = std::min(lo, values[i]);
            hi = std::max(hi, values[i]);
        }
    dc.SetPen(wxPen(get_display_colour(wxColour(160, 160, 160)), 1));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(box);
    if (lo > hi || !(t1 > t0)) return;
    // a flat line sits in the middle of the box
    double span = hi > lo ? hi - lo : 1, base = hi > lo ? lo : lo - 0.5;
    std::vector<wxPoint> points;
    points.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; i++) {
        if (values[i] == missing_f32) continue;
        int x = box.x + static_cast<int>((times[i] - t0) / (t1 - t0) * (box.width - 1));
        int y = box.GetBottom() - static_cast<int>((values[i] - base) / span * (box.height - 1));
        if (!points.empty() && points.back().x == x && points.back().y == y) continue;
        points.push_back(wxPoint(x, y));
    }
    dc.SetPen(wxPen(get_display_colour(wxColour(0, 0, 200)), 1));
    if (points.size() > 1) dc.DrawLines(static_cast<int>(points.size()), points.data());
}

}  // namespace

void wxPelgorLiveSketch::Build(tag_model_window_part *part)
{
    Clear();
    tag_sketch_view *view = part_view(part);
    if (!view || !run_ctx->sess_vals || part->model != GV.current_model) return;
    int64_t n_slots = slot_count();
    int next = part_next_index(part);
    for (int i = 1; i < next; i++) {
        tag_node_object *word = GetSketchNode(view, i);
        if (!word || word->kind != sketch_kind_variable || IsObjectHiddenByLevel(part, word)) continue;
        uint32_t symbol = word_symbol(view, i);
        int64_t slot = -1;
        if (!symbol || slider_value_type(part->model, symbol, &slot) != CONSTANT) continue;
        if (slot < 0 || slot >= n_slots) continue;
        tag_sym_entry *e = sym_entry(part->model, symbol);
        Slider slider;
        slider.slot = slot;
        slider.symbol = symbol;
        if (!e || !default_slider_range(run_ctx->sess_vals[slot], e->range_min, e->range_max, e->range_step, &slider.range))
            continue;
        slider.track = slider_track(word);
        m_sliders[i] = slider;
    }
}

int wxPelgorLiveSketch::Draw(wxDC &dc, tag_model_window_part *part, int dataset, bool with_sliders, bool with_range)
{
    tag_sketch_view *view = part_view(part);
    if (!view) return 0;
    int next = part_next_index(part);
    int graphs = 0;
    const tag_model_block *head = model_head(part->model);
    const bool value_text = head && (head->byte_269 & display_option_live_values);
    const bool graph_constants = head && (head->byte_269 & display_option_live_constants);
    bool locked = dataset >= 0 && lock_with_timeout(&GV.run_values_mutex, results_try_ms);
    wxColour text = get_display_colour(*wxBLACK);
    for (int i = 1; i < next; i++) {
        tag_node_object *word = GetSketchNode(view, i);
        if (!word || word->kind != sketch_kind_variable || IsObjectHiddenByLevel(part, word)) continue;
        auto found = m_sliders.find(i);
        if (found != m_sliders.end()) {
            if (!with_sliders) continue;
            // a constant's graph, when asked for, goes above its word: the slider is below
            if (locked && graph_constants) graphs += DrawGraph(dc, part, word, i, dataset, value_text, true);
            Slider &s = found->second;
            s.track = slider_track(word);
            double v = GetValue(i);
            double f = (v - s.range.minimum) / (s.range.maximum - s.range.minimum);
            f = std::clamp(std::isfinite(f) ? f : 0.0, 0.0, 1.0);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(get_display_colour(wxColour(210, 210, 210))));
            dc.DrawRectangle(s.track);
            dc.SetBrush(wxBrush(get_display_colour(wxColour(120, 160, 220))));
            dc.DrawRectangle(s.track.x, s.track.y, static_cast<int>(f * s.track.width), s.track.height);
            wxColour bead = i == m_current ? wxColour(220, 60, 40) : wxColour(40, 40, 40);
            dc.SetBrush(wxBrush(get_display_colour(bead)));
            int bx = s.track.x + static_cast<int>(f * s.track.width);
            dc.DrawRectangle(bx - 3, s.track.y - 3, 6, s.track.height + 6);
            dc.SetTextForeground(text);
            const wxString number = wxString::Format(wxS("%g"), v);
            s.number = wxRect(wxPoint(s.track.GetRight() + 4, s.track.y - 4), dc.GetTextExtent(number));
            dc.DrawText(number, s.number.GetTopLeft());
            if (with_range) {
                dc.DrawText(wxString::Format(wxS("%g"), s.range.minimum), s.track.x, s.track.GetBottom() + 2);
                wxString max = wxString::Format(wxS("%g"), s.range.maximum);
                dc.DrawText(max, s.track.GetRight() - dc.GetTextExtent(max).x, s.track.GetBottom() + 2);
            }
            continue;
        }
        if (!locked) continue;
        graphs += DrawGraph(dc, part, word, i, dataset, value_text, graph_constants);
    }
    if (locked) pthread_mutex_unlock(&GV.run_values_mutex);
    return graphs;
}

int wxPelgorLiveSketch::DrawGraph(wxDC &dc, tag_model_window_part *part, const tag_node_object *word, int index,
                                  int dataset, bool value_text, bool constants)
{
    uint32_t symbol = word_symbol(part_view(part), index);
    int64_t slot = -1;
    if (!symbol || (selected_value_slot(part->model, symbol, &slot, nullptr) == CONSTANT && !constants)) return 0;
    float *times = nullptr, *values = nullptr;
    int32_t count = get_var_series(slot, &times, &values, -1, dataset, nullptr);
    if (count < 2 || !times || !values) return 0;
    wxRect box = graph_box(word);
    if (m_sliders.count(index)) box.y = word->y - word->height - track_gap - graph_height;
    draw_graph(dc, box, times, values, count);
    if (value_text && values[count - 1] != missing_f32) {
        dc.SetTextForeground(get_display_colour(*wxBLACK));
        dc.DrawText(wxString::Format(wxS("%g"), values[count - 1]), box.GetRight() + 3, box.y);
    }
    return 1;
}

int wxPelgorLiveSketch::HitSliderNumber(const wxPoint &point) const
{
    for (const auto &[index, slider] : m_sliders)
        if (!slider.number.IsEmpty() && slider.number.Contains(point)) return index;
    return -1;
}

int wxPelgorLiveSketch::HitSlider(const wxPoint &point) const
{
    for (const auto &[index, slider] : m_sliders)
        if (wxRect(slider.track).Inflate(4, 5).Contains(point)) return index;
    return -1;
}

bool wxPelgorLiveSketch::UpdateSlider(int index, const tag_slider_range &range, int64_t slot)
{
    auto found = m_sliders.find(index);
    if (found == m_sliders.end() || slot < 0 || slot >= slot_count()) return false;
    found->second.range = range;
    found->second.slot = slot;
    return true;
}

double wxPelgorLiveSketch::GetValue(int index) const
{
    auto found = m_sliders.find(index);
    if (found == m_sliders.end() || !run_ctx->sess_vals || found->second.slot >= slot_count()) return missing_value;
    return run_ctx->sess_vals[found->second.slot];
}

bool wxPelgorLiveSketch::SetValue(int index, double value)
{
    auto found = m_sliders.find(index);
    if (found == m_sliders.end() || !run_ctx->sess_vals || found->second.slot >= slot_count()) return false;
    double &held = run_ctx->sess_vals[found->second.slot];
    if (held == value) return false;
    held = value;
    return true;
}

bool wxPelgorLiveSketch::DragTo(int index, int x)
{
    auto found = m_sliders.find(index);
    if (found == m_sliders.end()) return false;
    const Slider &s = found->second;
    m_current = index;
    double f = s.track.width > 0 ? double(x - s.track.x) / s.track.width : 0;
    return SetValue(index, slider_value_from_fraction(f, s.range));
}

bool wxPelgorLiveSketch::Step(int index, int hundredths)
{
    auto found = m_sliders.find(index);
    if (found == m_sliders.end()) return false;
    const Slider &s = found->second;
    m_current = index;
    double step = s.range.step > 0 ? s.range.step : (s.range.maximum - s.range.minimum) / 100;
    double v = std::clamp(GetValue(index) + hundredths * step, s.range.minimum, s.range.maximum);
    return SetValue(index, v);
}

bool wxPelgorLiveSketch::TakeRequestTurn()
{
    if (!m_paintedSinceRequest) {
        m_pending = true;
        return false;
    }
    m_paintedSinceRequest = false;
    m_pending = false;
    return true;
}

bool wxPelgorLiveSketch::Painted()
{
    m_paintedSinceRequest = true;
    if (!m_pending) return false;
    m_pending = false;
    m_paintedSinceRequest = false;
    return true;
}

bool wxPelgorLiveSketch::TakePendingAtEnd()
{
    bool pending = m_pending;
    m_pending = false;
    m_paintedSinceRequest = true;
    return pending;
}
