// Live sliders of the sketch.
#include "gui/sketch/wxPelgorLiveSketch.h"

#include <algorithm>
#include <cmath>

#include <wx/brush.h>
#include <wx/pen.h>

#include "engine/files/live_overrides.h"
#include "engine/files/selected_slot.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/gv.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_view.h"
#include "gui/app/draw_helpers.h"
#include "gui/sketch/sketch_records.h"

namespace {

constexpr int track_min_width = 70;
constexpr int track_height = 8;
constexpr int track_gap = 3;

wxRect slider_track(const tag_node_object *word)
{
    int width = std::max<int>(track_min_width, 2 * word->width);
    return wxRect(word->x - width / 2, word->y + word->height + track_gap, width, track_height);
}

int64_t slot_count()
{
    tag_model_block *head = model_head(GV.current_model);
    return head ? static_cast<int64_t>(head->level_slot_count + head->aux_slot_count) : 0;
}

}  // namespace

void wxPelgorLiveSketch::Build(tag_model_window_part *part, int only)
{
    if (only < 0) Clear();
    else Remove(only);
    tag_sketch_view *view = part_view(part);
    if (!view || !run_ctx->sess_vals || part->model != GV.current_model) return;
    int64_t n_slots = slot_count();
    int next = part_next_index(part);
    for (int i = 1; i < next; i++) {
        if (only >= 0 && i != only) continue;
        tag_node_object *word = GetSketchNode(view, i);
        if (!word || word->kind != sketch_kind_variable || IsObjectHiddenByLevel(part, word)) continue;
        uint32_t symbol = word_symbol(view, i);
        int64_t slot = -1;
        if (!symbol) continue;
        // the user's overrides decide, not the run's table, which takes a change only when the
        // next run starts: a test input of time shows the behaviour instead, an override of
        // the slider kind is moved by a slider
        const uint32_t function = live_override_function_of(part->model, symbol);
        const int type = selected_value_slot(part->model, symbol, &slot, nullptr);
        if ((type != CONSTANT && function != test_input_slider) || override_shows_behaviour(function)) continue;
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

void wxPelgorLiveSketch::Draw(wxDC &dc, tag_model_window_part *part, bool with_range)
{
    tag_sketch_view *view = part_view(part);
    if (!view) return;
    int next = part_next_index(part);
    wxColour text = get_display_colour(*wxBLACK);
    for (int i = 1; i < next; i++) {
        tag_node_object *word = GetSketchNode(view, i);
        if (!word || word->kind != sketch_kind_variable || IsObjectHiddenByLevel(part, word)) continue;
        auto found = m_sliders.find(i);
        if (found != m_sliders.end()) {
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
        }
    }
}

void wxPelgorLiveSketch::Remove(int index)
{
    m_sliders.erase(index);
    if (m_current == index) m_current = -1;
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
