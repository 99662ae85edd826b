// What happens to a sketch object a user let go of or copied on its own: a variable word
// dropped on another word of its variable merges into it, and a picture or an on-sketch
// control copies itself instead of the structure around it.
#pragma once

#include <cstdint>

struct tag_sketch_window;

// After a drag of the window's current object ends at (x, y): when that object is a
// variable word and another word of the same variable lies under the point, one of the two
// goes. The primary word stays (the dragged one when both are primary); the arrows that
// started at the word that goes start at the one that stays. A flow word attached to its
// valve never goes: nothing merges and the current object is cleared. *merged (may be
// null) tells whether a word went. The dragged word's number while it stays (also when
// nothing merged), 0 when it went.
int merge_dropped_word(tag_sketch_window *window, int x, int y, int *merged);

// The window's side of copying a single object.
struct tag_single_copy_ops {
    // Puts a copy of a picture's data block on the clipboard in format (3 a metafile, 14
    // an enhanced metafile): 1 done.
    int (*put_picture)(tag_sketch_window *window, const void *data, int format);
    // Asks the control window of input/output object number to copy its own content
    // (command 489): 1 when it did, 0 when the object has no control window.
    int (*copy_control)(tag_sketch_window *window, int object);
};
constexpr int clipboard_metafile = 3;
constexpr int clipboard_enhanced_metafile = 14;

// When exactly one object is selected and it is a metafile picture or an output object
// (an input/output object of a non-zero control type) with its control window, it copies
// itself through ops: 1. Otherwise (nothing or
// more selected, any other object, or an entry missing or refusing) 0, and the structure
// copy goes on.
int copy_single_object(tag_sketch_window *window, const tag_single_copy_ops *ops);
