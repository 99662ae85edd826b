// The emulation layer's side of the request slots (engine/runtime/request_slots.h): it
// announces a request with a posted message (1025, or 1026 for a dialog or message box) to
// the request window and serves the slots there, runs the requests of its own kinds, and
// gives the thread-safe entries of its calls: on the main thread the call itself,
// elsewhere a request.
#pragma once

#include <cstdint>

#include "engine/runtime/request_slots.h"
#include "gui/winemu/handles.h"

namespace winemu {

enum PelgorRequestKind : uint32_t {
    request_create_window = 0,
    request_dialog_box = 1,
    request_create_dialog = 2,
    request_message_box = 4,
    request_destroy_window = 5,
    request_set_cursor = 6,
    request_invalidate = 7,
    request_set_timer = 8,
    request_kill_timer = 9,
    request_set_focus = 11,
    request_update_window_now = 13,
    request_append_menu = 15,
    request_insert_menu = 16,
    request_modify_menu = 17,
    request_remove_menu = 18,
    request_set_menu = 19,
    request_set_dlg_item_text = 20,
    request_load_cursor = 21,
    request_load_menu = 22,
    request_enable_menu_item = 41,
    request_destroy_menu = 42,
    request_select_object = 43,
    request_text_extent = 44,
    request_text_metrics = 50,
    request_send_dlg_item_message = 53,
    request_set_insertion_point = 56,
};

// The slots themselves, under the names the layer's callers use.
using ::MarshalGuiCall;
using ::on_gui_thread;
using ::PelgorCloseRequestSlots;
using ::PelgorGuiRequest;
using ::PelgorRequestFn;
using ::PelgorServeRequestSlots;
using ::PelgorWaitingRequestCount;
using ::request_slot_count;

// Opens the slots, announced and served by this layer.
void PelgorOpenRequestSlots();
// The window the announcements (1025, 1026) are posted to: the classic main window,
// whose procedure serves the slots; 0 posts them to no window, where the layer serves.
void PelgorSetRequestWindow(PelgorHandle window);
PelgorHandle PelgorRequestWindow();

// Thread-safe entries: on the main thread the call itself, elsewhere a request.
PelgorHandle PelgorSafeCreateWindow(uint64_t ex_style, const char *class_name, const char *window_name,
                                    uint64_t style, int32_t x, int32_t y, int32_t width, int32_t height,
                                    PelgorHandle parent, int64_t id, void *instance, void *param);
int PelgorSafeDestroyWindow(PelgorHandle window);
PelgorHandle PelgorSafeSetCursor(PelgorHandle window, PelgorHandle cursor);
int PelgorSafeInvalidateRect(PelgorHandle window, const struct PelgorRect *rect, int erase);
uint32_t PelgorSafeSetTimer(PelgorHandle window, uint32_t id, uint32_t milliseconds,
                            void (*callback)(PelgorHandle, uint32_t, uint32_t, int64_t));
int PelgorSafeKillTimer(PelgorHandle window, uint32_t id);
PelgorHandle PelgorSafeSetFocus(PelgorHandle window);
int PelgorSafeSetDlgItemText(PelgorHandle dialog, int32_t id, const char *text);
int PelgorSafeSetWindowText(PelgorHandle window, const char *text);
int64_t PelgorSafeSendDlgItemMessage(PelgorHandle dialog, int32_t id, uint32_t message, uint64_t wparam,
                                     int64_t lparam);
PelgorHandle PelgorSafeSelectObject(PelgorHandle dc, PelgorHandle object);
int PelgorSafeGetTextExtentPoint(PelgorHandle dc, const char *text, int32_t length, struct PelgorSize *size);
int PelgorSafeGetTextMetrics(PelgorHandle dc, struct PelgorTextMetrics *metrics);

// The deferred invalidation record of message 1027 (wParam 1: do it; 0: only free it).
void PelgorHandleInvalidateMessage(uint64_t wparam, int64_t lparam);

}  // namespace winemu
