// Request slots: how engine worker threads get work done on the main thread. A worker
// fills a request on its own stack, places it in one of four slots, announces it with a
// posted message and waits on the request's own completion; the main thread runs every
// waiting request when the announcement or an idle pass arrives, stores the result and
// completes the request. Several workers may wait at once; a fifth finds no slot and
// gets 0 at once; shut-down completes every waiting request with 0. The main thread
// never waits for a worker.
//
// Slot states (each transition by the function named):
//   free     busy 0, request null
//   owned    busy 1, request set, pending raised        MarshalGuiCall
//   taken    busy 1, request null, being run             PelgorServeRequestSlots / PelgorCloseRequestSlots
//   done     request completed with its result           PelgorServeRequestSlots / PelgorCloseRequestSlots
//   free     busy 0 again                                MarshalGuiCall, after its wait
// A worker whose announcement is refused takes its request back only while it is still
// owned (not taken), so a request is completed exactly once.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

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
constexpr int request_slot_count = 4;

struct PelgorGuiRequest;
// Kinds the layers above define (sketch windows, busy text, ...) carry their own
// main-thread function, which reads the arguments back from the request.
using PelgorRequestFn = int64_t (*)(PelgorGuiRequest *request);

struct PelgorGuiRequest {
    uint32_t kind = 0;
    uint64_t args[12] = {};
    PelgorRequestFn call = nullptr;  // set for kinds outside the layer's own table
    // The completion, written by the main thread once and read by the waiting worker.
    std::mutex mutex;
    std::condition_variable condition;
    bool done = false;
    int64_t result = 0;
};

// True on the engine's main thread.
bool on_gui_thread();

// Off the main thread only: hands the request over and waits for its result. 0 when
// called on the main thread, when no slot is free, the announcement is refused, or the
// slots are closed (shut-down) before or while it waits.
int64_t MarshalGuiCall(PelgorGuiRequest *request);
// Main thread: runs every waiting request, whatever the pending flag says.
void PelgorServeRequestSlots();
// Completes every waiting request with 0 and refuses new ones until reopened.
void PelgorCloseRequestSlots();
void PelgorOpenRequestSlots();
// Requests now waiting in slots (owned, not yet taken); for tests.
int PelgorWaitingRequestCount();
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
