// The part of a sketch beside its drawing, where windows that must leave the drawing in
// sight open: the toolkit's and the classic windows' text windows alike.
#pragma once

#include <wx/gdicmn.h>

// The narrowest strip beside the drawing such a window opens in, and its gap to the drawing
// (pixels at 96 dots per inch): both roads' windows stand alike.
constexpr int least_drawing_strip = 200, drawing_strip_gap = 6;

// The part of the sketch a window that must leave the drawing in sight opens in (all three
// rectangles in the same coordinates): of the strips of sketch beside the drawing (right
// of it, below, left, above, gap pixels off it) the largest whose narrow side is at least minimum; failing that, a third
// of the sketch at the end of its long side (the right third of a sketch wider than tall,
// else the bottom third), so that most of the drawing stays seen. An empty drawing, or one
// outside the sketch, leaves the whole sketch free.
wxRect free_area_beside_drawing(const wxRect &sketch, const wxRect &drawing, int minimum, int gap);
