// The release on the object a press made current: finishing a move, a resize, a connector
// or an arrow reshaping, or the tool's click on a word or an arrow (sketch_mouse.h).
#include <algorithm>
#include <cstring>
#include <vector>

#include "gui/classic/dialogs/arrow_dialog.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/dialogs/object_dialogs.h"
#include "gui/classic/equations/reference_mode_tool.h"
#include "gui/classic/main/sketch_drawing_window.h"
#include "gui/classic/main/sketch_mouse.h"
#include "gui/classic/main/sketch_name_editor.h"
#include "gui/classic/main/sketch_paint_context.h"
#include "gui/classic/main/sketch_selection_feedback.h"
#include "gui/classic/main/sketch_tool_settings.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/session/session.h"
#include "engine/sketch/sketch_delete.h"
#include "engine/sketch/sketch_drop.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_hit_test.h"
#include "engine/sketch/sketch_links.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/sketch_selection_commands.h"
#include "engine/sketch/sketch_undo.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

// Word flag bits: 0x02 lets a connector start at the word. The literal 0x01 tested in
// finish_arrow_drag lets an arrow point to it, and split_arrow_at_object asks for both as 0x03.
constexpr uint8_t link_starts_connector = 0x02;
// Leaves out bits 0x20 and 0x40, so the back-pipe and to-source marks do not count as part of the
// route's kind: 0x64 & 0x9F gives 4, a plain pipe.
constexpr uint8_t route_kind_mask = 0x9F;
constexpr uint8_t route_curved = 1, route_pipe = 4;
constexpr uint8_t route_back_pipe = 0x20, route_to_source = 0x40;
constexpr uint8_t arrow_tag = 64;
constexpr int16_t valve_reference = 444;

// The connector being drawn is kept in arrow layout, so its start (from) and its clicked points
// are read like those of a real arrow. It is no object of the view, and its to field serves as a
// point index in create_flow_with_valve.
tag_arrow_object *connector_of(tag_sketch_state *s) { return reinterpret_cast<tag_arrow_object *>(s->connector); }

void invalidate(tag_sketch_state *s)
{
    if (s->sketch_child) PelgorInvalidateRect(static_cast<PelgorHandle>(s->sketch_child), nullptr, 1);
}

// Clears only the selected bit in the object's state byte and leaves the other bits alone; an
// index without an object is passed over.
void deselect(tag_sketch_state *s, int object)
{
    if (unsigned char *o = GetSketchObject(sketch_state_view(s), object)) o[3] &= static_cast<uint8_t>(~object_state_selected);
}

// Drops the entry just pushed for an edit that did not happen: nothing is left to redo.
void discard_open_entry(tag_sketch_window *w)
{
    undo_step_back(w);
    free_undo_entries(w, 1);
}

// The defaults the Rate tool gives a flow (the tool's settings record).
struct flow_settings {
    // The order of these fields must match the order of the initialisers in rate_settings, which
    // fill them by position from settings bytes 4 to 8.
    uint8_t pipe_width, back_pipe, valve_shape, name_position, open_name_editor;
};
flow_settings rate_settings()
{
    tag_sketch_tool_entry entry{};
    rate_tool_settings(0, &entry, nullptr, nullptr);
    return {entry.settings[4], entry.settings[5], entry.settings[6], entry.settings[7], entry.settings[8]};
}

// An arrow from the connector's template with points (n of them, at least one: the
// geometry puts a straight arrow's handle there).
int add_arrow(tag_sketch_window *w, int from, int to, const tag_arrow_point *points, int n, uint8_t route, int8_t width)
{
    // A count of 0 is raised to 1, so a caller without points must pass a null pointer, not an
    // empty array: otherwise points[0] would be read. Counts above arrow_max_points are cut,
    // losing the last points.
    n = std::clamp(n, 1, arrow_max_points);
    std::vector<unsigned char> buffer(sizeof(tag_arrow_object) + n * sizeof(tag_arrow_point), 0);
    auto *a = reinterpret_cast<tag_arrow_object *>(buffer.data());
    a->kind = sketch_kind_arrow;
    a->route = route;
    a->byte11 = width;
    // Only a straight arrow, whose kind bits are all 0, gets the tag; curved arrows and pipes get
    // 0.
    a->byte14 = route_kind_mask & route ? 0 : arrow_tag;
    a->n_points = static_cast<uint8_t>(n);
    tag_arrow_point *p = arrow_points(a);
    const tag_node_object *f = sketch_node(w->edit.view, from), *t = sketch_node(w->edit.view, to);
    // Without given points, each point falls midway between the two ends: words at (100, 40) and
    // (200, 80) give (150, 60). If an end is missing too, the point stays at 0, 0 from the zeroed
    // buffer.
    for (int i = 0; i < n; i++) {
        if (points) p[i] = points[i];
        else if (f && t) p[i] = tag_arrow_point{static_cast<int16_t>((f->x + t->x) / 2), static_cast<int16_t>((f->y + t->y) / 2)};
    }
    return new_arrow_record(&w->edit, from, to, a, 0, nullptr, 0);
}

// A flow between two objects that are no valves: a valve between them and a pipe from it
// to each, the valve named in the name editor.
void create_flow_with_valve(classic_window_rec *record, int target)
{
    // Works in a fixed order: place the valve, link and draw the pipe to the target, link and draw
    // the pipe to the source, then seal. All three new objects go into one undo entry, so a single
    // undo takes back the whole flow.
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_window *w = model_window_sketch(record);
    tag_arrow_object *c = connector_of(s);
    const int source = c->from;
    tag_sketch_view *view = w->edit.view;
    const tag_node_object *a = sketch_node(view, source), *b = sketch_node(view, target);
    if (!a || !b) return;
    const flow_settings settings = rate_settings();
    tag_undo_entry *entry = push_undo_entry(w, undo_reconnect_flow, 0);
    const int n = c->n_points;
    tag_arrow_point *pts = arrow_points(c);
    // Here the connector's to is the index of the clicked point the valve belongs at. 0 stands for
    // no choice and becomes the middle point: 3 points give 1, and 4 points also give 1.
    int k = c->to;
    if (n > 0 && k == 0) k = (n - 1) / 2;
    int vx, vy;
    int shape = settings.valve_shape;
    // With an odd number of points the valve sits on point k and that point is used up by it. With
    // an even number it goes between point k and the next one, and both remain as pipe points.
    const bool on_point = n > 0 && n % 2 == 1 && k >= 0 && k < n;
    // boxes the valve stands between: the clicked points next to it, else the two ends
    int x1 = a->x, y1 = a->y, w1 = a->width, h1 = a->height, x2 = b->x, y2 = b->y, w2 = b->width, h2 = b->height;
    // A clicked point replaces an end's box with a box of zero size, so the placement below works
    // the same for words and points. Where no point lies on a side, the word's own box stays.
    if (n > 0 && k >= 0 && k < n) {
        if (k > 0) x1 = pts[k - 1].x, y1 = pts[k - 1].y, w1 = h1 = 0;
        if (on_point) {
            if (k < n - 1) x2 = pts[k + 1].x, y2 = pts[k + 1].y, w2 = h2 = 0;
        } else {
            x1 = pts[k].x, y1 = pts[k].y, w1 = h1 = 0;
            if (k + 1 < n) x2 = pts[k + 1].x, y2 = pts[k + 1].y, w2 = h2 = 0;
        }
    }
    if (on_point) {
        vx = pts[k].x;
        vy = pts[k].y;
    } else {
        // Width and height are half sizes, so a box spans x - w to x + w. These four values bound
        // the overlap of the two boxes; top > bottom or left > right means no overlap in that
        // direction.
        const int top = std::max(y1 - h1, y2 - h2), bottom = std::min(y1 + h1, y2 + h2);
        const int left = std::max(x1 - w1, x2 - w2), right = std::min(x1 + w1, x2 + w2);
        // Boxes side by side: the valve takes the middle of the shared rows and of the gap between
        // the boxes. With half size 20 by 10 at (100, 50) and (200, 56), the rows 46 to 60 give y
        // 53, and the edges 120 and 180 give x 150.
        if (top <= bottom) {
            vy = (top + bottom) / 2;
            vx = left <= right ? (x1 + x2) / 2 : (std::min(x1 + w1, x2 + w2) + std::max(x1 - w1, x2 - w2)) / 2;
        } else if (left <= right) {
            // Boxes one above the other: the valve takes the middle of the shared columns and of
            // the vertical gap. Only in this case are shapes 2 and 4 exchanged for 1 and 3.
            vx = (left + right) / 2;
            vy = (std::min(y1 + h1, y2 + h2) + std::max(y1 - h1, y2 - h2)) / 2;
            if (shape == 2) shape = 1;
            else if (shape == 4) shape = 3;
        } else {
            // With no overlap either way, the valve stands at the corner in the target's column
            // and the source's row, so one pipe runs level and the other upright: (50, 40) to
            // (300, 200) puts it at (300, 40).
            vx = x2;
            vy = y1;
        }
    }
    const int valve = new_word_record(view, sketch_kind_valve, vx, vy, valve_reference, shape, 0x03, 0,
                                      session_preferences().shadow_word_colour);
    if (!valve) {
        discard_open_entry(w);
        return;
    }
    // The view is fetched again from the edit state after the record was added, instead of going
    // on with the pointer taken before.
    view = w->edit.view;
    if (tag_node_object *v = sketch_node(view, valve)) v->label_position = static_cast<int8_t>(settings.name_position);
    move_sketch_object(&w->edit, valve, 0, 0, 0, 0);
    // The last two arguments are 1, 0 for an object the step adds. Elsewhere in these functions 0,
    // 1 goes with one it takes away and 0, 0 with one it alters.
    undo_add_object_change(entry, w, valve, 1, 0);
    // the pipe into the target runs over the points after the valve; the one to the source
    // over those before it, backwards
    std::vector<tag_arrow_point> into, back;
    // With 5 points and k 2, the target pipe gets points 3 and 4 and the source pipe 1 and 0. With
    // 4 points and k 1, they get 2 and 3, and 1 and 0. Both lists start at the valve, because both
    // pipes do.
    const int first_after = on_point ? k + 1 : (n > 0 ? k + 1 : 0);
    for (int i = first_after; i < n; i++) into.push_back(pts[i]);
    for (int i = on_point ? k - 1 : k; i >= 0 && n > 0; i--) back.push_back(pts[i]);
    link_sketch_objects(&w->edit, valve, target, 0);
    const int pipe = add_arrow(w, valve, target, into.empty() ? nullptr : into.data(), static_cast<int>(into.size()),
                               route_pipe, static_cast<int8_t>(settings.pipe_width));
    undo_add_object_change(entry, w, pipe, 1, 0);
    link_sketch_objects(&w->edit, valve, source, 1);
    const uint8_t back_route = route_pipe | route_to_source | (settings.back_pipe ? route_back_pipe : 0);
    const int back_pipe = add_arrow(w, valve, source, back.empty() ? nullptr : back.data(), static_cast<int>(back.size()),
                                    back_route, static_cast<int8_t>(settings.pipe_width));
    undo_add_object_change(entry, w, back_pipe, 1, 0);
    seal_undo_entry(w);
    // Emptied so that the next connector does not start with this one's points or its chosen valve
    // point.
    c->n_points = 0;
    c->to = 0;
    w->view_changed = 1;
    recompute_sketch_extents(w);
    show_model_window_sketch(record);
    invalidate(s);
    if (settings.open_name_editor) {
        // The valve is looked up anew and made current in both the window state and the sketch
        // before the editor opens at its place. The entry is already sealed by then.
        tag_node_object *v = sketch_node(sketch_state_view(s), valve);
        s->current_object = static_cast<int16_t>(valve);
        if (s->sketch) s->sketch->current_object = valve;
        if (v) open_name_editor(record, v->x, v->y, 0, nullptr, 0);
    }
}

// An existing arrow from source to target, or from another word of the source's variable.
int existing_arrow(tag_sketch_view *view, int source, int target)
{
    // Index 0 means no object, so the search starts at 1 and 0 can mean that nothing was found. A
    // symbol of 0 is not compared, or unrelated words without a variable would match each other.
    const uint32_t sym = word_symbol(view, source);
    for (int i = 1; i < view_record(view)->object_count; i++) {
        tag_arrow_object *a = sketch_arrow(view, i);
        if (!a || a->to != target) continue;
        if (a->from == source || (sym && word_symbol(view, a->from) == sym)) return i;
    }
    return 0;
}

// The connector ends on target: a flow with its valve for the Rate tool, else an arrow
// whose link goes into the equations.
void finish_connector(classic_window_rec *record, int target)
{
    tag_sketch_state *s = model_window_state(record);
    tag_arrow_object *c = connector_of(s);
    // The feedback is taken off first, while the connector still holds the points it was drawn
    // from.
    draw_connector_feedback(record, 0);
    s->drag_mode = 0;
    deselect(s, target);
    int source = c->from;
    if (target == source) return;
    tag_sketch_window *w = model_window_sketch(record);
    if (!w) return;
    tag_sketch_view *view = w->edit.view;
    const int source_kind = view_object_kind(view, source), target_kind = view_object_kind(view, target);
    // Only a flow with no valve at either end needs a new one. If one end is a valve already, the
    // Rate tool adds a single pipe below.
    if (s->tool == tool_rate && source_kind != sketch_kind_valve && target_kind != sketch_kind_valve) {
        create_flow_with_valve(record, target);
        return;
    }
    const int clicked = c->n_points;
    // A copy, so that the points can be turned round without changing the connector.
    std::vector<tag_arrow_point> points(arrow_points(c), arrow_points(c) + clicked);
    uint8_t route = s->tool == tool_rate ? route_pipe : clicked ? route_curved : 0;
    // -1 goes with an ordinary arrow, 0 with a pipe from the valve to its target, and 1 with a
    // pipe from the valve back to its source.
    int flag = -1;
    if (s->tool == tool_rate) {
        // a pipe runs from its valve: drawn into a valve, it drains what it started at
        flag = 0;
        if (target_kind == sketch_kind_valve && source_kind != sketch_kind_valve) {
            // Drawing from box S into valve V ends up as V to S: the ends are swapped, the points
            // reversed so that they start at the valve, and the route becomes 0x44, or 0x64 with
            // the back-pipe setting on.
            std::swap(source, target);
            std::reverse(points.begin(), points.end());
            route |= route_to_source | (rate_settings().back_pipe ? route_back_pipe : 0);
            flag = 1;
        }
    }
    // Looked up after the possible swap, because pipes are stored with the valve as their from
    // end.
    const int old = existing_arrow(view, source, target);
    w->edit.link_answer = 0;
    tag_undo_entry *entry = push_undo_entry(w, undo_create_object, 0);
    if (old) {
        const int answer = ask_yes_no_cancel("%s", GetResourceString(msg_replace_existing_arrow));
        // Yes replaces the old drawing, no draws a second arrow beside it, and cancel leaves
        // everything as it was. In the first two cases the link exists already, so
        // link_sketch_objects is not called again.
        if (answer == 1) {
            // the link stays in the equations: only the old drawing goes
            undo_add_object_change(entry, w, old, 0, 1);
            // A kind of 0 empties the record but keeps its slot, so the indices of other objects
            // stay valid. The undo entry must have recorded the arrow before this.
            if (tag_arrow_object *a = sketch_arrow(view, old)) a->kind = 0;
        } else if (answer == 0) {
            w->edit.link_answer = 1;
        } else {
            discard_open_entry(w);
            invalidate(s);
            return;
        }
    }
    // A negative result means the link was refused: no arrow is drawn, the undo entry is dropped
    // and the clicked points are forgotten.
    if (!old && link_sketch_objects(&w->edit, source, target, flag) < 0) {
        discard_open_entry(w);
        c->n_points = 0;
        invalidate(s);
        return;
    }
    const int8_t width = s->tool == tool_rate ? static_cast<int8_t>(rate_settings().pipe_width) : 0;
    const int arrow = add_arrow(w, source, target, clicked ? points.data() : nullptr, clicked, route, width);
    undo_add_object_change(entry, w, arrow, 1, 0);
    seal_undo_entry(w);
    c->n_points = 0;
    w->view_changed = 1;
    recompute_sketch_extents(w);
    show_model_window_sketch(record);
    invalidate(s);
}

// The arrow's tail moves to the connector's source when the link may be made there; else
// the arrow goes (both one undo step).
void reattach_arrow_tail(classic_window_rec *record, int arrow)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_window *w = model_window_sketch(record);
    draw_connector_feedback(record, 0);
    deselect(s, arrow);
    s->drag_mode = 0;
    const int source = connector_of(s)->from;
    tag_undo_entry *entry = push_undo_entry(w, undo_reconnect_arrow, 0);
    // Recorded before the unlinking, so that undo brings back the arrow with its old tail, even if
    // it is removed below.
    undo_add_object_change(entry, w, arrow, 0, 0);
    unlink_sketch_arrow(&w->edit, arrow, 1);
    tag_arrow_object *a = sketch_arrow(w->edit.view, arrow);
    const int head = a->to;
    // The old tail is cleared before the new link is tried, and the new one is set only once that
    // link is accepted. The head is saved above for the same call.
    a->from = 0;
    w->edit.link_answer = 0;
    const int linked = link_sketch_objects(&w->edit, source, head, -1);
    a = sketch_arrow(w->edit.view, arrow);
    if (linked >= 0) a->from = static_cast<uint16_t>(source);
    else a->kind = 0;
    seal_undo_entry(w);
    connector_of(s)->n_points = 0;
    w->view_changed = 1;
    recompute_sketch_extents(w);
    show_model_window_sketch(record);
    invalidate(s);
}

// An arrow whose point was dropped with shift on a word that takes and gives links becomes
// two arrows through that word, the links with them: 1. 0 (the arrow as dragged) when
// nothing is there or a link is refused.
int split_arrow_at_object(classic_window_rec *record, int arrow, int32_t x, int32_t y)
{
    tag_sketch_state *s = model_window_state(record);
    const int hit = sketch_hit_objects(record, hit_plain, x, y, 0);
    // The hit test reports its find through current_object, so that is read first and then set
    // back to the arrow, which the caller is still working on.
    const int through = hit > 0 ? s->current_object : 0;
    s->current_object = static_cast<int16_t>(arrow);
    tag_sketch_window *w = model_window_sketch(record);
    tag_arrow_object *a = sketch_arrow(w->edit.view, arrow);
    tag_node_object *t = sketch_node(w->edit.view, through);
    // The word must both take and give links (both low bits), and must not be an end of the arrow
    // already, since that would make one half run from a word to itself.
    if (!a || !t || (t->flags & 0x03) != 0x03 || through == a->from || through == a->to) return 0;
    const int tail = a->from, head = a->to;
    // the point drag recorded the arrow as it was: this step records the split instead
    if (current_undo_kind(w) == undo_reshape_arrow) discard_open_entry(w);
    tag_undo_entry *entry = push_undo_entry(w, undo_reconnect_flow, 0);
    w->edit.link_answer = 0;
    if (link_sketch_objects(&w->edit, tail, through, -1) < 0 || link_sketch_objects(&w->edit, through, head, -1) < 0) {
        // The first link may have been made before the second was refused. The entry is therefore
        // sealed and undone to take that link back, and only then freed, so no half of the split
        // remains.
        seal_undo_entry(w);
        sketch_undo_redo(w, 0);
        free_undo_entries(w, 1);
        show_model_window_sketch(record);
        return 0;
    }
    // The old arrow goes only after both new links were accepted. The two halves are straight,
    // each with its one handle midway between its ends.
    undo_add_object_change(entry, w, arrow, 0, 1);
    unlink_sketch_arrow(&w->edit, arrow, 0);
    const int first = add_arrow(w, tail, through, nullptr, 1, 0, 0);
    undo_add_object_change(entry, w, first, 1, 0);
    const int second = add_arrow(w, through, head, nullptr, 1, 0, 0);
    undo_add_object_change(entry, w, second, 1, 0);
    seal_undo_entry(w);
    w->view_changed = 1;
    recompute_sketch_extents(w);
    show_model_window_sketch(record);
    return 1;
}

}  // namespace

// Tests the cases in a fixed order: double-click or options click, resize, move, connector end,
// and last the tool's plain click. Each of the earlier ones returns by itself. The result is
// repaint as given, except when a new connector starts: then it is 0 and handled is set.
int finish_object_drag(classic_window_rec *record, PelgorHandle, int32_t x, int32_t y, int repaint, int *handled)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_drag &d = sketch_drag();
    tag_sketch_window *w = model_window_sketch(record);
    const int object = s->current_object;
    if (!w || !object) return repaint;
    // drag_dx holds no_drag until the mouse has really moved, which tells a drag from a mere click
    // on a handle.
    const bool started = d.drag_dx != no_drag;
    if (!s->resize_handle && !s->drag_mode) {
        deselect(s, object);
        show_sketch_position(record, nullptr);
    }
    // In a locked model, states 2 and 3 are lowered to a plain click, so neither the options
    // dialog nor the equation editing opens from here.
    if (s->lock_level && (d.mouse_state == 2 || d.mouse_state == 3)) d.mouse_state = 1;
    if (d.mouse_state == 3) {
        edit_variable_at_click(model_frame(record), record);
        return repaint;
    }
    if (d.mouse_state == 2) {
        d.mouse_state = 0;
        const int result = object_options_dialog(record, x, y, 0);
        // The window's sketch is fetched again after the dialog. Any positive result refreshes the
        // object's place, and a result of 2 goes on to edit its equation as well.
        w = model_window_sketch(record);
        if (result > 0) {
            move_sketch_object(&w->edit, object, 0, 0, 0, 0);
            if (tag_node_object *n = sketch_node(w->edit.view, object); n && (n->shape & node_shape_attached))
                place_attached_name(&w->edit, n->kind == sketch_kind_valve ? object + 1 : object);
        }
        if (result == 2) edit_variable_at_click(model_frame(record), record);
        highlight_sketch_object(record, object);
        invalidate(s);
        return repaint;
    }
    tag_node_object *n = sketch_node(w->edit.view, object);
    if (s->resize_handle) {
        // Order matters here: the feedback is erased and the old geometry recorded before the box
        // changes, and the handle is cleared only after resized_box has used it. A click on a
        // handle without movement just ends the resize.
        if (started && n) {
            draw_resize_feedback(record, 0);
            push_geometry_undo(w, object);
            n = sketch_node(w->edit.view, object);
            int cx, cy, hw, hh;
            resized_box(n, s->resize_handle, s->selection_x2, s->selection_y2, &cx, &cy, &hw, &hh);
            n->x = static_cast<int16_t>(cx);
            n->y = static_cast<int16_t>(cy);
            n->width = static_cast<uint16_t>(hw);
            n->height = static_cast<uint16_t>(hh);
            s->resize_handle = 0;
            move_sketch_object(&w->edit, object, 0, 0, 0, 0);
            if (n->shape & node_shape_attached)
                place_attached_name(&w->edit, n->kind == sketch_kind_valve ? object + 1 : object);
            w->view_changed = 1;
            recompute_sketch_extents(w);
            show_model_window_sketch(record);
            highlight_sketch_object(record, object);
            show_sketch_position(record, nullptr);
            invalidate(s);
        } else {
            s->resize_handle = 0;
            show_resize_feedback(record, 0);
        }
        return repaint;
    }
    if (s->moving_object) {
        draw_move_feedback(record, object, 0, 0, 0);
        show_sketch_position(record, nullptr);
        int merged = 0;
        // The word may be merged with one it was dropped on, so everything after this works on the
        // surviving index, not on the pressed object. 0 means there is nothing left to move, and
        // only the view is refreshed.
        const int survivor = merge_dropped_word(w, x, y, &merged);
        w->current_object = object;
        if (survivor) {
            // The geometry is recorded here only if no merge took place, and before the move
            // changes it.
            if (!merged) push_geometry_undo(w, survivor);
            n = sketch_node(w->edit.view, survivor);
            // The press position less the drag offset gives the box's upper left corner; adding
            // the half sizes turns it into the centre. A left edge of 80 with a width of 20 gives
            // x 100.
            move_sketch_object(&w->edit, survivor, 3, d.press_x - d.drag_dx + n->width, d.press_y - d.drag_dy + n->height, 0);
            n = sketch_node(w->edit.view, survivor);
            if (n->shape & node_shape_attached)
                place_attached_name(&w->edit, n->kind == sketch_kind_valve ? survivor + 1 : survivor);
            w->view_changed = 1;
            recompute_sketch_extents(w);
            show_model_window_sketch(record);
            set_sketch_scroll_ranges(record, 0);
            highlight_sketch_object(record, survivor);
        } else {
            show_model_window_sketch(record);
        }
        s->moving_object = 0;
        invalidate(s);
        return repaint;
    }
    if (s->drag_mode == 1) {
        finish_connector(record, object);
        s->current_object = 0;
        return repaint;
    }
    if (!n) return repaint;
    switch (s->tool) {
    case tool_rate:
    case tool_arrow:
        if (n->flags & link_starts_connector) {
            // Returns at once, so the clearing of the current object at the end is skipped while
            // the connector is being drawn.
            start_sketch_connector(record, object);
            *handled = 1;
            return 0;
        }
        break;
    case tool_delete:
        delete_clicked_object(w, object);
        show_model_window_sketch(record);
        invalidate(s);
        break;
    case tool_variable:
    case tool_box_variable:
    case tool_comment:
    case tool_io_object:
        if (n->kind == sketch_kind_valve) {
            // An unnamed valve passes 0 as the object to edit, a named one the record after it.
            // These branches return early, so the current object is still set while the name
            // editor is open.
            const bool named = n->shape & node_shape_attached;
            open_name_editor(record, n->x, n->y, named ? object + 1 : 0, nullptr, 0);
            return repaint;
        }
        if (n->kind == sketch_kind_variable) {
            open_name_editor(record, n->x, n->y, object, nullptr, 0);
            return repaint;
        }
        if (object_options_dialog(record, x, y, 0) > 0) {
            w = model_window_sketch(record);
            move_sketch_object(&w->edit, object, 0, 0, 0, 0);
        }
        highlight_sketch_object(record, object);
        break;
    case tool_equations: edit_variable_at_click(model_frame(record), record); break;
    case tool_reference_mode: reference_mode_at_click(record); break;
    default: break;
    }
    // Both copies of the current object are cleared together, as it may just have been deleted.
    s->current_object = 0;
    if (s->sketch) s->sketch->current_object = 0;
    return repaint;
}

void finish_arrow_drag(classic_window_rec *record, PelgorHandle, uint64_t keys, int32_t x, int32_t y)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_drag &d = sketch_drag();
    tag_sketch_window *w = model_window_sketch(record);
    const int arrow = s->current_object;
    if (!w || !sketch_arrow(w->edit.view, arrow)) return;
    // Drag mode 4 moves the tail, 2 a point and 3 the head. Without a drag, the click opens the
    // options, deletes, or merely deselects.
    if (s->drag_mode == 4) {
        reattach_arrow_tail(record, arrow);
    } else if (s->drag_mode == 2 && (keys & mouse_key_shift) && split_arrow_at_object(record, arrow, x, y)) {
        s->drag_mode = 0;
    } else if (s->drag_mode == 2) {
        // Also reached when shift was held but the split returned 0: the arrow then stays as
        // dragged, and the undo entry of the point drag is closed here.
        seal_undo_entry(w);
        w->view_changed = 1;
        recompute_sketch_extents(w);
        show_model_window_sketch(record);
        set_sketch_scroll_ranges(record, 0);
        s->drag_mode = 0;
    } else if (s->drag_mode == 3) {
        s->drag_mode = 0;
        // the arrow's head dropped on another object it may point to
        const int hit = sketch_hit_objects(record, hit_plain, x, y, 0);
        const int target = hit > 0 ? s->current_object : 0;
        // The hit test overwrote the current object, so the arrow is put back before it is looked
        // up.
        s->current_object = static_cast<int16_t>(arrow);
        w = model_window_sketch(record);
        tag_arrow_object *a = sketch_arrow(w->edit.view, arrow);
        tag_node_object *t = sketch_node(w->edit.view, target);
        // Dropped on nothing, on one of its own ends or on a word that takes no links, the arrow
        // stays unchanged and no undo entry is made.
        if (t && target != a->from && target != a->to && (t->flags & 0x01)) {
            tag_undo_entry *entry = push_undo_entry(w, undo_reconnect_arrow, 0);
            undo_add_object_change(entry, w, arrow, 0, 0);
            unlink_sketch_arrow(&w->edit, arrow, 1);
            w->edit.link_answer = 0;
            a = sketch_arrow(w->edit.view, arrow);
            if (link_sketch_objects(&w->edit, a->from, target, -1) >= 0) {
                a = sketch_arrow(w->edit.view, arrow);
                a->to = static_cast<uint16_t>(target);
            } else {
                // The old link is already gone at this point, so a refused new link removes the
                // arrow as well; one undo restores both.
                a->kind = 0;
            }
            seal_undo_entry(w);
            w->view_changed = 1;
            recompute_sketch_extents(w);
            show_model_window_sketch(record);
        }
    } else if (d.mouse_state == 2) {
        deselect(s, arrow);
        arrow_options_dialog(record);
        w = model_window_sketch(record);
        recompute_sketch_extents(w);
    } else if (s->tool == tool_delete) {
        deselect(s, arrow);
        s->anchor_x = x;
        s->anchor_y = y;
        delete_clicked_object(w, arrow);
        show_model_window_sketch(record);
    } else {
        deselect(s, arrow);
    }
    s->current_object = 0;
    if (s->sketch) s->sketch->current_object = 0;
    invalidate(s);
}
