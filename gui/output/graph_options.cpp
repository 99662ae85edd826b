// The program-wide graph options and colours.
#include "gui/output/graph_options.h"

#include "gui/app_support/draw_helpers.h"

bool GraphOption_Mouseover = true;
bool GraphOption_Autozero = false;

uint32_t graph_background_colour = 0xFFFFFF;
uint32_t graph_frame_colour = 0x000000;
uint32_t graph_grid_colour = 0xC0C0C0;
uint32_t output_background_colour = 0xFFFFFF;

// The result has already passed through get_display_colour and is ready for drawing. Callers that
// pass plain colours such as *wxBLACK apply that step themselves; doing it here too would repeat
// it.
wxColour graph_display_colour(uint32_t colorref)
{
    return get_display_colour(colour_from_packed(static_cast<int32_t>(colorref)));
}

namespace {
bool inverted_colours_rule() { return inverted_colours_option(); }
}  // namespace

bool (*graph_dark_mode)() = inverted_colours_rule;
