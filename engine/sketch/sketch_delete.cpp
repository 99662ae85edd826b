// Hiding and deleting sketch objects, the Delete tool, the Delete question's choices, the
// type-change check and new clouds.
#include "engine/sketch/sketch_delete.h"

#include <algorithm>
#include <vector>

#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_check.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/session_record.h"
#include "engine/sketch/function_of.h"
#include "engine/sketch/sketch_links.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/sketch_undo.h"
#include "engine/sketch/sketch_variables.h"
#include "engine/sketch/sketch_window.h"

namespace {

constexpr uint8_t state_selected = 0x01;
constexpr uint8_t state_background = 0x02;
// The highest layer an object is raised to; it must fit in the five bits of layer_bits, which hold
// up to 31.
constexpr int top_layer = 17;
constexpr uint8_t layer_bits = 0x1F;
constexpr uint16_t sym_flag_cleared_on_exogenous = 0x0400 | 0x4000;

// Loops over objects run from 1 to this count less one, which leaves number 0 free to mean no
// object.
int object_count(tag_sketch_view *view) { return view_record(view)->object_count; }

// The other half of a valve and flow word pair, 0 when object is none.
int pair_partner(tag_sketch_view *view, int object)
{
    // The two halves have neighbouring numbers, the valve first: valve 7 has partner 8, and word 8
    // has partner 7.
    tag_node_object *node = sketch_node(view, object);
    if (!node || !(node->shape & node_shape_attached)) return 0;
    return node->kind == sketch_kind_valve ? object + 1 : object - 1;
}

// Returns numbers rather than pointers, so callers can look each arrow up afresh while they change
// the view. The partner is compared only when nonzero, or an arrow end of 0 would match an object
// without one.
std::vector<int> attached_arrows(tag_sketch_view *view, int object, int partner)
{
    std::vector<int> arrows;
    for (int i = 1; i < object_count(view); i++) {
        tag_arrow_object *a = sketch_arrow(view, i);
        if (!a) continue;
        const bool ends = a->from == object || a->to == object || (partner && (a->from == partner || a->to == partner));
        if (ends) arrows.push_back(i);
    }
    return arrows;
}

// Raises the low five bits of a layer byte to level; the upper bits stay. The entry keeps
// the old byte, or in a delete entry the whole record.
void raise_layer(tag_undo_entry *entry, tag_sketch_window *w, int index, int level, bool only_when_below,
                 bool delete_entry)
{
    // Arrows and nodes keep their layer in different fields, so the object is tried as an arrow
    // first and as a node only if that fails.
    tag_arrow_object *arrow = sketch_arrow(w->edit.view, index);
    tag_node_object *node = arrow ? nullptr : sketch_node(w->edit.view, index);
    uint8_t *layer = arrow ? &arrow->byte9 : node ? &node->option7 : nullptr;
    // An object already at the level or above gets no undo entry either when only_when_below is
    // set.
    if (!layer || (only_when_below && (*layer & layer_bits) >= level)) return;
    // The old state must be recorded before the byte changes.
    if (delete_entry) undo_add_object_change(entry, w, index, 0, 0);
    else undo_add_layer(entry, w, index);
    // The field is looked up again rather than relying on a pointer taken before the undo call.
    // With level 5, a byte of 0xA3 becomes 0xA5: the upper bits 0xA0 stay and the low five are
    // replaced.
    layer = arrow ? &sketch_arrow(w->edit.view, index)->byte9 : &sketch_node(w->edit.view, index)->option7;
    *layer = static_cast<uint8_t>((*layer & ~layer_bits) | level);
}

int equation_count(model_hnd model, uint32_t sym)
{
    int n = 0;
    const tag_sym_entry *e = sym_entry(model, sym);
    for (uint32_t eq = e ? e->first_equation : 0; eq; eq = equation_record(model, eq)->next) n++;
    return n;
}

// The first equation's head node, comments passed over; null without one.
tag_expr_node *first_equation_head(model_hnd model, uint32_t sym)
{
    const tag_sym_entry *e = sym_entry(model, sym);
    return e && e->first_equation ? const_cast<tag_expr_node *>(first_non_comment(equation_nodes(model, e->first_equation)))
                                  : nullptr;
}

// An A FUNCTION OF equation without arguments: what the sketch gives a new variable.
bool is_empty_function_of(model_hnd model, uint32_t sym)
{
    // The head must be the only node: anything after it counts as an argument, and the equation is
    // then no longer the empty one.
    const tag_expr_node *head = first_equation_head(model, sym);
    return head && expr_node_code(head) == A_FUNCTION_OF && !node_next(head);
}

// Acts on current_object, so the caller has to set that first, as create_cloud does.
void select_current_object(tag_sketch_window *w)
{
    if (unsigned char *object = GetSketchObject(w->edit.view, w->current_object)) object[3] |= state_selected;
    w->selection_state = 3;
    sketch_window_invalidate(w);
}

}  // namespace

// A variable word is never removed here, even with delete_it set: it and its arrows only go up a
// layer, out of the window's current one. Other objects lose their record, and a primary one its
// arrows too. delete_it also decides whether the undo entry keeps whole records or layer bytes.
void hide_or_delete_object(tag_sketch_window *window, int object, int delete_it)
{
    tag_sketch_view *view = sketch_window_view(window);
    tag_node_object *node = sketch_node(view, object);
    if (!node || node->kind == 0) return;
    // Partner and arrows are found before anything changes, because deleting clears the kind and
    // unlinks the arrows that these searches read.
    const int partner = pair_partner(view, object);
    // One above the window's layer: 4 when it is 3, but still 17 when it is 17.
    const int level = std::min(window->layer + 1, top_layer);
    window->view_changed = 1;
    const std::vector<int> arrows = attached_arrows(view, object, partner);
    tag_undo_entry *entry =
        push_undo_entry(window, delete_it ? undo_delete_with_arrows : undo_layers, 0);

    const bool d = delete_it != 0;
    if (node->kind == sketch_kind_variable) {
        for (int arrow : arrows) raise_layer(entry, window, arrow, level, true, d);
        // Set to the level unconditionally, while the arrows above keep a layer that is already
        // higher.
        raise_layer(entry, window, object, level, false, d);
    } else {
        if (node->flags & node_flag_primary) {
            for (int arrow : arrows) {
                if (!delete_it) {
                    raise_layer(entry, window, arrow, level, true, false);
                    continue;
                }
                // Recorded while the arrow is still linked, so the entry holds its ends.
                undo_add_object_change(entry, window, arrow, 0, 1);
                unlink_sketch_arrow(&window->edit, arrow, 0);
            }
        }
        if (delete_it) {
            undo_add_object_change(entry, window, object, 0, 1);
            // Kind 0 marks the record as empty. It keeps its place, so the numbers of other
            // objects, which arrows refer to, remain valid.
            sketch_node(view, object)->kind = 0;
        } else {
            raise_layer(entry, window, object, level, false, false);
        }
    }
    // The other half of a pair is only raised, even in a deletion; d keeps its undo record in the
    // form the entry uses.
    if (partner) raise_layer(entry, window, partner, level, false, d);
    sketch_window_invalidate(window);
}

// Arrows are unlinked, objects without a variable leave only the sketch, and words with one take
// the variable out of the model after a question. Returns 0 when nothing was deleted: an empty
// record, a refusal or a failed model deletion.
int delete_clicked_object(tag_sketch_window *window, int object)
{
    tag_sketch_view *view = sketch_window_view(window);
    const unsigned char *record = GetSketchObject(view, object);
    if (!record || record[2] == 0) return 0;
    window->current_object = object;
    if (record[2] == sketch_kind_arrow) {
        tag_undo_entry *entry = push_undo_entry(window, undo_delete_with_arrows, 0);
        undo_add_object_change(entry, window, object, 0, 1);
        unlink_sketch_arrow(&window->edit, object, 0);
        window->view_changed = 1;
        sketch_window_invalidate(window);
        return 1;
    }
    uint32_t sym = word_symbol(view, object);
    const int partner = pair_partner(view, object);
    // A valve without a symbol of its own stands for the variable of its flow word, so clicking
    // either half asks about the same variable.
    if (!sym && record[2] == sketch_kind_valve && partner) sym = word_symbol(view, partner);
    if (!sym) {
        hide_or_delete_object(window, object, 1);
        return 1;
    }
    if (!message_box_printf(GetResourceString(msg_confirm_delete_variables), symbol_display_name(window->model, sym, 0)))
        return 0;
    // The copy must be taken before the deletion, since undo exchanges the model for it. With the
    // toolkit GUI active none is made and null is passed on. A failed deletion frees the copy
    // here.
    model_hnd before = toolkit_gui_active() ? nullptr : duplicate_model(window->model, 0);
    // the deletion's equation changes belong to it, not to an entry still open
    seal_undo_entry(window);
    if (!delete_model_variables(&window->edit, &sym, 1, 0, 0)) {
        if (before) free_model(before, 1);
        return 0;
    }
    push_model_exchange_undo(window, undo_delete_variables, before);
    window->view_changed = 1;
    window->model_changed = 1;
    sketch_window_invalidate(window);
    return 1;
}

int delete_choice_bits(tag_sketch_view *view)
{
    // Stops early once all three bits are set; a null view gives 0. Selected objects marked as
    // background do not count.
    int bits = 0;
    constexpr int all = delete_has_primary | delete_has_shadow | delete_has_arrow;
    for (int i = 1; view && i < object_count(view) && bits != all; i++) {
        const unsigned char *o = GetSketchObject(view, i);
        if (!o || !(o[3] & state_selected) || (o[3] & state_background)) continue;
        if (o[2] == sketch_kind_arrow) bits |= delete_has_arrow;
        else if (o[2] == sketch_kind_variable)
            bits |= (sketch_node(view, i)->flags & node_flag_primary) ? delete_has_primary : delete_has_shadow;
    }
    return bits;
}

tag_delete_buttons delete_choice_buttons(int bits)
{
    // A shadow word alone turns on all three choices. A primary word alone leaves only
    // all_variables and puts the focus on cancel. With nothing selected only sketch_only remains.
    tag_delete_buttons b{};
    b.all_variables = bits != 0;
    b.primary_variables = (bits & delete_has_shadow) != 0;
    // taking a primary word or an arrow off the sketch alone is not offered
    b.sketch_only = bits == 0 || bits == delete_has_shadow;
    b.focus_on_cancel = !b.sketch_only;
    return b;
}

// Returns 1 when the type may stand and 0 when it is refused. Only types from INITIAL to
// LAST_LEVOFF change the model here, turning the equation into an exogenous one; others that pass
// the checks return 1 with nothing altered.
int change_variable_type(tag_sketch_window *window, uint32_t sym, int type)
{
    model_hnd model = window ? window->model : nullptr;
    if (!sym_entry(model, sym)) return 0;
    if (type >= LOOKUP) {
        report(0, msg_box_error, GetResourceString(msg_type_not_settable), symbol_display_name(model, sym, 0));
        return 0;
    }
    // Comes before the range test, which then sees CONSTANT instead of AUXILIARY.
    if (type == AUXILIARY && is_empty_function_of(model, sym)) type = CONSTANT;
    if (type >= INITIAL && type <= LAST_LEVOFF) {
        // Declining leaves the model as it was, yet still counts as success for a variable whose
        // equation is an empty A FUNCTION OF.
        if (!message_box_printf(GetResourceString(msg_make_non_dynamic), symbol_display_name(model, sym, 0)))
            return is_empty_function_of(model, sym) ? 1 : 0;
        // Only the first equation is rewritten below, so a variable with none or several is turned
        // away.
        if (equation_count(model, sym) != 1) {
            report(0, msg_box_error, GetResourceString(msg_type_needs_one_equation), symbol_display_name(model, sym, 0));
            return 0;
        }
        // The snapshot has to precede the first change to the nodes, or undo would bring back a
        // half-changed equation.
        push_model_snapshot_undo(window, undo_equation_edit);
        tag_expr_node *head = first_equation_head(model, sym);
        if (head) {  // the left-hand side stays, what followed it goes
            head->code = EXG;
            head->next = 0;
        }
        tag_sym_entry *e = sym_entry(model, sym);
        tag_eq_rec *rec = equation_record(model, e->first_equation);
        if (rec->text) hblk_heap_free(model_head(model)->text_pool, rec->text);
        // The record is fetched again after the free, and its text is then zeroed so that nothing
        // refers to the released block.
        rec = equation_record(model, sym_entry(model, sym)->first_equation);
        rec->text = 0;
        e = sym_entry(model, sym);
        e->flags &= static_cast<uint16_t>(~sym_flag_cleared_on_exogenous);
        // The earlier check result no longer holds for the changed equation.
        model_head(model)->check_passed = 0;
        window->model_changed = 1;
        // Pending view edits go through a commit; without them the model is checked directly.
        if (window->view_changed) sketch_window_commit(window, 2, 1);
        else check_model(model, 0, 1);
    }
    return 1;
}

// A cloud is a comment object drawn with the cloud icon. Returns its number, or 0 when there is no
// view or no record could be made.
int create_cloud(tag_sketch_window *window, int x, int y)
{
    tag_sketch_view *view = sketch_window_view(window);
    if (!view) return 0;
    const int cloud = new_word_record(view, sketch_kind_comment, x, y, cloud_icon, 0, 3, 0, window->preferences->shadow_word_colour);
    if (!cloud) return 0;
    window->current_object = cloud;
    move_sketch_object(&window->edit, cloud, 0, 0, 0, 0);
    window->view_changed = 1;
    tag_undo_entry *entry = push_undo_entry(window, undo_create_object, 1);
    // Recorded only now because the entry needs the number of an existing object, unlike the
    // deletions above, which record before they change anything.
    undo_add_object_change(entry, window, cloud, 1, 0);
    select_current_object(window);
    return cloud;
}
