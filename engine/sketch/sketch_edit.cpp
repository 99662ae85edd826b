// Lookups on the objects of a view that every sketch edit shares.
#include "engine/sketch/sketch_edit.h"

#include "engine/runtime/gv.h"

model_hnd sketch_edit_model(const tag_sketch_edit *edit)
{
    if (edit && edit->model) return edit->model;
    return GV.current_model;
}

tag_node_object *sketch_node(tag_sketch_view *view, int number)
{
    if (!view) return nullptr;
    unsigned char *object = view_object(view, number);
    if (!object || object[2] < sketch_kind_variable) return nullptr;
    return reinterpret_cast<tag_node_object *>(object);
}

tag_arrow_object *sketch_arrow(tag_sketch_view *view, int number)
{
    if (!view) return nullptr;
    unsigned char *object = view_object(view, number);
    if (!object || object[2] != sketch_kind_arrow) return nullptr;
    return reinterpret_cast<tag_arrow_object *>(object);
}

uint32_t word_symbol(tag_sketch_view *view, int number)
{
    tag_node_object *node = sketch_node(view, number);
    if (!node || node->kind != sketch_kind_variable) return 0;
    return static_cast<uint32_t>(node->reference);
}

int find_variable_word(tag_sketch_view *view, uint32_t sym)
{
    if (!view || !sym) return 0;
    int shadow = 0;
    int count = view_record(view)->object_count;
    for (int i = 1; i < count; i++) {
        if (word_symbol(view, i) != sym) continue;
        if (sketch_node(view, i)->flags & node_flag_primary) return i;
        if (!shadow) shadow = i;
    }
    return shadow;
}

bool sketch_object_is_cloud(const tag_node_object *node)
{
    return node && node->kind == sketch_kind_comment && node->reference == cloud_icon;
}
