// Marking the variables of the current sketch view.
#include "engine/files/view_symbols.h"

#include <cstring>

#include "engine/files/settings_record.h"
#include "engine/model/model_var_lists.h"
#include "engine/sketch/sketch_view.h"

namespace {

// The selection mark the sketch window leaves on an object record (byte 3).
constexpr uint8_t object_selected = 0x01;

}  // namespace

int mark_current_view_symbols(model_hnd model, int selected_only)
{
    tag_model_block *mb = model_head(model);
    if (!mb || mb->sketch_view_count <= 0) return 0;
    int index = 0;
    // Index 0 stands unless the settings give a view within 0 to sketch_view_count - 1, so an
    // outdated current_view falls back to the first view.
    if (mb->settings) {
        int current = settings_lines(mb->settings)->current_view;
        if (current >= 0 && current < mb->sketch_view_count) index = current;
    }
    tag_sketch_view *view = sketch_view_at(model, index);
    if (!view) return 0;
    tag_workbench_fields *wb = model_workbench(model);
    uint32_t workbench = wb ? wb->sym_off : 0;
    int count = 0;
    bool other = false;
    int n = view_record(view)->object_count;
    // Object 0 is left out; the scan covers 1 to object_count - 1.
    for (int i = 1; i < n; i++) {
        const unsigned char *object = view_object(view, i);
        if (!object || object[2] != sketch_kind_variable) continue;
        if (selected_only && !(object[3] & object_selected)) continue;
        uint64_t reference;
        // The object is a plain byte record, so the reference is copied out and no aligned 64-bit
        // read is needed.
        memcpy(&reference, object + offsetof(tag_node_object, reference), sizeof reference);
        tag_sym_entry *e = sym_entry(model, static_cast<uint32_t>(reference));
        if (!e || !e->name) continue;
        e->flags |= sym_flag_tool_mark;
        // Words are counted, not variables: a variable shown twice adds 2.
        count++;
        if (reference != workbench) other = true;
    }
    // The marks are not undone here. A view that shows just the workbench variable returns 0
    // although that symbol is now marked.
    return other ? count : 0;
}
