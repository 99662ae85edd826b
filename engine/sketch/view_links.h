// Hidden views and the hidden view linked to a shown view, as the view flag byte (the
// `option` byte of the view record, written last on the view's "$" line) holds them, and
// the new order of the views with everything that points at a view by its place.
//
// View flag byte:
//   bit 0      the view is hidden (3: hidden)
//   bit 1      a shown view with no linked hidden view (2)
//   bits 2-7   with bits 0 and 1 clear: the link number n, the place of the linked view
//              among the hidden views (named ones, in view order, from 0)
// A view without a name is a deleted slot: it is never hidden and never counted.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/model_block.h"

constexpr uint8_t view_flag_hidden = 0x01;
constexpr uint8_t view_flag_unlinked = 0x02;
constexpr uint8_t view_flags_hidden_value = 0x03;

// Whether the view at index is a hidden (named) view.
bool view_is_hidden(model_hnd model, int index);
// The indexes of the hidden views, in view order.
std::vector<int> hidden_views(model_hnd model);

// The link value of the view at index: 0 no link (also a link number with no hidden view
// of that place); v > 0 linked to the view with index v - 1; v < 0 the view is itself the
// hidden view with link number -1 - v.
int view_link_value(model_hnd model, int index);

// Hides the shown view at index: it takes its place h among the hidden views, and links
// of other views to places h and on move up one. 0 when it was hidden already or the index
// is bad (nothing changes), else 1.
int sketch_view_hide(model_hnd model, int index);
// Shows the hidden view at index again: links to it are dropped (those views become
// unlinked) and links to later hidden views move down one. 0 when it was not hidden or the
// index is bad, else 1.
int sketch_view_show(model_hnd model, int index);
// Links the view at index to the hidden view at target, or unlinks it when target is -1.
// A hidden view at index is shown first (as sketch_view_show). 0 when nothing changed
// (already so, target not a hidden view, target is the view itself), else 1.
int sketch_view_link(model_hnd model, int index, int target);

// Puts the views into a new order: order[i] is the old index of the view that becomes view
// i, a permutation of 0 .. count - 1. Comment links to views and the link numbers of shown
// views follow their views. 0 when order is not such a permutation (nothing changes), else 1.
int apply_view_order(model_hnd model, const std::vector<int> &order);
