// The one-pixel frames of bordered child windows, drawn by the emulation so that they
// stack with their windows: a window in front covers the frame of a window behind it.
#pragma once

class wxWindow;

namespace winemu {

// Takes over the frame of a child window made with a simple border. The toolkit draws
// such a frame from the parent after all the children, across the windows in front; drawn
// here it is covered by every sibling in front of the window. The room the toolkit set
// aside for the frame stays, so the client area and its place on the screen are as before.
// Windows with scroll bars draw their own frames in order and are left alone.
void PelgorDrawFrameInOrder(wxWindow *child);

}  // namespace winemu
