// Message dispatch of the emulation: window procedures are called with Win32-numbered
// messages, any thread may post a message that the main thread delivers when the toolkit
// is idle (requests first), timers post message 275, and the default window procedure
// answers what a procedure passes on.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

class wxEvent;
class wxScrollWinEvent;
class wxScrollEvent;

namespace winemu {

// Message numbers the layer itself reads or makes.
enum : uint32_t {
    wm_create = 1,
    wm_destroy = 2,
    wm_size = 5,
    wm_activate = 6,
    wm_set_focus = 7,
    wm_kill_focus = 8,
    wm_enable = 10,
    wm_set_text = 12,
    wm_get_text = 13,
    wm_get_text_length = 14,
    wm_paint = 15,
    wm_erase_background = 20,
    wm_set_font = 48,
    wm_get_font = 49,
    wm_notify = 78,
    wm_ncactivate = 134,
    wm_button_set_style = 244,
    wm_key_down = 256,
    wm_key_up = 257,
    wm_char = 258,
    wm_init_dialog = 272,
    wm_command = 273,
    wm_sys_command = 274,
    wm_timer = 275,
    wm_hscroll = 276,
    wm_vscroll = 277,
    wm_init_menu_popup = 279,
    wm_mouse_move = 512,
    wm_left_down = 513,
    wm_left_up = 514,
    wm_left_double = 515,
    wm_right_down = 516,
    wm_right_up = 517,
    wm_right_double = 518,
    wm_middle_down = 519,
    wm_middle_up = 520,
    wm_middle_double = 521,
    wm_mouse_wheel = 522,
    wm_request = 1025,         // a request slot holds work; also DM_SETDEFID
    wm_dialog_request = 1026,  // the same for dialog and message boxes
    wm_invalidate = 1027,      // lParam: an invalidation record
    wm_tab_set_item = 4870,
    wm_tab_insert_item = 4871,
    wm_tab_get_cur_sel = 4875,
    wm_tab_set_cur_sel = 4876,
    wm_tab_adjust_rect = 4904,
    wm_deferred_show = 29665,  // to window 0: show wParam with code lParam
};
constexpr uint64_t sys_command_close = 61536;
// A dialog's Cancel button: Escape and the title bar's close answer through it.
constexpr int32_t dialog_cancel_id = 2;

struct PelgorMessage {
    PelgorHandle window;
    uint32_t message;
    uint64_t wparam;
    int64_t lparam;
    wxEvent *event;  // the toolkit event behind the message; null for program messages
};

// Tab-control item of messages 4870 and 4871.
#pragma pack(push, 4)
struct PelgorTabItem {
    uint32_t mask;  // bit 0: text is set
    uint32_t state;
    uint32_t state_mask;
    const char *text;  // UTF-8
};
#pragma pack(pop)
static_assert(sizeof(PelgorTabItem) == 20);

// Notification record of message 78 (lParam), valid only during the call.
#pragma pack(push, 4)
struct PelgorNotifyHeader {
    PelgorHandle from;
    uint32_t id_from;
    int32_t code;
};
#pragma pack(pop)
static_assert(sizeof(PelgorNotifyHeader) == 16);

// Packs a point or size as the low and high 16-bit halves of a parameter word.
inline int64_t pack_point(int32_t x, int32_t y)
{
    return static_cast<int64_t>((static_cast<uint32_t>(x) & 0xFFFFu) | ((static_cast<uint32_t>(y) & 0xFFFFu) << 16));
}

// Calls the window's procedure; 0 for a handle whose slot holds no window record. Sent
// to window 0, message 29665 runs a deferred show.
int64_t SendMessageEmulation(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
// Queues the message for the main thread: 1 when queued, 0 when refused (no main frame;
// 1026 with wParam set behind other messages; no memory). Any thread.
int PostMessageEmulation(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
int64_t PelgorDispatchMessage(const PelgorMessage *message);
int PelgorTranslateMessage(const PelgorMessage *message);
int PelgorPeekMessage(PelgorMessage *message, PelgorHandle window, uint32_t first, uint32_t last, uint32_t flags);
int PelgorIsDialogMessage(PelgorHandle dialog, PelgorMessage *message);
int64_t PelgorDefWindowProc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);

// The idle pass: serves waiting request slots, runs the idle hook, then drains the queue.
void PelgorIdle(void *argument);
void PelgorDrainPostedMessages();
int PelgorDispatchPostedRequest();
// Messages waiting in the queue (dead entries included); for tests and shut-down.
int PelgorPostedMessageCount();

// code: 0 line up, 1 line down, 2 page up, 3 page down, 4 thumb released, 5 tracking.
void PelgorScrollWinMessage(PelgorHandle window, wxScrollWinEvent *event, int code);
void PelgorScrollBarMessage(PelgorHandle control, wxScrollEvent *event, int code);

// Timers post 275 (wParam the id, lParam the callback) to their window on each expiry.
using PelgorTimerProc = void (*)(PelgorHandle window, uint32_t message, uint32_t id, int64_t callback);
uint32_t PelgorSetTimer(PelgorHandle window, uint32_t id, uint32_t milliseconds, PelgorTimerProc callback);
// Window -1 and id -1 stop every timer.
int PelgorKillTimer(PelgorHandle window, uint32_t id);
void PelgorPurgeTimerMessages(PelgorHandle window, uint32_t id);
int PelgorTimerTableSize();

// The engine's classic client window: receives every menu command; while it is 0 nothing
// can be posted. Setting it opens the request slots; clearing it closes them (waiting
// workers get 0), stops every timer and drains the queue.
void PelgorSetMainFrame(PelgorHandle window);
PelgorHandle PelgorMainFrame();

// Hooks of the engine above the layer, null by default: the engine's message pump
// (default: translate, then dispatch) and its idle work (serving the slots is done by
// the layer itself).
using PelgorPumpFn = void (*)(PelgorMessage *message);
using PelgorIdleFn = void (*)();
void PelgorSetMessagePump(PelgorPumpFn pump);
void PelgorSetIdleWork(PelgorIdleFn work);
// Delivers a message through the engine's pump (or translate and dispatch).
void PelgorPumpMessage(PelgorMessage *message);

// Releases the queue's entries (at layer release).
void PelgorReleaseMessageQueue();

}  // namespace winemu
