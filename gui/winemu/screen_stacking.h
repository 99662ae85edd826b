// Stacking sibling toolkit windows on screen in a given order. The toolkit draws the
// children of a window in the order they joined it, whatever is raised.
#pragma once

#include <vector>

class wxWindow;

namespace winemu {

// Stacks the siblings as listed, the first on top. Those not yet on the screen are
// left out; they follow at a later call.
void PelgorStackOnScreen(const std::vector<wxWindow *> &top_first);

}  // namespace winemu
