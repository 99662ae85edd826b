// Commands on the selected objects of a model window's view: selecting by kind, the
// bounds of the selection, default size, lining up and sizing to the anchor object, even
// spacing, and deleting from the sketch alone or with the variables.
#pragma once

#include <cstdint>

#include "engine/sketch/sketch_window.h"

// The state byte (byte 3 of every record).
constexpr uint8_t object_state_selected = 0x01;
constexpr uint8_t object_state_background = 0x02;  // shown from the template view, never edited

// Command numbers of the window's Select and Layout menus.
enum : int {
    select_all_command = 315,
    select_structure_command = 354,  // arrows, primary words and everything but words
    select_words_command = 426,      // variable words that are no box and no flow name
    select_arrows_command = 427,     // causal arrows (no pipes)
    select_levels_command = 428,     // boxed words
    select_flows_command = 429,      // valves, flow names and pipes
    select_shadows_command = 431,    // shadow words
    default_size_command = 363,
    align_left_command = 373,
    align_centres_command = 375,
    same_height_command = 376,
    same_width_command = 377,
    same_size_command = 378,
    align_right_command = 379,
    align_middles_command = 380,
    distribute_vertically_command = 381,
    distribute_horizontally_command = 382,
};

// Undo kinds the commands record (the undo list's meanings).
constexpr int undo_kind_deleted_variables = 4;
constexpr int undo_kind_deleted_objects = 5;
constexpr int undo_kind_view_copy = 19;

// Selects the objects of view that a select command (315, 354, 426 to 429, 431) picks and
// clears every other selection bit; other commands only clear. The count selected.
int select_view_objects_of_kind(tag_sketch_view *view, int command);

// A select command on the window: the extents are worked out again and become the
// selection rectangle, the objects of the kind are selected (selection state 3) and the
// selection is measured (selection_bounds with the undo step sealed). 1, or 0 without a
// view.
int select_objects_by_kind(tag_sketch_window *window, int command);

// Measures the selection: its rectangle covers every selected object (words with their
// outside labels, a line height beyond the box on the label's side; arrows by their points
// and arrowhead base, 3 units around), the origin becomes its top left, the hit object is
// cleared and the state becomes 1 (3 stays). seal_undo seals the open undo step first.
// 1 when something is selected; 0 (nothing changed) when nothing is, or while the toolkit
// GUI is in use.
int selection_bounds(tag_sketch_window *window, int seal_undo);

// The Layout commands 363 and 373 to 382 on the selected words, valves, comments and
// pictures (background objects and arrows stay): with nothing selected message
// msg_nothing_selected; a command other than 363, 381 and 382 without an anchor object
// (last_selected) message msg_no_anchor_object; both end the command with nothing changed.
// Otherwise one undo step (a copy of the view) is recorded, the objects get their default
// size or the anchor's edge, centre, height or width, input/output objects are marked moved
// or resized, flow names follow their valves, and the view counts as changed. 1 when done.
int align_selection(tag_sketch_window *window, int command);

// Spaces the selected words, valves, comments and pictures evenly between the first and the
// last (by centre along x, or y when vertical), which stay; the gaps between the boxes come
// out equal. Fewer than three do nothing. Records no undo step (align_selection does).
void distribute_selection(tag_sketch_window *window, int vertical);

// Deletes the selected objects from the sketch (background objects stay); the variables
// stay in the model. One undo step; the view is committed and loaded again, so that arrows
// follow the equations. 1 when something was selected, else 0.
int remove_selection_from_sketch(tag_sketch_window *window);

// Deletes the selected words, valves, comments and pictures and the arrows left without an
// end, then from the model the variables of the selected primary words (with all, of every
// selected word). One undo step. 1 when something was selected, else 0.
int delete_selection_with_variables(tag_sketch_window *window, int all);

// The Delete command with the user's answer: 1 from the sketch only, 2 with the variables
// of the primary words, 3 with the variables of every selected word; anything else
// (cancelled) does nothing. The answer's result, 0 for a cancel.
int delete_selection(tag_sketch_window *window, int choice);
