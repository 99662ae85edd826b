// View default colours of the sketch drawing: each the view's, else the model's, else a
// fixed default.
#include "gui/sketch/sketch_colours.h"

#include "gui/app_support/draw_helpers.h"
#include "gui/sketch/sketch_records.h"

namespace {
// Index of each default in the view's colour fields (the same slots as the model's), and
// the colour used when neither the view nor the model sets one (packed, red in the low
// byte; -1 none).
constexpr int32_t default_line = 0x000000;
constexpr int32_t default_arrow = 0xFF0000;  // blue
constexpr int32_t default_text = 0x000000;

bool unset(int32_t packed) { return packed == -1 || packed == -2; }

// The view's colour, else the model's, else the fallback; white counts as none unless it
// is allowed.
wxColour resolve(int32_t view_colour, model_hnd model, int model_slot, int32_t fallback, bool white_allowed)
{
    int32_t packed = view_colour;
    if (unset(packed)) packed = model_sketch_colour(model, model_slot);
    if (unset(packed)) packed = fallback;
    if (packed == -1) return transparent_colour();
    wxColour colour = colour_from_packed(packed);
    if (!white_allowed && colour == *wxWHITE) return transparent_colour();
    return colour;
}

int32_t view_colour(tag_sketch_view *view, int which)
{
    return view ? view_record(view)->colours[which] : -1;
}
}  // namespace

wxColour GetViewBorderColour(tag_sketch_view *view, model_hnd model, bool white_allowed)
{
    return resolve(view_colour(view, model_colour_outline), model, model_colour_outline, default_line, white_allowed);
}

wxColour GetViewArrowColour(tag_sketch_view *view, model_hnd model, bool white_allowed)
{
    return resolve(view_colour(view, model_colour_arrow), model, model_colour_arrow, default_arrow, white_allowed);
}

wxColour GetViewAlternateArrowColour(tag_sketch_view *view, model_hnd model, bool white_allowed)
{
    // links that only feed an initial value
    return resolve(view ? view_record(view)->background : -1, model, model_colour_marked_arrow, 0xC0C0C0,
                   white_allowed);
}

wxColour GetViewFillColour(tag_sketch_view *view, model_hnd model, bool white_allowed)
{
    return resolve(view_colour(view, model_colour_fill), model, model_colour_fill, -1, white_allowed);
}

wxColour GetViewTextColour(tag_sketch_view *view, model_hnd model, bool white_allowed)
{
    int32_t packed = view ? view_record(view)->font.colour : -1;
    if (unset(packed))
        if (const yfont *font = model_sketch_font(model)) packed = font->colour;
    return resolve(packed, nullptr, 0, default_text, white_allowed);
}

wxColour GetWordFillColour(tag_model_window_part *part, const tag_node_object *record, const wxColour &)
{
    if (record->extras & 0x04) return record->colour_b != -1 ? colour_from_packed(record->colour_b) : transparent_colour();
    return GetViewFillColour(GetObjectDefaultsView(part, record), part->model, false);
}
