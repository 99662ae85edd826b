// Live sliders of the sketch.
#include "gui/sketch/wxPelgorLiveSketch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <wx/brush.h>
#include <wx/pen.h>

#include "engine/files/live_overrides.h"
#include "engine/files/selected_slot.h"
#include "engine/files/settings_record.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/model/writer.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/utf8_text.h"
#include "engine/session/session.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_view.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/gui_text.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/slider_drawing.h"

namespace {

constexpr uint8_t io_object_bit = 0x08;
constexpr int8_t io_kind_slider = 0;
constexpr int slider_area_margin = 16;     // sketch units around a slider's track
constexpr int slider_area_text_room = 36;  // its value and units below the track
constexpr int slider_area_text_reach = 40; // how far beyond the area a long text may go

// An input slider is a comment record with the object bit set; in such a record label_position is
// read as the kind of object.
bool is_input_slider(const tag_node_object *record)
{
    return record->kind == sketch_kind_comment && (record->flags & io_object_bit) && record->label_position == io_kind_slider;
}

// The band of a slider: under a word's box, or inside an input-slider object's box above
// its bottom; never narrower than the minimum width.
void slider_band(const tag_node_object *record, bool in_box, double *left, double *right, double *top, double *bottom)
{
    *left = record->x - record->width;
    *right = record->x + record->width;
    // A record's width and height are measured from its centre, so x 100 with width 30 spans 70 to
    // 130, and y plus height is the bottom edge. Inside a box the band ends slider_gap plus
    // slider_io_inset above that edge.
    const int box_bottom = record->y + record->height;
    *top = in_box ? box_bottom - slider_gap - slider_height - slider_io_inset : box_bottom + slider_gap;
    *bottom = *top + slider_height;
    if (*right - *left < slider_minimum_width) {
        // The shortfall is shared between the two sides to keep the band centred: if 20 units are
        // lacking, each side moves out by 10.
        int d = slider_minimum_width - static_cast<int>(*right - *left);
        *left -= d / 2;
        *right += d / 2;
    }
}

// Gives a new slider a track to be hit on before it has been drawn.
wxRect slider_track(const tag_node_object *record, bool in_box)
{
    double left, right, top, bottom;
    slider_band(record, in_box, &left, &right, &top, &bottom);
    return wxRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left), slider_height);
}

tag_model_settings *display_settings() { return session_model() ? settings_of(session_model()) : nullptr; }

// The current value of a model variable by name in the run buffers, or fallback.
double run_value_of(model_hnd model, const char *name, double fallback)
{
    // A missing buffer, an unknown name and a negative slot all give the fallback, so callers need
    // no test of their own.
    int64_t slot = -1;
    const double *values = run_buffer_values(model);
    if (!values || !var_slot_from_name(model, name, nullptr, &slot, 0, 0) || slot < 0) return fallback;
    return values[slot];
}

// "[a1,b2]" of a slot's display name, empty for a scalar.
wxString element_text(model_hnd model, int64_t slot)
{
    const char *name = slot_display_name(model, slot);
    const char *bracket = name ? std::strchr(name, '[') : nullptr;
    return bracket ? wxString::FromUTF8(bracket) : wxString();
}

int64_t slot_count()
{
    // Without a session model the count is 0, and each test of a slot against it then fails, which
    // keeps callers away from the value arrays.
    tag_model_block *head = model_head(session_model());
    return head ? static_cast<int64_t>(head->level_slot_count + head->aux_slot_count) : 0;
}

}  // namespace

// Makes the sliders of the session model's sketch, all of them with a negative index or just the
// one at the given index. They are kept under the index of their sketch object, and drawing, hit
// tests and value changes find them by it. The old sliders go first, so when a later test ends the
// build no outdated slider remains.
void wxPelgorLiveSketch::Build(tag_model_window_part *part, int only)
{
    if (only < 0) Clear();
    else Remove(only);
    tag_sketch_view *view = part_view(part);
    // Values are read and written through the session's run data, so a window on another model
    // gets no sliders.
    if (!view || part->model != session_model()) return;
    model_hnd model = part->model;
    const double *values = run_buffer_values(model);
    if (!values) return;
    int64_t n_slots = slot_count();
    int next = part_next_index(part);
    // Node indices start at 1, and the next index is the first unused one.
    for (int i = 1; i < next; i++) {
        if (only >= 0 && i != only) continue;
        tag_node_object *record = GetSketchNode(view, i);
        if (!record || IsObjectHiddenByLevel(part, record)) continue;
        // This comes before the test for variables because an input slider is a comment record,
        // which that test would pass over.
        if (is_input_slider(record)) {
            BuildInputSlider(part, i, record);
            continue;
        }
        if (record->kind != sketch_kind_variable) continue;
        uint32_t symbol = word_symbol(view, i);
        int64_t slot = -1;
        if (!symbol) continue;
        // the model's own type: the run's test-input table takes a change of override only
        // when the next run starts, so the user's override list decides here
        const int32_t type = selected_value_slot(model, symbol, &slot, nullptr);
        // The slot indexes the run values below, so it has to be within them.
        if (slot < 0 || slot >= n_slots) continue;
        // an override decides: a slider override gives its slider, any other none
        tag_test_input_entry entry{};
        // A function of 0 counts as no override and falls through to the ordinary slider. Any
        // other ends the work on this object, even when it makes no slider, so an overridden
        // constant does not get an ordinary one as well.
        if (live_override_get(slot, &entry) && entry.function != 0) {
            if (run_ctx->value_vector) CreateOverrideSlider(part, i, entry, &run_ctx->value_vector[slot]);
            else CreateOverrideSlider(part, i, entry, nullptr);
            continue;
        }
        // Without an override, constants alone get a slider.
        if (!IsConstantTypeCode(&type)) continue;
        tag_sym_entry *e = sym_entry(model, symbol);
        Slider slider;
        slider.slot = slot;
        slider.symbol = symbol;
        // The range starts from the present value and the variable's declared limits; where none
        // can be made, the object has no slider. InitialiseSliderRange then works on this result,
        // so it must come second.
        if (!e || !default_slider_range(values[slot], e->range_min, e->range_max, e->range_step, &slider.range))
            continue;
        InitialiseSliderRange(model, symbol, &slider.range);
        slider.subscripts = element_text(model, slot);
        slider.units = get_wxstring_units(model, symbol, false);
        slider.track = slider_track(record, false);
        m_sliders[i] = slider;
    }
}

// Makes the slider of an input object from its text. The time kind is finished first because it
// needs neither a variable nor a slot; the variable kind must resolve its reference to both, or no
// slider is made.
void wxPelgorLiveSketch::BuildInputSlider(tag_model_window_part *part, int index, const tag_node_object *record)
{
    model_hnd model = part->model;
    std::string reference;
    tag_typed_range typed{};
    const bool has_reference = input_slider_text_read(model, node_object_text(record), &reference, &typed);
    uint32_t kind = record->option11;
    // An unknown kind raises a debug assertion and goes on as a time slider, so the code below has
    // two kinds to deal with.
    if (kind != kind_value && kind != kind_time) {
        wxFAIL_MSG("CreateDrevlinSlider: false");
        kind = kind_time;
    }
    Slider slider;
    slider.kind = kind;
    slider.in_box = true;
    if (kind == kind_time) {
        // A name that is not found gives 0. The three bounds are handed on only while there are
        // session values; otherwise time_slider_range gets null in their place.
        double bounds[3] = {run_value_of(model, "INITIAL TIME", 0), run_value_of(model, "FINAL TIME", 0),
                            run_value_of(model, "TIME STEP", 0)};
        slider.range = time_slider_range(typed, run_ctx->sess_vals ? bounds : nullptr);
        slider.track = slider_track(record, true);
        m_sliders[index] = slider;
        return;
    }
    if (!has_reference) return;
    std::vector<char> text(reference.begin(), reference.end());
    text.push_back(0);
    tag_var_ref ref{};
    if (!scan_var_name(text.data(), &ref, 0, 0) || ref.error || !ref.name) return;
    int64_t slot = -1;
    // the lookup normalises the names in ref: the symbol is found after it
    const bool found = var_slot_from_name(model, reference.c_str(), &ref, &slot, 0, 0) != 0;
    const uint32_t symbol = find_symbol(model, ref.name, 0);
    // The slot is checked before it is used as an index below.
    if (!found || slot < 0 || slot >= slot_count() || !sym_entry(model, symbol)) return;
    slider.slot = slot;
    slider.symbol = symbol;
    // Before there are session values, the range is worked out from a value of 0.
    slider.range = input_slider_range(model, symbol, run_ctx->sess_vals ? run_ctx->sess_vals[slot] : 0, typed);
    slider.subscripts = element_text(model, slot);
    slider.units = get_wxstring_units(model, symbol, false);
    slider.track = slider_track(record, true);
    m_sliders[index] = slider;
}

bool wxPelgorLiveSketch::CreateOverrideSlider(tag_model_window_part *part, int index, const tag_test_input_entry &entry,
                                              const double *value)
{
    // The old slider goes before the override is judged, so one that is not a slider, or whose
    // slot is out of range, leaves the object without any.
    m_sliders.erase(index);
    if (entry.function != test_input_slider || !part || entry.slot < 0 || entry.slot >= slot_count()) return false;
    Slider slider;
    slider.slot = entry.slot;
    slider.symbol = entry.symbol;
    slider.from_override = true;
    // The first two parameters of the override are the ends of the range, and the increment starts
    // at 1.
    slider.range = {entry.p[0], entry.p[1], 1};
    InitialiseSliderRange(part->model, entry.symbol, &slider.range);
    // The range must have a length. From 5 to 5 becomes 5 to 6, and the negated test also catches
    // a maximum that is not a number.
    if (!(slider.range.maximum > slider.range.minimum)) slider.range.maximum = slider.range.minimum + 1;
    slider.units = get_wxstring_units(part->model, entry.symbol, false);
    if (const tag_node_object *record = GetSketchNode(part_view(part), index))
        slider.track = slider_track(record, is_input_slider(record));
    m_sliders[index] = slider;
    // SetValue finds the slider in m_sliders, so it can be called only after the slider has been
    // stored.
    if (value) SetValue(index, *value);
    return true;
}

wxRect wxPelgorLiveSketch::SliderArea(tag_model_window_part *part, int index) const
{
    auto found = m_sliders.find(index);
    const tag_node_object *record = found == m_sliders.end() ? nullptr : GetSketchNode(part_view(part), index);
    if (!record) return wxRect();
    // the band the drawing starts from: the track the last Draw placed may be narrower
    wxRect area = slider_track(record, found->second.in_box);
    // A track 100 wide grows to 132, with 16 on each side. The height gains 32 here and 36 more
    // below for the text, while the top stays 16 above the track.
    area.Inflate(slider_area_margin, slider_area_margin);
    area.height += slider_area_text_room;
    return area;
}

void wxPelgorLiveSketch::Draw(wxDC &dc, tag_model_window_part *part, bool with_range, const std::vector<wxRect> *damage)
{
    tag_sketch_view *view = part_view(part);
    tag_slider_look look = LoadDrevlinSliderColours(part->model);
    look.show_ends = with_range;
    const wxColour text = get_display_colour(*wxBLACK);
    // a model without a sketch font of its own (no settings, size 0) writes in the normal font
    const yfont *font = model_sketch_font(part->model);
    dc.SetFont(font && font->size > 0 ? wxFont(yfont_to_wxFont(*font)) : *wxNORMAL_FONT);
    // The sliders are taken by reference because drawing places their parts, and the hit tests
    // later use those places.
    for (auto &[index, slider] : m_sliders) {
        const tag_node_object *record = GetSketchNode(view, index);
        if (!record || IsObjectHiddenByLevel(part, record)) continue;
        // Without a damage list, every slider whose object is visible is drawn.
        if (damage) {
            // wide range ends and units may reach past the area: a slider beside a changed
            // place is drawn again rather than cut
            const wxRect reach = SliderArea(part, index).Inflate(slider_area_text_reach, 0);
            // The reach adds 40 on the left and right only. A slider that no changed rectangle
            // touches even there is skipped.
            if (std::none_of(damage->begin(), damage->end(), [&](const wxRect &r) { return r.Intersects(reach); }))
                continue;
        }
        double left, right, top, bottom;
        // The band is worked out from the record at each drawing, so a slider follows its object
        // when that is moved or resized.
        slider_band(record, slider.in_box, &left, &right, &top, &bottom);
        DrawSlider(dc, slider, GetValue(index), index == m_current, left, right, top, bottom, false, text, look);
    }
}

void wxPelgorLiveSketch::Remove(int index)
{
    m_sliders.erase(index);
    // The mark of the current slider goes too, so a slider built later at the same index does not
    // start out as the current one.
    if (m_current == index) m_current = -1;
}

int wxPelgorLiveSketch::HitSliderNumber(const wxPoint &point) const
{
    // An empty rectangle means that no number has been placed, so there is nothing to hit.
    for (const auto &[index, slider] : m_sliders)
        if (!slider.number.IsEmpty() && slider.number.Contains(point)) return index;
    return -1;
}

int wxPelgorLiveSketch::HitSlider(const wxPoint &point) const
{
    // the bead reaches half a track height beyond the ends of the track
    for (const auto &[index, slider] : m_sliders)
        if (wxRect(slider.track).Inflate(slider_height / 2, 1).Contains(point)) return index;
    return -1;
}

// Replaces the range and slot of an existing slider and leaves its symbol, units and track alone.
// A slot outside the session model changes nothing.
bool wxPelgorLiveSketch::UpdateSlider(int index, const tag_slider_range &range, int64_t slot)
{
    auto found = m_sliders.find(index);
    if (found == m_sliders.end() || slot < 0 || slot >= slot_count()) return false;
    found->second.range = range;
    found->second.slot = slot;
    return true;
}

// A time slider reads the display settings, a variable slider the session values. The slot is
// tested at each call because the slider keeps a number, while the size of the model is looked up
// afresh. Whatever cannot be read gives missing_value.
double wxPelgorLiveSketch::GetValue(int index) const
{
    auto found = m_sliders.find(index);
    if (found == m_sliders.end()) return missing_value;
    if (found->second.kind == kind_time) {
        tag_model_settings *settings = display_settings();
        return settings ? settings_value<double>(settings, settings_current_time_byte) : missing_value;
    }
    if (!run_ctx->sess_vals || found->second.slot < 0 || found->second.slot >= slot_count()) return missing_value;
    return run_ctx->sess_vals[found->second.slot];
}

// Returns true only when the stored value really changed. DragTo, Step and ResetToStart pass this
// on, so a drag that stays on the same value reports false and callers can tell that nothing is
// new.
bool wxPelgorLiveSketch::SetValue(int index, double value)
{
    auto found = m_sliders.find(index);
    if (found == m_sliders.end()) return false;
    if (found->second.kind == kind_time) {
        tag_model_settings *settings = display_settings();
        if (!settings || settings_value<double>(settings, settings_current_time_byte) == value) return false;
        set_settings_value<double>(settings, settings_current_time_byte, value);
        return true;
    }
    if (!run_ctx->sess_vals || found->second.slot < 0 || found->second.slot >= slot_count()) return false;
    double &held = run_ctx->sess_vals[found->second.slot];
    if (held == value) return false;
    held = value;
    return true;
}

// Puts back the value the start levels hold for the slot. A time slider has none, and a slider
// already at its start value gives false as well.
bool wxPelgorLiveSketch::ResetToStart(int index)
{
    auto found = m_sliders.find(index);
    if (found == m_sliders.end() || found->second.kind != kind_value || !run_ctx->drevlism_start_level_hndl ||
        found->second.slot < 0 || found->second.slot >= slot_count())
        return false;
    return SetValue(index, run_ctx->drevlism_start_level_hndl[found->second.slot]);
}

bool wxPelgorLiveSketch::DrivesRuns(int index) const
{
    auto found = m_sliders.find(index);
    // A time slider gives false because moving it changes the time in the display settings and no
    // value of the run.
    return found != m_sliders.end() && found->second.kind == kind_value;
}

bool wxPelgorLiveSketch::DragTo(int index, int x)
{
    auto found = m_sliders.find(index);
    if (found == m_sliders.end()) return false;
    const Slider &s = found->second;
    // The slider becomes the current one even if the value then stays the same.
    m_current = index;
    // On a track from 40 with width 200, x 90 gives 0.25. A point left of the track gives a
    // negative fraction, 20 giving -0.1, which is passed on as it is. A track without width counts
    // as 0, which avoids a division by zero.
    double f = s.track.width > 0 ? double(x - s.track.x) / s.track.width : 0;
    return SetValue(index, slider_value_from_fraction(f, s.range));
}

bool wxPelgorLiveSketch::Step(int index, bool up)
{
    auto found = m_sliders.find(index);
    if (found == m_sliders.end()) return false;
    // The step starts from the value now held, so repeated keys add up.
    return SetValue(index, slider_key_step(GetValue(index), found->second.range, up));
}

// Lets one request through per painting. The first takes the turn; those that come before the next
// painting are refused and leave a single pending mark, however many they are.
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
    // The waiting request takes the turn this painting has just opened, so the turn is closed
    // again. True tells the caller to carry that request out now.
    m_paintedSinceRequest = false;
    return true;
}

// Tells whether a request was still waiting and clears it, so that the last one is not lost. The
// turn is left open, and the next request goes through without waiting for a painting.
bool wxPelgorLiveSketch::TakePendingAtEnd()
{
    bool pending = m_pending;
    m_pending = false;
    m_paintedSinceRequest = true;
    return pending;
}
