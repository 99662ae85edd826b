// A model window's sketch area: the view's background colour and its painting.
#include "gui/classic/main/model_window_paint.h"

#include "gui/classic/main/sketch_paint_context.h"
#include "gui/classic/main/sketch_painter.h"
#include "gui/classic/main/sketch_drawing_window.h"

using namespace winemu;

uint32_t sketch_background_colour(classic_window_rec *record)
{
    // the same colour the painter erases with, so a window's erase and paint agree
    tag_sketch_state *state = model_window_state(record);
    tag_sketch_paint paint;
    paint.model = state ? state->model : nullptr;
    return static_cast<uint32_t>(view_background_colour(&paint, state ? sketch_state_view(state) : nullptr)) & 0x00FFFFFFu;
}

void paint_model_window_contents(classic_window_rec *record, tag_draw_context *context, const PelgorRect *update)
{
    tag_sketch_state *state = model_window_state(record);
    if (!context || !state || !sketch_state_view(state)) return;
    paint_sketch_window(record, context, update);
}
