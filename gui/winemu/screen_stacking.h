// Stacking sibling toolkit windows on screen in a given order. The toolkit draws the
// children of a window in the order they joined it, whatever is raised.
#pragma once

#include <vector>

class wxWindow;

namespace winemu {

// Stacks the siblings as listed, the first on top. Those not yet on the screen are
// left out; they follow at a later call.
void PelgorStackOnScreen(const std::vector<wxWindow *> &top_first);

// After a child window is shown: the toolkit brings a window it shows to the top for the
// mouse, but goes on drawing it in its place among its siblings, so a window drawn over
// it lost its clicks to it. The siblings drawn over it are brought up again, in the order
// they are drawn.
void PelgorKeepMouseOrder(wxWindow *shown);

}  // namespace winemu
