// The zoomed-output dialog: a modal dialog over the main window's container that shows
// one output enlarged. While it is open, the next output window made goes into a wrapper
// frame that fills the dialog; a key, a click on the output or its closing ends the
// dialog.
#pragma once

#include <cstdint>
#include <functional>

#include "gui/winemu/handles.h"

// Runs the dialog, calling make_output once it stands (main thread) so that the output
// made then is the one shown. The dialog's result: 1 when the output ended it, 0 when
// it was closed without one. Main thread; 0 (nothing shown) without the classic windows
// or while another zoomed output is open.
int64_t run_zoomed_output(const std::function<void()> &make_output);

// The dialog while it is open (null otherwise).
winemu::PelgorHandle zoomed_output_dialog();
// The output window shown in it (null before one is made, and after it ended the dialog).
winemu::PelgorHandle zoomed_output_window();

// Makes the output window of the given class and title (its style gets the child bits)
// in a wrapper frame filling the open dialog, the wrapper having the focus; the window
// becomes the zoomed output. The record is the creation parameter of both. Null when no
// dialog is open or a window cannot be made.
winemu::PelgorHandle create_zoomed_output_window(void *record, const char *class_name, const char *title,
                                                 uint32_t style);

// When window is the zoomed output: forgets it and ends the dialog with 1, and answers 1;
// else 0.
int end_zoomed_output(winemu::PelgorHandle window);
