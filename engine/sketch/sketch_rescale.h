// Scaling the positions and sizes of the objects of one view, or of every view of a
// model, by a horizontal and a vertical percentage.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

constexpr double rescale_min_percent = 20;
constexpr double rescale_max_percent = 500;

struct tag_rescale_options {
    double horizontal = 100;  // percent, rescale_min_percent to rescale_max_percent
    double vertical = 100;    // percent; not read while same is set
    uint8_t scale_x = 1;      // horizontal positions (centres and arrow points)
    uint8_t scale_y = 1;      // vertical positions
    uint8_t scale_widths = 0;   // half widths of words, valves, comments and pictures
    uint8_t scale_heights = 0;  // half heights
    uint8_t same = 0;           // the vertical factor is the horizontal one
    uint8_t all_views = 0;      // every view of the model, else view_index only
};

// Scales view view_index of model, or every view with options->all_views. Positions become
// v × factor rounded half away from zero, sizes trunc(v × factor + 0.5); results beyond
// the 16-bit fields are held at their limits. Only mode -1 (the options as given, no
// question, also in quiet mode) is known; any other mode would ask, and so does nothing
// and gives 1 in quiet mode. 1 when done; 0 when the mode is not -1, there are no options
// or no such view, or a percentage in use lies outside 20 to 500: the model is then
// unchanged.
int rescale_sketch(model_hnd model, int view_index, int mode, const tag_rescale_options *options);
