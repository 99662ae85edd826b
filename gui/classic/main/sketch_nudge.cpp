// Moving and growing the selection of the classic sketch with the arrow keys.
#include "gui/classic/main/sketch_nudge.h"

#include "gui/classic/main/model_window_view.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/sketch_selection_commands.h"
#include "engine/sketch/sketch_undo.h"
#include "gui/winemu/geometry.h"

using namespace winemu;

namespace {

// Applies one arrow key press to the selected objects: after the undo step is recorded, a single
// pass over the object indexes resizes or moves nodes through move_sketch_object and shifts arrow
// points in place. The anchor, the selection rectangle and the extents are then brought up to date
// before the sketch is shown and repainted, so they describe the new positions.
constexpr uint64_t key_left = 293, key_up = 294, key_right = 295, key_down = 296, key_shift = 272;
// Only the top four bits of the 16-bit key state count as held, so a state with just a low bit set
// does not turn a move into growing.
constexpr uint16_t held_bits = 0xF000;
// The mask drops bits 5 and 6 of the route, so 0x21 still counts as an arc: 0x21 & 0x9F is 1.
constexpr int arrow_form_bits = 0x9F, arrow_form_arc = 1;

// On true exactly one of node and arrow is set. An index that holds neither gives state 0 and so
// false, and a background object is refused even when its selected bit is set.
bool selected(const tag_sketch_view *view, int i, tag_node_object **node, tag_arrow_object **arrow)
{
    auto *v = const_cast<tag_sketch_view *>(view);
    *node = sketch_node(v, i);
    *arrow = *node ? nullptr : sketch_arrow(v, i);
    uint8_t state = *node ? (*node)->spare_3 : *arrow ? (*arrow)->spare_3 : 0;
    return (state & object_state_selected) && !(state & object_state_background);
}

}  // namespace

void nudge_sketch_selection(classic_window_rec *record, uint64_t key)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_window *w = model_window_sketch(record);
    if (!s || !w || !w->edit.view || s->tool_kind == 0) return;
    int dx = 1, dy = 1;
    switch (key) {
    case key_left: dx = -1, dy = 0; break;
    case key_up: dx = 0, dy = -1; break;
    case key_right: dx = 1, dy = 0; break;
    case key_down: dx = 0, dy = 1; break;
    default: break;
    }
    bool grow = (static_cast<uint16_t>(PelgorGetKeyState(static_cast<int32_t>(key_shift))) & held_bits) != 0;
    // one step for the whole run of keys: the open step takes no second copy
    record_undo_step(w, undo_nudge);
    tag_sketch_view *view = w->edit.view;
    for (int i = 1; i < view_record(view)->object_count; i++) {
        tag_node_object *node = nullptr;
        tag_arrow_object *arrow = nullptr;
        if (!selected(view, i, &node, &arrow)) continue;
        if (node && grow) {
            // Added as int so that the clamp can see a negative: width 0 with Left gives -1 and is
            // stored as 0, where a 16-bit sum would wrap to 65535.
            int width = node->width + dx, height = node->height + dy;
            node->width = static_cast<uint16_t>(width > 0 ? width : 0);
            node->height = static_cast<uint16_t>(height > 0 ? height : 0);
            move_sketch_object(&w->edit, i, 3, node->x, node->y, 0);
        } else if (node) {
            move_sketch_object(&w->edit, i, 3, node->x + dx, node->y + dy, 0);
        } else if (arrow && !grow && (arrow->route & arrow_form_bits) != arrow_form_arc) {
            // an arc's handle follows its ends; a pipe's or a line's points move themselves
            tag_arrow_point *p = arrow_points(arrow);
            for (int k = 0; k < arrow->n_points; k++) {
                p[k].x = static_cast<int16_t>(p[k].x + dx);
                p[k].y = static_cast<int16_t>(p[k].y + dy);
            }
        }
        // the record may have moved with the sizes
        view = w->edit.view;
    }
    // Growing leaves the positions alone, so the anchor follows only a move.
    if (!grow) s->anchor_x += dx, s->anchor_y += dy;
    if (selection_bounds(w, 0)) {
        s->selection_x1 = w->selection_left, s->selection_y1 = w->selection_top;
        s->selection_x2 = w->selection_right, s->selection_y2 = w->selection_bottom;
    }
    w->view_changed = 1;
    recompute_sketch_extents(w);
    show_model_window_sketch(record);
    if (s->sketch_child) PelgorInvalidateRect(static_cast<PelgorHandle>(s->sketch_child), nullptr, 1);
}
