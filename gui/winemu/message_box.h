// Message boxes: a text, a caption and a Win32 style word whose low nibble chooses the
// buttons (0 OK; 1 OK, Cancel; 2 and 4 Yes, No; 3 and 5 Yes, No, Cancel) and whose next
// nibble the icon (0x10 stop, 0x20 question, 0x30 exclamation, else information).
// Results: 1 OK, 2 Cancel, 6 Yes, 7 No; 0 when the box could not be shown.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

namespace winemu {

// Any thread. While a GUI bridge box is installed it answers instead.
int PelgorMessageBox(const char *text, const char *caption, uint32_t style);
// Main thread: the box as a modal dialog owned by parent (0: no owner).
int PelgorMessageBoxDialog(PelgorHandle parent, const char *text, const char *caption, uint32_t style);

// An alert that needs no window of the program. Button sets: 1 "OK"; 2 "Cancel";
// 3 "OK", "Cancel"; 4 "Abort", "Retry"; 5 "Abort", "Retry", "Ignore" (other sets: OK).
// 1 when the first (default) button was pressed, 2 for any other answer. Main thread.
int MacMessageBox(const char *title, const char *text, int button_set);

using PelgorBridgeMessageBoxFn = int (*)(const char *text, const char *caption, int style);
// The toolkit GUI's own message box (the bridge's), or null for the layer's box.
void PelgorSetBridgeMessageBox(PelgorBridgeMessageBoxFn box);
// The owner of message boxes shown on the main thread (the classic main window).
void PelgorSetMessageBoxParent(PelgorHandle parent);

}  // namespace winemu
