// The classic model window's side of copying one picture or output object by itself: the
// picture goes to the clipboard (a packed picture as a bitmap, an enhanced-metafile picture
// as the emulation's recorded picture, with its bitmap beside it), an output's control
// window copies what it shows.
#pragma once

struct tag_sketch_window;

// copy_single_object (engine/sketch/sketch_drop.h) for the window: 1 when the one selected
// object copied itself, else 0 (the structure copy goes on).
int copy_single_sketch_object(tag_sketch_window *window);
