// Tool button sizes from the icon settings.
#include "engine/session/tool_button_metrics.h"

#include "engine/runtime/gv.h"

// Turns the icon settings into one shared record of pixel sizes, which keeps its values until
// compute_tool_button_metrics runs again, so the settings must be in place before that call.
tag_tool_button_metrics tool_button_metrics;

int32_t sketch_icon_size(int32_t index)
{
    if (index < 0 || index > 6) return 32;
    return 16 + 8 * index;
}

void set_icon_defaults()
{
    session_preferences().icon_size = 2;
    session_preferences().icon_labels = 0;
    session_preferences().use_old_icons = 1;
}

int compute_tool_button_metrics()
{
    tag_tool_button_metrics &m = tool_button_metrics;
    m.icon_size_index = session_preferences().icon_size;
    m.labels = session_preferences().icon_labels;
    m.old_icons = session_preferences().use_old_icons;
    int32_t s = m.icon_pixels = sketch_icon_size(m.icon_size_index);
    // Size index 2 gives 32 pixels, so a labelled button is 54 wide (544 / 10) and 38 high.
    if (m.labels) {
        m.button_width = s * 17 / 10;  // 1.7 times, truncated
        m.button_height = s + 6;
    } else {
        m.button_width = m.button_height = s;
    }
    m.label_line_height = m.button_height;
    if (m.old_icons) {
        // the old pictures have one fixed size and no room for a label
        m.button_width = 15;
        m.button_height = 16;
        // Only the copy is cleared; the label setting itself stays.
        m.labels = 0;
        m.label_line_height = 9;
    }
    // Frames come last because the old icons replace the button size: 15 by 16 gives a frame of 22
    // by 23.
    m.frame_height = m.second_frame_height = m.button_height + 7;
    m.frame_width = m.second_frame_width = m.button_width + 7;
    m.wide_frame_width = m.button_width + 13;
    m.padded_width = m.button_width + 11;
    m.padded_height = m.button_height + 11;
    return 1;
}
