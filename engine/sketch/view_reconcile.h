// Bringing a stored view in line with the model's equations as a model window loads it:
// words of vanished variables go, layers are cut to the valid range, option-hidden objects
// are marked, arrows whose link the equations no longer hold go, and every cause the view
// does not show yet gets an arrow (and, when needed, a word).
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"
#include "engine/sketch/sketch_view.h"

// Options of reconcile_sketch_view.
constexpr int reconcile_keep_selection = 0x01;  // state bytes stay; else they are cleared
constexpr int reconcile_raise_new = 0x02;       // new words and arrows go one layer up
constexpr int reconcile_select_new = 0x04;      // new words and arrows are selected
// the view comes back as it was shown (an undo step): no cause gets a word or an arrow it
// lacks, since a user may have removed them from this view alone
constexpr int reconcile_no_new_links = 0x08;

// The model's sketch option bits (model_options) the load honours.
constexpr uint8_t model_option_hide_initial_links = 0x02;
constexpr uint8_t model_option_hide_lookups = 0x04;
constexpr uint8_t model_option_hide_shadows = 0x40;

// Layer byte bits beyond the layer number.
constexpr uint8_t layer_kept_bit = 0x20;
constexpr uint8_t layer_hidden_by_option = 0x40;  // recomputed on every load, never stored
constexpr int layer_max = 17;

// What a reconcile did.
struct tag_view_reconcile {
    int dropped_words = 0;
    int dropped_arrows = 0;
    int added_words = 0;
    int added_arrows = 0;
    bool primary_created = false;  // a cause got a word and an A FUNCTION OF equation
};

// Reconciles view (a view of model, edited in place) with the model's equations. layer is
// the window's current layer (for reconcile_raise_new). Variables may gain a declared
// type, and a cause without equation and without word gets A FUNCTION OF its causes. When
// objects were dropped the view is renumbered (object numbers change). 1 when the model
// changed (a primary word was created), 0 otherwise, -1 without model or view (nothing is
// done). done, when not null, receives the counts. A word made for a cause that is no
// primary word takes shadow_colour (the caller's shadow_word_colour preference).
int reconcile_sketch_view(model_hnd model, tag_sketch_view *view, int layer, int options, tag_view_reconcile *done,
                          int32_t shadow_colour);

// The zoom a view is shown at once loaded, from its stored value: 0 is 100 percent, 6 to
// 2000 that percent, and view_zoom_fit as well as values no zoom has (1 to 4, above 2000)
// fit the view to the window. A negative value counts as 0.
int16_t loaded_view_zoom(int16_t stored);
