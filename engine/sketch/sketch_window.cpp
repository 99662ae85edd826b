// Loading a view into a model window's sketch state and working out its extents.
#include "engine/sketch/sketch_window.h"

#include "engine/runtime/session_record.h"
#include "engine/runtime/sync.h"
#include "engine/sketch/arrow_geometry.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/sketch_sizes.h"
#include "engine/sketch/sketch_view_list.h"
#include "engine/sketch/sketch_zoom.h"
#include "engine/sketch/view_reconcile.h"

namespace {

// An index outside the list counts as unnamed instead of being an error; chosen_slot relies on
// this when its stepping runs off either end.
bool view_named(model_hnd model, int index)
{
    tag_model_block *m = model_head(model);
    if (!m || index < 0 || index >= m->sketch_view_count) return false;
    return view_record(sketch_view_at(model, index))->name[0] != 0;
}

// The slot a load with index and step lands on; -1 asks for a new view.
int chosen_slot(model_hnd model, int index, int step)
{
    // The model must have a block here; load_sketch_window_view checks that before it calls.
    int count = model_head(model)->sketch_view_count;
    if (index == -1 || count <= 0) return -1;
    if (index < 0 || index >= count) index = 0;
    if (!view_named(model, index) && step != 0) {
        // Moves at least once, then on past unnamed slots. With views 0 and 3 named out of 4,
        // index 2 goes to 3 with step 1 and through 1 to 0 with step -1. Running off the end
        // leaves an index that fails the test below, so the first named view is taken.
        do index += step;
        while (index > 0 && index < count && !view_named(model, index));
    }
    if (view_named(model, index)) return index;
    for (int i = 0; i < count; i++)
        if (view_named(model, i)) return i;
    return -1;
}

}  // namespace

// The table itself may be null as well as the entry, so both are tested, here and in the helpers
// below.
void sketch_window_invalidate(tag_sketch_window *w)
{
    if (w->ops && w->ops->invalidate) w->ops->invalidate(w);
}
void sketch_window_update_scrollbars(tag_sketch_window *w, int reset)
{
    if (w->ops && w->ops->update_scrollbars) w->ops->update_scrollbars(w, reset);
}
void sketch_window_update_title(tag_sketch_window *w)
{
    if (w->ops && w->ops->update_title) w->ops->update_title(w);
}
void sketch_window_clear_feedback(tag_sketch_window *w)
{
    if (w->ops && w->ops->clear_feedback) w->ops->clear_feedback(w);
}
int sketch_window_commit(tag_sketch_window *w, int mode, int flag)
{
    return w->ops && w->ops->commit_view ? w->ops->commit_view(w, mode, flag) : 0;
}

int sketch_window_lock(tag_sketch_window *w)
{
    // Without a lock this counts as taken, and the unlock then does nothing, so callers pair the
    // two calls either way.
    return !w->paint_lock || lock_with_timeout(w->paint_lock, sketch_lock_wait_ms) ? 1 : 0;
}
void sketch_window_unlock(tag_sketch_window *w)
{
    if (w->paint_lock) pthread_mutex_unlock(w->paint_lock);
}

int valid_view_index(tag_sketch_window *w, int index)
{
    tag_model_block *m = w ? model_head(w->model) : nullptr;
    return m && index >= 0 && index < m->sketch_view_count ? 1 : 0;
}

void recompute_sketch_extents(tag_sketch_window *w)
{
    // Reset before the view is tested, so a window without a view ends with empty extents, not
    // those of an earlier view.
    w->edit.extents = tag_sketch_extents{};
    tag_sketch_view *view = w->edit.view;
    if (!view) return;
    int count = view_record(view)->object_count;
    for (int i = 1; i < count; i++) {
        tag_node_object *node = sketch_node(view, i);
        if (!node || node->kind == 0) continue;
        // a stored size stands: sizing every object again would square a round word stored
        // wider than high, and a save of the unchanged model would write other records
        if (sketch_object_needs_size(&w->edit, i)) {
            move_sketch_object(&w->edit, i, 0, node->x, node->y, 0);
            // Fetched again after the sizing, so that the extents take in the object's new
            // position and size.
            node = sketch_node(view, i);
        }
        extend_sketch_extents(&w->edit.extents, node->x, node->y, node->width, node->height);
    }
    // Arrows wait for a second pass: by then the nodes that lacked a size have one, and the
    // geometry can build on settled ends.
    for (int i = 1; i < count; i++) {
        tag_arrow_object *arrow = sketch_arrow(view, i);
        tag_arrow_geometry geometry;
        if (!arrow || compute_arrow_geometry(&w->edit, i, &geometry) != 1) continue;
        arrow = sketch_arrow(view, i);
        const tag_arrow_point *points = arrow_points(arrow);
        for (int p = 0; p < arrow->n_points; p++) extend_sketch_extents(&w->edit.extents, points[p].x, points[p].y, 0, 0);
        extend_sketch_extents(&w->edit.extents, geometry.start_x, geometry.start_y, 0, 0);
        extend_sketch_extents(&w->edit.extents, geometry.end_x, geometry.end_y, 0, 0);
    }
}

int load_sketch_window_view(tag_sketch_window *w, int index, int step, int reload, int keep_selection)
{
    // The lock is tried last, so a refusal here never leaves it held; each later return has to
    // release it.
    if (!w || !model_head(w->model) || !sketch_window_lock(w)) return 0;
    // An open name edit belongs to the view still shown, so it is accepted before edit.view
    // changes.
    if (w->ops && w->ops->accept_name_edit) w->ops->accept_name_edit(w);
    sketch_window_clear_feedback(w);
    if (w->edit.view && w->ops && w->ops->close_io_controls) w->ops->close_io_controls(w);
    int slot = chosen_slot(w->model, index, step);
    if (slot < 0) slot = sketch_view_new(w->model, view_look_of(*w->preferences));
    if (slot < 0) {
        sketch_window_unlock(w);
        return 0;
    }
    w->loading = 1;
    w->view_index = slot;
    w->edit.model = w->model;
    // Looked up only after the slot is settled, since making a new view invalidates earlier view
    // addresses.
    w->edit.view = sketch_view_at(w->model, slot);
    w->current_object = 0;
    w->highlighted_object = 0;
    int options = keep_selection ? reconcile_keep_selection : 0;
    w->load_created_word = reconcile_sketch_view(w->model, w->edit.view, w->layer, options, nullptr, w->preferences->shadow_word_colour) == 1;
    // the window edits the model's own views: an edit of the view left before it is
    // loaded (a rescale, an undo) is a change of the model still to be saved
    if (w->load_created_word || w->view_changed) w->model_changed = 1;
    // Earlier edits are now carried by model_changed, so this mark starts again with only what the
    // load itself changed.
    w->view_changed = w->load_created_word;

    int16_t zoom = loaded_view_zoom(view_record(w->edit.view)->zoom);
    set_sketch_zoom_mode(&w->edit, zoom == view_zoom_fit ? 1 : 0);
    // A fitted view gets 100 only until fit_view_to_window runs below; a stored 0 also becomes
    // 100, but unfitted, and 75 stays 75.
    w->zoom = zoom == view_zoom_fit || zoom == 0 ? 100 : zoom;
    recompute_sketch_extents(w);
    if (get_sketch_zoom_mode(&w->edit)) {
        fit_view_to_window(w);
    } else if (!reload) {
        w->scroll_x = 0;
        w->scroll_y = 0;
    }
    w->loading = 0;
    // Released before the display callbacks, which run once the view, zoom and extents are
    // complete.
    sketch_window_unlock(w);
    sketch_window_update_scrollbars(w, reload == 0);
    sketch_window_invalidate(w);
    sketch_window_update_title(w);
    return 1;
}
