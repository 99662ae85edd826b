// Lookups on the objects of a view that every sketch edit shares.
#include "engine/sketch/sketch_edit.h"

#include <cstring>
#include <string>

#include "engine/runtime/gv.h"

// Gives the sketch edits checked access to a view's objects by number. sketch_node and
// sketch_arrow test the kind byte before casting the raw record, and the word lookups build on
// sketch_node, so a wrong number or kind comes back as null or 0. The two changing functions
// differ in reach: set_object_face_name stores the record anew and may move it, while
// move_pipe_point writes into the arrow's points in place.
model_hnd sketch_edit_model(const tag_sketch_edit *edit)
{
    return edit ? edit->model : nullptr;
}

tag_node_object *sketch_node(tag_sketch_view *view, int number)
{
    if (!view) return nullptr;
    unsigned char *object = view_object(view, number);
    // Arrows and emptied slots have kinds below the variable word's, so this one comparison turns
    // both away.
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
        // The first shadow is only remembered, because the primary word may still follow at a
        // higher number.
        if (!shadow) shadow = i;
    }
    return shadow;
}

bool sketch_object_is_cloud(const tag_node_object *node)
{
    return node && node->kind == sketch_kind_comment && node->reference == cloud_icon;
}

tag_node_object *set_object_face_name(tag_sketch_view *view, int number, const char *face)
{
    tag_node_object *node = sketch_node(view, number);
    if (!node || node->kind > sketch_kind_comment) return nullptr;
    const bool wanted = face && *face;
    if (!wanted && !(node->extras & node_extras_face)) return node;
    // A face changes the record's length, so the object is stored again under its own number from
    // local copies of record and text. Only the bytes the old record really has are copied; the
    // rest stays zero.
    tag_node_object record{};
    std::memcpy(&record, node, node_record_bytes(node->extras));
    std::string text = node_object_text(node) ? node_object_text(node) : "";
    if (wanted) {
        // a record without face carries no font colour, size or style either
        record.extras |= node_extras_face;
        std::memset(record.font.face, 0, sizeof record.font.face);
        std::strncpy(record.font.face, face, sizeof record.font.face - 1);
    } else {
        record.extras &= static_cast<uint8_t>(~node_extras_face);
    }
    const bool has_text = node->flags & node_flag_text;
    if (!add_node_object(view, &record, has_text ? text.c_str() : nullptr, number)) return nullptr;
    return sketch_node(view, number);
}

void move_pipe_point(tag_arrow_object *arrow, int i, int x, int y)
{
    if (!arrow || i < 0 || i >= arrow->n_points) return;
    tag_arrow_point *p = arrow_points(arrow);
    const int count = arrow->n_points;
    // The old position decides the direction of each segment, and p[i] is overwritten before
    // follow runs.
    const tag_arrow_point old = p[i];
    p[i].x = static_cast<int16_t>(x);
    p[i].y = static_cast<int16_t>(y);
    // a neighbour on a horizontal segment keeps the segment horizontal, else vertical; the
    // point beyond it keeps the segment after the neighbour straight
    auto follow = [&](int n, int beyond, bool has_beyond) {
        // With the point going from (100,50) to (110,60), a neighbour at (200,50) differs in x and
        // moves to y 60; a neighbour at (100,90) shares x and moves to x 110.
        if (p[n].x != old.x) {
            p[n].y = static_cast<int16_t>(y);
            if (has_beyond) p[n].x = p[beyond].x;
        } else {
            p[n].x = static_cast<int16_t>(x);
            if (has_beyond) p[n].y = p[beyond].y;
        }
    };
    if (i > 1) follow(i - 1, i - 2, i > 2);
    if (i < count - 1) follow(i + 1, i + 2, i < count - 2);
}
