// Causal links on the sketch: an arrow from one variable to another stands for a use in
// the second one's equation. Linking adds the causes an arrow brings; unlinking takes out
// those that no other arrow still stands for. Links pass through a valve to the flow it
// names and through comments and clouds that relay arrows.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/model_block.h"

struct tag_sketch_edit;
struct tag_sketch_view;

// The variables that a link into object reaches (appended to list when given, with their
// link flags in flags: flag itself, or with flag -1 the link flag of the last arrow on the
// path). The count, or -1 when the walk runs into target while target is no word.
int collect_link_effects(tag_sketch_view *view, int object, std::vector<uint32_t> *list, std::vector<int> *flags,
                         int target, int flag);
// The variables that feed object: appended to list, or with remove taken out of it. The
// count found.
int collect_link_causes(tag_sketch_view *view, int object, std::vector<uint32_t> *list, int remove);

// Records in the equations the links an arrow or flow from from_object to to_object
// stands for; flag as collect_link_effects takes it (-1 an arrow, 1 a flow draining,
// 0 a flow filling). The number of references added (effects x causes); 0 when a side
// has no variable; -1 when refused (message 1250) or when the user declines relinking
// variables already linked (message 1251), and then no equation changed.
int link_sketch_objects(tag_sketch_edit *edit, int from_object, int to_object, int flag);

// Deletes (kind 0) every arrow from a word of cause to a word of effect.
void erase_duplicate_arrows(tag_sketch_edit *edit, uint32_t cause, uint32_t effect);

// Removes from the equations the causes the arrow stands for that no other arrow into the
// effect's word still brings. Without keep the arrow is deleted (kind 0); with keep its
// ends and route are left as they were. Nothing happens for an object that is no arrow.
void unlink_sketch_arrow(tag_sketch_edit *edit, int arrow, int keep);

// The look of the first arrow in the model's views that links a word of from_sym to a word
// of to_sym (a valve stands for the flow word attached to it): its line kind, its colour
// (its own, else the view's arrow colour) and its polarity character (the label's first
// character when it carries a label). 1 when found, else 0.
int find_sketch_link_style(model_hnd model, uint32_t from_sym, uint32_t to_sym, int *line_style, int32_t *colour,
                           int *polarity);
