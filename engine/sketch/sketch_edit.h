// What the sketch edits work on: the model, the view being edited (a working copy or a
// view of the model) and the answer state of the duplicate-link question. The panel that
// owns a model window fills one and passes it to every edit.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"
#include "engine/sketch/sketch_sizes.h"
#include "engine/sketch/sketch_view.h"

struct tag_sketch_undo;

struct tag_sketch_edit {
    model_hnd model = nullptr;
    tag_sketch_view *view = nullptr;  // valid until the caller's views move; null: no view
    // 0: ask before linking variables already linked; 1: asked and answered yes, ask no
    // more; negative: remove the existing duplicate arrows without asking.
    int8_t link_answer = 0;
    uint8_t zoom_mode = 0;  // 1 while the view is fitted to the window
    tag_sketch_extents extents;  // what has been placed so far; empty until something is
    // The classic window's undo list (sketch_undo.h), which records the equation changes
    // of its open entry; null for edits that keep none.
    tag_sketch_undo *undo = nullptr;
};

// The model of an edit; null for a null record or one without a model.
model_hnd sketch_edit_model(const tag_sketch_edit *edit);

// Node object flags and shape bits the edits rely on.
constexpr uint8_t node_flag_primary = 0x01;    // the variable's own word; clear on a shadow
constexpr uint8_t node_flag_no_relay = 0x40;   // a comment that passes no links on
constexpr uint8_t node_shape_attached = 0x20;  // valve and flow word pair, valve first
constexpr uint8_t arrow_route_link_flag = 0x40;
constexpr uint32_t cloud_icon = 48;

// The node record of an object of kind 10 or more, or null.
tag_node_object *sketch_node(tag_sketch_view *view, int number);
// The arrow record of an object, or null when it is not an arrow.
tag_arrow_object *sketch_arrow(tag_sketch_view *view, int number);
// The symbol a variable word shows, 0 for anything else.
uint32_t word_symbol(tag_sketch_view *view, int number);
// The variable's own word in the view, else its first shadow word; 0 when it has none.
int find_variable_word(tag_sketch_view *view, uint32_t sym);
// True for a comment that is the cloud at the end of a flow pipe.
bool sketch_object_is_cloud(const tag_node_object *node);

// The zoom mode of the window an edit belongs to (1 = fit to the window).
inline void set_sketch_zoom_mode(tag_sketch_edit *edit, int value) { edit->zoom_mode = static_cast<uint8_t>(value); }
inline int get_sketch_zoom_mode(const tag_sketch_edit *edit) { return edit->zoom_mode; }

// Gives a word or comment its own font face (at most 31 bytes kept), or with a null or
// empty face takes it away; the text stays behind the font. The record, which may have
// moved; null for an object that is no word, valve or comment.
tag_node_object *set_object_face_name(tag_sketch_view *view, int number, const char *face);

// Moves point i of a pipe to (x, y); its neighbours follow so that every segment stays
// parallel to an axis. The first point stays.
void move_pipe_point(tag_arrow_object *arrow, int i, int x, int y);
