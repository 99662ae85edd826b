// The slider array of a subscripted constant on the sketch.
#include "gui/sketch/wxPelgorSliderArray.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/files/live_sliders.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/symbol_table.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/utf8_text.h"
#include "engine/session/session.h"
#include "engine/sketch/io_settings.h"
#include "engine/sketch/sketch_view.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/gui_text.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/slider_drawing.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {

// Deflate takes this off each of the four sides, so an object 120 wide leaves 100 for labels and
// sliders.
constexpr int box_margin = 10;
constexpr int label_gap = 6;

// The label of an element name "v[a1,b1]": "a1,b1"; a scalar's name stays whole.
wxString element_label(const char *name)
{
    // Takes the first '[' and the last ']' after it, so brackets inside the subscripts stay in the
    // label. A name that lacks either one is returned whole.
    const char *open = std::strchr(name, '[');
    const char *close = open ? std::strrchr(open, ']') : nullptr;
    if (!open || !close) return wxString::FromUTF8(name);
    return wxString::FromUTF8(std::string(open + 1, close).c_str());
}

}  // namespace

wxPelgorSliderArray::wxPelgorSliderArray(wxPelgorSketchPanel *panel, tag_model_window_part *part, int index)
    : m_panel(panel)
{
    SetPassMouseToParent(true);
    tag_sketch_view *view = part_view(part);
    const tag_node_object *record = view ? GetSketchNode(view, index) : nullptr;
    // Each early return here leaves m_sliders empty, which DrawOnSketch answers with false.
    if (!record || !part->model) return;
    m_model = part->model;
    std::string name, rest;
    io_settings_split(decode_comment_reference(m_model, node_object_text(record)), &name, &rest);
    // The scanner gets a zero-terminated copy of the name; a vector adds no terminator, hence the
    // pushed zero.
    std::vector<char> text(name.begin(), name.end());
    text.push_back(0);
    tag_var_ref ref{};
    // a reference to one element still names the whole constant
    if (!scan_var_name(text.data(), &ref, 0, 0) || !ref.name) return;
    m_symbol = find_symbol(m_model, ref.name, 0);
    const tag_sym_entry *e = sym_entry(m_model, m_symbol);
    if (!e) {
        m_symbol = 0;
        return;
    }
    m_firstSlot = e->first_slot;
    char **names = nullptr;
    const int32_t n = expand_all_subscript_elements(m_model, m_symbol, &names);
    const wxString units = get_wxstring_units(m_model, m_symbol, false);
    // Element k lives k slots after the first, so the order of the expansion must match the order
    // of the values: with first_slot 40 the third name goes with slot 42. A count without a name
    // array adds no slider.
    for (int32_t k = 0; k < n && names; k++) {
        m_names.Add(element_label(names[k]));
        wxPelgorLiveSketch::Slider slider;
        slider.slot = m_firstSlot + k;
        slider.symbol = m_symbol;
        // the declared range, else one around the element's value
        slider.range = {0, 0, 0};
        if (!default_slider_range(ValueAt(slider.slot), e->range_min, e->range_max, e->range_step, &slider.range))
            InitialiseSliderRange(m_model, m_symbol, &slider.range);
        slider.subscripts = wxS("[") + m_names.Last() + wxS("]");
        slider.units = units;
        m_sliders.push_back(slider);
    }
}

// Valid slots run from 0 to the count of level and auxiliary slots less one: with 10 and 5, slot
// 14 is read while -1 and 15 give missing_value.
double wxPelgorSliderArray::ValueAt(int64_t slot) const
{
    const tag_model_block *head = model_head(m_model);
    if (!head || slot < 0 || slot >= static_cast<int64_t>(head->level_slot_count + head->aux_slot_count))
        return missing_value;
    // Run buffers are asked for only when this is the session's current model. Another model, or
    // one without buffers, is read from its own value vector.
    const double *buffers = m_model == session_model() ? run_buffer_values(m_model) : nullptr;
    const double *values = buffers ? buffers : head->value_vector;
    return values ? values[slot] : missing_value;
}

bool wxPelgorSliderArray::DrawOnSketch(long, wxDC &dc, long, bool, bool, bool show_ends, void *sketchObject)
{
    const auto *record = static_cast<const tag_node_object *>(sketchObject);
    if (!record || m_sliders.empty()) return false;
    // The record's x and y are the centre and its width and height are half sizes: x 200 with
    // width 60 spans 140 to 260.
    wxRect box(record->x - record->width, record->y - record->height, 2 * record->width, 2 * record->height);
    box.Deflate(box_margin);
    dc.SetFont(m_panel ? m_panel->GetFont() : *wxNORMAL_FONT);
    const int n = static_cast<int>(m_sliders.size());
    // Whole pixels per element: a height of 100 for 3 elements gives bands of 33 and one spare
    // pixel at the bottom. More elements than pixels gives 0, and nothing is drawn.
    const int band = box.height / n;
    if (band <= 0) return false;
    int label_width = 0;
    // The widest label sets where the sliders start, so they line up whatever the length of each
    // name.
    for (const wxString &label : m_names) label_width = std::max(label_width, dc.GetTextExtent(label).x);
    tag_slider_look look = LoadDrevlinSliderColours(m_model);
    look.show_ends = show_ends;
    // the elements share their units: written under each they would run into the next band
    look.hide_units = true;
    const wxColour text = get_display_colour(*wxBLACK);
    dc.SetTextForeground(text);
    for (int i = 0; i < n; i++) {
        const double top = box.y + static_cast<double>(band) * i;
        const wxSize extent = dc.GetTextExtent(m_names[static_cast<size_t>(i)]);
        dc.SetTextForeground(text);
        // Centres the label on the slider's middle: text 12 high starts 6 above it.
        dc.DrawText(m_names[static_cast<size_t>(i)], box.x, static_cast<int>(top) + slider_height / 2 - extent.y / 2);
        double right = box.GetRight();
        DrawSlider(dc, m_sliders[static_cast<size_t>(i)], ValueAt(m_sliders[static_cast<size_t>(i)].slot), false,
                   box.x + label_width + label_gap + slider_height / 2, right, top, top + slider_height, false, text,
                   look);
    }
    return true;
}
