// Builders of input messages: mouse, wheel, key, character, focus, activation, size,
// text-change and control-notification messages made from toolkit events.
#include "gui/winemu/input.h"

#include <wx/button.h>
#include <wx/event.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/menus.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"

namespace winemu {

// Turns toolkit events into emulated messages and hands them to the window either through
// PelgorPumpMessage or directly through SendMessageEmulation. While a mouse, wheel or key handler
// runs, the matching pointer here names the toolkit event; it is null again afterwards, so it must
// not be kept. PelgorModalDialog is ended with result 0 by a mouse action outside it, by Escape or
// by loss of activation.
wxKeyEvent *PelgorCurrentKeyEvent = nullptr;
wxMouseEvent *PelgorCurrentMouseEvent = nullptr;
PelgorHandle PelgorModalDialog = nullptr;
PelgorHandle PelgorNativeModalOwner = nullptr;

namespace {

constexpr uint32_t mouse_flag_shift = 4;

// Holds a reference to the global pointer itself, so the destructor clears it on every way out,
// early returns and exceptions included. The event belongs to the caller and must not be reachable
// once the handler ends.
template <class T>
struct clear_on_exit {
    T *&slot;
    ~clear_on_exit() { slot = nullptr; }
};

void end_modal_dialog()
{
    PelgorHandle dialog = PelgorModalDialog;
    // Cleared before the dialog is ended, so an event arriving while it closes finds no modal
    // dialog and does not end it a second time.
    PelgorModalDialog = nullptr;
    PelgorEndDialog(dialog, 0);
}

}  // namespace

// Buttons come from the event, Shift and Control from the current keyboard state. Left button with
// Control gives 1 | 8 = 9.
uint32_t PelgorMouseKeyFlags(const wxMouseEvent &event)
{
    uint32_t flags = 0;
    if (event.LeftIsDown()) flags |= 1;
    if (event.RightIsDown()) flags |= 2;
    if (wxGetKeyState(WXK_SHIFT)) flags |= mouse_flag_shift;
    if (wxGetKeyState(WXK_CONTROL)) flags |= 8;
    if (event.MiddleIsDown()) flags |= 16;
    return flags;
}

void PelgorMouseEvent(PelgorHandle window, uint32_t message, wxMouseEvent &event)
{
    // Only the dialog itself and its direct children count as inside. The message that ends the
    // dialog is still delivered to its window below.
    if (PelgorModalDialog && PelgorModalDialog != window && PelgorGetParent(window) != PelgorModalDialog &&
        message != wm_mouse_move)
        end_modal_dialog();
    PelgorCurrentMouseEvent = &event;
    clear_on_exit<wxMouseEvent> guard{PelgorCurrentMouseEvent};
    wxPoint p = event.GetPosition();
    PelgorMessage m{window, message, PelgorMouseKeyFlags(event), pack_point(p.x, p.y), &event};
    // Stops an exception from a window procedure here, before it can unwind into the toolkit's
    // event dispatch.
    try {
        PelgorPumpMessage(&m);
    } catch (...) {
        wxFAIL_MSG(wxString::FromUTF8("a window procedure threw while handling a mouse message"));
    }
}

void PelgorWheelEvent(PelgorHandle window, wxMouseEvent &event)
{
    PelgorCurrentMouseEvent = &event;
    clear_on_exit<wxMouseEvent> guard{PelgorCurrentMouseEvent};
    uint32_t flags = PelgorMouseKeyFlags(event);
    int rotation = event.GetWheelRotation();
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL) {
        // a sideways turn (a tilted wheel, a touch pad) is the shift-turn the classic
        // windows scroll sideways with: positive to the right, as theirs
        flags |= mouse_flag_shift;
    }
    // Flags fill the low 16 bits and the signed rotation the next 16. A rotation of -120 is masked
    // to 0xFF88, so with flag 4 the value is 0xFF880004; the receiver must sign-extend the upper
    // word.
    uint64_t wparam = (flags & 0xFFFFu) | ((static_cast<uint32_t>(rotation) & 0xFFFFu) << 16);
    wxPoint p = event.GetPosition();
    SendMessageEmulation(window, wm_mouse_wheel, wparam, pack_point(p.x, p.y));
}

// Named keys map to 257 and above, clear of the one-byte character codes; -1 means the key has no
// translation and the caller keeps the toolkit's code.
int32_t PelgorTranslateKeyCode(int32_t code)
{
    switch (code) {
    case WXK_BACK: return 264;
    case WXK_TAB: return 265;
    case WXK_RETURN: return 269;
    case WXK_ESCAPE: return 283;
    case WXK_SPACE: return 288;
    case WXK_DELETE: return 302;
    case WXK_LBUTTON: return 257;
    case WXK_RBUTTON: return 258;
    case WXK_CLEAR: return 268;
    case WXK_SHIFT: return 272;
    case WXK_ALT: return 274;
    case WXK_CONTROL: return 273;
    case WXK_MENU: return 274;
    case WXK_PAUSE: return 275;
    case WXK_CAPITAL: return 276;
    case WXK_END: return 291;
    case WXK_HOME: return 292;
    case WXK_LEFT: return 293;
    case WXK_UP: return 294;
    case WXK_RIGHT: return 295;
    case WXK_DOWN: return 296;
    case WXK_SELECT: return 297;
    case WXK_PRINT: return 298;
    case WXK_EXECUTE: return 299;
    case WXK_SNAPSHOT: return 300;
    case WXK_INSERT: return 301;
    case WXK_HELP: return 303;
    case WXK_NUMLOCK: return 400;
    case WXK_SCROLL: return 401;
    case WXK_PAGEUP: return 289;
    case WXK_PAGEDOWN: return 290;
    default:
        break;
    }
    // These three ranges rely on the toolkit numbering their keys consecutively: numpad 7 gives
    // 359 and F5 gives 372.
    if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9) return 352 + (code - WXK_NUMPAD0);
    if (code >= WXK_MULTIPLY && code <= WXK_DIVIDE) return 362 + (code - WXK_MULTIPLY);
    if (code >= WXK_F1 && code <= WXK_F24) return 368 + (code - WXK_F1);
    return -1;
}

// kind 2 builds a character message, 1 a key-up and anything else a key-down. The special flag
// matters only for characters: it marks keys for which no character message is sent.
void PelgorKeyEvent(PelgorHandle window, wxKeyEvent &event, int kind)
{
    PelgorCurrentKeyEvent = &event;
    clear_on_exit<wxKeyEvent> guard{PelgorCurrentKeyEvent};
    int32_t code = event.GetKeyCode();
    uint32_t message = kind == 2 ? wm_char : kind == 1 ? wm_key_up : wm_key_down;
    bool special = true;
    int32_t translated = PelgorTranslateKeyCode(code);
    if (translated >= 0) {
        // These four keys are translated yet also produce characters, so their character messages
        // must get through.
        if (code == WXK_BACK || code == WXK_TAB || code == WXK_RETURN || code == WXK_SPACE) special = false;
        if (code == WXK_ESCAPE && PelgorModalDialog) end_modal_dialog();
        code = translated;
    } else if (!event.RawControlDown() && !event.MetaDown()) {
        special = false;
        if (code >= 127 && message != wm_char) {
            // Left to the toolkit, which can then go on to produce the character event for this
            // key.
            event.Skip();
            return;
        }
    }
    PelgorMessage m{window, message, static_cast<uint64_t>(static_cast<uint32_t>(code)), 0, &event};
    if (kind == 2) {
        if (special) return;
        // A character message carries the character, not the translated key code: a space is sent
        // as 32, not 288.
        m.wparam = static_cast<uint32_t>(event.GetUnicodeKey());
    }
    PelgorPumpMessage(&m);
}

void PelgorSetFocusEvent(PelgorHandle window, wxFocusEvent &event)
{
    if (wxWindow *captured = wxWindow::GetCapture()) captured->ReleaseMouse();
    // The event names the window losing the focus. With a null handle and no remove flag this is a
    // pure lookup, and a window that is not mapped gives null.
    PelgorHandle other = PelgorFindHandleForWindow(event.GetWindow(), nullptr, 0);
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || window == other || w->shown_without_activation) return;
    // The toolkit's own focus handling goes on only if the window procedure answers non-zero.
    if (SendMessageEmulation(window, wm_set_focus, reinterpret_cast<uint64_t>(other), 0)) event.Skip();
}

void PelgorKillFocusEvent(PelgorHandle window, wxFocusEvent &event)
{
    PelgorHandle other = PelgorFindHandleForWindow(event.GetWindow(), nullptr, 0);
    // Here the test is on the window receiving the focus: when that one was shown without
    // activation, the old owner is not told of any loss.
    PelgorWindowRecord *ow = PelgorWindowOf(other);
    if (!window || (ow && ow->shown_without_activation) || other == window) return;
    SendMessageEmulation(window, wm_kill_focus, reinterpret_cast<uint64_t>(other), 0);
}

void PelgorActivateEvent(PelgorHandle window, wxActivateEvent &event)
{
    event.Skip();
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (w && event.GetActive()) {
        PelgorMoveToFront(window);
        if (w->menu_bar_owner) PelgorActivateFrame(window);
        // Looked up again because the calls above can change windows; the earlier record pointer
        // is not relied on after them.
        w = PelgorWindowOf(window);
        if (!w) return;
        // Only dialogs, and windows with both style bits set, are sent the activation message.
        if (w->dialog_kind || ((w->style & 0x4000) && (w->style & 0x400000))) {
            PelgorMessage m{window, wm_activate, 1, 0, &event};
            PelgorPumpMessage(&m);
            // With the left button already down, the press is also passed on, to the innermost
            // window under the pointer and in that window's client coordinates.
            if (wxGetMouseState().LeftIsDown()) {
                wxPoint p = wxGetMousePosition();
                int32_t x = p.x, y = p.y;
                PelgorHandle target = PelgorChildWindowFromPoint(window, &x, &y);
                PelgorMessage click{target, wm_left_down, 1, pack_point(x, y), nullptr};
                PelgorPumpMessage(&click);
            }
        }
    } else if (window && window == PelgorModalDialog && window != PelgorNativeModalOwner && !event.GetActive()) {
        // A pop-up run as the modal one closes when it loses the activation; a dialog box
        // whose own modal loop runs does not: a message box it asks goes in front of it,
        // and ending it then took the user's answer for Cancel and left nothing on screen.
        end_modal_dialog();
    }
}

// Takes a screen point and descends into the first child that contains it, so earlier siblings win
// where children overlap. The point stays in screen coordinates on the way down and is converted
// once, by the window finally returned.
PelgorHandle PelgorChildWindowFromPoint(PelgorHandle window, int32_t *x, int32_t *y)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w) return nullptr;
    for (PelgorHandle c = w->first_child; c; c = PelgorWindowOf(c)->next_sibling) {
        PelgorWindowRecord *cw = PelgorWindowOf(c);
        if (!cw->toolkit_window) continue;
        wxPoint pos = cw->toolkit_window->GetPosition();
        // A child's position is relative to its parent, so it is raised to screen coordinates
        // before comparing. Dialogs, and children of a window with group set, are compared with
        // their position as it stands.
        if (!w->group && cw->dialog_kind == 0 && w->toolkit_window) pos = w->toolkit_window->ClientToScreen(pos);
        if (*x >= pos.x && *x <= pos.x + cw->width && *y >= pos.y && *y <= pos.y + cw->height)
            return PelgorChildWindowFromPoint(c, x, y);
    }
    if (w->toolkit_window) {
        wxPoint client = w->toolkit_window->ScreenToClient(wxPoint(*x, *y));
        *x = client.x;
        *y = client.y;
    }
    return window;
}

void PelgorSizeEvent(PelgorHandle window, wxSizeEvent &event)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w) return;
    // The record is updated before the message goes out, so a window procedure that asks for its
    // size gets the new one. The message carries the client size, not the outer size; without a
    // toolkit window the client fields keep their previous values.
    w->width = event.GetSize().x;
    w->height = event.GetSize().y;
    if (w->toolkit_window) {
        wxSize client = w->toolkit_window->GetClientSize();
        w->client_width = client.x;
        w->client_height = client.y;
    }
    SendMessageEmulation(window, wm_size, 0, pack_point(w->client_width, w->client_height));
}

void PelgorTextUpdateEvent(PelgorHandle window, wxCommandEvent &event)
{
    PelgorHandle control = PelgorGetDlgItem(window, event.GetId());
    PelgorWindowRecord *c = PelgorWindowOf(control);
    if (!c) return;
    uint32_t code = c->class_number == class_combobox ? 5 : 768;
    // Control id in the low 16 bits, notification code above: id 1001 with code 768 gives
    // 0x030003E9.
    SendMessageEmulation(window, wm_command, (static_cast<uint32_t>(event.GetId()) & 0xFFFFu) | (code << 16), 0);
}

// The answer tells only whether the control exists, not what its parent replied.
int PelgorNotifyParent(PelgorHandle control, uint32_t code)
{
    PelgorWindowRecord *c = PelgorWindowOf(control);
    if (!c) return 0;
    SendMessageEmulation(c->parent, wm_command,
                         (static_cast<uint64_t>(c->control_id) & 0xFFFFu) | ((code & 0xFFFFu) << 16), 0);
    return 1;
}

void PelgorDialogCharEvent(PelgorHandle window, wxKeyEvent &event, int)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    auto *top = w ? dynamic_cast<wxTopLevelWindow *>(w->toolkit_window) : nullptr;
    if (top && event.GetKeyCode() == WXK_RETURN) {
        // The temporary default item takes precedence over the permanent one. Either may be
        // missing, as the cast below turns null into null.
        wxWindow *item = top->GetTmpDefaultItem();
        if (!item) item = top->GetDefaultItem();
        auto *button = dynamic_cast<wxButton *>(item);
        if (button && button->IsEnabled()) {
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            click.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(click);
            // Returning without Skip uses up the Return key, so the button is not pressed a second
            // time by the toolkit. In every other case the key goes on to normal handling.
            return;
        }
    }
    event.Skip();
}

}  // namespace winemu
