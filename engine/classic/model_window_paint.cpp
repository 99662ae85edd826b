// The stand-in sketch paint: background, object frames, variable names, arrow lines.
#include "engine/classic/model_window_paint.h"

#include <cstring>

#include "engine/classic/sketch_window.h"
#include "engine/model/display_names.h"
#include "engine/sketch/sketch_view.h"
#include "winemu/dc.h"

using namespace winemu;

namespace {

constexpr int colour_window = 5, colour_button_face = 15;
constexpr uint32_t frame_colour = 0x00808080;
constexpr uint32_t text_colour = 0x00000000;
constexpr int transparent = 1;
constexpr int stock_hollow_brush = 5;

tag_sketch_view *shown_view(tag_sketch_state *state)
{
    if (!state || !state->model || state->view_index < 0) return nullptr;
    return sketch_view_at(state->model, state->view_index);
}

void node_centre(tag_sketch_view *view, int number, int32_t *x, int32_t *y)
{
    *x = *y = 0;
    unsigned char *object = view_object(view, number);
    if (!object || view_object_kind(view, number) == sketch_kind_arrow) return;
    auto *node = reinterpret_cast<tag_node_object *>(object);
    *x = node->x;
    *y = node->y;
}

void paint_arrow(PelgorHandle dc, tag_sketch_state *state, tag_sketch_view *view, tag_arrow_object *arrow)
{
    int32_t sx, sy, ex, ey, x, y;
    node_centre(view, arrow->from, &sx, &sy);
    node_centre(view, arrow->to, &ex, &ey);
    sketch_to_window(state, sx, sy, &x, &y);
    PelgorMoveToEx(dc, x, y, nullptr);
    // the stored points are the curve's handle; the stand-in draws straight through them
    tag_arrow_point *points = arrow_points(arrow);
    for (int i = 0; points && i < arrow->n_points; i++) {
        sketch_to_window(state, points[i].x, points[i].y, &x, &y);
        PelgorLineTo(dc, x, y);
    }
    sketch_to_window(state, ex, ey, &x, &y);
    PelgorLineTo(dc, x, y);
}

void paint_node(PelgorHandle dc, tag_sketch_state *state, tag_sketch_view *view, tag_node_object *node)
{
    int32_t left, top, right, bottom;
    sketch_to_window(state, node->x - node->width, node->y - node->height, &left, &top);
    sketch_to_window(state, node->x + node->width, node->y + node->height, &right, &bottom);
    PelgorRectangle(dc, left, top, right + 1, bottom + 1);
    const char *name = nullptr;
    if (node->kind == sketch_kind_variable && node->reference) {
        name = symbol_display_name(state->model, static_cast<uint32_t>(node->reference), 1);
    } else if (node->kind == sketch_kind_comment) {
        name = node_object_text(node);
    }
    (void)view;
    if (name && *name)
        PelgorDrawText(dc, name, static_cast<int32_t>(strlen(name)), left, top, right - left, bottom - top, 1, 0);
}

}  // namespace

uint32_t sketch_background_colour(classic_window_rec *record)
{
    tag_sketch_state *state = model_window_state(record);
    tag_sketch_view *view = shown_view(state);
    int32_t word = view ? view_record(view)->background : -1;
    if (word == -1) return PelgorGetSysColor(colour_window);
    if (word == -2 && (!state || !state->model)) return PelgorGetSysColor(colour_button_face);
    return static_cast<uint32_t>(word) & 0x00FFFFFFu;
}

void paint_model_window_contents(classic_window_rec *record, tag_draw_context *context, const PelgorRect *update)
{
    tag_sketch_state *state = model_window_state(record);
    tag_sketch_view *view = shown_view(state);
    if (!context || !view) return;
    PelgorHandle dc = context->drawing_device;
    PelgorRect area{};
    if (update) area = *update;
    else PelgorGetClientRect(static_cast<PelgorHandle>(state->sketch_child), &area);
    PelgorHandle brush = PelgorCreateSolidBrush(sketch_background_colour(record));
    PelgorHandle old_brush = PelgorSelectObject(dc, brush);
    PelgorPatBlt(dc, static_cast<int32_t>(area.left), static_cast<int32_t>(area.top),
                 static_cast<int32_t>(area.right - area.left), static_cast<int32_t>(area.bottom - area.top),
                 0x00F00021);
    PelgorSelectObject(dc, PelgorGetStockObject(stock_hollow_brush));
    PelgorDeleteObject(brush);
    PelgorHandle pen = PelgorCreatePen(0, 1, frame_colour);
    PelgorHandle old_pen = PelgorSelectObject(dc, pen);
    PelgorSetBkMode(dc, transparent);
    PelgorSetTextColor(dc, text_colour);
    uint16_t count = view_record(view)->object_count;
    // the count is one past the highest object number
    for (int n = 1; n < count; n++) {
        unsigned char *object = view_object(view, n);
        if (!object) continue;
        if (view_object_kind(view, n) == sketch_kind_arrow)
            paint_arrow(dc, state, view, reinterpret_cast<tag_arrow_object *>(object));
        else paint_node(dc, state, view, reinterpret_cast<tag_node_object *>(object));
    }
    PelgorSelectObject(dc, old_pen);
    PelgorDeleteObject(pen);
    PelgorSelectObject(dc, old_brush);
}
