// Opening the options dialog of a classic sketch object by its kind, over the object.
#include "gui/classic/dialogs/object_dialogs.h"

#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/dialogs/io_object_dialog.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/dialogs/object_properties_dialog.h"
#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/dialogs/test_input_dialog.h"
#include "engine/runtime/gv.h"
#include "engine/session/session.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/sketch_undo.h"
#include "gui/winemu/geometry.h"

using namespace winemu;

namespace {

// A comment made for the dialog that the user kept: undoing the dialog's step removes it,
// so the step becomes "object created" instead of "object changed".
void record_new_comment(tag_sketch_window *w, int index)
{
    // Goes ahead when the latest step is the one store_dialog pushed for the options; with any
    // other step on top the history is left alone.
    if (current_undo_kind(w) != undo_object_options) return;
    undo_step_back(w);
    free_undo_entries(w, 1);
    // The creation entry takes the place of the options step, so the order is fixed: the old step
    // goes before the new one is pushed. Without an entry nothing is recorded.
    if (tag_undo_entry *e = push_undo_entry(w, undo_create_object, 1)) undo_add_object_change(e, w, index, 1, 0);
}

}  // namespace

void set_dialog_anchor(PelgorHandle window, int32_t x, int32_t y)
{
    PelgorPoint p{x, y};
    PelgorClientToScreen(window, &p);
    // The zero test is made on the screen point, after the conversion, and on each axis by itself:
    // (0, 250) is remembered as (1, 250).
    remember_dialog_point(p.x == 0 ? 1 : static_cast<int32_t>(p.x), p.y == 0 ? 1 : static_cast<int32_t>(p.y));
}

int object_options_dialog(classic_window_rec *record, int32_t x, int32_t y, uint8_t link_bits)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_window *w = model_window_sketch(record);
    tag_sketch_view *view = sketch_window_view(w);
    if (!view) return 0;
    int index = s->current_object;
    // Index 0 stands for no object, so a current object of 0 means a new comment has to be made
    // first.
    const bool created = index == 0;
    if (created) {
        index = new_word_record(view, sketch_kind_comment, x, y, 0, -1, link_bits, 0, session_preferences().shadow_word_colour);
        if (!index) return 0;
        size_sketch_object(&w->edit, index, 0);
        // Window state and sketch window each hold the current object; both are set here and both
        // are reset if the comment is dropped.
        s->current_object = static_cast<int16_t>(index);
        w->current_object = index;
    }
    const tag_node_object *node = sketch_node(view, index);
    // Stays 0 on the paths that run no result-giving dialog, and 0 makes the code below take a new
    // comment away again.
    int result = 0;
    if (node) {
        // Sketch units to client pixels: x 200 at zoom 150 with scroll_x 40 gives 200 * 150 / 100
        // - 40 = 260. The 64-bit product cannot overflow on large coordinates.
        if (PelgorHandle child = static_cast<PelgorHandle>(s->sketch_child))
            set_dialog_anchor(child, static_cast<int32_t>(int64_t{node->x} * s->zoom / 100 - s->scroll_x),
                              static_cast<int32_t>(int64_t{node->y} * s->zoom / 100 - s->scroll_y));
        // A live run of another model does not count; it has to be running on the model of this
        // window.
        const bool live_run =
            (session_live_state() != 0 || classic_simulation_state() == classic_live) && session_model() == s->model;
        if (live_run) {
            // values are set while a live run goes on through the test-input dialog only; it
            // leaves the view as it is
            if (node->kind == sketch_kind_variable)
                open_test_input_dialog(record, s->model, static_cast<uint32_t>(node->reference));
        } else if (node->kind == sketch_kind_comment && (node->flags & node_flag_reference)) {
            result = run_io_object_dialog(record, index);
            if (w->ops && w->ops->close_io_controls) w->ops->close_io_controls(w);
        } else if (session_live_state() == 0 || !w->ops || !w->ops->end_live_simulation ||
                   w->ops->end_live_simulation(w, 1)) {
            // Reached with no live session, without a hook to end one, or after the hook answered
            // nonzero. If it answers 0, no dialog opens and the result stays 0.
            result = run_object_properties_dialog(record, w, index);
        }
    }
    if (created) {
        if (result == 0) {
            // the view is left as it was: the comment's number is free again
            if (tag_node_object *comment = sketch_node(view, index)) comment->kind = 0;
            tag_view_record *v = view_record(view);
            // The last slot can be given back: with object_count 12 and index 11 the count returns
            // to 11. A comment that took a slot further down is just marked unused through its
            // kind, since later objects keep their numbers.
            if (index == v->object_count - 1) {
                v->objects[index] = 0;
                v->object_count = static_cast<uint16_t>(index);
            }
            s->current_object = 0;
            w->current_object = 0;
        } else {
            record_new_comment(w, index);
        }
    }
    // Nonzero covers both 1 and 2, so the view also counts as changed when the equation is to be
    // edited next.
    if (result) {
        w->view_changed = 1;
        recompute_sketch_extents(w);
    }
    sketch_window_invalidate(w);
    return result;
}

int open_object_dialog(PelgorHandle window, int32_t x, int32_t y, uint8_t flags)
{
    classic_window_rec *record = model_record_of(window);
    // A window that leads to no model window state gives 0, the same answer as a cancelled dialog.
    if (!model_window_state(record)) return 0;
    return object_options_dialog(record, x, y, flags);
}
