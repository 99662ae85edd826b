// Press, motion and release of the classic sketch's mouse state machine (sketch_mouse.h).
#include "gui/classic/main/sketch_mouse.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/dialogs/object_dialogs.h"
#include "gui/classic/main/sketch_drawing_window.h"
#include "gui/classic/main/sketch_name_editor.h"
#include "gui/classic/main/sketch_name_entry.h"
#include "gui/classic/main/sketch_paint_context.h"
#include "gui/classic/main/sketch_painter.h"
#include "gui/classic/main/sketch_resources.h"
#include "gui/classic/main/sketch_selection_feedback.h"
#include "gui/classic/main/sketch_style_bar.h"
#include "gui/classic/shared/tooltip_window.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/report.h"
#include "engine/sketch/sketch_delete.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_hit_test.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/sketch_selection_commands.h"
#include "engine/sketch/sketch_undo.h"
#include "engine/sketch/sketch_zoom.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/files.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/scrolling.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

// Measured per axis in sketch units, not pixels, so at a higher zoom the mouse travels further on
// screen before a press turns into a drag.
constexpr int drag_threshold = 5;
// Differences of 0 to 3 sketch units on both axes count as the same point, so 4 on one axis is
// already a new one.
constexpr int repeat_point_distance = 4;
// Presses store points at indexes 0 to 18. The release handler also writes the loose end at index
// n_points, which can be 19, so the connector buffer needs room for one point more than this
// limit.
constexpr int connector_point_limit = 19;
constexpr int32_t view_options_command = 329;
constexpr int zoom_step = 10;
// Bits of a node's flags. The first lets a connector end on the node, the second lets the
// tool_rate tool begin one there.
constexpr uint8_t link_target = 0x01, link_starts_connector = 0x02;

// One record serves every sketch window. mouse_state is 0 when idle, 1 for a left press or drag,
// -1 for a creating press on empty space, 2 and 3 for a right or control press without and with
// shift, 7 while a one-shot tool waits for its release, 8 while zooming, 9 while panning, and 10
// when presses are ignored. drag_dx equal to no_drag means that the press has not become a drag
// yet.
tag_sketch_drag drag;

struct point {
    int32_t x, y;  // window pixels
    int32_t sx, sy;  // sketch units
};

point point_of(tag_sketch_state *s, int64_t lparam)
{
    // The casts keep the sign: a captured mouse left of or above the window reports negative
    // positions, so a low word of 0xFFFB must read as -5 and not 65531.
    point p{static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>((lparam >> 16) & 0xFFFF), 0, 0};
    window_to_sketch(s, p.x, p.y, &p.sx, &p.sy);
    return p;
}

// Null for a window whose record has no model state. The handlers below test the state they fetch
// from the result, not the record itself.
classic_window_rec *record_of(PelgorHandle window)
{
    classic_window_rec *record = model_record_of(window);
    return model_window_state(record) ? record : nullptr;
}

// The connector being drawn lives in a byte buffer of the state, laid out as an arrow record with
// its points, and is not yet an object of the view.
tag_arrow_object *connector_of(tag_sketch_state *s) { return reinterpret_cast<tag_arrow_object *>(s->connector); }

// True for everything but the two selecting tools, so tool_delete and tool_equations count as
// creating tools here too.
bool creating_tool(int tool) { return tool != tool_select_only && tool != tool_pointer; }

void invalidate(tag_sketch_state *s, int erase)
{
    if (s->sketch_child) PelgorInvalidateRect(static_cast<PelgorHandle>(s->sketch_child), nullptr, erase);
}

tag_sketch_view *view_of(tag_sketch_state *s) { return sketch_state_view(s); }

// The top-left corner of the current word, shown in the status line, and its selection bit.
void select_current(classic_window_rec *record, int on)
{
    // Works on current_object, so the caller must have run a hit test first. An index that is no
    // node changes nothing, not even the status line.
    tag_sketch_state *s = model_window_state(record);
    tag_node_object *n = sketch_node(view_of(s), s->current_object);
    if (!n) return;
    if (on) n->spare_3 |= object_state_selected;
    else n->spare_3 &= static_cast<uint8_t>(~object_state_selected);
    char text[32];
    // A node stores its centre and half its size, so x 100 with width 30 shows a left edge of 70.
    snprintf(text, sizeof text, "%d,%d", n->x - n->width, n->y - n->height);
    show_sketch_position(record, on ? text : nullptr);
    invalidate(s, 0);
}

// A valve and its flow word stand next to each other, the valve first.
int attached_partner(tag_sketch_view *view, int index)
{
    // With a valve at index 7 its word is at 8: the word yields 7 and the valve 8. Returns 0 for a
    // node that is not attached, and callers still check that the partner's record exists.
    tag_node_object *n = sketch_node(view, index);
    if (!n || !(n->shape & node_shape_attached)) return 0;
    return n->kind == sketch_kind_variable ? index - 1 : index + 1;
}

// Copies the sketch window's selection rectangle into the band.
void take_selection_box(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_window *w = s->sketch;
    s->selection_x1 = w->selection_left;
    s->selection_y1 = w->selection_top;
    s->selection_x2 = w->selection_right;
    s->selection_y2 = w->selection_bottom;
}

// Recomputes the rectangle around the selected objects and returns 0 when there is none, which
// callers take as the end of the selection. With 0 the old rectangle stays in the state.
int measure_selection(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_window *w = model_window_sketch(record);
    if (!w) return 0;
    // The current object is put back in both the state and the sketch window afterwards, so
    // measuring does not disturb what the user picked.
    const int16_t current = s->current_object;
    int r = selection_bounds(w, 1);
    if (r) take_selection_box(record);
    s->current_object = current;
    w->current_object = current;
    return r;
}

// Only the sketch captures while it handles the mouse: whatever holds the capture is it.
void release_capture(tag_sketch_state *s)
{
    if (s->sketch_child) PelgorReleaseCapture();
}

}  // namespace

// Begins a connector at the object with index source. From here it spans several presses and
// releases, with drag_mode 1 marking it as open until it is finished or abandoned.
void start_sketch_connector(classic_window_rec *record, int source)
{
    tag_sketch_state *s = model_window_state(record);
    // Clearing the whole buffer also sets the point count to 0, so no point of an earlier
    // connector can show up in this one.
    memset(s->connector, 0, sizeof s->connector);
    tag_arrow_object *c = connector_of(s);
    c->kind = sketch_kind_arrow;
    c->from = static_cast<uint16_t>(source);
    s->drag_mode = 1;
    // The capture is held between clicks too, so that the loose end follows the mouse and a press
    // outside the window can end the connector.
    if (s->sketch_child) PelgorSetCapture(static_cast<PelgorHandle>(s->sketch_child));
    draw_connector_feedback(record, 1);
}

namespace {

// Gives up the connector and the tool carried for it. The feedback is taken off while the points
// and drag_mode still describe it. The capture is left to sketch_button_up, which lets it go once
// drag_mode is no longer 1.
void abandon_connector(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    draw_connector_feedback(record, 0);
    restore_saved_tool(0, record, 1);
    s->drag_mode = 0;
    connector_of(s)->n_points = 0;
}

// A tool's own cursor entry.
int tool_cursor(tag_sketch_state *s) { return s->tool >= 0 && s->tool <= tool_reference_mode ? s->tool : 0; }

// The comment and input/output tools' placement on empty space.
void place_commented_object(classic_window_rec *record, int32_t x, int32_t y, uint8_t link_bits)
{
    tag_sketch_state *s = model_window_state(record);
    // Cleared first, so that a non-zero current object after the dialog can be taken as the one
    // just placed.
    s->current_object = 0;
    if (s->sketch) s->sketch->current_object = 0;
    if (object_options_dialog(record, x, y, link_bits) <= 0) return;
    tag_sketch_window *w = model_window_sketch(record);
    if (w && s->current_object) {
        move_sketch_object(&w->edit, s->current_object, 0, 0, 0, 0);
        highlight_sketch_object(record, s->current_object);
    }
    // The extents come before the scroll ranges, because the bars are laid out over them.
    if (w) recompute_sketch_extents(w);
    show_model_window_sketch(record);
    set_sketch_scroll_ranges(record, 0);
    invalidate(s, 1);
}

// Right or control+left drags: pan, and zoom with shift.
void start_right_drag(tag_sketch_state *s)
{
    // Turns a pending press in state 2 into a pan (9) and one in state 3 into a zoom (8). Both set
    // drag_dx, and both then bypass start_drag, since sketch_mouse_move handles 8 and 9 by
    // themselves.
    if (drag.mouse_state == 2) {
        drag.mouse_state = 9;
        // The press is changed from sketch units to window pixels. Panning moves the scroll, and a
        // sketch point would shift with it, while a window point stays a fixed reference.
        sketch_to_window(s, drag.press_x, drag.press_y, &drag.press_x, &drag.press_y);
        // In a pan drag_dx and drag_dy hold the scroll position at the press, not a grip offset.
        drag.drag_dx = s->scroll_x;
        drag.drag_dy = s->scroll_y;
    } else {
        drag.mouse_state = 8;
        drag.zoom_at_press = static_cast<int32_t>(s->zoom);
        const int32_t sx = drag.press_x, sy = drag.press_y;
        // In a zoom drag_dx and drag_dy hold the press in window pixels: the vertical one is the
        // zero line of the zoom, and both together are its anchor.
        sketch_to_window(s, sx, sy, &drag.drag_dx, &drag.drag_dy);
    }
}

// Derives the scroll from the position at the press minus the mouse's whole travel, so rounding
// does not pile up. With scroll 200, a press at x 50 and the mouse at 80 the new scroll is 170.
void pan_to(classic_window_rec *record, PelgorHandle window, const point &p)
{
    tag_sketch_state *s = model_window_state(record);
    auto clamp_bar = [](int32_t v, int32_t minimum, int32_t maximum, int32_t step) {
        // The limits are kept in bar positions and the scroll in pixels, so they are multiplied by
        // the step: a range of -2 to 10 at step 16 allows -32 to 160 pixels.
        return std::clamp(v, minimum * step, maximum * step);
    };
    const int32_t nx = clamp_bar(drag.drag_dx - (p.x - drag.press_x), s->scroll_min_x, s->scroll_max_x, sketch_scroll_step(0));
    const int32_t ny = clamp_bar(drag.drag_dy - (p.y - drag.press_y), s->scroll_min_y, s->scroll_max_y, sketch_scroll_step(1));
    if (nx == s->scroll_x && ny == s->scroll_y) return;
    // Old minus new scroll: going from 200 to 170 shifts the picture 30 pixels to the right, along
    // with the mouse. This must come before the new values are stored.
    PelgorScrollWindow(window, s->scroll_x - nx, s->scroll_y - ny, nullptr, nullptr);
    s->scroll_x = nx;
    s->scroll_y = ny;
    // Back from pixels to bar positions, the reverse of the multiplication in clamp_bar.
    PelgorSetScrollPos(window, 0, nx / sketch_scroll_step(0), 1);
    PelgorSetScrollPos(window, 1, ny / sketch_scroll_step(1), 1);
    PelgorInvalidateRect(window, nullptr, 1);
}

// Zooms by the vertical distance from the press, counted from the zoom at the press. Starting at
// 100 with the press at y 300, a mouse at 265 gives 35 / 10 = 3 steps and a zoom of 130. The
// division drops the remainder in both directions, so 9 pixels up or down change nothing.
void zoom_to(classic_window_rec *record, const point &p)
{
    tag_sketch_state *s = model_window_state(record);
    // 10 pixels up add 10 percent; fewer do nothing
    int64_t zoom = drag.zoom_at_press + zoom_step * ((drag.drag_dy - p.y) / zoom_step);
    zoom = std::clamp<int64_t>(zoom, sketch_zoom_min, sketch_zoom_max);
    if (zoom == s->zoom) return;
    int32_t sx, sy;
    // The sketch point under the press is looked up again for each step, because the previous step
    // has changed the zoom. The anchor pairs it with the unchanged window point.
    window_to_sketch(s, drag.drag_dx, drag.drag_dy, &sx, &sy);
    const int anchor[4] = {sx, sy, drag.drag_dx, drag.drag_dy};
    if (tag_sketch_window *w = model_window_sketch(record)) set_sketch_zoom(w, static_cast<int>(zoom), anchor);
}

// The tooltip for the object under the resting mouse (0: none); not while a one-shot
// tool holds the mouse for its placement.
void tooltip_for(tag_sketch_state *s, PelgorHandle window, int object)
{
    if (drag.mouse_state == 7) return;
    update_sketch_tooltip(window, object, view_object_kind(view_of(s), object));
}

// The hover cursor: what lies under the mouse while no button is down.
void hover(classic_window_rec *record, const point &p)
{
    tag_sketch_state *s = model_window_state(record);
    if (s->drag_mode == 1) {
        // The target test reports through current_object, so the old value is saved here and put
        // back below. Otherwise just moving the mouse would change the picked object.
        const int16_t current = s->current_object;
        int cursor;
        if (connector_target_at(record, p.sx, p.sy)) cursor = tool_cursor(s);
        else cursor = s->tool == tool_rate ? int{cursor_rate_drawing} : s->tool == tool_arrow ? int{tool_arrow} : int{cursor_dragging};
        s->current_object = current;
        if (s->sketch) s->sketch->current_object = current;
        show_sketch_cursor(record, cursor);
        // The anchor is the connector's loose end, so moving it before the redraw makes the line
        // follow the mouse.
        s->anchor_x = p.sx;
        s->anchor_y = p.sy;
        draw_connector_feedback(record, 1);
        return;
    }
    PelgorHandle window = static_cast<PelgorHandle>(s->sketch_child);
    if (s->tool == tool_select_only) {
        if (!s->current_object) {
            const int16_t current = s->current_object;
            // This hit mode leaves resize_handle and the handle's corner alone, so hovering over a
            // handle does not arm a resize.
            const int object = sketch_hit_objects(record, hit_handles_unrecorded, p.sx, p.sy, 0) ? s->current_object : 0;
            s->current_object = current;
            if (s->sketch) s->sketch->current_object = current;
            tooltip_for(s, window, object);
        }
        show_sketch_cursor(record, tool_cursor(s));
        return;
    }
    if (creating_tool(s->tool) && s->current_object) {
        show_sketch_cursor(record, tool_cursor(s));
        return;
    }
    const int16_t current = s->current_object;
    int cursor = tool_cursor(s);
    int object = 0;
    // Arrows are tested before objects, the same order as in sketch_button_down, so the cursor
    // announces what a press here would take.
    if (int a = sketch_hit_arrows(record, p.sx, p.sy)) {
        cursor = s->tool == tool_delete ? cursor_delete : a == 2 ? cursor_arrow_handle : cursor_arrow_point;
    } else if (int o = sketch_hit_objects(record, hit_handles_unrecorded, p.sx, p.sy, 0)) {
        object = s->current_object;
        if (o < 0) cursor = s->tool == tool_delete ? cursor_delete : cursor_handle;
        else if (s->tool == tool_arrow) cursor = tool_arrow;
        else if (s->tool == tool_equations) cursor = tool_equations;
        else if (s->tool == tool_delete) cursor = cursor_delete;
        else cursor = cursor_body;
    }
    // Both copies of the current object go back to their values from before the hit tests. The
    // index found lives on in the local object for the tooltip.
    s->current_object = current;
    if (s->sketch) s->sketch->current_object = current;
    // what lies under the resting mouse says what it is; an arrow or nothing puts it away
    tooltip_for(s, window, object);
    show_sketch_cursor(record, cursor);
}

// Starts the drag the press prepared, once the mouse went 5 units away.
void start_drag(classic_window_rec *record, const point &p)
{
    // A branch that starts a drag sets drag_dx to something other than no_drag. A branch that
    // leaves it alone keeps the press pending, and this function runs again on the next motion
    // past the threshold.
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_view *view = view_of(s);
    const bool left = drag.mouse_state == 0 || drag.mouse_state == 1;
    // a creating press on empty space (-1) counts as left when it is cancelled
    const bool left_state = left || drag.mouse_state == -1;
    const int kind = view_object_kind(view, s->current_object);
    // While a connector is drawn, a press on a word or valve picks the connector's end, so it must
    // not start moving that object.
    const bool word_connector = s->drag_mode == 1 && kind >= sketch_kind_variable;
    // No left drag starts with the delete tool, on an object with the select-only tool, on a
    // connector's target, or in drag_mode 4, where an arrow's tail is being moved.
    const bool left_drag = left && s->tool != tool_delete && (s->tool != tool_select_only || !s->current_object) &&
                           !word_connector && s->drag_mode != 4;
    if (!left_drag) {
        if (s->current_object && kind >= sketch_kind_variable) {
            const int16_t current = s->current_object;
            // The press stands as long as the mouse is still over the same object. The hit test
            // may replace current_object, so the comparison uses the saved index, which is then
            // put back.
            const int hit = sketch_hit_objects(record, hit_plain, p.sx, p.sy, 0) > 0 && s->current_object == current;
            s->current_object = current;
            if (s->sketch) s->sketch->current_object = current;
            if (!hit && left) {
                // Off the object a left press is cancelled: mouse_state 0 makes the coming release
                // return early, so nothing is clicked or linked.
                s->drag_mode = 0;
                select_current(record, 0);
                drag.mouse_state = 0;
            }
        } else if (s->current_object) {
            s->drag_mode = 0;
            set_arrow_selected(record, 0);
            if (drag.mouse_state != 2) drag.mouse_state = 0;
        } else if (left_state) {
            drag.mouse_state = 0;
        }
        // Reached with or without an object under the mouse, so a right drag that begins on a word
        // still pans.
        if (drag.mouse_state == 2 || drag.mouse_state == 3) start_right_drag(s);
        return;
    }
    if (kind >= sketch_kind_variable) {
        tag_node_object *n = sketch_node(view, s->current_object);
        if (s->resize_handle) {
            // Just a mark that the drag has begun. The resize itself is described by resize_handle
            // and the moving corner in selection_x2 and selection_y2.
            drag.drag_dx = 1;
            s->selection_x2 = p.sx;
            s->selection_y2 = p.sy;
            draw_resize_feedback(record, 1);
        } else {
            // The grip is the distance from the object's top-left corner to the press. With a
            // corner at 70 and a press at 110 it is 40, so a mouse at 130 later puts the corner at
            // 90 and the object does not jump to the pointer.
            drag.drag_dx = drag.press_x - (n->x - n->width);
            drag.drag_dy = drag.press_y - (n->y - n->height);
            s->moving_object = 1;
            draw_move_feedback(record, s->current_object, n->x - n->width, n->y - n->height, 1);
        }
        return;
    }
    if (kind == sketch_kind_arrow) {
        tag_arrow_object *a = sketch_arrow(view, s->current_object);
        a->spare_3 &= static_cast<uint8_t>(~object_state_selected);
        // A valid point index means that this point is dragged (drag_mode 2). Any other index
        // leaves the points alone and has just the anchor follow the mouse (drag_mode 3).
        if (s->arrow_point >= 0 && s->arrow_point < a->n_points) {
            tag_arrow_point *pt = arrow_points(a) + s->arrow_point;
            drag.drag_dx = drag.press_x - pt->x;
            drag.drag_dy = drag.press_y - pt->y;
            s->drag_mode = 2;
            // The undo entry must be taken before the first motion is applied, because follow_drag
            // writes the new position straight into the arrow's record.
            if (tag_sketch_window *w = model_window_sketch(record)) push_object_undo(w, undo_reshape_arrow, s->current_object);
        } else {
            drag.drag_dx = 0;
            drag.drag_dy = 0;
            s->drag_mode = 3;
        }
        invalidate(s, 1);
        return;
    }
    if (s->selection_state && s->tool != tool_select_only) {
        // from the press, so that the group keeps up with the mouse from the first unit on
        drag.drag_dx = drag.press_x - s->selection_x1;
        drag.drag_dy = drag.press_y - s->selection_y1;
    } else if (!s->selection_state && (s->tool == tool_select_only || s->tool == tool_pointer)) {
        // A mark that the band has begun, not an offset: the band keeps its first corner at the
        // press and stretches the second one.
        drag.drag_dx = 1;
        s->selection_x1 = drag.press_x;
        s->selection_y1 = drag.press_y;
        s->selection_x2 = p.sx;
        s->selection_y2 = p.sy;
        s->band_active = 1;
        if (s->sketch) seal_undo_entry(s->sketch);
        draw_band_feedback(record, 1);
    } else if (s->tool == tool_io_object) {
        drag.mouse_state = 0;
        s->moving_object = 0;
        s->drag_mode = 0;
        release_capture(s);
    }
}

void follow_drag(classic_window_rec *record, PelgorHandle window, const point &p)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_view *view = view_of(s);
    // The object's record is not changed during the drag, just its feedback. press_x and press_y
    // follow the mouse from here on and no longer hold the place of the press.
    if (s->moving_object) {
        drag.press_x = p.sx;
        drag.press_y = p.sy;
        draw_move_feedback(record, s->current_object, p.sx - drag.drag_dx, p.sy - drag.drag_dy, 1);
        return;
    }
    if (s->drag_mode == 3 || s->drag_mode == 2) {
        tag_arrow_object *a = sketch_arrow(view, s->current_object);
        if (!a) return;
        if (s->drag_mode == 2 && s->arrow_point >= 0 && s->arrow_point < a->n_points) {
            const int x = p.sx - drag.drag_dx, y = p.sy - drag.drag_dy;
            // The bits 0x60 of the route are masked out before the comparison. Arrows with code 4
            // go through move_pipe_point, the others take the new position directly.
            if ((a->route & 0x9F) == 4) {
                move_pipe_point(a, s->arrow_point, x, y);
            } else {
                arrow_points(a)[s->arrow_point] = tag_arrow_point{static_cast<int16_t>(x), static_cast<int16_t>(y)};
                // An arrow with route code 0 gets code 1 once one of its points is moved, and
                // keeps the masked bits: 0x20 becomes 0x21.
                if ((a->route & 0x9F) == 0) a->route = static_cast<uint8_t>((a->route & ~0x9F) | 1);
            }
            // The point may have left the old extents or been the one that defined them, so they
            // are computed anew for each motion.
            if (tag_sketch_window *w = model_window_sketch(record)) recompute_sketch_extents(w);
        }
        s->anchor_x = p.sx;
        s->anchor_y = p.sy;
        invalidate(s, 1);
        show_sketch_cursor(record, cursor_dragging);
        return;
    }
    if (s->resize_handle && drag.drag_dx != no_drag) {
        // An unmoved corner needs no redraw.
        if (p.sx == s->selection_x2 && p.sy == s->selection_y2) return;
        s->selection_x2 = p.sx;
        s->selection_y2 = p.sy;
        draw_resize_feedback(record, 1);
        return;
    }
    if (!s->band_active && !s->selection_state) return;
    // a band or group dragged out of the window scrolls it
    s->autoscroll_dirs = static_cast<uint16_t>((p.x < 0 ? 1 : 0) | (p.x > s->client_width ? 2 : 0) |
                                               (p.y < 0 ? 4 : 0) | (p.y > s->client_height ? 8 : 0));
    // The directions are bits: 1 left, 2 right, 4 above, 8 below, so a mouse beyond the lower left
    // corner gives 9. One timer serves the whole drag. When the mouse comes back inside, the bits
    // become 0 and the next tick ends the timer.
    if (s->autoscroll_dirs && !drag.autoscroll_timer)
        drag.autoscroll_timer = PelgorSetTimer(window, autoscroll_timer_id, autoscroll_ms, nullptr);
    if (s->band_active) {
        s->selection_x2 = p.sx;
        s->selection_y2 = p.sy;
    } else {
        // The step since the last motion, since the corner itself moves along. With the corner at
        // 100, a grip of 20 and the mouse at 135 it is 15, which brings the corner to 115. Both
        // corners take the same step, so the rectangle keeps its size, and the objects stay put
        // until the release.
        const int32_t dx = p.sx - s->selection_x1 - drag.drag_dx, dy = p.sy - s->selection_y1 - drag.drag_dy;
        s->selection_x1 += dx;
        s->selection_y1 += dy;
        s->selection_x2 += dx;
        s->selection_y2 += dy;
    }
    draw_band_feedback(record, 1);
}

}  // namespace

// Hands out the record itself and not a copy, so a state set through it decides how the next mouse
// message is handled.
tag_sketch_drag &sketch_drag() { return drag; }

void show_sketch_cursor(classic_window_rec *record, int index)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s) return;
    // The index is remembered even when there is no window or no cursor of that index to show.
    s->cursor_index = index;
    load_sketch_resources();
    PelgorHandle cursor = sketch_cursor(index);
    // An index without a loaded cursor falls back to the stock arrow.
    if (!cursor) cursor = PelgorLoadStockCursor(nullptr, cursor_arrow);
    if (s->sketch_child) PelgorSetCursor(static_cast<PelgorHandle>(s->sketch_child), cursor);
}

// Returns 0 for a miss, a negative number for a handle and a positive one for a body. The index
// found goes into current_object of the state, replacing what was there, so a caller that just
// wants to look must save and restore it.
int sketch_hit_objects(classic_window_rec *record, int mode, int32_t x, int32_t y, int include_overlay)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_window *w = model_window_sketch(record);
    if (!w) return 0;
    // The hit test reads its tool from the sketch window, so that copy is brought up to date
    // first.
    w->action_code = s->tool;
    const int r = hit_test_sketch_objects(w, mode, x, y, include_overlay);
    s->current_object = static_cast<int16_t>(w->current_object);
    if (mode != hit_handles_unrecorded) {
        // Any recorded test without a handle hit clears the handle, so a resize armed by an
        // earlier press cannot carry over to this one.
        s->resize_handle = r < 0 ? w->handle_kind : 0;
        if (r < 0) {
            s->selection_x2 = w->handle_x;
            s->selection_y2 = w->handle_y;
        }
    }
    return r;
}

// Returns 0 for a miss and, like the object test, replaces current_object. arrow_point is 0 after
// a miss but also for a hit on the first point, so check the result before using it.
int sketch_hit_arrows(classic_window_rec *record, int32_t x, int32_t y)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_window *w = model_window_sketch(record);
    if (!w) return 0;
    w->action_code = s->tool;
    const int r = hit_test_sketch_arrows(w, x, y);
    s->current_object = static_cast<int16_t>(w->current_object);
    s->arrow_point = r ? w->hit_point : 0;
    return r;
}

int abandon_press_on_overlay_object(classic_window_rec *record, PelgorHandle, int test)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s || !s->model) return 0;
    // In the raw record byte 2 is the object's kind and byte 3 holds the state bits, the same byte
    // that the typed records call spare_3.
    const unsigned char *o = GetSketchObject(view_of(s), s->current_object);
    const bool overlay = o && (o[3] & object_state_background);
    if (test && !overlay && drag.mouse_state != 1) return 0;
    if (!overlay) return 0;
    // With state 0 the coming release finds nothing pending and leaves the background object
    // untouched. The result 1 tells the caller to stop handling the press.
    drag.mouse_state = 0;
    release_capture(s);
    return 1;
}

// Ends the selection if it consists of exactly one object and that is a variable. A second
// selected object or one of another kind leaves it as it is. Run before a creating tool's press,
// so that one picked word does not stand in the way of the placement.
void drop_single_variable_selection(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_view *view = s ? view_of(s) : nullptr;
    if (!view) return;
    int found = 0;
    // Index 0 means no object throughout, so the objects start at 1.
    for (int i = 1; i < view_record(view)->object_count; i++) {
        const unsigned char *o = GetSketchObject(view, i);
        if (!o || !(o[3] & object_state_selected)) continue;
        if (found || o[2] != sketch_kind_variable) return;
        found = i;
    }
    if (found) end_sketch_selection(record);
}

// Says whether the connector may end at this point. On success current_object is the target. On
// failure it is cleared in both the state and the sketch window, so a caller that needs the old
// value must save it.
int connector_target_at(classic_window_rec *record, int32_t x, int32_t y)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_view *view = view_of(s);
    const int hit = sketch_hit_objects(record, hit_plain, x, y, 0);
    tag_node_object *n = hit ? sketch_node(view, s->current_object) : nullptr;
    const int source = connector_of(s)->from;
    if (n && (n->flags & link_target)) {
        // This tool accepts a linkable object even if it is the source. The rules below hold for
        // the other tools.
        if (s->tool == tool_rate) return 1;
        if (s->current_object != source) {
            if (n->kind >= sketch_kind_valve) return 1;
            // One variable may appear as several words. Comparing symbols and not just indexes
            // keeps a variable from being linked to another word of itself, and a word without a
            // symbol is no target.
            const uint32_t sym = word_symbol(view, s->current_object);
            if (n->kind == sketch_kind_variable && sym && sym != word_symbol(view, source)) return 1;
        }
    }
    s->current_object = 0;
    if (s->sketch) s->sketch->current_object = 0;
    return 0;
}

int64_t sketch_button_down(PelgorHandle window, uint32_t message, uint64_t keys, int64_t lparam)
{
    classic_window_rec *record = record_of(window);
    tag_sketch_state *s = model_window_state(record);
    if (!s || drag.mouse_state == 10 || !s->ready) return 0;
    // An open name entry has to be finished first. If it refuses, the press is dropped so that the
    // text is not lost.
    if (!finish_name_entry(record, 0, 0)) return 0;
    const point p = point_of(s, lparam);
    const bool right = message == wm_right_down;
    const bool shift = keys & mouse_key_shift, control = keys & mouse_key_control;
    if (creating_tool(s->tool) && s->selection_state) drop_single_variable_selection(record);
    if (s->selection_state) {
        s->anchor_x = s->selection_x1;
        s->anchor_y = s->selection_y1;
        if (!right && !control) {
            if (shift) {
                s->anchor_x = p.sx;
                s->anchor_y = p.sy;
                // Shift toggles one object in the selection. A press that hits nothing leaves the
                // selection as it is.
                if (!sketch_hit_arrows(record, p.sx, p.sy) && !sketch_hit_objects(record, hit_plain, p.sx, p.sy, 1))
                    return 0;
                // The old band is taken off before the toggle, since measuring afterwards
                // overwrites its rectangle.
                draw_band_feedback(record, 0);
                tag_sketch_view *view = view_of(s);
                unsigned char *o = GetSketchObject(view, s->current_object);
                if (!o) return 0;
                o[3] ^= object_state_selected;
                const bool now = o[3] & object_state_selected;
                s->last_selected = now ? static_cast<uint16_t>(s->current_object) : 0;
                if (s->sketch) s->sketch->last_selected = s->last_selected;
                // A valve and its word share one selection state. The partner takes over the new
                // state and is not toggled itself, so the two agree even if they differed before.
                if (int partner = o[2] >= sketch_kind_variable ? attached_partner(view, s->current_object) : 0)
                    if (unsigned char *q = GetSketchObject(view, partner))
                        q[3] = static_cast<uint8_t>((q[3] & ~object_state_selected) | (o[3] & object_state_selected));
                s->current_object = 0;
                if (s->sketch) s->sketch->current_object = 0;
                // Toggling off the last selected object ends the selection.
                if (!measure_selection(record)) {
                    s->selection_state = 0;
                    if (s->sketch) s->sketch->selection_state = 0;
                }
                invalidate(s, 0);
                return 0;
            }
            // A band can be drawn in any direction, so the corners are sorted before the test: one
            // drawn from 200 back to 120 covers 120 to 200.
            const int32_t l = std::min(s->selection_x1, s->selection_x2), r = std::max(s->selection_x1, s->selection_x2);
            const int32_t t = std::min(s->selection_y1, s->selection_y2), b = std::max(s->selection_y1, s->selection_y2);
            if (p.sx >= l && p.sx <= r && p.sy >= t && p.sy <= b) {
                // a group move may follow
                PelgorSetCapture(window);
                drag.mouse_state = 1;
                drag.press_x = p.sx;
                drag.press_y = p.sy;
                drag.drag_dx = no_drag;
                s->current_object = 0;
                if (s->sketch) s->sketch->current_object = 0;
                return 0;
            }
        }
        // Reached by a right or control press, or by a plain press outside the rectangle. The
        // press then goes on as if nothing had been selected.
        end_sketch_selection(record);
    }
    PelgorSetCapture(window);
    if (s->drag_mode == 0) {
        // Control with the left button counts as the right button. Shift picks 3, which becomes a
        // zoom, over 2, which becomes a pan.
        drag.mouse_state = right || control ? (shift ? 3 : 2) : 1;
        drag.press_x = s->anchor_x = p.sx;
        drag.press_y = s->anchor_y = p.sy;
        drag.drag_dx = no_drag;
        // An arrow wins over an object at the same place and ends the handling here, with the
        // arrow left as the current object for the drag or the release.
        if (sketch_hit_arrows(record, p.sx, p.sy)) {
            highlight_sketch_object(record, 0);
            set_arrow_selected(record, 1);
            return 0;
        }
        const bool left = drag.mouse_state == 1;
        // Just a left press looks for resize handles, so a right press near a corner can still
        // pan.
        const int hit = sketch_hit_objects(record, left ? hit_with_handles : hit_plain, p.sx, p.sy, 0);
        if (hit == 0) {
            if (!left) return 0;
            // Stays in state 1 with the capture held, because a selection band may follow.
            if (s->tool == tool_select_only || s->tool == tool_pointer) return 0;
            // These tools put something on empty space. State -1 leaves the work to the release,
            // so that moving away first can still cancel it. The other tools have nothing to do
            // here and go idle.
            if (s->tool == tool_variable || s->tool == tool_box_variable || s->tool == tool_rate ||
                s->tool == tool_comment || s->tool == tool_existing || s->tool == tool_io_object)
                drag.mouse_state = -1;
            else
                drag.mouse_state = 0;
            PelgorReleaseCapture();
        } else if (hit > 0) {
            if (abandon_press_on_overlay_object(record, window, 1)) return 0;
            highlight_sketch_object(record, 0);
            select_current(record, 1);
        } else if (s->tool != tool_select_only && s->tool != tool_delete) {
            // The hit test has already stored the handle in resize_handle, which is what makes
            // start_drag resize and not move.
            show_resize_feedback(record, 1);
        } else {
            drag.mouse_state = 0;
            PelgorReleaseCapture();
        }
        return 0;
    }
    // a press while a connector is drawn adds to it
    tag_arrow_object *c = connector_of(s);
    // Taken off before the anchor moves. The paths below that keep the connector draw it again
    // with its new end.
    draw_connector_feedback(record, 0);
    s->anchor_x = p.sx;
    s->anchor_y = p.sy;
    // On a valid target the press just marks the object. The release that follows finishes the
    // connector with it as the current object.
    if (connector_target_at(record, p.sx, p.sy)) {
        drag.mouse_state = 1;
        select_current(record, 1);
        draw_connector_feedback(record, 1);
        return 0;
    }
    // The capture sends presses from outside the window here as well, for example on the palette.
    // They end the connector.
    const bool outside = p.x < 0 || p.y < 0 || p.x > s->client_width || p.y > s->client_height;
    if (outside || !((s->tool == tool_rate && shift) || s->tool == tool_arrow || s->tool == tool_rate)) {
        abandon_connector(record);
        return 0;
    }
    if (s->tool == tool_rate && !shift) {
        // a flow may end in a new cloud
        if (tag_sketch_window *w = model_window_sketch(record)) {
            create_cloud(w, p.sx, p.sy);
            show_model_window_sketch(record);
        }
        draw_connector_feedback(record, 1);
        drag.mouse_state = 1;
        return 0;
    }
    s->current_object = 0;
    const int n = c->n_points;
    tag_arrow_point *pts = arrow_points(c);
    // With tool_arrow a connector takes at most one point on empty space. A second press that hits
    // no target gives the connector up.
    if (n > 0 && s->tool == tool_arrow) {
        abandon_connector(record);
        return 0;
    }
    // A double press in one place ends the drawing. After a point at 100,50 a press at 103,52
    // abandons the connector, while one at 104,50 adds a point.
    if (n > 0 && std::abs(p.sx - pts[n - 1].x) < repeat_point_distance &&
        std::abs(p.sy - pts[n - 1].y) < repeat_point_distance) {
        abandon_connector(record);
        return 0;
    }
    // Checked before the point is stored, so a full connector is given up and the buffer is not
    // written past its end.
    if (n >= connector_point_limit) {
        abandon_connector(record);
        report(0, msg_box_error, "%s", GetResourceString(msg_connector_too_many_points));
        return 0;
    }
    // before any point, a press on an arrow's first point moves that arrow's tail here
    if (n == 0 && sketch_hit_arrows(record, p.sx, p.sy) == 1 && s->arrow_point == 0) {
        set_arrow_selected(record, 1);
        s->drag_mode = 4;
        drag.mouse_state = 1;
        return 0;
    }
    s->current_object = 0;
    if (s->sketch) s->sketch->current_object = 0;
    // Stored at the old count, which is raised afterwards, so n_points is the number of fixed
    // points and the loose end lies just behind them.
    pts[n] = tag_arrow_point{static_cast<int16_t>(p.sx), static_cast<int16_t>(p.sy)};
    c->n_points = static_cast<uint8_t>(n + 1);
    draw_connector_feedback(record, 1);
    drag.press_x = p.sx;
    drag.press_y = p.sy;
    drag.mouse_state = 1;
    // Any value but no_drag keeps motion before the release out of start_drag, which would treat
    // the press as new and might cancel it.
    drag.drag_dx = 0;
    return 0;
}

int64_t sketch_button_up(PelgorHandle window, uint32_t message, uint64_t keys, int64_t lparam)
{
    classic_window_rec *record = record_of(window);
    tag_sketch_state *s = model_window_state(record);
    if (!s) return 0;
    const point p = point_of(s, lparam);
    if (drag.mouse_state == 7) {
        // A one-shot tool is placed by the release alone. Inside the window the release first
        // plays the press at the same point and then goes on below as its own release. Outside,
        // the tool is dropped.
        drag.mouse_state = 0;
        if (p.x >= 0 && p.y >= 0 && p.x <= s->client_width && p.y <= s->client_height)
            sketch_button_down(window, wm_left_down, keys, lparam);
        else
            s->one_shot_tool = 0;
    }
    s->autoscroll_dirs = 0;
    if (drag.autoscroll_timer) {
        PelgorKillTimer(window, autoscroll_timer_id);
        drag.autoscroll_timer = 0;
    }
    // Read after the press played above and before anything below ends the connector, so the
    // comparison at the end can tell whether this release did so.
    const bool connecting = s->drag_mode == 1;
    if (!connecting) release_capture(s);
    // Nothing is pending: the press was cancelled, refused or abandoned, or it was a shift click
    // that finished at once.
    if (drag.mouse_state == 0 || drag.mouse_state == 10) {
        s->one_shot_tool = 0;
        return 0;
    }
    int repaint = 0, handled = 0;
    const bool pan_or_zoom = drag.mouse_state == 8 || drag.mouse_state == 9;
    const bool started = drag.drag_dx != no_drag;
    if (s->tool == tool_rate && !s->moving_object && !s->drag_mode && !s->selection_state && !pan_or_zoom &&
        drag.mouse_state != 2 && drag.mouse_state != 3) {
        tag_node_object *n = sketch_node(view_of(s), s->current_object);
        // The tool cannot start at this object, so its selection mark and the carried tool are
        // taken back and the press is spent.
        if (s->current_object && !(n && (n->flags & link_starts_connector))) {
            select_current(record, 0);
            drag.mouse_state = 0;
            restore_saved_tool(0, record, 1);
            drag.drag_dx = no_drag;
            return 0;
        }
        if (!s->current_object && !started) {
            if (tag_sketch_window *w = model_window_sketch(record)) {
                // A click on empty space starts from a new cloud. It becomes the current object,
                // and state 1 sends it on below as if the user had pressed on it.
                create_cloud(w, p.sx, p.sy);
                s->current_object = static_cast<int16_t>(w->current_object);
                w->selection_state = 0;
                show_model_window_sketch(record);
                s->selection_state = 0;
            }
            drag.mouse_state = 1;
        }
    }
    // Sorts the release. State 0 leads to the click and band branch below, while state 1 stays for
    // an object or connector whose drag has to be finished.
    if ((drag.mouse_state == 1 || drag.mouse_state == -1) && !pan_or_zoom) {
        const bool pending = s->moving_object || s->drag_mode || s->resize_handle;
        if (creating_tool(s->tool)) {
            if (!pending && !s->current_object) drag.mouse_state = 0;
        } else if (!s->selection_state && !s->band_active) {
            if (!pending) {
                drag.mouse_state = 0;
                // A click without a drag selects the object under it, together with its attached
                // partner.
                if (s->current_object && !started) {
                    tag_sketch_view *view = view_of(s);
                    unsigned char *o = GetSketchObject(view, s->current_object);
                    if (o) {
                        o[3] |= object_state_selected;
                        if (o[2] >= sketch_kind_variable)
                            if (int partner = attached_partner(view, s->current_object))
                                if (unsigned char *q = GetSketchObject(view, partner)) q[3] |= object_state_selected;
                        s->last_selected = static_cast<uint16_t>(s->current_object);
                        if (s->sketch) s->sketch->last_selected = s->last_selected;
                        const int16_t current = s->current_object;
                        // The value 2 marks a selection made by this very release. It becomes 1
                        // further down.
                        if (measure_selection(record)) s->selection_state = 2;
                        // the style bar shows the font and colours of what the click took; an
                        // own style there is put back to the view's when the selection ends
                        s->title_stale = static_cast<uint8_t>(style_bar_follow_object(record, current));
                        if (o[2] == sketch_kind_variable) {
                            // sketch_variable_click gets no index, so the clicked word must be the
                            // current object when it is called.
                            s->current_object = current;
                            sketch_variable_click(record);
                        }
                    }
                }
            }
        } else {
            drag.mouse_state = 0;
        }
    }
    if (drag.mouse_state == 0 || drag.mouse_state == -1) {
        if (s->band_active || s->selection_state) {
            if (started && s->band_active) {
                // The band comes off the screen before the selection changes what lies under it.
                draw_band_feedback(record, 0);
                select_sketch_objects(record, 1, -1);
                s->band_active = 0;
                if (!measure_selection(record)) s->selection_state = 0;
                else s->selection_state = 1;
            } else if (started && s->selection_state) {
                // Until now just the rectangle has moved. Here the objects themselves are moved.
                draw_band_feedback(record, 0);
                move_selection(record, 1, 0);
            } else if (s->selection_state == 2) {
                s->selection_state = 1;
            }
            if (s->sketch) s->sketch->selection_state = s->selection_state;
            drag.drag_dx = no_drag;
        } else if (!started) {
            // A creating tool acts if the mouse did not travel; a drag past the threshold has
            // cancelled it. The name editor opens at the anchor, the place of the press, while the
            // others use the place of the release.
            switch (s->tool) {
            case tool_variable:
            case tool_box_variable: open_name_editor(record, s->anchor_x, s->anchor_y, 0, nullptr, 0); break;
            // The value 3 holds both link_target and link_starts_connector, the 8 of the next tool
            // neither of them.
            case tool_comment: place_commented_object(record, p.sx, p.sy, 3); break;
            case tool_io_object: place_commented_object(record, p.sx, p.sy, 8); break;
            case tool_existing:
                place_existing_variable(record, p.sx, p.sy);
                repaint = 1;
                break;
            default: break;
            }
            // these placements end here: a tool carried from the palette for one goes
            if (s->tool == tool_comment || s->tool == tool_io_object || s->tool == tool_existing)
                restore_saved_tool(0, record, 1);
            handled = 1;
        }
        drag.mouse_state = 0;
    } else if (!pan_or_zoom) {
        const int kind = view_object_kind(view_of(s), s->current_object);
        if (s->current_object && kind >= sketch_kind_variable) {
            repaint = finish_object_drag(record, window, p.sx, p.sy, repaint, &handled);
        } else if (s->current_object && kind == sketch_kind_arrow) {
            finish_arrow_drag(record, window, keys, p.sx, p.sy);
        } else if (s->tool == tool_rate || s->tool == tool_arrow) {
            tag_arrow_object *c = connector_of(s);
            // A source of 0 means that no connector was begun, so there is nothing to carry on.
            if (c->from) {
                // The end of the finished stretch is written just behind the counted points and
                // n_points stays as it is, so the next press or release overwrites it.
                arrow_points(c)[c->n_points] = tag_arrow_point{static_cast<int16_t>(s->anchor_x), static_cast<int16_t>(s->anchor_y)};
                if (s->tool == tool_rate && (keys & mouse_key_control)) c->to = c->n_points;
                s->anchor_x = p.sx;
                s->anchor_y = p.sy;
                s->drag_mode = 1;
                draw_connector_feedback(record, 1);
                PelgorSetCapture(window);
            }
            // Keeps the tool from being put back below, as the next click continues the connector.
            handled = 1;
        } else if (drag.mouse_state == 2 || drag.mouse_state == 3) {
            // A right press that did not move is a click and opens the view options.
            if (!started) SendMessageEmulation(model_frame(record), wm_command, view_options_command, 0);
        } else {
            PelgorOutputDebugString("\nUNKNOWN BUTTON RELEASE\n\n");
            s->moving_object = 0;
            release_capture(s);
        }
    }
    // A release that did its work here gives up a carried tool. An open connector, or a branch
    // that has dealt with the tool itself, skips this.
    if (!handled && s->drag_mode == 0) restore_saved_tool(0, record, 1);
    // a connector that this release ended lets the mouse go: the next click belongs to
    // whatever lies under it (the palette, the toolbar), not to the sketch
    if (connecting && s->drag_mode != 1) release_capture(s);
    // Both are reset together, so motion without a button hovers and the next press starts as
    // pending.
    drag.mouse_state = 0;
    drag.drag_dx = no_drag;
    if (repaint) invalidate(s, 1);
    return 0;
}

int64_t sketch_mouse_move(PelgorHandle window, uint32_t, uint64_t, int64_t lparam)
{
    classic_window_rec *record = record_of(window);
    tag_sketch_state *s = model_window_state(record);
    if (!s || !s->ready) return 0;
    const point p = point_of(s, lparam);
    // Kept in window pixels for the autoscroll timer, whose ticks bring no position of their own.
    s->pointer_x = p.x;
    s->pointer_y = p.y;
    switch (drag.mouse_state) {
    case 8:
        show_sketch_cursor(record, cursor_zooming);
        zoom_to(record, p);
        return 0;
    case 9:
        show_sketch_cursor(record, cursor_panning);
        pan_to(record, window, p);
        return 0;
    case 0:
    case 7:
    case 10: hover(record, p); return 0;
    default: break;
    }
    // Cleared for each motion and set again by follow_drag if the mouse is still outside, so
    // coming back in stops the scrolling.
    s->autoscroll_dirs = 0;
    if (s->tool != tool_select_only && s->tool != tool_arrow && s->tool != tool_delete)
        show_sketch_cursor(record, cursor_dragging);
    if (drag.drag_dx == no_drag) {
        // From a press at 100,100 a mouse at 104,104 is still a click, while 105,100 starts a
        // drag: 5 units on either axis are enough.
        if (std::abs(p.sx - drag.press_x) < drag_threshold && std::abs(p.sy - drag.press_y) < drag_threshold) return 0;
        start_drag(record, p);
        // start_drag may refuse or cancel the press, and then there is no drag to follow.
        if (drag.drag_dx == no_drag) return 0;
    }
    follow_drag(record, window, p);
    return 0;
}

void sketch_autoscroll_tick(PelgorHandle window)
{
    classic_window_rec *record = record_of(window);
    tag_sketch_state *s = model_window_state(record);
    // Scrolling goes on just during a left drag with the mouse outside. Clearing the stored timer
    // lets follow_drag set a new one later.
    if (!s || !s->autoscroll_dirs || drag.mouse_state != 1) {
        PelgorKillTimer(window, autoscroll_timer_id);
        drag.autoscroll_timer = 0;
        return;
    }
    // The values 0 and 1 are the codes for one line back and one line forward. At a corner both
    // bars scroll in the same tick.
    if (s->autoscroll_dirs & 1) SendMessageEmulation(window, wm_hscroll, 0, 0);
    if (s->autoscroll_dirs & 2) SendMessageEmulation(window, wm_hscroll, 1, 0);
    if (s->autoscroll_dirs & 4) SendMessageEmulation(window, wm_vscroll, 0, 0);
    if (s->autoscroll_dirs & 8) SendMessageEmulation(window, wm_vscroll, 1, 0);
    // the mouse stands still outside: the band's end follows the scrolled drawing under it
    const int32_t x = s->pointer_x, y = s->pointer_y;
    // Plays a motion at the last position, which moves the band or group and works out the
    // directions again. The 16-bit casts keep a negative x from filling the upper half with ones:
    // -5 travels as 0xFFFB, and point_of turns it back into -5.
    sketch_mouse_move(window, wm_mouse_move, 0, (static_cast<int64_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x));
}

void sketch_focus_lost(PelgorHandle window)
{
    classic_window_rec *record = record_of(window);
    tag_sketch_state *s = model_window_state(record);
    // An open connector is given up when the focus goes; other drags are left alone.
    if (s && s->drag_mode == 1) abandon_connector(record);
}
