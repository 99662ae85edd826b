// The view logic the classic model window uses, over the model's views as stored.
#include "engine/classic/model_window_view.h"

#include "engine/classic/model_window.h"
#include "engine/classic/model_window_title.h"
#include "engine/classic/sketch_drawing_window.h"
#include "engine/sketch/sketch_sizes.h"
#include "engine/sketch/sketch_view.h"
#include "engine/sketch/view_links.h"
#include "winemu/geometry.h"

using namespace winemu;

namespace {

// Keeps a model window's view index, drawing extents, zoom and scroll in step, all held in its
// tag_sketch_state. Loading a view stores the index, measures the objects, settles the zoom and
// then updates scroll ranges, sketch and title. Fitting reads the stored extents rather than the
// objects, so update_view_extents has to run first whenever the drawing has changed.
constexpr int fit_margin = 10;  // sketch units around the drawing when it is fitted

tag_sketch_view *view_of(tag_sketch_state *s)
{
    return s && s->model && s->view_index >= 0 ? sketch_view_at(s->model, s->view_index) : nullptr;
}

bool steppable(tag_sketch_state *s, int index)
{
    tag_sketch_view *view = sketch_view_at(s->model, index);
    return view && view_record(view)->name[0] && !view_is_hidden(s->model, index);
}

void redraw(tag_sketch_state *s)
{
    if (s->sketch_child) PelgorInvalidateRect(static_cast<PelgorHandle>(s->sketch_child), nullptr, 1);
}

}  // namespace

void update_view_extents(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s) return;
    tag_sketch_extents extents;
    if (tag_sketch_view *view = view_of(s)) {
        uint16_t count = view_record(view)->object_count;
        for (int n = 1; n < count; n++) {
            unsigned char *object = view_object(view, n);
            // Arrows are passed over before the cast to a node, so an arrow reaching beyond the
            // nodes does not widen the extents.
            if (!object || view_object_kind(view, n) == sketch_kind_arrow) continue;
            auto *node = reinterpret_cast<tag_node_object *>(object);
            extend_sketch_extents(&extents, node->x, node->y, node->width, node->height);
        }
    }
    // A minimum above the maximum means that no object was added; the client area then stands in
    // for the drawing.
    if (extents.min_x > extents.max_x) {
        s->extent_left = s->extent_top = 0;
        s->extent_right = s->client_width;
        s->extent_bottom = s->client_height;
        return;
    }
    // the drawing starts at the sketch's origin at the latest
    s->extent_left = extents.min_x < 0 ? extents.min_x : 0;
    s->extent_top = extents.min_y < 0 ? extents.min_y : 0;
    // Only the left and top edges are tied to the origin: nodes from x = 40 to 300 give 0 to 300,
    // nodes from -50 to 300 give -50 to 300.
    s->extent_right = extents.max_x;
    s->extent_bottom = extents.max_y;
}

int load_model_window_view(classic_window_rec *record, int index)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s || !s->model || !sketch_view_at(s->model, index)) return 0;
    s->view_index = index;
    int16_t zoom = view_record(sketch_view_at(s->model, index))->zoom;
    if (zoom == view_zoom_fit) s->zoom_mode = 1;
    else if (zoom >= sketch_zoom_min && zoom <= sketch_zoom_max) s->zoom = zoom;
    s->scroll_x = s->scroll_y = 0;
    s->selection_state = 0;
    // This reads view_index, so it must follow that assignment; the fit below needs the new
    // extents, and the scroll ranges come after the final zoom.
    update_view_extents(record);
    if (s->zoom_mode) s->zoom = fitting_zoom(record);
    set_sketch_scroll_ranges(record, 1);
    redraw(s);
    // the title names the view shown
    if (s->ready) update_window_title(record, 0, active_model_window() == record);
    return 1;
}

int set_view_zoom(classic_window_rec *record, int64_t zoom, int32_t sx, int32_t sy, int32_t wx, int32_t wy)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s) return 0;
    if (zoom < sketch_zoom_min) zoom = sketch_zoom_min;
    if (zoom > sketch_zoom_max) zoom = sketch_zoom_max;
    // Compared after clamping, so asking for 600 at zoom 500 changes nothing, and the anchor is
    // then ignored too.
    if (zoom == s->zoom) return 0;
    s->zoom = zoom;
    // Solves window = sketch * zoom / 100 - scroll for the scroll: sketch x 200 at zoom 50 lies at
    // 100, so holding it at window x 80 takes a scroll of 20. The product is formed in 64 bits so
    // that large coordinates do not overflow.
    s->scroll_x = static_cast<int32_t>(int64_t{sx} * zoom / 100 - wx);
    s->scroll_y = static_cast<int32_t>(int64_t{sy} * zoom / 100 - wy);
    set_sketch_scroll_ranges(record, 0);
    redraw(s);
    return 1;
}

int64_t fitting_zoom(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s) return sketch_zoom_default;
    double width = s->extent_right - s->extent_left + 2 * fit_margin;
    double height = s->extent_bottom - s->extent_top + 2 * fit_margin;
    if (width <= 0 || height <= 0 || s->client_width <= 0 || s->client_height <= 0) return sketch_zoom_default;
    double scale = s->client_width / width;
    // The tighter side decides: a 980 by 480 drawing is 1000 by 500 with margins, and a 500 by 400
    // window gives 0.5 and 0.8, hence zoom 50.
    if (s->client_height / height < scale) scale = s->client_height / height;
    // fitting never enlarges
    if (scale >= 1.0) return sketch_zoom_default;
    // The cast cuts off the fraction rather than rounding up, which could push the drawing past
    // the window's edge.
    int64_t zoom = static_cast<int64_t>(scale * 100);
    return zoom < sketch_zoom_min ? sketch_zoom_min : zoom;
}

int model_window_view_command(classic_window_rec *record, int32_t command)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s) return 0;
    switch (command) {
    case 327:
    case 328: {
        int step = command == 327 ? -1 : 1;
        tag_model_block *head = model_head(s->model);
        int count = head ? head->sketch_view_count : 0;
        // Stepping does not wrap round: with no suitable view left in that direction the window
        // keeps its present one.
        for (int i = s->view_index + step; i >= 0 && i < count; i += step) {
            if (!steppable(s, i)) continue;
            load_model_window_view(record, i);
            break;
        }
        return 1;
    }
    case 367:
    case 368:
    case 369:
    case 370: {
        static const int64_t percent[] = {200, 100, 75, 50};
        int32_t cx = s->client_width / 2, cy = s->client_height / 2, sx, sy;
        // The sketch point at the window's centre has to be found while the old zoom and scroll
        // still hold; set_view_zoom then keeps it at the centre.
        window_to_sketch(s, cx, cy, &sx, &sy);
        s->zoom_mode = 0;
        set_view_zoom(record, percent[command - 367], sx, sy, cx, cy);
        return 1;
    }
    case 371:
    case 436: {
        int64_t zoom = fitting_zoom(record);
        s->zoom = zoom;
        // Puts the margin at the window's edge: with extent_left 0 and zoom 50 the scroll is -5,
        // so the drawing starts 5 pixels in.
        s->scroll_x = static_cast<int32_t>((s->extent_left - fit_margin) * zoom / 100);
        s->scroll_y = static_cast<int32_t>((s->extent_top - fit_margin) * zoom / 100);
        set_sketch_scroll_ranges(record, 0);
        redraw(s);
        return 1;
    }
    default: return 0;
    }
}
