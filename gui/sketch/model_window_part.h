// The per-window sketch state the panel draws from: the model, the view shown, the current
// hide level and the computed geometry of every arrow of that view. Records stay in the
// engine's view; the geometry lives beside them, indexed like the records.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/model_block.h"
#include "engine/sketch/arrow_geometry.h"
#include "engine/sketch/sketch_view.h"

// An arrow's computed geometry; valid stays false when an end record is missing.
struct tag_part_arrow {
    tag_arrow_geometry geometry;
    bool valid = false;
};

struct tag_model_window_part {
    model_hnd model = nullptr;
    int view_index = 0;            // index into the model's views
    int hide_level = 0;            // 0 to 17; 17 shows every level
    bool loading = false;          // set while the geometry is rebuilt
    bool sketch_ready = false;     // set once the sketch window shows the view
    bool load_changed_model = false;  // the last load gave a cause a word and an equation
    std::vector<tag_part_arrow> geometry;  // by object index
};

// The view the part shows, or null (no model, no view of that index).
tag_sketch_view *part_view(const tag_model_window_part *part);
// Next index of the shown view: valid object indices run from 1 below it; 1 when empty.
int part_next_index(const tag_model_window_part *part);

// Makes view index of model the shown view, brings it in line with the equations (stale
// arrows go, missing links are drawn) and computes the geometry of its arrows. 1, or 0
// when the model has no such view (the part then shows nothing). as_shown: the view is
// put back as it was last shown (an undo step to the state it was recorded in), and no
// missing link is drawn: a word removed from this view alone stays away.
int load_working_view(tag_model_window_part *part, model_hnd model, int view_index, bool as_shown = false);
// Computes the geometry of the shown view's arrows again after an edit of the view.
void refresh_working_geometry(tag_model_window_part *part);

// The computed geometry of the arrow at index, or null when index is no arrow.
const tag_arrow_geometry *arrow_geometry_of(const tag_model_window_part *part, int index);
