// View default colours of the sketch drawing.
#include "gui/sketch/sketch_colours.h"

#include "gui/app/draw_helpers.h"
#include "gui/sketch/sketch_records.h"

namespace {
// Index of each default in the view's colour fields, and the colour used when neither the
// view nor anything above it sets one (packed, red in the low byte; -1 none).
constexpr int view_line_colour = 1;
constexpr int view_arrow_colour = 2;
constexpr int view_fill_colour = 3;
constexpr int32_t default_line = 0x000000;
constexpr int32_t default_arrow = 0xFF0000;  // blue
constexpr int32_t default_text = 0x000000;

wxColour resolve(int32_t packed, int32_t fallback, bool white_allowed)
{
    if (packed == -1 || packed == -2) packed = fallback;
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

wxColour GetViewBorderColour(tag_sketch_view *view, model_hnd, bool white_allowed)
{
    return resolve(view_colour(view, view_line_colour), default_line, white_allowed);
}

wxColour GetViewArrowColour(tag_sketch_view *view, model_hnd, bool white_allowed)
{
    return resolve(view_colour(view, view_arrow_colour), default_arrow, white_allowed);
}

wxColour GetViewAlternateArrowColour(tag_sketch_view *view, model_hnd, bool white_allowed)
{
    // links that only feed an initial value
    return resolve(view ? view_record(view)->background : -1, 0xC0C0C0, white_allowed);
}

wxColour GetViewFillColour(tag_sketch_view *view, model_hnd, bool white_allowed)
{
    return resolve(view_colour(view, view_fill_colour), -1, white_allowed);
}

wxColour GetViewTextColour(tag_sketch_view *view, model_hnd, bool white_allowed)
{
    return resolve(view ? view_record(view)->font.colour : -1, default_text, white_allowed);
}

wxColour GetWordFillColour(tag_model_window_part *part, const tag_node_object *record, const wxColour &)
{
    if (record->extras & 0x04) return record->colour_b != -1 ? colour_from_packed(record->colour_b) : transparent_colour();
    return GetViewFillColour(GetObjectDefaultsView(part, record), part->model, false);
}
