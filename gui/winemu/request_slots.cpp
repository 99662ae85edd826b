// The emulation layer's announcement and table of the request slots, and the thread-safe
// entries built on them.
#include "gui/winemu/request_slots.h"

#include <atomic>
#include <cstring>
#include <new>
#include <vector>

#include "engine/runtime/gv.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/message_box.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/toolkit_windows.h"
#include "gui/winemu/window_record.h"

namespace winemu {

namespace {

// Lets other threads use window, timer, text and DC calls that have to run on the main thread. Off
// that thread an entry packs its arguments into 64-bit words and passes them to MarshalGuiCall;
// run_request unpacks them, makes the real call and gives back its result as a word. On the main
// thread the same entries call straight through. Invalidation takes another way: it is posted as a
// message with a heap record, and the caller does not wait for it. The window held here is the one
// announcements are posted to.
std::atomic<PelgorHandle> request_window{nullptr};

// Travels as the lparam of wm_invalidate. It holds a copy of the rectangle, since the caller's own
// may be gone when the message is delivered; has_rect 0 stands for a null rectangle.
struct invalidate_record {
    PelgorHandle window;
    PelgorRect rect;
    uint8_t has_rect;
    uint8_t erase;
};

// Undoes the packing of one word. Signed 32-bit values are sign-extended on the way in and cut
// back here, so an x of -5 travels as 0xFFFFFFFFFFFFFFFB and comes out as -5 again.
template <class T>
T arg(const PelgorGuiRequest *r, int i)
{
    if constexpr (std::is_pointer_v<T>) return reinterpret_cast<T>(r->args[i]);
    else return static_cast<T>(r->args[i]);
}

// The layer's own kinds, on the main thread.
int64_t run_request(PelgorGuiRequest *r)
{
    // The word order in each case has to match the list its entry passes to hand_over. Cases that
    // call a Safe entry do not marshal again, because on this thread that entry takes its direct
    // branch.
    switch (r->kind) {
    case request_create_window:
        return reinterpret_cast<int64_t>(PelgorSafeCreateWindow(
            r->args[0], arg<const char *>(r, 1), arg<const char *>(r, 2), r->args[3], arg<int32_t>(r, 4),
            arg<int32_t>(r, 5), arg<int32_t>(r, 6), arg<int32_t>(r, 7), arg<PelgorHandle>(r, 8),
            arg<int64_t>(r, 9), arg<void *>(r, 10), arg<void *>(r, 11)));
    // The dialog's result is shifted up by one: -1 arrives as 0 and 0 as 1, so whoever hands over
    // this kind has to take one off.
    case request_dialog_box:
        return PelgorDialogBox(arg<int32_t>(r, 0), arg<PelgorHandle>(r, 1), arg<PelgorDialogProc>(r, 2),
                               arg<int64_t>(r, 3)) + 1;
    case request_message_box:
        return PelgorMessageBox(arg<const char *>(r, 0), arg<const char *>(r, 1), arg<uint32_t>(r, 2));
    case request_destroy_window:
        return PelgorDestroyWindow(arg<PelgorHandle>(r, 0));
    case request_set_cursor:
        return reinterpret_cast<int64_t>(PelgorSafeSetCursor(arg<PelgorHandle>(r, 0), arg<PelgorHandle>(r, 1)));
    case request_invalidate:
        return PelgorSafeInvalidateRect(arg<PelgorHandle>(r, 0), arg<const PelgorRect *>(r, 1), arg<int>(r, 2));
    case request_set_timer:
        return PelgorSetTimer(arg<PelgorHandle>(r, 0), arg<uint32_t>(r, 1), arg<uint32_t>(r, 2),
                              arg<PelgorTimerProc>(r, 3));
    case request_kill_timer:
        return PelgorKillTimer(arg<PelgorHandle>(r, 0), arg<uint32_t>(r, 1));
    case request_set_focus:
        return reinterpret_cast<int64_t>(PelgorSetFocus(arg<PelgorHandle>(r, 0)));
    case request_update_window_now:
        return PelgorUpdateWindowNow(arg<PelgorHandle>(r, 0));
    case request_set_dlg_item_text:
        return PelgorSetDlgItemText(arg<PelgorHandle>(r, 0), arg<int32_t>(r, 1), arg<const char *>(r, 2));
    case request_select_object:
        return reinterpret_cast<int64_t>(PelgorSelectObject(arg<PelgorHandle>(r, 0), arg<PelgorHandle>(r, 1)));
    case request_text_extent:
        return PelgorSafeGetTextExtentPoint(arg<PelgorHandle>(r, 0), arg<const char *>(r, 1), arg<int32_t>(r, 2),
                                            arg<PelgorSize *>(r, 3));
    case request_text_metrics:
        return PelgorGetTextMetrics(arg<PelgorHandle>(r, 0), arg<PelgorTextMetrics *>(r, 1));
    case request_send_dlg_item_message:
        return PelgorSendDlgItemMessage(arg<PelgorHandle>(r, 0), arg<int32_t>(r, 1), arg<uint32_t>(r, 2),
                                        r->args[3], arg<int64_t>(r, 4));
    default:
        return 0;
    }
}

// The request lives on this stack frame and its pointer words refer to the caller's memory, so
// both must stay valid until the main thread has finished with them. The args array has to hold
// the longest list used here, the twelve words of a window creation.
int64_t hand_over(uint32_t kind, std::initializer_list<uint64_t> args)
{
    PelgorGuiRequest request;
    request.kind = kind;
    size_t i = 0;
    for (uint64_t a : args) request.args[i++] = a;
    return MarshalGuiCall(&request);
}

uint64_t word(const void *p) { return reinterpret_cast<uint64_t>(p); }

// The message carries no data about the request; it only signals that one is waiting. Requests
// that open a dialog or message box get a message number of their own, so the receiver can tell
// them apart before looking at the slots.
bool announce(const PelgorGuiRequest *request)
{
    bool dialog = request->kind == request_dialog_box || request->kind == request_message_box;
    return PostMessageEmulation(request_window.load(), dialog ? wm_dialog_request : wm_request, 0, 0);
}

}  // namespace

void PelgorSetRequestWindow(PelgorHandle window) { request_window.store(window); }
PelgorHandle PelgorRequestWindow() { return request_window.load(); }

void PelgorOpenRequestSlots() { PelgorOpenRequestSlotsWith(PelgorRequestLayer{announce, run_request}); }

PelgorHandle PelgorSafeCreateWindow(uint64_t ex_style, const char *class_name, const char *window_name,
                                    uint64_t style, int32_t x, int32_t y, int32_t width, int32_t height,
                                    PelgorHandle parent, int64_t id, void *instance, void *param)
{
    if (!on_gui_thread()) {
        return reinterpret_cast<PelgorHandle>(
            hand_over(request_create_window, {ex_style, word(class_name), word(window_name), style,
                                              static_cast<uint64_t>(x), static_cast<uint64_t>(y),
                                              static_cast<uint64_t>(width), static_cast<uint64_t>(height),
                                              word(parent), static_cast<uint64_t>(id), word(instance), word(param)}));
    }
    // A null class name creates nothing: on the main thread it serves the waiting requests and
    // answers null. From another thread the call is handed over first and reaches this branch
    // there.
    if (!class_name) {
        PelgorServeRequestSlots();
        return nullptr;
    }
    return PelgorCreateWindow(ex_style, class_name, window_name ? window_name : "", style, x, y, width, height, parent,
                              id, instance, param);
}

int PelgorSafeDestroyWindow(PelgorHandle window)
{
    if (on_gui_thread()) return PelgorDestroyWindow(window);
    return static_cast<int>(hand_over(request_destroy_window, {word(window)}));
}

PelgorHandle PelgorSafeSetCursor(PelgorHandle window, PelgorHandle cursor)
{
    if (!on_gui_thread()) return reinterpret_cast<PelgorHandle>(hand_over(request_set_cursor, {word(window), word(cursor)}));
    // A null cursor is answered here and never reaches PelgorSetCursor, for handed-over calls too.
    if (!cursor) return nullptr;
    return PelgorSetCursor(window, cursor);
}

int PelgorSafeInvalidateRect(PelgorHandle window, const PelgorRect *rect, int erase)
{
    // Only a main-thread call with erase 0 or 1 acts at once. Any other erase value is posted even
    // from the main thread, and its lowest bit decides on delivery: 2 counts as 0, 3 as 1.
    if (on_gui_thread() && (erase == 0 || erase == 1)) return PelgorInvalidateRect(window, rect, erase);
    auto *record = new (std::nothrow) invalidate_record{};
    if (!record) return 1;
    record->window = window;
    if (rect) {
        record->rect = *rect;
        record->has_rect = 1;
    }
    record->erase = static_cast<uint8_t>(erase);
    // Posted to no window: the layer performs it when the message is delivered.
    if (!PostMessageEmulation(nullptr, wm_invalidate, 1, reinterpret_cast<int64_t>(record))) delete record;
    return 1;
}

// Takes ownership of the record and frees it whether or not it is used. A wparam other than 1, the
// value the poster sends, frees it without invalidating.
void PelgorHandleInvalidateMessage(uint64_t wparam, int64_t lparam)
{
    auto *record = reinterpret_cast<invalidate_record *>(lparam);
    if (!record) return;
    // The window is looked up again because it may have been destroyed between posting and
    // delivery.
    if (wparam == 1 && PelgorWindowOf(record->window))
        PelgorInvalidateRect(record->window, record->has_rect ? &record->rect : nullptr, record->erase & 1);
    delete record;
}

// The callback goes over as a plain address and is given to PelgorSetTimer on the main thread.
uint32_t PelgorSafeSetTimer(PelgorHandle window, uint32_t id, uint32_t milliseconds,
                            void (*callback)(PelgorHandle, uint32_t, uint32_t, int64_t))
{
    if (on_gui_thread()) return PelgorSetTimer(window, id, milliseconds, callback);
    return static_cast<uint32_t>(hand_over(request_set_timer, {word(window), id, milliseconds, word(reinterpret_cast<void *>(callback))}));
}

int PelgorSafeKillTimer(PelgorHandle window, uint32_t id)
{
    if (on_gui_thread()) return PelgorKillTimer(window, id);
    return static_cast<int>(hand_over(request_kill_timer, {word(window), id}));
}

PelgorHandle PelgorSafeSetFocus(PelgorHandle window)
{
    if (on_gui_thread()) return PelgorSetFocus(window);
    return reinterpret_cast<PelgorHandle>(hand_over(request_set_focus, {word(window)}));
}

int PelgorSafeSetDlgItemText(PelgorHandle dialog, int32_t id, const char *text)
{
    if (on_gui_thread()) return PelgorSetDlgItemText(dialog, id, text);
    return static_cast<int>(hand_over(request_set_dlg_item_text, {word(dialog), static_cast<uint64_t>(id), word(text)}));
}

// Uses the dialog item path with id 0 and the window in the dialog's place, so it needs no request
// kind of its own.
int PelgorSafeSetWindowText(PelgorHandle window, const char *text) { return PelgorSafeSetDlgItemText(window, 0, text); }

// Both message parameters go over as bare words. If one is a pointer, what it points to has to
// stay valid until the answer is back.
int64_t PelgorSafeSendDlgItemMessage(PelgorHandle dialog, int32_t id, uint32_t message, uint64_t wparam,
                                     int64_t lparam)
{
    if (on_gui_thread()) return PelgorSendDlgItemMessage(dialog, id, message, wparam, lparam);
    return hand_over(request_send_dlg_item_message,
                     {word(dialog), static_cast<uint64_t>(id), message, wparam, static_cast<uint64_t>(lparam)});
}

PelgorHandle PelgorSafeSelectObject(PelgorHandle dc, PelgorHandle object)
{
    if (on_gui_thread()) return PelgorSelectObject(dc, object);
    return reinterpret_cast<PelgorHandle>(hand_over(request_select_object, {word(dc), word(object)}));
}

// Off the main thread the text goes over unconverted, and the conversion below happens when the
// request runs; the result is written straight into the caller's size.
int PelgorSafeGetTextExtentPoint(PelgorHandle dc, const char *text, int32_t length, PelgorSize *size)
{
    if (!on_gui_thread())
        return static_cast<int>(hand_over(request_text_extent, {word(dc), word(text), static_cast<uint64_t>(length), word(size)}));
    // length counts UTF-8 bytes, while the measuring call takes wide characters: an é given as 2
    // bytes is passed on as 1. Null text or a length of 0 or less is measured as an empty string.
    wxString converted = wxString::FromUTF8(text ? text : "", text && length > 0 ? static_cast<size_t>(length) : 0);
    wxWCharBuffer wide = converted.wc_str();
    return PelgorGetTextExtentPoint(dc, wide.data(), static_cast<int32_t>(converted.length()), size);
}

int PelgorSafeGetTextMetrics(PelgorHandle dc, PelgorTextMetrics *metrics)
{
    if (on_gui_thread()) return PelgorGetTextMetrics(dc, metrics);
    return static_cast<int>(hand_over(request_text_metrics, {word(dc), word(metrics)}));
}

}  // namespace winemu
