// The text line of a node object.
#include "engine/sketch/sketch_object_text.h"

#include <cstring>
#include <vector>

#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_view.h"

uint32_t sketch_object_text_room(uint8_t extras) { return 0xFFFFu - node_record_bytes(extras) - 1u; }

tag_node_object *set_sketch_object_name(tag_sketch_view *view, int number, const char *text)
{
    tag_node_object *node = sketch_node(view, number);
    if (!node) return nullptr;
    if (!text) text = "";
    const uint32_t length = static_cast<uint32_t>(std::strlen(text));
    if (length > sketch_object_text_room(node->extras)) return nullptr;
    const uint32_t head = node_record_bytes(node->extras);
    if (node->size >= head + length + 1) {
        // the text fits where the old one was: the record keeps its slot and length
        char *place = reinterpret_cast<char *>(node) + head;
        std::memset(place, 0, node->size - head);
        std::memcpy(place, text, length);
        node->flags |= node_flag_text;
        return node;
    }
    tag_node_object record{};
    std::memcpy(&record, node, head);
    record.flags |= node_flag_text;
    // a picture's data moves to the new record: the old one must not free it
    const bool picture = node->kind >= sketch_first_picture_kind && node->kind <= sketch_last_owned_kind;
    const uint64_t reference = node->reference;
    if (picture) node->reference = 0;
    if (!add_node_object(view, &record, text, number)) {
        if (picture) sketch_node(view, number)->reference = reference;
        return nullptr;
    }
    return sketch_node(view, number);
}
