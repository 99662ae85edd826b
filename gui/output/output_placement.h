// Where a new output window opens: the place its creator gave it, kept off the main
// window's menu and tool bars; when an open output window is there, the nearest place
// beside the open windows where it covers none, and failing that one step to the right
// and down from each open window's corner, so that no window opens over another; and the
// part of the sketch beside its drawing that windows which must leave the drawing seen
// open in.
#pragma once

#include <vector>

#include <wx/gdicmn.h>

// The top-left corner for window (its place and size on the screen) among the open output
// windows. main is the main window's rectangle and free its free area (the sketch), both
// on the screen. A place inside main but above or left of free is moved into free. When
// the window would then overlap an open one: the first place right of or below an open
// window (gap pixels apart) where it lies inside free and overlaps none, nearest to the top
// of free first; failing that, the same left of or above an open window; else the place
// moved on by step to the right and down while within step of an open window's corner,
// starting again at the top of free, one step further right each time, when the title bar
// would leave free. An empty free area leaves the place as it was given. Never loops: at
// most one move per open window and one restart per step across the free area.
wxPoint place_output_window(const wxRect &window, const wxRect &main, const wxRect &free,
                            const std::vector<wxRect> &open, int step, int gap);

// The size a new window of the wanted size opens at so that `across` of them stand side by
// side in the free area, gap pixels apart, and each fits its height: wanted, made no wider
// than its share and no higher than free. A free area taller than wide is shared the other
// way: the windows stand one under another. An empty free area leaves wanted as it is.
wxSize fit_to_free_area(const wxSize &wanted, const wxRect &free, int across, int gap);

// The part of the sketch a window that must leave the drawing in sight opens in (all on the
// screen): of the strips of sketch beside the drawing (right of it, below, left, above, gap
// pixels off it) the largest whose narrow side is at least minimum; failing that, a third
// of the sketch at the end of its long side (the right third of a sketch wider than tall,
// else the bottom third), so that most of the drawing stays seen. An empty drawing, or one
// outside the sketch, leaves the whole sketch free.
wxRect free_area_beside_drawing(const wxRect &sketch, const wxRect &drawing, int minimum, int gap);
