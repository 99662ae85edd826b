// Printing the view of a classic model window and copying it to the clipboard as a
// picture: the part to print, its scale, tiling over pages, the page header and footer.
#pragma once

#include "gui/classic/outputs/output_record.h"

// mode 0 prints the current view as the print scope says (2: every view), mode 1 copies
// the selection's area to the clipboard, mode 2 the whole view. 1 done, 0 not (an empty
// sketch or a print too small is reported, kind 8; no printer prints nothing).
int print_or_copy_sketch(classic_window_rec *record, int mode);
// Prints every named view of the model, then shows the view that was current again.
int print_all_views(classic_window_rec *record);
