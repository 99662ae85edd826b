// Which command a key gives in a frame: its accelerator table's, else the accelerator a
// label of its menu bar names. Output windows ask it of themselves first and then of their
// main window, so that a model's keys work from every window of the model.
#pragma once

#include <wx/event.h>
#include <wx/frame.h>

// The command id of the key in frame (its accelerator table first, then the items of its
// menu bar, submenus too); wxNOT_FOUND when the frame has none for it. *item (when given)
// receives the menu item of that id, null when the menu bar has none.
int frame_key_command(wxFrame *frame, const wxKeyEvent &event, wxMenuItem **item = nullptr);

// true for a key a window hands to its model's main window when it has no use of its own
// for it: one with Ctrl, Alt or Meta held, or a function key. Plain typing stays where it is.
bool is_command_key(const wxKeyEvent &event);
