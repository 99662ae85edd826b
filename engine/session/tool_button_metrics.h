// The pixel sizes of tool buttons, worked out once from the icon settings: the palette and
// the tool bars keep using them until the program ends, whatever the settings become.
#pragma once

#include <cstdint>

struct tag_tool_button_metrics {
    // the settings as they were when the metrics were worked out
    int32_t icon_size_index;
    int32_t labels;
    int32_t old_icons;
    int32_t icon_pixels;
    int32_t button_width, button_height;
    int32_t label_line_height;
    int32_t frame_width, frame_height;
    int32_t wide_frame_width;
    int32_t padded_width, padded_height;
    int32_t second_frame_width, second_frame_height;
};
extern tag_tool_button_metrics tool_button_metrics;

// The icon size in pixels of a size index: 16 to 64 in steps of 8, 32 for any other index.
int32_t sketch_icon_size(int32_t index);
// The three icon settings' start values, before the settings file is read: size index 2,
// no labels, the old icons.
void set_icon_defaults();
// Copies the icon settings into tool_button_metrics and derives the sizes; always 1.
int compute_tool_button_metrics();
