// Where a new output window opens: the place its creator gave it, kept off the main
// window's menu and tool bars; when an open output window is there, the nearest place
// beside the open windows where it covers none, and failing that one step to the right
// and down from each open window's corner, so that no window opens over another. The
// part of the sketch beside its drawing that windows which must leave the drawing seen
// open in is the classic windows' too (gui/winemu/drawing_strip.h).
#pragma once

#include <vector>

#include <wx/gdicmn.h>

#include "gui/winemu/drawing_strip.h"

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
