// Scroll bars that stay on the screen.
#pragma once

class wxWindow;

// Gives a scrolled control (a multi-line text, a list) scroll bars that are always drawn
// while there is more to see, in place of the theme's thin overlay that shows only under
// the pointer: a reader sees that a long line goes on. Does nothing to other windows.
void show_lasting_scroll_bars(wxWindow *window);
