// The model window part: the view a sketch window shows and its arrows' geometry.
#include "gui/sketch/model_window_part.h"

#include "engine/session/session.h"
#include "engine/sketch/view_reconcile.h"

// Ties a sketch window to one view of a model and keeps a table of arrow geometry beside the
// engine's records. load_working_view stores model and index, has the view reconciled and then
// fills the table through refresh_working_geometry, which is also enough by itself after an edit.
// They find the view through part_view, whose null result covers a missing part or model and an
// index out of range. Slots carry the object's index, so slot 0 stays unused, and
// arrow_geometry_of reads them back.
tag_sketch_view *part_view(const tag_model_window_part *part)
{
    if (!part || !part->model) return nullptr;
    tag_model_block *head = model_head(part->model);
    if (!head || part->view_index < 0 || part->view_index >= head->sketch_view_count) return nullptr;
    return sketch_view_at(part->model, part->view_index);
}

int part_next_index(const tag_model_window_part *part)
{
    tag_sketch_view *view = part_view(part);
    if (!view) return 1;
    // The count includes the unused index 0: a value of 4 means objects 1 to 3. The floor of 1
    // lets loops that start at 1 end at once.
    int next = view_record(view)->object_count;
    return next < 1 ? 1 : next;
}

int load_working_view(tag_model_window_part *part, model_hnd model, int view_index, bool as_shown)
{
    part->model = model;
    part->view_index = view_index;
    // Cleared before the view is looked up, so a failed load does not report the change of an
    // earlier one.
    part->load_changed_model = false;
    tag_sketch_view *view = part_view(part);
    if (!view) {
        // The old table belongs to the view shown before, and arrow_geometry_of would go on
        // serving it.
        part->geometry.clear();
        return 0;
    }
    view_record(view)->zoom = loaded_view_zoom(view_record(view)->zoom);
    // the panel keeps its own selection; the hide level stands for the current layer
    const int options = reconcile_keep_selection | (as_shown ? reconcile_no_new_links : 0);
    part->load_changed_model = reconcile_sketch_view(model, view, part->hide_level, options, nullptr,
                                                     session_preferences().shadow_word_colour) == 1;
    // Must follow the reconciling, which can remove and add arrows.
    refresh_working_geometry(part);
    return 1;
}

void refresh_working_geometry(tag_model_window_part *part)
{
    part->loading = true;
    part->geometry.clear();
    tag_sketch_view *view = part_view(part);
    if (!view) {
        part->loading = false;
        return;
    }
    int next = part_next_index(part);
    // After the clear every slot is new with valid false, so the arrows skipped below need no
    // marking.
    part->geometry.resize(static_cast<size_t>(next));
    for (int i = 1; i < next; i++) {
        if (view_object_kind(view, i) != sketch_kind_arrow) continue;
        auto *arrow = reinterpret_cast<tag_arrow_object *>(view_object(view, i));
        int from_kind = view_object_kind(view, arrow->from), to_kind = view_object_kind(view, arrow->to);
        if (from_kind < sketch_kind_variable || to_kind < sketch_kind_variable) continue;
        auto *from = reinterpret_cast<const tag_node_object *>(view_object(view, arrow->from));
        auto *to = reinterpret_cast<const tag_node_object *>(view_object(view, arrow->to));
        // the toolkit panel draws, and the old-sketch flag is off: the new layout
        tag_part_arrow &slot = part->geometry[static_cast<size_t>(i)];
        slot.valid = compute_arrow_geometry(arrow, from, to, 1, &slot.geometry) == 1;
    }
    part->loading = false;
}

const tag_arrow_geometry *arrow_geometry_of(const tag_model_window_part *part, int index)
{
    // An object added since the last refresh lies beyond the table and gets null until the
    // geometry is computed again.
    if (index < 1 || static_cast<size_t>(index) >= part->geometry.size()) return nullptr;
    const tag_part_arrow &slot = part->geometry[static_cast<size_t>(index)];
    return slot.valid ? &slot.geometry : nullptr;
}
