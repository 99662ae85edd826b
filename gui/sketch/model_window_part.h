// The per-window sketch state the panel draws from: the model, the view shown, the current
// hide level and the computed geometry of every arrow of that view. Records stay in the
// engine's view; the geometry lives beside them, indexed like the records.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/model_block.h"
#include "engine/sketch/sketch_view.h"

// Where an arrow leaves its tail, where its head begins and ends, and the circle of a
// curved arrow. Sketch units.
struct tag_arrow_geometry {
    int32_t start_x = 0, start_y = 0;   // on the tail object's outline
    float end_x = 0, end_y = 0;         // middle of the arrowhead's base (the line's end)
    int16_t tip_x = 0, tip_y = 0;       // the arrowhead's tip, on the head object's outline
    int32_t arc[4] = {0, 0, 0, 0};      // x, y, width, height of the arc's circle; width 0: not curved
    int32_t sweep = 0;                  // 1 counter-clockwise from start to end, 0 clockwise, -1 nothing to draw
    bool valid = false;
};

struct tag_model_window_part {
    model_hnd model = nullptr;
    int view_index = 0;            // index into the model's views
    int hide_level = 0;            // 0 to 17; 17 shows every level
    bool loading = false;          // set while the geometry is rebuilt
    bool sketch_ready = false;     // set once the sketch window shows the view
    std::vector<tag_arrow_geometry> geometry;  // by object index
};

// The view the part shows, or null (no model, no view of that index).
tag_sketch_view *part_view(const tag_model_window_part *part);
// Next index of the shown view: valid object indices run from 1 below it; 1 when empty.
int part_next_index(const tag_model_window_part *part);

// Makes view index of model the shown view and computes the geometry of its arrows.
// 1, or 0 when the model has no such view (the part then shows nothing).
int load_working_view(tag_model_window_part *part, model_hnd model, int view_index);

// The computed geometry of the arrow at index, or null when index is no arrow.
const tag_arrow_geometry *arrow_geometry_of(const tag_model_window_part *part, int index);
