// Operations on the custom graph and table definitions of a model's graph set:
// opening one as an output window, preparing and storing an edit through the one
// program-wide edit record, name checks, deleting, reordering and listing.
//
// The edit record is a 128-byte working copy of a definition (a graph uses its first 96
// bytes). Its texts and item chain live in the edit heap, except a graph's y_label and
// x_div_label, which keep referring to the set heap. Only one edit is under way at a time.
#pragma once

#include <cstdint>

#include "engine/files/graph_sets.h"

struct tag_engine_preferences;

// The index of the model's current definition set (0 when it has none).
int model_graph_set_index(model_hnd model);

// The mode of find_custom_graph for the output of an object on a sketch.
constexpr int custom_graph_on_sketch = 2;

// Opens the named definition as an output window (mode 1: only when flagged WIP; modes
// other than 0 report nothing when it is missing) under the caller's session: its
// preferences and live state, which the tools' window entries are handed. 1 when found and
// a window built or tried, else 0. The window becomes the definition's, which the next
// showing replaces; the output of a sketch object (custom_graph_on_sketch) belongs to its
// sketch instead: it neither replaces the definition's window nor is replaced by it.
int find_custom_graph(model_hnd model, const char *name, int window_id, int mode, tag_engine_preferences &preferences,
                      int live_state);

// Prepares the edit record for the named definition, a new one (name null) or, with
// copy, a copy stored as a new definition. With no_dialog the edit record is returned
// (texts in the edit heap) for the caller to change and store with
// commit_edited_definition; otherwise the dialog of its kind runs and null is returned.
// Null also when the model has no set, the definition is missing or of another kind, or
// the user declines to edit features the dialogs cannot show. The edit goes back to that
// model's set, whichever model is current when it is stored.
void *save_graph_tool(void *window, const char *name, int copy, model_hnd model, int no_dialog);

// Stores the edit record into the set of the edit's model, as a table when as_table is
// set, else as a graph. The definition's offset, 0 when nothing was stored (the name was
// refused, or the model is gone).
uint32_t commit_edited_definition(int as_table);
// The edit no longer names the definition it was made from: the next commit stores a new
// definition, which the edit then names.
void detach_graph_edit();

// The name (blanks turned into underscores, in scratch or in the caller's text) when no
// other definition of the model's set carries it; asks for another one unless quiet.
// Null when there is no model, the name is taken (quiet) or the answer is empty.
char *check_custom_graph_name(model_hnd model, const char *name, int quiet);

// Deletes the named definition after asking.
void delete_custom_graph(model_hnd model, const char *name);
// Lets the user put the definitions in a new order; the set is flagged changed.
void reorder_custom_graphs(model_hnd model);
// Hands the names of all definitions, in order, to the classic custom-graphs list.
void list_custom_graph_names(model_hnd model);
// Clears the window field of the definition that window shows, in whichever set it is.
void forget_custom_graph_window(void *window);
// Returns a definition's items and texts to the set heap. With new_name, the name is
// settled (renamed when free) and its offset stored in *name_off; the result is 1 when
// the name changed. Without, the name goes back to the heap too.
int release_definition_texts(tag_graph_set *set, uint32_t offset, const char *new_name, uint32_t *name_off);
// Publishes record as the edit record (current definition offset 0) of the model's set and
// runs the graph dialog without a parent; the dialog result (0 headless).
int run_graph_dialog_on_record(model_hnd model, void *record);

// The published edit record (null when no edit is under way), its heap, and the offset
// of the definition being edited (0 for a new one).
// The edit no longer names a definition of set index (released): a later store makes a
// new definition.
void forget_graph_edit_of_set(int index);
// Frees the edit record and its heap (engine end).
void release_graph_edit();
void *graph_edit_record();
tag_hblk_head **graph_edit_heap();
uint32_t graph_edit_offset();
// The model whose set the edit goes back to; null when none or when it was freed.
model_hnd graph_edit_model();
