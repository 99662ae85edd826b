// The undo list of a classic model window: every sketch edit pushes an entry that holds
// just enough to reverse it (a position, one object record before and after, a copy of
// the view shown, a renumbering, a pair of names, or a copy of the whole model), and undo
// and redo walk the list. The list belongs to one view; it acts only while the toolkit GUI
// is off (the toolkit keeps its own undo points), and every call is then a no-op.
//
// Kinds (what the entry holds; undo and redo):
//   0, 25  the list head (25: started by a model copy); nothing to undo, not redoable
//   1      position and size of one object; both directions exchange them
//   2, 8, 13, 17, 20  one object change (record before, record after); 13 has no before
//   6, 15  several object changes (6: objects deleted with their arrows)
//   7      layer bytes of objects; both directions exchange them
//   9, 10  a renumbering (new number per old one); 10 also takes the entry before it
//          (undo) or after it (redo) in the same step
//   11     a variable's old and new name
//   3, 4, 5, 12  pasted objects, deleted variables, deleted objects, a new variable typed
//          on the sketch: the model as it was, exchanged with the window's model; the
//          list goes on
//   14, 19, 21, 23, 34, 35  a copy of the view shown, exchanged with it (34 and 35
//          coalesce while open: one drag, one run of arrow keys)
//   24     the view's old and new name
//   26..32 a copy of the model as it was, exchanged with the window's model; pushing one
//          starts a fresh list, so nothing before it can be undone
//   127    group marker: the steps between two markers are undone and redone as one
//
// The equations an entry changed through build_a_function_of_eq while it was open are
// recorded with it and replayed (backwards and turned round for undo) after its restorer.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

struct tag_sketch_window;
struct tag_sketch_undo;
struct tag_undo_entry;

constexpr uint32_t undo_entry_magic = 0x3F49B71A;

// Kinds; the values are stored meanings that the command and dialog code name.
enum undo_kind : uint8_t {
    undo_head = 0,
    undo_geometry = 1,
    undo_reshape_arrow = 2,
    undo_paste_objects = 3,
    undo_delete_variables = 4,
    undo_delete_objects = 5,
    undo_delete_with_arrows = 6,
    undo_layers = 7,
    undo_relink_arrow = 8,
    undo_reorder = 9,
    undo_compact = 10,
    undo_rename_variable = 11,
    undo_new_variable = 12,
    undo_create_object = 13,
    undo_view_font = 14,
    undo_reconnect_flow = 15,
    undo_reconnect_arrow = 17,
    undo_style = 19,
    undo_object_options = 20,
    undo_existing_variable = 21,
    undo_rescale = 23,
    undo_rename_view = 24,
    undo_model_head = 25,
    undo_equation_edit = 26,
    undo_merge_variables = 29,
    undo_reload = 30,
    undo_paste_structure = 31,
    undo_rescale_all = 32,
    undo_drag = 34,
    undo_nudge = 35,
    undo_group = 127,
};

// Pushes an entry of kind after the current one (redo entries go) and makes it current;
// the caller fills it through the record functions below. Null while the toolkit GUI is
// in use or without a view. A push on another view than the list's frees the list first.
// An open (unsealed) entry collects the equation changes made until the next push.
tag_undo_entry *push_undo_entry(tag_sketch_window *window, int kind, int sealed);

// Pushes kind with a copy of the view shown (14, 19, 21, 23, 34, 35). Kinds 34 and 35 push
// nothing (null) while the current entry is of the same kind and still open.
tag_undo_entry *push_view_snapshot_undo(tag_sketch_window *window, int kind);
// Pushes kind (sealed) with a copy of object index as its record before (2, 8, 17, 20).
tag_undo_entry *push_object_undo(tag_sketch_window *window, int kind, int index);
// Pushes kind 1 (sealed) with the present place and size of object index.
tag_undo_entry *push_geometry_undo(tag_sketch_window *window, int index);
// Pushes kind 7 (sealed) for one arrow's layer byte.
tag_undo_entry *push_level_undo(tag_sketch_window *window, int index);
// Frees the list, then pushes kind (26..32) over a fresh head of kind 25 with a copy of
// the window's model, sealed. Nothing (null) while a list started by a model copy has its
// entry still open. Null also when the copy could not be made (the list is gone then).
tag_undo_entry *push_model_snapshot_undo(tag_sketch_window *window, int kind);
// The same with before, a copy of the window's model taken before the edit
// (duplicate_model without settings), which the entry now owns: for an edit that knows
// only afterwards whether it changed the model. Null (before freed) where the other is.
tag_undo_entry *push_model_snapshot_undo(tag_sketch_window *window, int kind, model_hnd before);
// Pushes kind (3, 4, 5, 12) with before, a copy of the window's model as it was before the
// edit (duplicate_model without settings), which the entry now owns; the list goes on.
// Null while the toolkit GUI is in use (before is freed then).
tag_undo_entry *push_model_exchange_undo(tag_sketch_window *window, int kind, model_hnd before);
// Pushes kind 9 or 10 for a renumbering: new_numbers[old] is the new number of object old
// (0: the object went), for old below count_before.
tag_undo_entry *push_renumber_undo(tag_sketch_window *window, int kind, const uint16_t *new_numbers,
                                   int count_before, int count_after);
// reorder_view_objects on the view shown, recorded as kind 9 (mode 1) or 10 (mode 0).
// Its result (nothing is recorded when it is 0).
int reorder_objects_with_undo(tag_sketch_window *window, int mode);

// The window's record_undo entry: records kind before an edit with what it needs (a copy
// of the model or of the view, or an open entry the edit fills); kind -1 seals the open
// entry.
void record_undo_step(tag_sketch_window *window, int kind);

// Filling an entry.
// Adds an object change for index: its present record as before (none with no_before:
// the edit creates it), deleted when the edit removes the object.
void undo_add_object_change(tag_undo_entry *entry, tag_sketch_window *window, int index, int no_before,
                            int deleted);
// Adds one layer byte (an object's or an arrow's, as it is now) to a kind-7 entry.
void undo_add_layer(tag_undo_entry *entry, tag_sketch_window *window, int index);
// Kind 11: the symbol and its names before and after. Kind 24: the view's names.
void undo_set_names(tag_undo_entry *entry, uint32_t sym, const char *old_name, const char *new_name);

// Undoes the current entry (redo 0) or redoes the next one (redo 1). Nothing happens
// without a list, at its head or past its end. A failing restorer is reported and leaves
// the list where it was. Afterwards the selection is cleared, the view counts as changed
// and the model is checked again (the window's recheck entry, mode 11). 1 when a step was
// taken, else 0.
int sketch_undo_redo(tag_sketch_window *window, int redo);

// Closes the current entry: it collects no more equation changes.
void seal_undo_entry(tag_sketch_window *window);

// Mode 0 frees the whole list; mode 1 frees the redo entries only.
void free_undo_entries(tag_sketch_window *window, int mode);
// Makes the entry before the current one current; without one the list is freed.
void undo_step_back(tag_sketch_window *window);
// Applies an entry's equation changes: oldest first for redo, newest first and turned
// round for undo. Nothing a replay changes is recorded.
void replay_equation_changes(tag_sketch_window *window, tag_undo_entry *entry, int redo);

// Called by build_a_function_of_eq after a change: recorded in the current entry while it
// is open and no replay runs.
void record_equation_change(tag_sketch_undo *undo, uint32_t sym, uint32_t other, int flag, int change);

// Reading the list (for the menus and the tests): the current entry's kind, -1 without a
// list; 1 when there is something to undo / redo.
int current_undo_kind(const tag_sketch_window *window);
int can_undo(const tag_sketch_window *window);
int can_redo(const tag_sketch_window *window);
