// Sending and posting messages, the posted-message queue with its idle drain, the
// default window procedure and the translation of toolkit scroll events.
#include "gui/winemu/messages.h"

#include <wx/app.h>
#include <wx/brush.h>
#include <wx/button.h>
#include <wx/dc.h>
#include <wx/event.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

#include "gui/winemu/dc.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/input.h"
#include "gui/winemu/printing.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/toolkit_windows.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/wx_text.h"

namespace winemu {

namespace {

struct queue_entry {
    PelgorMessage message;
    queue_entry *next;
};

// Guards head, tail and the entries' message numbers. It is held only for a few pointer
// moves and never while calling out, so a blocking lock loses no post and no expiry.
std::mutex queue_mutex;
queue_entry *queue_head = nullptr;
queue_entry *queue_tail = nullptr;
std::atomic<int> wake_pending{0};
std::atomic<PelgorHandle> main_frame{nullptr};
PelgorPumpFn message_pump = nullptr;
PelgorIdleFn idle_work = nullptr;

}  // namespace

void PelgorSetMainFrame(PelgorHandle window)
{
    main_frame.store(window);
    if (window) {
        PelgorOpenRequestSlots();
    } else {
        // Nothing can be announced any more: workers waiting in the slots get 0 now, so
        // that the engine's end can wait for its workers.
        PelgorCloseRequestSlots();
        PelgorKillTimer(reinterpret_cast<PelgorHandle>(-1), UINT32_MAX);
        PelgorDrainPostedMessages();
        PelgorReleasePrintData();
    }
}

PelgorHandle PelgorMainFrame() { return main_frame.load(); }
void PelgorSetMessagePump(PelgorPumpFn pump) { message_pump = pump; }
void PelgorSetIdleWork(PelgorIdleFn work) { idle_work = work; }

void PelgorPumpMessage(PelgorMessage *message)
{
    if (message_pump) {
        message_pump(message);
        return;
    }
    PelgorTranslateMessage(message);
    PelgorDispatchMessage(message);
}

int64_t SendMessageEmulation(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (PelgorWindowRecord *w = window ? PelgorWindowOf(window) : nullptr) {
        uint8_t dialog_kind = w->dialog_kind;
        PelgorWindowProc procedure = w->procedure ? w->procedure : PelgorDefWindowProc;
        int64_t result = procedure(window, message, wparam, lparam);
        // Dialog procedures answer 0 for what they leave to the default procedure.
        if (dialog_kind && result == 0 && PelgorWindowOf(window)) return PelgorDefWindowProc(window, message, wparam, lparam);
        return result;
    }
    if (!window) {
        switch (message) {
        case wm_deferred_show:
            PelgorShowWindow(reinterpret_cast<PelgorHandle>(wparam), static_cast<int32_t>(lparam));
            break;
        case wm_request:
        case wm_dialog_request:
            // Announcements without a classic main window: the layer serves the slots.
            PelgorServeRequestSlots();
            break;
        case wm_invalidate:
            PelgorHandleInvalidateMessage(wparam, lparam);
            break;
        case wm_timer:
            // Expiries of timers without a window reach their callback here.
            return PelgorDefWindowProc(nullptr, message, wparam, lparam);
        default:
            break;
        }
    }
    return 0;
}

int PostMessageEmulation(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (!main_frame.load()) return 0;
    auto *entry = new (std::nothrow) queue_entry{{window, message, wparam, lparam, nullptr}, nullptr};
    if (!entry) return 0;
    {
        std::lock_guard<std::mutex> lock(queue_mutex);
        // A second dialog request waits until the queue has been delivered.
        if (message == wm_dialog_request && wparam != 0 && queue_head) {
            delete entry;
            return 0;
        }
        if (queue_tail) {
            queue_tail->next = entry;
        } else {
            queue_head = entry;
        }
        queue_tail = entry;
    }
    if (wake_pending.exchange(1) == 0) wxWakeUpIdle();
    return 1;
}

int64_t PelgorDispatchMessage(const PelgorMessage *message)
{
    if (!message) return 0;
    if (!message->window) return PelgorDefWindowProc(nullptr, message->message, message->wparam, message->lparam);
    return SendMessageEmulation(message->window, message->message, message->wparam, message->lparam);
}

int PelgorTranslateMessage(const PelgorMessage *message)
{
    if (message && message->event) message->event->Skip();
    return 1;
}

int PelgorPeekMessage(PelgorMessage *, PelgorHandle, uint32_t, uint32_t, uint32_t) { return 0; }
int PelgorIsDialogMessage(PelgorHandle, PelgorMessage *) { return 0; }

void PelgorIdle(void *)
{
    wake_pending.store(0);
    try {
        PelgorServeRequestSlots();
        if (idle_work) idle_work();
        PelgorDrainPostedMessages();
    } catch (...) {
        // A window procedure that throws loses the rest of this pass, not the program.
    }
}

int PelgorDispatchPostedRequest()
{
    PelgorMessage copy{};
    {
        std::lock_guard<std::mutex> lock(queue_mutex);
        if (!main_frame.load()) return 0;
        queue_entry *e = queue_head;
        while (e && !(e->message.message == wm_request && e->message.window)) e = e->next;
        if (!e) return 0;
        copy = e->message;
        e->message.message = 0;
    }
    SendMessageEmulation(copy.window, copy.message, copy.wparam, copy.lparam);
    return 1;
}

void PelgorDrainPostedMessages()
{
    while (PelgorDispatchPostedRequest()) {
    }
    for (;;) {
        queue_entry *e;
        {
            std::lock_guard<std::mutex> lock(queue_mutex);
            e = queue_head;
            if (!e) return;
            queue_head = e->next;
            if (!queue_head) queue_tail = nullptr;
        }
        PelgorMessage m = e->message;
        delete e;
        if (!m.message) continue;
        if (main_frame.load()) {
            SendMessageEmulation(m.window, m.message, m.wparam, m.lparam);
        } else if (m.message == wm_invalidate) {
            // Without a main frame the record is only freed.
            SendMessageEmulation(m.window, m.message, 0, m.lparam);
        }
    }
}

int PelgorPostedMessageCount()
{
    std::lock_guard<std::mutex> lock(queue_mutex);
    int n = 0;
    for (queue_entry *e = queue_head; e; e = e->next) ++n;
    return n;
}

void PelgorReleaseMessageQueue()
{
    std::lock_guard<std::mutex> lock(queue_mutex);
    while (queue_head) {
        queue_entry *next = queue_head->next;
        delete queue_head;
        queue_head = next;
    }
    queue_tail = nullptr;
}

void PelgorPurgeTimerMessages(PelgorHandle window, uint32_t id)
{
    std::lock_guard<std::mutex> lock(queue_mutex);
    for (queue_entry *e = queue_head; e; e = e->next) {
        if (e->message.message == wm_timer && e->message.window == window && e->message.wparam == id) e->message.message = 0;
    }
}

void PelgorScrollWinMessage(PelgorHandle window, wxScrollWinEvent *event, int code)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !event) return;
    bool horizontal = event->GetOrientation() == wxHORIZONTAL;
    int value = event->GetPosition() + (horizontal ? w->h_scroll_offset : w->v_scroll_offset);
    uint64_t wparam = (static_cast<uint32_t>(code) & 0xFFFFu) | ((static_cast<uint32_t>(value) & 0xFFFFu) << 16);
    SendMessageEmulation(window, horizontal ? wm_hscroll : wm_vscroll, wparam, 0);
}

void PelgorScrollBarMessage(PelgorHandle control, wxScrollEvent *event, int code)
{
    PelgorWindowRecord *w = PelgorWindowOf(control);
    if (!w || !event) return;
    bool vertical = (w->style & 1) != 0;
    int value = event->GetPosition() + (vertical ? w->v_scroll_offset : w->h_scroll_offset);
    uint64_t wparam = (static_cast<uint32_t>(code) & 0xFFFFu) | ((static_cast<uint32_t>(value) & 0xFFFFu) << 16);
    SendMessageEmulation(w->parent, vertical ? wm_vscroll : wm_hscroll, wparam, 0);
}

namespace {

bool is_top_level_text(const PelgorWindowRecord *w)
{
    return (w->style & 0x4000) || w->dialog_kind == 1 || w->dialog_kind == 2;
}

void erase_background(PelgorWindowRecord *w, int64_t lparam)
{
    auto *event = reinterpret_cast<wxEraseEvent *>(lparam);
    if (!event || !event->GetDC()) return;
    event->Skip(false);
    wxSystemColour index = wxSYS_COLOUR_WINDOW;
    if (w->background == 16) index = wxSYS_COLOUR_BTNFACE;
    else if (w->background == 25) index = wxSYS_COLOUR_INFOBK;
    wxDC *dc = event->GetDC();
    wxBrush brush(wxSystemSettings::GetColour(index), wxBRUSHSTYLE_SOLID);
    dc->SetBackground(brush);
    dc->Clear();
    dc->SetBackground(wxNullBrush);
}

}  // namespace

int64_t PelgorDefWindowProc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (!window) {
        if (message == wm_timer && lparam) {
            reinterpret_cast<PelgorTimerProc>(lparam)(nullptr, wm_timer, static_cast<uint32_t>(wparam), lparam);
        }
        return 0;
    }
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w) return 0;
    wxWindow *tw = w->toolkit_window;
    switch (message) {
    case wm_set_focus:
        return 1;
    case wm_sys_command:
        // A dialog closed from its title bar answers as its Cancel button would, unless
        // that button is disabled; with no button 2 its procedure still hears Cancel.
        if ((wparam & 0xFFF0) == sys_command_close && (w->dialog_kind == 1 || w->dialog_kind == 2)) {
            PelgorHandle cancel = PelgorGetDlgItem(window, dialog_cancel_id);
            PelgorWindowRecord *c = PelgorWindowOf(cancel);
            if (c && c->toolkit_window && !c->toolkit_window->IsEnabled()) return 0;
            SendMessageEmulation(window, wm_command, dialog_cancel_id, reinterpret_cast<int64_t>(cancel));
        }
        return 0;
    case wm_enable:
        PelgorEnableWindow(window, static_cast<uint32_t>(wparam) != 0);
        return 0;
    case wm_set_text: {
        if (!tw) return 1;
        wxString text = text_from_utf8(reinterpret_cast<const char *>(lparam));
        if (is_top_level_text(w)) {
            if (auto *top = dynamic_cast<wxTopLevelWindow *>(tw)) top->SetTitle(text);
            else tw->SetLabel(text);
        } else {
            tw->SetLabel(text);
            if (w->class_number == class_static && (w->style & 0xF) != 7) {
                if (auto *label = dynamic_cast<wxStaticText *>(tw)) label->Wrap(w->width);
            }
        }
        return 1;
    }
    case wm_get_text:
        if (!tw) return 0;
        return PelgorCopyTextOut(tw->GetLabel(), static_cast<int32_t>(wparam), reinterpret_cast<char *>(lparam));
    case wm_get_text_length:
        if (!tw) return 0;
        return PelgorCopyTextOut(tw->GetLabel(), 1, nullptr);
    case wm_paint:
        if (!tw) return 0;
        PelgorEndPaint(window, PelgorBeginPaint(window, nullptr));
        return 0;
    case wm_erase_background:
        if (tw) erase_background(w, lparam);
        return 0;
    case wm_set_font: {
        PelgorHandle previous = w->font;
        w->font = reinterpret_cast<PelgorHandle>(wparam);
        if (tw) tw->SetFont(PelgorToolkitFont(w->font));
        return reinterpret_cast<int64_t>(previous);
    }
    case wm_get_font:
        return reinterpret_cast<int64_t>(w->font);
    case wm_button_set_style:
        if (w->class_number != class_button) return 0;
        if (wparam == 1) {
            if (auto *button = dynamic_cast<wxButton *>(tw)) button->SetDefault();
        }
        return 1;
    case wm_key_down:
    case wm_key_up:
    case wm_char:
        if (PelgorCurrentKeyEvent) PelgorCurrentKeyEvent->Skip();
        return 0;
    case wm_request: {  // DM_SETDEFID
        PelgorHandle item = PelgorGetDlgItem(window, static_cast<int32_t>(wparam));
        PelgorWindowRecord *iw = PelgorWindowOf(item);
        if (iw) {
            if (auto *button = dynamic_cast<wxButton *>(iw->toolkit_window)) button->SetDefault();
        }
        return 0;
    }
    case wm_tab_set_item:
    case wm_tab_insert_item:
    case wm_tab_get_cur_sel:
    case wm_tab_set_cur_sel:
    case wm_tab_adjust_rect:
        return PelgorNotebookMessage(window, message, wparam, lparam);
    default:
        if (message >= wm_mouse_move && message <= wm_mouse_wheel) {
            if (PelgorCurrentMouseEvent) PelgorCurrentMouseEvent->Skip();
        }
        return 0;
    }
}

}  // namespace winemu
