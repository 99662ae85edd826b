// Merging a dropped variable word and copying a single picture or control.
#include "engine/sketch/sketch_drop.h"

#include "engine/sketch/arrow_geometry.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_hit_test.h"
#include "engine/sketch/sketch_window.h"

namespace {

// Settles what a drag or a copy means for one object. merge_dropped_word hides the dragged word
// from the hit test, compares the word found under the point with it and, when both show the same
// variable, moves the outgoing arrows to the word that stays. copy_single_object scans the
// selection and hands a lone picture or output object to the caller's entries. Both work on the
// window's current view, and an object whose kind is 0 counts as an empty slot in both.
constexpr uint8_t state_selected = 0x01;
constexpr uint8_t node_flag_io_object = 0x08;
constexpr int sketch_kind_enhanced_metafile = 32;

}  // namespace

int merge_dropped_word(tag_sketch_window *window, int x, int y, int *merged)
{
    if (merged) *merged = 0;
    tag_sketch_view *view = sketch_window_view(window);
    const int dragged = window ? window->current_object : 0;
    tag_node_object *node = sketch_node(view, dragged);
    if (!node || node->kind != sketch_kind_variable) return dragged;
    const uint32_t sym = static_cast<uint32_t>(node->reference);
    const bool dragged_primary = node->flags & node_flag_primary;

    // the dragged word lies under the point itself: the test looks past it
    node->kind = 0;
    const int hit = hit_test_sketch_objects(window, hit_plain, x, y, 0);
    // Looked up with GetSketchObject because sketch_node refuses an object while its kind is 0.
    reinterpret_cast<tag_node_object *>(GetSketchObject(view, dragged))->kind = sketch_kind_variable;
    const int under = window->current_object;
    // The hit test leaves the object it found in current_object, so the dragged word is put back
    // before any return.
    window->current_object = dragged;
    if (hit != 1 || !under || word_symbol(view, under) != sym) return dragged;

    // Dropping shadow 7 on primary 4 keeps 4, empties 7 and returns 0; dropping primary 4 on
    // shadow 7 keeps 4 and returns 4. Of two shadows, the one under the point stays.
    const int keep = dragged_primary ? dragged : under;
    const int gone = keep == dragged ? under : dragged;
    if (sketch_node(view, gone)->shape & node_shape_attached) {
        window->current_object = 0;
        return dragged;
    }
    if (merged) *merged = 1;
    for (int i = 1; i < view_record(view)->object_count; i++) {
        tag_arrow_object *arrow = sketch_arrow(view, i);
        if (!arrow || arrow->from != gone) continue;
        arrow->from = static_cast<uint16_t>(keep);
        tag_arrow_geometry geometry{};
        compute_arrow_geometry(&window->edit, i, &geometry);
    }
    sketch_node(view, gone)->kind = 0;
    window->view_changed = 1;
    if (gone == dragged) window->current_object = keep;
    sketch_window_invalidate(window);
    return gone == dragged ? 0 : dragged;
}

int copy_single_object(tag_sketch_window *window, const tag_single_copy_ops *ops)
{
    tag_sketch_view *view = sketch_window_view(window);
    if (!view || !ops) return 0;
    int only = 0;
    for (int i = 1; i < view_record(view)->object_count; i++) {
        const unsigned char *o = GetSketchObject(view, i);
        if (!o || !o[2] || !(o[3] & state_selected)) continue;
        // A second selected object ends the scan, and the caller goes on with the structure copy.
        if (only) return 0;
        only = i;
    }
    const tag_node_object *node = sketch_node(view, only);
    if (!node) return 0;
    if (node->kind == sketch_kind_metafile || node->kind == sketch_kind_enhanced_metafile) {
        const void *data = node_picture_data(node);
        const int format = node->kind == sketch_kind_metafile ? clipboard_metafile : clipboard_enhanced_metafile;
        return data && ops->put_picture && ops->put_picture(window, data, format) ? 1 : 0;
    }
    // an output (a graph or a tool's output) copies what it shows, through its control
    // window, which the window side knows
    const bool output = node->kind == sketch_kind_comment && (node->flags & node_flag_io_object) && node->label_position != 0;
    if (output) return ops->copy_control && ops->copy_control(window, only) ? 1 : 0;
    return 0;
}
