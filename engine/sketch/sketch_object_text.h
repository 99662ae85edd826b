// Storing the text line of a word, valve, comment or picture object, growing its record
// in the view's pool when the text needs more room.
#pragma once

#include <cstdint>

struct tag_sketch_view;
struct tag_node_object;

// The longest text a node record can carry: the record length is a 16-bit count that holds
// the fixed part, the text and its terminator.
uint32_t sketch_object_text_room(uint8_t extras);

// Stores text (null counts as empty) as the text line of object number and sets its
// text-present bit; the text goes behind the font record, after the face when the object
// has its own face. A record with room to spare keeps its length. The record, which may
// have moved; null when number is no node object, the text is longer than
// sketch_object_text_room, or the pool cannot grow: the object is then unchanged.
tag_node_object *set_sketch_object_name(tag_sketch_view *view, int number, const char *text);
