// Record builders and moves on a sketch view.
#include "engine/sketch/sketch_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/runtime/gui_services.h"
#include "engine/sketch/arrow_geometry.h"
#include "engine/sketch/function_of.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_links.h"
#include "engine/sketch/sketch_sizes.h"

namespace {

// Builds word and arrow records in a view's object table, joins a valve to its flow word, and
// moves objects so that arcs follow. Objects are named by number and an arrow stores the numbers
// of its two ends, so a record that changes number needs its arrows rewritten, as
// attach_name_to_valve does. Deleting sets kind to 0 and leaves the slot in place. New records are
// made in one order: grow the table, fill a local record, then pass it to the add function.
// Positions are centres, and widths and heights are halves.
constexpr int shape_boxed = 8;
// Compared with route masked by 0x9F, so an arrow whose top route bit is set does not count as an
// arc.
constexpr int arrow_form_arc = 1;

// The object count includes slot 0, which holds no object, so the count is itself the next free
// number: with objects 1 to 4 it is 5. An empty table still gives 1, because 0 means "no object"
// in arrow ends and in return values.
int next_number(tag_sketch_view *view)
{
    int count = view_record(view)->object_count;
    return count < 1 ? 1 : count;
}

// Copies a node record to another number; the old slot keeps a deleted record.
bool move_record(tag_sketch_view *view, int from, int to)
{
    tag_node_object *node = sketch_node(view, from);
    if (!node) return false;
    tag_node_object record{};
    // The fixed part and the text are copied out before the add, and the old slot is looked up
    // again by number after it, so the node pointer is not relied on across a call that may move
    // records. If the add fails, the old record is still in place.
    std::memcpy(&record, node, node_record_bytes(node->extras));
    std::string text = node_object_text(node) ? node_object_text(node) : "";
    bool has_text = node->flags & node_flag_text;
    // The text-present bit decides between null and a string, so a record that carries an empty
    // text does not turn into one without text.
    if (!add_node_object(view, &record, has_text ? text.c_str() : nullptr, to)) return false;
    sketch_node(view, from)->kind = 0;
    return true;
}

// The valve now stands for its flow word: arrows into it bring causes of the flow, and its
// pipes make the flow an inflow or outflow of the objects they run to. Nothing is asked.
void link_attached_valve(tag_sketch_edit *edit, int valve)
{
    // The edit's answer is preset to 1 so that the links are made without a question, and the
    // caller's value must be put back after the loop.
    int8_t answer = edit->link_answer;
    edit->link_answer = 1;
    for (int i = 1; i < view_record(edit->view)->object_count; i++) {
        tag_arrow_object *a = sketch_arrow(edit->view, i);
        // An arrow with a free end, or one that returns to its own object, describes no link
        // between two objects.
        if (!a || !a->from || !a->to || a->from == a->to) continue;
        const int from = a->from, to = a->to;
        const bool pipe = (a->route & 0x1F) == 4;
        if (to == valve && !pipe) link_sketch_objects(edit, from, valve, -1);
        // the source pipe drains what it runs to, the other one fills it
        else if (from == valve && pipe) link_sketch_objects(edit, valve, to, (a->route & arrow_route_link_flag) ? 1 : 0);
    }
    edit->link_answer = answer;
}

}  // namespace

int new_word_record(tag_sketch_view *view, int kind, int x, int y, uint32_t reference, int shape, int flags, int index,
                    int32_t shadow_colour)
{
    if (!view) return 0;
    if (index == 0) {
        index = next_number(view);
        if (!grow_object_table(view, 1)) return 0;
    } else if (index >= view_record(view)->capacity && !grow_object_table(view, index + 1 - view_record(view)->object_count)) {
        return 0;
    }
    tag_node_object record{};
    record.kind = static_cast<uint8_t>(kind);
    record.reference = reference;
    record.x = static_cast<int16_t>(x);
    record.y = static_cast<int16_t>(y);
    record.shape = static_cast<uint8_t>(shape < 0 ? shape_boxed : shape);
    record.flags = static_cast<uint8_t>(flags);
    record.label_position = -1;
    record.colour_a = record.colour_b = -1;
    if (kind == sketch_kind_variable && !(flags & node_flag_primary)) {
        record.extras = 0x03;  // own outline and text colour
        record.colour_a = shadow_colour;
        record.font.colour = shadow_colour;
    }
    // The size depends on extras, so it is worked out only after the shadow case has set them.
    record.size = static_cast<uint16_t>(node_record_bytes(record.extras));
    return add_node_object(view, &record, nullptr, index) ? index : 0;
}

int new_arrow_record(tag_sketch_edit *edit, int from, int to, tag_arrow_object *source, int index, const char *text,
                     int initial_only)
{
    tag_sketch_view *view = edit ? edit->view : nullptr;
    if (!view) return 0;
    if (index == 0) {
        index = next_number(view);
        if (!grow_object_table(view, 1)) return 0;
    } else if (index >= view_record(view)->capacity && !grow_object_table(view, index + 1 - view_record(view)->object_count)) {
        return 0;
    }
    tag_arrow_object header{};
    std::vector<tag_arrow_point> points(1, tag_arrow_point{0, 0});
    yfont font{};
    int32_t colour = -1;
    if (source) {
        header = *source;
        // Points, font and colour lie outside the fixed header, so each is fetched separately. A
        // source without points still yields one, at (0, 0), so the new record has at least one
        // point.
        points.assign(arrow_points(source), arrow_points(source) + std::max<int>(1, source->n_points));
        if (source->n_points < 1) points.assign(1, tag_arrow_point{0, 0});
        arrow_font(source, &font);
        colour = arrow_colour(source);
        for (const tag_arrow_point &p : points) extend_sketch_extents(&edit->extents, p.x, p.y, 0, 0);
    }
    header.n_points = static_cast<uint8_t>(points.size());
    // A flag of 1 announces a label text. Without text a copied 1 must drop to 0, since no label
    // is stored with the new record; other values pass through unchanged.
    header.name_flag = text ? 1 : (header.name_flag == 1 ? 0 : header.name_flag);
    header.kind = sketch_kind_arrow;
    header.spare_3 = 0;
    header.from = static_cast<uint16_t>(from);
    header.to = static_cast<uint16_t>(to);
    // Only bit 0 is replaced, by initial_only; the other bits of a copied source stay.
    header.byte15 = static_cast<int8_t>((header.byte15 & ~1) | (initial_only ? 1 : 0));
    return add_arrow_object(view, &header, points.data(), &font, colour, text, index) ? index : 0;
}

int find_word_of_symbol(tag_sketch_view *view, uint32_t sym, int want_shadow)
{
    if (!view || !sym) return 0;
    int shadow = 0;
    for (int i = 1; i < view_record(view)->object_count; i++) {
        if (word_symbol(view, i) != sym) continue;
        if (sketch_node(view, i)->flags & node_flag_primary) return i;
        // The scan goes on after a shadow because a primary word may still follow, and each later
        // shadow overwrites the earlier one.
        shadow = i;
    }
    return want_shadow ? shadow : 0;
}

int attach_name_to_valve(tag_sketch_edit *edit, int valve, int name, uint32_t sym, int shape, int flags,
                         int32_t shadow_colour)
{
    tag_sketch_view *view = edit ? edit->view : nullptr;
    tag_node_object *v = sketch_node(view, valve);
    if (!v || v->kind != sketch_kind_valve) return 0;
    if (!grow_object_table(view, 2)) return 0;
    int count = next_number(view);
    // The pair must hold neighbouring numbers, valve first, because place_attached_name finds the
    // partner at number + 1 or number - 1. With a count of 10, valve 9 stays and the word becomes
    // 10, while valve 4 moves to 10 and the word becomes 11. Room for two is reserved beforehand
    // to cover the longer case.
    int new_valve = valve == count - 1 ? valve : count;
    int new_name = new_valve + 1;
    if (new_valve != valve && !move_record(view, valve, new_valve)) return 0;
    if (name && !move_record(view, name, new_name)) return 0;

    for (int i = 1; i < view_record(view)->object_count; i++) {
        tag_arrow_object *a = sketch_arrow(view, i);
        if (!a) continue;
        // Tests on name are guarded because name may be 0, which in an arrow means a free end;
        // without the guard free ends would be tied to the new word.
        bool joins = name && ((a->from == valve && a->to == name) || (a->from == name && a->to == valve));
        if (joins) {
            a->kind = 0;
            continue;
        }
        if (a->from == valve) a->from = static_cast<uint16_t>(new_valve);
        if (a->to == valve) a->to = static_cast<uint16_t>(new_valve);
        if (name && a->from == name) a->from = static_cast<uint16_t>(new_name);
        if (name && a->to == name) a->to = static_cast<uint16_t>(new_name);
    }
    if (!name) {
        v = sketch_node(view, new_valve);
        if (!new_word_record(view, sketch_kind_variable, v->x, v->y, sym, shape, flags, new_name, shadow_colour))
            return 0;
        // The new word is sized now because its height is needed below to place it.
        size_sketch_object(edit, new_name, 1);
    }
    v = sketch_node(view, new_valve);
    tag_node_object *word = sketch_node(view, new_name);
    word->x = v->x;
    // Heights are halves, so the two boxes touch: a valve at y 100 with height 10 and a word of
    // height 8 put the word at 118.
    word->y = static_cast<int16_t>(v->y + v->height + word->height);
    int valve_shape = v->shape & 0x1F;
    // Valve forms 1 and 3 take the name at the left or right (2 or 4), other forms above or below
    // (3 or 1). A side that already fits the form is kept.
    if (valve_shape == 1 || valve_shape == 3) {
        if (v->label_position != 2) v->label_position = 4;
    } else if (v->label_position != 3) {
        v->label_position = 1;
    }
    v->shape |= node_shape_attached;
    word->shape |= node_shape_attached;
    // This comes last because it looks for arrows by the valve's new number, which they carry only
    // after the loop above.
    link_attached_valve(edit, new_valve);
    return new_name;
}

// Modes below 3 ignore x and y and only work out the size again. Arcs are corrected before that,
// while the old centre is still at hand in px and py.
int move_sketch_object(tag_sketch_edit *edit, int number, int mode, int x, int y, int refit)
{
    tag_sketch_view *view = edit ? edit->view : nullptr;
    tag_node_object *node = sketch_node(view, number);
    if (!node) return 0;
    if (mode >= 3) {
        const double px = node->x, py = node->y;
        node->x = static_cast<int16_t>(x);
        node->y = static_cast<int16_t>(y);
        const double nx = x, ny = y;
        for (int i = 1; i < view_record(view)->object_count; i++) {
            tag_arrow_object *a = sketch_arrow(view, i);
            if (!a || (a->spare_3 & 0x02) || (a->route & 0x9F) != arrow_form_arc || a->n_points < 1) continue;
            if (a->from != number && a->to != number) continue;
            tag_node_object *other = sketch_node(view, a->from == number ? a->to : a->from);
            if (!other) continue;
            // the handle keeps its place relative to the line between the two ends
            const double ox = other->x, oy = other->y;
            const double d2 = (px - ox) * (px - ox) + (py - oy) * (py - oy);
            // The ends nearly coincide, so there is no line to measure the handle against and the
            // division by d2 would fail.
            if (d2 <= 0.55) continue;
            tag_arrow_point *h = arrow_points(a);
            // t is the handle's place along the line, 0 at the other end and 1 at the moved
            // object. Example: other end (0, 0), object moved from (100, 0) to (200, 0), handle
            // (50, 20). Then t is 0.5 and k is 20 / (0 - 100) = -0.2, and the handle lands on
            // (100, 40).
            const double t = ((h->x - ox) * (px - ox) + (h->y - oy) * (py - oy)) / d2;
            // k is the handle's distance from the line as a share of the line's length, so
            // the new line's length already scales it: scaling it again by the ratio of the
            // lengths would bend the arc further with every move apart
            const double k = py != oy ? (h->x - (t * px + (1 - t) * ox)) / (py - oy)
                                      : (h->y - (t * py + (1 - t) * oy)) / (ox - px);
            int hx = static_cast<int>(t * nx + (1 - t) * ox + k * (ny - oy) + 0.5);
            int hy = static_cast<int>(t * ny + (1 - t) * oy - k * (nx - ox) + 0.5);
            const tag_sketch_extents &e = edit->extents;
            // A minimum above the maximum means that the extents are still empty, and there is
            // nothing to hold the handle within.
            if (e.min_x <= e.max_x) {
                // strictly inside the extents
                hx = std::max(e.min_x + 1, std::min(e.max_x - 1, hx));
                hy = std::max(e.min_y + 1, std::min(e.max_y - 1, hy));
            }
            h->x = static_cast<int16_t>(hx);
            h->y = static_cast<int16_t>(hy);
        }
    }
    return size_sketch_object(edit, number, refit);
}

void place_attached_name(tag_sketch_edit *edit, int number)
{
    tag_sketch_view *view = edit ? edit->view : nullptr;
    tag_node_object *node = sketch_node(view, number);
    if (!node || !(node->shape & node_shape_attached)) return;
    const bool is_valve = node->kind == sketch_kind_valve;
    tag_node_object *valve = is_valve ? node : sketch_node(view, number - 1);
    tag_node_object *name = is_valve ? sketch_node(view, number + 1) : node;
    if (!valve || !name) return;
    // A position outside 1 to 4, such as the -1 of a new record, counts as below.
    int side = valve->label_position;
    if (side < 1 || side > 4) side = 1;
    // offsets of the name from the valve: 1 below, 2 left, 3 above, 4 right
    const int dx[5] = {0, 0, -(name->width + valve->width), 0, name->width + valve->width};
    const int dy[5] = {0, name->height + valve->height, 0, -(name->height + valve->height), 0};
    // The object named by number is the one that moves; its partner stays. With side 4, a name
    // width of 30 and a valve width of 10, the centres end up 40 apart.
    if (is_valve) {
        valve->x = static_cast<int16_t>(name->x - dx[side]);
        valve->y = static_cast<int16_t>(name->y - dy[side]);
    } else {
        name->x = static_cast<int16_t>(valve->x + dx[side]);
        name->y = static_cast<int16_t>(valve->y + dy[side]);
    }
    move_sketch_object(edit, number, 0, 0, 0, 0);
}

int add_cause_words(tag_sketch_edit *edit, int x, int y, uint32_t sym, int word, int32_t shadow_colour)
{
    tag_sketch_view *view = edit ? edit->view : nullptr;
    if (!sketch_node(view, word)) return 0;
    tag_cause_list causes;
    list_variable_causes(sketch_edit_model(edit), sym, &causes, 0, 0);
    int char_width = 0, line_height = 0;
    measure_sketch_text(&view_record(view)->font, "n", &char_width, &line_height);
    // Entry 0 of the list is the variable itself, so the causes start at 1.
    for (int i = 1; i < causes.size(); i++) {
        // the offsets run 0, -w, +w, -2w, +2w ...
        const int j = i - 1;
        const int offset = (j % 2 ? -((j + 1) / 2) : j / 2) * char_width;
        // Shadows are not accepted here, so a cause shown only as a shadow gets a further shadow
        // word in the column.
        int cause = find_word_of_symbol(view, causes.symbols[i], 0);
        bool made = false;
        if (!cause) {
            cause = new_word_record(view, sketch_kind_variable, x + offset, y, causes.symbols[i], -1, 2, 0, shadow_colour);
            if (!cause) return 0;
            made = true;
        }
        if (!grow_object_table(view, 1)) return 0;
        tag_arrow_object header{};
        header.kind = sketch_kind_arrow;
        header.from = static_cast<uint16_t>(cause);
        header.to = static_cast<uint16_t>(word);
        header.n_points = 1;
        if (causes.flags[i] & cause_initial_only) header.byte15 = 0x01;  // feeds an initial value only
        tag_arrow_point point{static_cast<int16_t>(x), static_cast<int16_t>(y)};
        int arrow = view_record(view)->object_count;
        yfont font{};
        if (!add_arrow_object(view, &header, &point, &font, -1, nullptr, arrow)) return 0;
        // Mode 1 leaves the word where it is. Only a word made here is fitted to its text; an
        // existing one keeps the size its owner sees.
        move_sketch_object(edit, cause, 1, 0, 0, made);
        tag_arrow_geometry geometry;
        compute_arrow_geometry(edit, arrow, &geometry);
        y += line_height;
    }
    return causes.size();
}
