// Input messages: builders that turn toolkit mouse, key, focus, activation, size and text
// events into Win32-numbered messages, and the shared input state they keep while one
// message runs. Main thread only.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

class wxKeyEvent;
class wxMouseEvent;
class wxFocusEvent;
class wxActivateEvent;
class wxSizeEvent;
class wxCommandEvent;
class wxEvent;

namespace winemu {

// The toolkit events whose messages are being delivered; null between events.
extern wxKeyEvent *PelgorCurrentKeyEvent;
extern wxMouseEvent *PelgorCurrentMouseEvent;
// The emulated dialog run as the modal one, and the window whose toolkit modal loop runs.
extern PelgorHandle PelgorModalDialog;
extern PelgorHandle PelgorNativeModalOwner;

// Mouse-key flags: 1 left, 2 right, 4 shift, 8 control, 16 middle.
uint32_t PelgorMouseKeyFlags(const wxMouseEvent &event);
void PelgorMouseEvent(PelgorHandle window, uint32_t message, wxMouseEvent &event);
void PelgorWheelEvent(PelgorHandle window, wxMouseEvent &event);
// kind 0 key down, 1 key up, 2 character.
void PelgorKeyEvent(PelgorHandle window, wxKeyEvent &event, int kind);
// The key-code translation: toolkit code to wParam, or -1 when the code is not special.
int32_t PelgorTranslateKeyCode(int32_t code);
void PelgorSetFocusEvent(PelgorHandle window, wxFocusEvent &event);
void PelgorKillFocusEvent(PelgorHandle window, wxFocusEvent &event);
void PelgorActivateEvent(PelgorHandle window, wxActivateEvent &event);
// x, y: screen coordinates in, client coordinates of the window found out.
PelgorHandle PelgorChildWindowFromPoint(PelgorHandle window, int32_t *x, int32_t *y);
void PelgorSizeEvent(PelgorHandle window, wxSizeEvent &event);
void PelgorTextUpdateEvent(PelgorHandle window, wxCommandEvent &event);
int PelgorNotifyParent(PelgorHandle control, uint32_t code);
void PelgorDialogCharEvent(PelgorHandle window, wxKeyEvent &event, int kind);

}  // namespace winemu
