// A model window's sketch area: the view's background colour and its painting.
#include "engine/classic/model_window_paint.h"

#include "engine/classic/sketch_painter.h"
#include "engine/classic/sketch_window.h"
#include "engine/sketch/sketch_view.h"
#include "winemu/dc.h"

using namespace winemu;

namespace {

// Picks the background colour of a model window's sketch and paints its contents. Both go through
// shown_view, so a window without a state, a model or a chosen view gets the system window colour
// and paints nothing.
constexpr int colour_window = 5, colour_button_face = 15;

tag_sketch_view *shown_view(tag_sketch_state *state)
{
    if (!state || !state->model || state->view_index < 0) return nullptr;
    return sketch_view_at(state->model, state->view_index);
}

}  // namespace

uint32_t sketch_background_colour(classic_window_rec *record)
{
    tag_sketch_state *state = model_window_state(record);
    tag_sketch_view *view = shown_view(state);
    int32_t word = view ? view_record(view)->background : -1;
    // Tested before the mask below, which would turn -1 into 0x00FFFFFF instead of the system
    // colour.
    if (word == -1) return PelgorGetSysColor(colour_window);
    if (word == -2 && (!state || !state->model)) return PelgorGetSysColor(colour_button_face);
    // Keeps the low 24 bits: 0x01336699 becomes 0x00336699.
    return static_cast<uint32_t>(word) & 0x00FFFFFFu;
}

void paint_model_window_contents(classic_window_rec *record, tag_draw_context *context, const PelgorRect *update)
{
    if (!context || !shown_view(model_window_state(record))) return;
    paint_sketch_window(record, context, update);
}
