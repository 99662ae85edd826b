// Selecting by kind, measuring, sizing, aligning, spacing and deleting the selection.
#include "engine/sketch/sketch_selection_commands.h"

#include <algorithm>
#include <vector>

#include "engine/model/model_services.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sketch/arrow_geometry.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/sketch_variables.h"

namespace {

// Carries out the commands that work on a sketch window's selection: marking objects by kind,
// measuring the marked area, sizing, aligning, spacing and deleting. The selection itself is a bit
// in each object's state byte, while the window holds its rectangle, its state and the last
// selected object, which serves as the anchor for aligning. Commands that change records call the
// undo hook first, then edit, then redraw. Layout commands work on selected_nodes and move objects
// through move_sketch_object, after which flow names are put back beside their valves.
constexpr uint8_t flag_io_object = 0x08;
constexpr uint8_t flag_io_resized = 0x10;
constexpr uint8_t flag_io_moved = 0x20;
constexpr uint8_t flag_label_inside = 0x40;
constexpr uint8_t flag_own_size = 0x80;
constexpr int arrow_margin = 3;
constexpr int pipe_route = 4;

// A missing view counts as 0, so loops that start at 1 do not run for it.
int object_count(tag_sketch_view *view) { return view ? view_record(view)->object_count : 0; }

// Byte 2 is the kind and byte 3 the state. A deleted record may still carry the selected bit, so
// its kind is tested as well.
bool is_selected(const unsigned char *o) { return o && o[2] && (o[3] & object_state_selected); }
bool is_editable(const unsigned char *o) { return is_selected(o) && !(o[3] & object_state_background); }

// The selected words, valves, comments and pictures the layout commands move and size.
std::vector<int> selected_nodes(tag_sketch_view *view)
{
    std::vector<int> nodes;
    for (int i = 1; i < object_count(view); i++)
        if (is_editable(view_object(view, i)) && sketch_node(view, i)) nodes.push_back(i);
    return nodes;
}

// Arrows and background objects count here but not in selected_nodes, so a command can pass this
// test and still find nothing to lay out.
bool any_selected(tag_sketch_view *view)
{
    for (int i = 1; i < object_count(view); i++)
        if (is_selected(view_object(view, i))) return true;
    return false;
}

void record_undo(tag_sketch_window *w, int kind)
{
    if (w->ops && w->ops->record_undo) w->ops->record_undo(w, kind);
}

bool is_io_object(const tag_node_object *n) { return n->kind == sketch_kind_comment && (n->flags & flag_io_object); }

// Exactly one of the two casts is useful for a given kind; the pointer that does not fit is null
// and is tested before use.
bool picked_by(int command, const unsigned char *o)
{
    const int kind = o[2];
    const auto *n = kind >= sketch_kind_variable ? reinterpret_cast<const tag_node_object *>(o) : nullptr;
    const auto *a = kind == sketch_kind_arrow ? reinterpret_cast<const tag_arrow_object *>(o) : nullptr;
    const bool word = kind == sketch_kind_variable;
    switch (command) {
    case select_all_command: return kind != 0;
    // Shadow words are the only live words left out here; arrows and the kinds above a variable
    // word come along whole.
    case select_structure_command: return a || (word && (n->flags & node_flag_primary)) || kind > sketch_kind_variable;
    case select_words_command: return word && !(n->shape & node_shape_attached) && (n->shape & 0x1F) != 3;
    // The mask keeps the top route bit, so an arrow with that bit set compares as 128 or more and
    // is picked neither here nor as a pipe.
    case select_arrows_command: return a && (a->route & 0x9F) < pipe_route;
    case select_levels_command: return word && (n->shape & 0x1F) == 3;
    case select_flows_command:
        return (n && (n->shape & node_shape_attached)) || kind == sketch_kind_valve || (a && (a->route & 0x9F) == pipe_route);
    case select_shadows_command: return word && !(n->flags & node_flag_primary);
    default: return false;
    }
}

// The first rectangle replaces the zeros instead of being merged with them; otherwise the point
// (0, 0) would lie within each result.
struct bounds {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool empty = true;
    void add(int32_t l, int32_t t, int32_t r, int32_t b)
    {
        if (empty) {
            *this = {l, t, r, b, false};
            return;
        }
        left = std::min(left, l), top = std::min(top, t), right = std::max(right, r), bottom = std::max(bottom, b);
    }
};

// A label that sits outside its object takes a line height on that side.
void add_node_bounds(bounds *b, const tag_node_object *n, int line_height)
{
    // Width and height are halves around the centre. With x 100, width 30, a line height of 12 and
    // an outside label at position 4, the right edge becomes 142.
    int32_t l = n->x - n->width, t = n->y - n->height, r = n->x + n->width, bo = n->y + n->height;
    const bool inside = n->flags & flag_label_inside, io = n->flags & flag_io_object;
    switch (n->label_position) {
    case 4: if (!inside && !io) r += line_height; break;
    case 2: if (!inside && !io) l -= line_height; break;
    case 3: t -= line_height; break;
    case 1: if (!io && !inside) bo += line_height; break;
    case 0: if (io && inside) bo += line_height; break;
    default: break;
    }
    b->add(l, t, r, bo);
}

void add_arrow_bounds(bounds *b, tag_sketch_edit *edit, int index)
{
    tag_arrow_geometry g;
    // The base point counts only when the geometry could be worked out; the stored points are
    // added in either case, each as a square reaching 3 units to every side.
    if (compute_arrow_geometry(edit, index, &g) == 1) {
        const auto bx = static_cast<int32_t>(g.base_x), by = static_cast<int32_t>(g.base_y);
        b->add(bx - arrow_margin, by - arrow_margin, bx + arrow_margin, by + arrow_margin);
    }
    tag_arrow_object *a = sketch_arrow(edit->view, index);
    const tag_arrow_point *p = arrow_points(a);
    for (int k = 0; k < a->n_points; k++)
        b->add(p[k].x - arrow_margin, p[k].y - arrow_margin, p[k].x + arrow_margin, p[k].y + arrow_margin);
}

// Default size: valves by their form, boxes and circles by the drawing defaults.
void give_default_size(tag_node_object *n)
{
    // The flag goes even for shapes without a default below. Their width and height stay as they
    // are here, and the caller's move_sketch_object call then works out the size.
    n->flags &= static_cast<uint8_t>(~flag_own_size);
    const int shape = n->shape & 0x1F;
    int w = 0, h = 0;
    if (n->kind == sketch_kind_valve) {
        if (shape == 5) w = h = valve_long_side;
        else if (shape == 1 || shape == 3) w = valve_long_side, h = valve_short_side;
        else w = valve_short_side, h = valve_long_side;
    } else if (shape == 3 || shape == 9 || shape == 10) {
        w = default_box_width, h = default_box_height;
    } else if (shape == 2 || shape == 11) {
        w = h = default_round_size;
    } else {
        return;
    }
    // The defaults are full lengths, whereas the record keeps halves.
    n->width = static_cast<uint16_t>(w / 2);
    n->height = static_cast<uint16_t>(h / 2);
}

// Chooses between the moved and the resized flag for io objects in align_selection; giving the
// default size counts as moving here.
bool moves_objects(int command)
{
    switch (command) {
    case default_size_command: case align_left_command: case align_centres_command:
    case align_right_command: case align_middles_command: return true;
    default: return false;
    }
}

// The flow names of the selected valves go back beside them.
void place_flow_names(tag_sketch_edit *edit, const std::vector<int> &nodes)
{
    for (int i : nodes) {
        tag_node_object *n = sketch_node(edit->view, i);
        // An attached valve has its word at the next number. The word follows the valve even if it
        // was selected and aligned itself, so this must run after the moves.
        if (n && n->kind == sketch_kind_valve && (n->shape & node_shape_attached)) place_attached_name(edit, i + 1);
    }
}

void close_live_io_controls(tag_sketch_window *w)
{
    // Without the hook or a loaded model there is nothing to close, and no redraw is asked for.
    if (!w->ops || !w->ops->close_io_controls || !model_head(w->model)) return;
    w->ops->close_io_controls(w);
    sketch_window_invalidate(w);
}

}  // namespace

int select_view_objects_of_kind(tag_sketch_view *view, int command)
{
    int selected = 0;
    for (int i = 1; i < object_count(view); i++) {
        unsigned char *o = view_object(view, i);
        if (!o) continue;
        // The old mark is cleared before the test, so the result replaces the former selection,
        // and an unknown command leaves nothing selected.
        o[3] &= static_cast<uint8_t>(~object_state_selected);
        if (!picked_by(command, o)) continue;
        o[3] |= object_state_selected;
        selected++;
    }
    return selected;
}

int select_objects_by_kind(tag_sketch_window *w, int command)
{
    if (!sketch_window_view(w)) return 0;
    recompute_sketch_extents(w);
    sketch_window_update_scrollbars(w, 0);
    sketch_window_invalidate(w);
    const tag_sketch_extents &e = w->edit.extents;
    // The rectangle starts as the whole sketch. selection_bounds narrows it to the objects picked,
    // or leaves it when none was, and it preserves state 3.
    w->selection_left = e.min_x, w->selection_top = e.min_y, w->selection_right = e.max_x, w->selection_bottom = e.max_y;
    select_view_objects_of_kind(w->edit.view, command);
    w->selection_state = 3;
    selection_bounds(w, 1);
    return 1;
}

int selection_bounds(tag_sketch_window *w, int seal_undo)
{
    tag_sketch_view *view = sketch_window_view(w);
    if (!view || toolkit_gui_active()) return 0;
    // The hook is called before the search, so it runs even when nothing turns out to be selected.
    if (seal_undo) record_undo(w, -1);
    int char_width = 0, line_height = 0;
    yfont font = view_record(view)->font;
    measure_sketch_text(&font, "W", &char_width, &line_height);
    bounds b;
    for (int i = 1; i < object_count(view); i++) {
        if (!is_selected(view_object(view, i))) continue;
        if (tag_node_object *n = sketch_node(view, i)) add_node_bounds(&b, n, line_height);
        else if (sketch_arrow(view, i)) add_arrow_bounds(&b, &w->edit, i);
    }
    if (b.empty) return 0;
    // State 0 means that no selection was shown, so only then is a redraw needed for it to appear.
    if (w->selection_state == 0) sketch_window_invalidate(w);
    w->current_object = 0;
    if (w->selection_state != 3) w->selection_state = 1;
    w->selection_left = b.left, w->selection_top = b.top, w->selection_right = b.right, w->selection_bottom = b.bottom;
    w->selection_origin_x = b.left;
    w->selection_origin_y = b.top;
    return 1;
}

int align_selection(tag_sketch_window *w, int command)
{
    tag_sketch_view *view = sketch_window_view(w);
    if (!view || !any_selected(view)) {
        report(0, msg_box_error, "%s", GetResourceString(msg_nothing_selected));
        return 0;
    }
    const bool distributes = command == distribute_vertically_command || command == distribute_horizontally_command;
    const tag_node_object *anchor = sketch_node(view, w->last_selected);
    // Default sizes and spacing take nothing from an anchor, so they go on without one.
    if (!anchor && command != default_size_command && !distributes) {
        report(0, msg_box_error, "%s", GetResourceString(msg_no_anchor_object));
        return 0;
    }
    record_undo(w, undo_kind_view_copy);
    w->view_changed = 1;
    if (distributes) {
        distribute_selection(w, command == distribute_vertically_command);
        return 1;
    }
    // The anchor's measures are copied before the loop because the anchor may be among the objects
    // changed in it. For left and right the reference is an edge: an anchor at x 100 with width 20
    // gives 80 for left, and an object of width 35 then gets its centre at 115.
    int ref_w = 0, ref_h = 0, ref_x = 0, ref_y = 0;
    if (anchor) {
        ref_w = anchor->width, ref_h = anchor->height, ref_y = anchor->y;
        ref_x = command == align_left_command    ? anchor->x - anchor->width
                : command == align_right_command ? anchor->x + anchor->width
                                                 : anchor->x;
    }
    const std::vector<int> nodes = selected_nodes(view);
    for (int i : nodes) {
        tag_node_object *n = sketch_node(view, i);
        int x = n->x, y = n->y;
        switch (command) {
        case default_size_command: give_default_size(n); break;
        case align_left_command: x = ref_x + n->width; break;
        case align_right_command: x = ref_x - n->width; break;
        case align_centres_command: x = ref_x; break;
        case align_middles_command: y = ref_y; break;
        case same_height_command: case same_width_command: case same_size_command:
            // Marks the size as the object's own, the flag that give_default_size takes off again.
            n->flags |= flag_own_size;
            if (command != same_width_command) n->height = static_cast<uint16_t>(ref_h);
            if (command != same_height_command) n->width = static_cast<uint16_t>(ref_w);
            break;
        default: return 1;
        }
        // The flag is set before the move, so n is not used after a call that may shift the
        // record.
        if (is_io_object(n)) n->flags |= moves_objects(command) ? flag_io_moved : flag_io_resized;
        // mode 3 keeps the arcs of the object in shape while it moves
        move_sketch_object(&w->edit, i, 3, x, y, 0);
    }
    place_flow_names(&w->edit, nodes);
    sketch_window_invalidate(w);
    return 1;
}

void distribute_selection(tag_sketch_window *w, int vertical)
{
    tag_sketch_view *view = sketch_window_view(w);
    // Holds the number, centre and half size along the chosen axis. Working from these copies
    // keeps the spacing independent of the moves made further down.
    struct item {
        int index, p, s;
    };
    std::vector<item> items;
    for (int i : selected_nodes(view)) {
        const tag_node_object *n = sketch_node(view, i);
        items.push_back({i, vertical ? n->y : n->x, vertical ? n->height : n->width});
    }
    const int count = static_cast<int>(items.size());
    // The two outermost objects stay put, so at least one is needed between them. A missing view
    // ends here too, with an empty list.
    if (count < 3) return;
    // a Shell sort, as the order of objects at one position has always come out
    for (int gap = count / 2; gap > 0; gap /= 2)
        for (int i = gap; i < count; i++)
            for (int j = i - gap; j >= 0 && items[j].p > items[j + gap].p; j -= gap) std::swap(items[j], items[j + gap]);
    const item &first = items.front(), &last = items.back();
    // The length the boxes take up between the outer centres: half of each outer box and the whole
    // of each inner one.
    int room = first.s + last.s;
    for (int k = 1; k < count - 1; k++) room += 2 * items[k].s;
    // truncated toward zero: boxes that overlap already move closer still
    const int gap = (last.p - first.p - room) / (count - 1);
    // Example: centres 0, 30 and 100 with half sizes 10, 5 and 10. The room is 30 and the gap (100
    // - 0 - 30) / 2 = 35, so the middle box starts at 45 with its centre at 50, and ends at 55,
    // again 35 short of the last box.
    int edge = first.p + first.s + gap;
    for (int k = 1; k < count - 1; k++) {
        tag_node_object *n = sketch_node(view, items[k].index);
        const int centre = edge + items[k].s;
        if (is_io_object(n)) n->flags |= flag_io_moved;
        edge = centre + items[k].s + gap;
        move_sketch_object(&w->edit, items[k].index, 3, vertical ? n->x : centre, vertical ? centre : n->y, 0);
    }
    place_flow_names(&w->edit, selected_nodes(view));
    sketch_window_invalidate(w);
}

int remove_selection_from_sketch(tag_sketch_window *w)
{
    tag_sketch_view *view = sketch_window_view(w);
    if (!view || !any_selected(view)) return 0;
    record_undo(w, undo_kind_deleted_objects);
    // Live controls are closed while the records are still intact, before any kind is set to 0.
    close_live_io_controls(w);
    for (int i = 1; i < object_count(view); i++) {
        unsigned char *o = view_object(view, i);
        // Background objects are passed over and also keep their selected bit.
        if (!is_editable(o)) continue;
        o[2] = 0;
        o[3] &= static_cast<uint8_t>(~object_state_selected);
    }
    w->selection_state = 0;
    // Both numbers may now name a deleted record, and align_selection would take last_selected for
    // its anchor.
    w->current_object = w->last_selected = 0;
    w->view_changed = 1;
    // the view loads again from the model, so that arrows and words follow the equations
    sketch_window_commit(w, 0, 0);
    load_sketch_window_view(w, w->view_index, 0, 1, 0);
    sketch_window_invalidate(w);
    return 1;
}

int delete_selection_with_variables(tag_sketch_window *w, int all)
{
    tag_sketch_view *view = sketch_window_view(w);
    if (!view || !any_selected(view)) return 0;
    record_undo(w, undo_kind_deleted_variables);
    close_live_io_controls(w);
    std::vector<uint32_t> symbols;
    for (int i : selected_nodes(view)) {
        tag_node_object *n = sketch_node(view, i);
        // The symbol has to be read before kind is cleared below, while the record still counts as
        // a word.
        const uint32_t sym = word_symbol(view, i);
        // Without all, a selected shadow disappears from the view but its variable stays in the
        // model. A variable shown by several selected words is listed once.
        if (sym && (all || (n->flags & node_flag_primary)) && std::find(symbols.begin(), symbols.end(), sym) == symbols.end())
            symbols.push_back(sym);
        n->kind = 0;
    }
    for (int i = 1; i < object_count(view); i++) {
        tag_arrow_object *a = sketch_arrow(view, i);
        if (!a) continue;
        // A from of 0 is an arrow without a start object, not one that lost it, so such an arrow
        // survives as long as its target does.
        const bool lost_end = (a->from && view_object_kind(view, a->from) == 0) || view_object_kind(view, a->to) == 0;
        if (lost_end) a->kind = 0;
    }
    w->selection_state = 0;
    w->current_object = w->last_selected = 0;
    w->view_changed = 1;
    if (!symbols.empty())
        delete_model_variables(&w->edit, symbols.data(), static_cast<int>(symbols.size()), 0, 1);
    w->model_changed = 1;
    sketch_window_invalidate(w);
    return 1;
}

// Choice 1 edits the sketch only, 2 also deletes the variables of selected primary words, and 3
// those of selected shadows too. Any other choice changes nothing and gives 0.
int delete_selection(tag_sketch_window *w, int choice)
{
    switch (choice) {
    case 1: return remove_selection_from_sketch(w);
    case 2: return delete_selection_with_variables(w, 0);
    case 3: return delete_selection_with_variables(w, 1);
    default: return 0;
    }
}
