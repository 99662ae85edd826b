// Taking objects off a classic sketch: hiding an object (it goes up to the layer above
// the window's) or deleting it with its arrows, the Delete tool's click, the choices the
// Delete question offers for a selection, the check before a variable's type changes, and
// a new cloud. Each edit records its undo entry (sketch_undo.h).
#pragma once

#include <cstdint>

struct tag_sketch_window;
struct tag_sketch_view;

// Hides object (delete 0) or deletes it (delete 1). A valve and its flow word count as
// one object: the partner is hidden with it. The arrows into and out of either are hidden
// along (a word's arrows always; another object's when its flags bit 0 is set), or with
// delete taken off the sketch and out of the equations. Layers never rise above 17.
// Records kind 6 (delete) or 7 (hide).
void hide_or_delete_object(tag_sketch_window *window, int object, int delete_it);

// The Delete tool's click on object: a word (or a valve with its flow word) deletes its
// variable from the model after the user confirms (message 1273), recorded as kind 4;
// an arrow goes with its links; any other object is deleted with its arrows. 1 when
// something was deleted, 0 when nothing was (refused, not confirmed, nothing there).
int delete_clicked_object(tag_sketch_window *window, int object);

// What the Delete question is asked about: bit 0 a primary word, bit 1 a shadow word,
// bit 2 an arrow among the selected objects (background objects aside).
constexpr int delete_has_primary = 0x01;
constexpr int delete_has_shadow = 0x02;
constexpr int delete_has_arrow = 0x04;
int delete_choice_bits(tag_sketch_view *view);

// The buttons of the Delete question for those bits, and where the focus starts.
struct tag_delete_buttons {
    bool sketch_only;          // result 1: the objects go, their variables stay
    bool primary_variables;    // result 2: with the variables of the primary words
    bool all_variables;        // result 3: with the variables of every word
    bool focus_on_cancel;      // else on the sketch-only button
};
tag_delete_buttons delete_choice_buttons(int bits);

// Before the sketch changes a variable's type: 1 when type may be set, else 0. A lookup
// or any later type is refused (message 1258). An auxiliary whose equation is an empty A
// FUNCTION OF is taken as a constant. Making a variable non-dynamic (types 22 to 25) asks
// first (message 1259); on yes its one equation (else message 1260, 0) becomes an
// exogenous placeholder, recorded as kind 26, and the model is checked again.
int change_variable_type(tag_sketch_window *window, uint32_t sym, int type);

// Adds a cloud at (x, y), makes it the current object and selects it; recorded as kind 13.
// The cloud's number, or 0 when the view is full.
int create_cloud(tag_sketch_window *window, int x, int y);
