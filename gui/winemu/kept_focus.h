// The focus kept across a modal dialog of the toolkit's own (files, printing): the window
// that had it gets it back once the dialog has gone, unless it was destroyed meanwhile.
#pragma once

// the window first: the weak reference needs the tracked class complete
#include <wx/window.h>
#include <wx/weakref.h>

namespace winemu {

// The toolkit window that had the focus; empty once that window is deleted. The dialog's
// own event loop deletes the windows closed before it or while it is open.
struct PelgorKeptFocus {
    wxWeakRef<wxWindow> window;
};

// The window that has the focus now.
PelgorKeptFocus PelgorKeepFocus();

// Gives the focus back to the kept window; nothing when it is gone or about to go.
void PelgorGiveFocusBack(const PelgorKeptFocus &kept);

}  // namespace winemu
