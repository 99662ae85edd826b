// Program-wide options and colours every graph shares. They live in memory only: the
// graph windows' menus switch the two options, and the preferences would set the colours.
#pragma once

#include <cstdint>

#include <wx/colour.h>

// Hover highlighting and the pointer feedback (cursor line, x label, marker, value box).
extern bool GraphOption_Mouseover;  // on at start
// Zero is taken into a y range only when the data span exceeds 0.7 of the span with zero.
extern bool GraphOption_Autozero;   // off at start

// Colour references 0x00BBGGRR.
extern uint32_t graph_background_colour;  // plot area and zero-height bar stand-ins
extern uint32_t graph_frame_colour;       // the plot's 2-pixel frame
extern uint32_t graph_grid_colour;        // grid lines and pointer value boxes
extern uint32_t output_background_colour;

// A colour reference as a toolkit colour, as drawn (through get_display_colour).
wxColour graph_display_colour(uint32_t colorref);
// Whether series colours are drawn with their lightness inverted (the dark appearance).
// Until the application installs its own rule, the inverted-colours option decides.
extern bool (*graph_dark_mode)();
