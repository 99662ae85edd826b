// Window geometry, visibility, focus, window values, texts and key states of emulated
// windows. Rectangles are four 64-bit values left, top, right, bottom; points two (x, y).
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

class wxString;
class wxWindow;

namespace winemu {

struct PelgorRect {
    int64_t left, top, right, bottom;
};
struct PelgorPoint {
    int64_t x, y;
};
struct PelgorSize {
    int64_t width, height;
};

// The height of the menu bar above the display's client area.
constexpr int32_t menu_bar_height = 21;

int PelgorGetClientRect(PelgorHandle window, PelgorRect *rect);
int PelgorGetClientRectBelowMenu(PelgorHandle window, PelgorRect *rect);
// mode 0: top 0; mode 1: top 21; other modes leave the top alone.
int PelgorGetClientRectAt(PelgorHandle window, PelgorRect *rect, int mode);
int PelgorGetWindowRect(PelgorHandle window, PelgorRect *rect);
int PelgorClientToScreen(PelgorHandle window, PelgorPoint *point);
int PelgorScreenToClient(PelgorHandle window, PelgorPoint *point);
// A window's rectangle in the client coordinates of another (a dialog's control in the
// dialog's); all zero when either is not a window.
PelgorRect PelgorWindowRectInClient(PelgorHandle client, PelgorHandle window);
// Stacking of the main frame's children (first = top), as insert_after names it: 0 the
// top, insert_bottom the bottom, a sibling's handle just below that sibling; the topmost
// forms count as the top, since children have no topmost band of their own. Windows of
// the registered classes are stacked so on screen too. Other windows keep the order they
// were made in.
constexpr intptr_t insert_bottom = 1, insert_topmost = -1, insert_not_topmost = -2;
constexpr uint32_t swp_keep_size = 0x1, swp_keep_position = 0x2, swp_keep_order = 0x4;
// Moves, sizes and restacks a window; flags 1 keep the size, 2 keep the position, 4 keep
// the stacking order. 0 for a handle without a toolkit window.
int PelgorSetWindowPos(PelgorHandle window, PelgorHandle insert_after, int32_t x, int32_t y, int32_t width,
                       int32_t height, uint32_t flags);
// 0 hides; 8 shows without activation; 9 shows and raises; others show.
int PelgorShowWindow(PelgorHandle window, int32_t code);
int PelgorIsWindowVisible(PelgorHandle window);
PelgorHandle PelgorGetParent(PelgorHandle window);
// 2: next sibling; 5: first child.
PelgorHandle PelgorGetWindowRelative(PelgorHandle window, int32_t relation);
// Indexes: -16 style, -12 control id, -4 procedure, 0 to 12 the 64-bit value at that
// byte of the window data (a value must lie inside the 20 bytes).
int64_t PelgorGetWindowLong(PelgorHandle window, int32_t index);
int64_t PelgorSetWindowLong(PelgorHandle window, int32_t index, int64_t value);
int32_t PelgorGetWindowWord(PelgorHandle window, int32_t index);
int32_t PelgorSetWindowWord(PelgorHandle window, int32_t index, int32_t value);
int PelgorEnableWindow(PelgorHandle window, int enable);
int PelgorInvalidateRect(PelgorHandle window, const PelgorRect *rect, int erase);
int PelgorUpdateWindow(PelgorHandle window);
int PelgorUpdateWindowNow(PelgorHandle window);
int PelgorFocusUnlessBlocked(PelgorHandle window);
PelgorHandle PelgorGetActiveChild();
int PelgorIsIconic(PelgorHandle window);
int PelgorIsStopControl(PelgorHandle window);
PelgorHandle PelgorSetFocus(PelgorHandle window);
PelgorHandle PelgorGetFocus();
int64_t PelgorSetWindowText(PelgorHandle window, const char *text);
int64_t PelgorGetWindowText(PelgorHandle window, char *buffer, int32_t size);
int64_t PelgorGetWindowTextLength(PelgorHandle window);
// The rule of message 13: without a buffer the UTF-8 length; when it fits (length below
// size) the text and its zero and the length; else size - 1 bytes, a zero, and size.
int64_t PelgorCopyTextOut(const wxString &text, int32_t size, char *buffer);
int16_t PelgorGetKeyState(int32_t key);
wxWindow *PelgorGetToolkitWindow(PelgorHandle window);
// The pane child of a model window (window value 0 of windows whose procedure is the
// model window procedure set here); 0 for every other window.
PelgorHandle PelgorGetModelWindowPane(PelgorHandle window);
using PelgorProcAddress = int64_t (*)(PelgorHandle, uint32_t, uint64_t, int64_t);
void PelgorSetModelWindowProc(PelgorProcAddress procedure);

}  // namespace winemu
