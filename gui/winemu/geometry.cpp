// Geometry, visibility, focus, window values and texts of emulated windows.
#include "gui/winemu/geometry.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "gui/winemu/controls.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/input.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/screen_stacking.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/wx_text.h"

#include <wx/event.h>

namespace winemu {

namespace {

// Carries out the Win32 calls that place, order, show, focus and query emulated windows. Each call
// finds the window record behind the handle, changes or reads it, and passes the effect on to the
// toolkit window. Sizes, shown state and sibling links are kept in the record, while positions are
// read back from the toolkit. The parent's child list decides the order, and on-screen stacking is
// rebuilt from it. Groups are shown and hidden through their children, partly by posted messages,
// and window texts travel as messages to the window.
PelgorProcAddress model_window_proc = nullptr;
constexpr int32_t combo_height = 24;
// The last byte a window-data value may start at: its eight bytes stay inside the data.
constexpr int32_t last_window_data_index = window_data_bytes - 8;

// Goes by the current procedure, so replacing it through window value -4 also changes whether the
// fixed combo height applies.
bool is_combo(const PelgorWindowRecord *w)
{
    return w->procedure == PelgorComboBoxProc || w->procedure == PelgorUDComboBoxProc;
}

wxRect client_area_below_menu()
{
    wxRect area = wxGetClientDisplayRect();
    area.y = menu_bar_height;
    return area;
}

// Needs a handle with a live record; it is meant for walking a child list.
PelgorHandle next_of(PelgorHandle window) { return PelgorWindowOf(window)->next_sibling; }

// Windows of the registered classes are stacked on screen as in their parent's child list;
// built-in controls never overlap and keep the toolkit's order, and top-level windows are
// stacked by the window manager.
bool stacked_on_screen(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    return w && w->toolkit_window && !w->toolkit_window->IsTopLevel() && w->class_number >= first_registered_class;
}

// Takes window out of its parent's child list; false when it is not in it.
bool unlink_child(PelgorWindowRecord *p, PelgorHandle window)
{
    // The list is linked one way only, so the walk remembers the sibling in front in order to
    // close the gap.
    PelgorHandle before = nullptr, c = p->first_child;
    while (c && c != window) {
        before = c;
        c = next_of(c);
    }
    if (!c) return false;
    PelgorHandle after = next_of(window);
    if (before) PelgorWindowOf(before)->next_sibling = after;
    else p->first_child = after;
    // When the window was the only child, both ends of the list become null here.
    if (p->last_child == window) p->last_child = before;
    PelgorWindowOf(window)->next_sibling = nullptr;
    return true;
}

// Puts window back just below `before` (null: at the top).
void link_child(PelgorWindowRecord *p, PelgorHandle window, PelgorHandle before)
{
    // Read before any link changes, because the next two steps overwrite the places it comes from.
    PelgorHandle after = before ? next_of(before) : p->first_child;
    PelgorWindowOf(window)->next_sibling = after;
    if (before) PelgorWindowOf(before)->next_sibling = window;
    else p->first_child = window;
    if (!after) p->last_child = window;
}

// Moves a child of the main frame among its siblings as insert_after asks: the top, the
// bottom, or just below a sibling (a handle that is not a sibling, or the window itself,
// changes nothing). Only the main frame's children overlap one another; elsewhere the
// children keep the order they were made in, which callers walk while they place them. The toolkit then stacks the parent's children as the list has them: it
// raises one window at a time, so they are raised from the bottom of the list up, which
// also mends an order the toolkit chose itself (it puts each new window on top, where
// the list puts it at the bottom).
void restack(PelgorHandle window, PelgorHandle insert_after)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    PelgorWindowRecord *p = w ? PelgorWindowOf(w->parent) : nullptr;
    if (!p || w->parent != PelgorMainFrame() || insert_after == window) return;
    // The handle may carry a small code instead of a window, so it is compared as a number before
    // it is looked up.
    auto code = reinterpret_cast<intptr_t>(insert_after);
    bool to_top = code == 0 || code == insert_topmost || code == insert_not_topmost;
    bool to_bottom = code == insert_bottom;
    if (!to_top && !to_bottom) {
        PelgorWindowRecord *sibling = PelgorIsWindow(insert_after) ? PelgorWindowOf(insert_after) : nullptr;
        // Checked before unlinking, so a refused request leaves the list as it was.
        if (!sibling || sibling->parent != w->parent) return;
    }
    if (!unlink_child(p, window)) return;
    // last_child is read after the window was taken out. Read earlier, it could be the window
    // itself, which would then be linked behind itself.
    link_child(p, window, to_top ? nullptr : to_bottom ? p->last_child : insert_after);
    if (!stacked_on_screen(window)) return;
    std::vector<wxWindow *> order;
    for (PelgorHandle c = p->first_child; c; c = next_of(c))
        if (stacked_on_screen(c)) order.push_back(PelgorWindowOf(c)->toolkit_window);
    PelgorStackOnScreen(order);
}

}  // namespace

void PelgorSetModelWindowProc(PelgorProcAddress procedure) { model_window_proc = procedure; }

// Changes only the child list; nothing is raised on screen here. A destroyed window, or one
// already first, is left alone.
void PelgorMoveToFront(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    PelgorWindowRecord *p = w && !w->destroyed ? PelgorWindowOf(w->parent) : nullptr;
    if (!p || p->first_child == window) return;
    if (unlink_child(p, window)) link_child(p, window, nullptr);
}

// Mode 0 starts the rectangle at 0 and mode 1 below the menu bar; with another mode, top keeps the
// value the caller put there. The sizes come from the record as last stored, not from the toolkit.
int PelgorGetClientRectAt(PelgorHandle window, PelgorRect *rect, int mode)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !rect) return 0;
    rect->left = 0;
    if (mode == 0) rect->top = 0;
    else if (mode == 1) rect->top = menu_bar_height;
    rect->right = w->client_width;
    rect->bottom = w->client_height;
    return 1;
}

int PelgorGetClientRect(PelgorHandle window, PelgorRect *rect) { return PelgorGetClientRectAt(window, rect, 0); }
int PelgorGetClientRectBelowMenu(PelgorHandle window, PelgorRect *rect) { return PelgorGetClientRectAt(window, rect, 1); }

int PelgorGetWindowRect(PelgorHandle window, PelgorRect *rect)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !rect) return 0;
    wxPoint pos = w->toolkit_window ? w->toolkit_window->GetPosition() : wxPoint(0, 0);
    PelgorWindowRecord *p = PelgorWindowOf(w->parent);
    // A child's toolkit position is relative to its parent and has to be turned into screen
    // coordinates. Dialogs and children of a group keep the position as read.
    if (p && !p->group && w->dialog_kind == 0 && p->toolkit_window) pos = p->toolkit_window->ClientToScreen(pos);
    rect->left = pos.x;
    rect->top = pos.y;
    rect->right = pos.x + w->width;
    // A combo box counts as its closed line: with its top at 100 the bottom is 124, whatever
    // height the record holds.
    rect->bottom = pos.y + (is_combo(w) ? combo_height : w->height);
    return 1;
}

int PelgorClientToScreen(PelgorHandle window, PelgorPoint *point)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !point || !w->toolkit_window) return 0;
    wxPoint p = w->toolkit_window->ClientToScreen(wxPoint(static_cast<int>(point->x), static_cast<int>(point->y)));
    point->x = p.x;
    point->y = p.y;
    return 1;
}

int PelgorScreenToClient(PelgorHandle window, PelgorPoint *point)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !point || !w->toolkit_window) return 0;
    wxPoint p = w->toolkit_window->ScreenToClient(wxPoint(static_cast<int>(point->x), static_cast<int>(point->y)));
    point->x = p.x;
    point->y = p.y;
    return 1;
}

// Converts both corners through the client window. With the client's origin at (100, 200) on
// screen, a window from (110, 220) to (160, 240) becomes (10, 20) to (60, 40). If either window
// cannot be resolved the result is all zeros, which looks the same as an empty rectangle at the
// origin.
PelgorRect PelgorWindowRectInClient(PelgorHandle client, PelgorHandle window)
{
    PelgorRect r{};
    if (!PelgorGetWindowRect(window, &r)) return PelgorRect{};
    PelgorPoint a{static_cast<int32_t>(r.left), static_cast<int32_t>(r.top)};
    PelgorPoint b{static_cast<int32_t>(r.right), static_cast<int32_t>(r.bottom)};
    if (!PelgorScreenToClient(client, &a) || !PelgorScreenToClient(client, &b)) return PelgorRect{};
    return PelgorRect{a.x, a.y, b.x, b.y};
}

int PelgorSetWindowPos(PelgorHandle window, PelgorHandle insert_after, int32_t x, int32_t y, int32_t width,
                       int32_t height, uint32_t flags)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !w->toolkit_window) return 0;
    // Reordering comes first, so that a call which keeps both size and position still restacks
    // before it returns.
    if (!(flags & swp_keep_order)) restack(window, insert_after);
    w = PelgorWindowOf(window);
    bool keep_size = flags & swp_keep_size, keep_position = flags & swp_keep_position;
    if (keep_size && keep_position) return 1;
    if (!keep_position) {
        bool dialog = w->dialog_kind != 0;
        // These windows are placed against the display's usable area below the menu bar; the
        // others keep the coordinates given, which are relative to their parent.
        bool top_level = w->dialog_kind == 2 || (w->parent == PelgorMainFrame() && (dialog || w->menu_bar_owner));
        if (top_level) {
            wxRect area = client_area_below_menu();
            if (dialog) {
                // Dialogs are only pushed back inside the area, while other top-level windows are
                // shifted by its origin. With the area starting at 70, x = 20 becomes 70 for a
                // dialog and 90 for the others.
                if (x < area.x) x = area.x;
                if (y < menu_bar_height) y = menu_bar_height;
            } else {
                x += area.x;
                y += menu_bar_height;
            }
        }
    }
    if (keep_size) {
        width = w->width;
        height = w->height;
    } else if (is_combo(w)) {
        height = combo_height;
    }
    // a size below 0 is an empty window, as the window system makes it (a layout that runs
    // short of room asks for such sizes; the toolkit refuses them with a critical message)
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    // The record keeps the size asked for, and PelgorGetWindowRect reports this one later.
    w->width = width;
    w->height = height;
    if (keep_position) {
        // the toolkit would take -1 as a place like any other once minus one is allowed
        wxPoint at = w->toolkit_window->GetPosition();
        x = at.x;
        y = at.y;
    }
    // Without the flag the toolkit reads -1 as "not given", and a window placed at x = -1 would
    // not go there.
    w->toolkit_window->SetSize(x, y, width, height, wxSIZE_ALLOW_MINUS_ONE);
    // Read after resizing, because only the toolkit knows what its borders leave for the client
    // area.
    wxSize client = w->toolkit_window->GetClientSize();
    w->client_width = client.x;
    w->client_height = client.y;
    return 1;
}

// The record's shown value is 0 for hidden, 1 for shown and 2 for a child that was hidden along
// with its group. An ordinary window is switched directly. A group has its children switched
// instead, and nested groups are handled by calling this again. The value 2 is what lets a group
// come back with just the children that were visible before, leaving those hidden on their own
// account hidden.
int PelgorShowWindow(PelgorHandle window, int32_t code)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w) return 0;
    wxWindow *tw = w->toolkit_window;
    if (!w->group) {
        if (code) {
            w->shown = 1;
            if (code == 8) w->shown_without_activation = 1;
            if (tw) {
                // The qualified call goes straight to the base class, past any override of Show.
                // It returns true only when the visibility really changed, so the mouse order is
                // not touched for a window already on screen.
                if (tw->wxWindow::Show(true)) PelgorKeepMouseOrder(tw);
                if (w->dialog_kind == 2 || code == 9) tw->Raise();
                if (w->dialog_kind == 2 && code == 9) tw->Raise();
            }
        } else {
            w->shown = 0;
            if (tw) tw->wxWindow::Show(false);
            PelgorDropBackBuffers(window);
        }
        return 1;
    }
    if (code) {
        for (PelgorHandle c = w->first_child; c;) {
            PelgorWindowRecord *cw = PelgorWindowOf(c);
            if (!cw) break;
            // Fetched before the child is handled, so the walk does not depend on that child's
            // links afterwards.
            PelgorHandle next = cw->next_sibling;
            if (cw->group) {
                PelgorShowWindow(c, 5);
            } else if (cw->shown == 2) {
                // Showing is posted rather than done in the loop. The size message queued after it
                // carries the recorded width and height to the child.
                PostMessageEmulation(nullptr, wm_deferred_show, reinterpret_cast<uint64_t>(c), code);
                PostMessageEmulation(c, wm_size, 0, pack_point(cw->width, cw->height));
            }
            c = next;
        }
        return 1;
    }
    for (PelgorHandle c = w->first_child; c;) {
        PelgorWindowRecord *cw = PelgorWindowOf(c);
        if (!cw) break;
        PelgorHandle next = cw->next_sibling;
        if (cw->group) {
            PelgorShowWindow(c, 0);
        } else if (cw->shown == 1) {
            // One shown child per pass, so that hiding a large group never freezes the window.
            PelgorShowWindow(c, 0);
            // The nested call has just set 0, so the mark must follow it; set before, it would be
            // overwritten and the child would not return with its group. The record is looked up
            // again in case it went away.
            if (PelgorWindowRecord *again = PelgorWindowOf(c)) again->shown = 2;
            // Names the group rather than the child, with code 0, which repeats the request of
            // this call. Since the child just hidden is now 2, the next pass takes the next one,
            // until no child is left at 1.
            PostMessageEmulation(nullptr, wm_deferred_show, reinterpret_cast<uint64_t>(window), 0);
            return 1;
        }
        c = next;
    }
    return 1;
}

int PelgorIsWindowVisible(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    return w ? w->shown : 0;
}

PelgorHandle PelgorGetParent(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    return w ? w->parent : nullptr;
}

// Only Win32's GW_HWNDNEXT (2) and GW_CHILD (5) are answered; other relations give null.
PelgorHandle PelgorGetWindowRelative(PelgorHandle window, int32_t relation)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w) return nullptr;
    if (relation == 2) return w->next_sibling;
    if (relation == 5) return w->first_child;
    return nullptr;
}

int64_t PelgorGetWindowLong(PelgorHandle window, int32_t index)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w) return 0;
    // The negative indexes are Win32's GWL_STYLE, GWL_ID and GWL_WNDPROC.
    switch (index) {
    case -16:
        return static_cast<int64_t>(w->style);
    case -12:
        return w->control_id;
    case -4:
        return reinterpret_cast<int64_t>(w->procedure);
    default:
        // From 0 up, index is a byte offset into the window data. Each value takes eight bytes, so
        // values at 0 and 4 overlap, while those at 0 and 8 do not.
        if (index < 0 || index > last_window_data_index) return 0;
        int64_t value;
        // Copied byte by byte, because the offset need not be aligned for a 64-bit value.
        memcpy(&value, &w->window_data[index], sizeof value);
        return value;
    }
}

// Returns the value held before, read ahead of the switch since the cases overwrite it. An unknown
// window gives -1, and an index outside the data gives 0 with nothing written.
int64_t PelgorSetWindowLong(PelgorHandle window, int32_t index, int64_t value)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w) return -1;
    int64_t old = PelgorGetWindowLong(window, index);
    switch (index) {
    case -16:
        w->style = static_cast<uint64_t>(value);
        return old;
    case -12:
        w->control_id = value;
        return old;
    case -4:
        w->procedure = reinterpret_cast<PelgorWindowProc>(value);
        return old;
    default:
        if (index < 0 || index > last_window_data_index) return 0;
        memcpy(&w->window_data[index], &value, sizeof value);
        return old;
    }
}

int32_t PelgorGetWindowWord(PelgorHandle window, int32_t index)
{
    return static_cast<int32_t>(PelgorGetWindowLong(window, index) & 0xFFFF);
}

int32_t PelgorSetWindowWord(PelgorHandle window, int32_t index, int32_t value)
{
    // The word is stored as a full eight-byte value with its upper bits clear: -1 is kept as
    // 65535. For an unknown window the setter's -1 comes back as 65535 too.
    return static_cast<int32_t>(PelgorSetWindowLong(window, index, value & 0xFFFF) & 0xFFFF);
}

int PelgorEnableWindow(PelgorHandle window, int enable)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !w->toolkit_window) return 0;
    try {
        // The toolkit reports whether the state changed, so enabling a window that is already
        // enabled returns 0.
        return w->toolkit_window->Enable(enable != 0) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int PelgorInvalidateRect(PelgorHandle window, const PelgorRect *rect, int erase)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !w->toolkit_window) return 0;
    if (rect) {
        // The toolkit wants a size instead of the far edges: left 10 and right 30 make a width of
        // 20.
        wxRect r(static_cast<int>(rect->left), static_cast<int>(rect->top), static_cast<int>(rect->right - rect->left),
                 static_cast<int>(rect->bottom - rect->top));
        w->toolkit_window->RefreshRect(r, erase != 0);
    } else {
        w->toolkit_window->Refresh(erase != 0);
    }
    return 1;
}

int PelgorUpdateWindow(PelgorHandle) { return 1; }

int PelgorUpdateWindowNow(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w) return 0;
    if (w->toolkit_window) {
        // One time stamp serves all windows, so an update for one also holds back the others for
        // 33 milliseconds. A skipped call still returns 1.
        static wxLongLong last = 0;
        wxLongLong now = wxGetLocalTimeMillis();
        // At most thirty updates a second.
        if (now - last >= 33) {
            last = now;
            if (wxWindow *top = wxGetTopLevelParent(w->toolkit_window)) top->Update();
        }
    }
    return 1;
}

// The result is 0 whether or not the focus moved, so callers cannot learn the outcome from it.
int PelgorFocusUnlessBlocked(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (w && w->toolkit_window && !w->group) w->toolkit_window->SetFocus();
    return 0;
}

// Walks the main frame's children in list order. The first shown one that is a dialog or has style
// bit 0x2000 wins, then the first shown one, then simply the first child. With a hidden A, a plain
// shown B and a shown dialog C the answer is C; without C it is B.
PelgorHandle PelgorGetActiveChild()
{
    PelgorWindowRecord *m = PelgorWindowOf(PelgorMainFrame());
    if (!m || !m->first_child) return nullptr;
    PelgorHandle first_shown = nullptr;
    for (PelgorHandle c = m->first_child; c; c = PelgorWindowOf(c)->next_sibling) {
        PelgorWindowRecord *cw = PelgorWindowOf(c);
        if (cw->shown && (cw->dialog_kind || (cw->style & 0x2000))) return c;
        if (cw->shown && !first_shown) first_shown = c;
    }
    return first_shown ? first_shown : m->first_child;
}

int PelgorIsIconic(PelgorHandle) { return 0; }
int PelgorIsStopControl(PelgorHandle) { return 0; }

// Returns the window that was given the focus, not the one that had it before. A hidden window is
// refused with null.
PelgorHandle PelgorSetFocus(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!PelgorMainFrame() || !w || !w->toolkit_window || !w->shown) return nullptr;
    w->toolkit_window->SetFocus();
    return window;
}

PelgorHandle PelgorGetFocus()
{
    if (!PelgorMainFrame()) return nullptr;
    wxWindow *focus = wxWindow::FindFocus();
    // A window already waiting to be destroyed must not be handed out, so the main frame stands in
    // for it, as it does when nothing has the focus.
    if (!focus || (wxTheApp && wxTheApp->IsScheduledForDestruction(focus))) return PelgorMainFrame();
    return PelgorFindHandleForWindow(focus, nullptr, 0);
}

int64_t PelgorSetWindowText(PelgorHandle window, const char *text)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !w->toolkit_window) return 0;
    return SendMessageEmulation(window, wm_set_text, 0, reinterpret_cast<int64_t>(text));
}

int64_t PelgorGetWindowText(PelgorHandle window, char *buffer, int32_t size)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !w->toolkit_window) return 0;
    return SendMessageEmulation(window, wm_get_text, static_cast<uint32_t>(size), reinterpret_cast<int64_t>(buffer));
}

int64_t PelgorGetWindowTextLength(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !w->toolkit_window) return 0;
    return SendMessageEmulation(window, wm_get_text_length, 0, 0);
}

// Copies at most size bytes including the closing zero. "hello" into 10 bytes copies whole and
// returns 5; into 4 bytes it leaves "hel" and returns 4. A return equal to size therefore means
// the text was cut. Without a buffer the full length in bytes is returned, not counting the zero.
int64_t PelgorCopyTextOut(const wxString &text, int32_t size, char *buffer)
{
    std::string utf8 = text_to_utf8(text);
    auto length = static_cast<int64_t>(utf8.size());
    if (!buffer) return length;
    // Even a size of 0 or less writes the closing zero, so a non-null buffer needs room for at
    // least one byte.
    if (size < 1) size = 1;
    if (length < size) {
        memcpy(buffer, utf8.c_str(), utf8.size() + 1);
        return length;
    }
    memcpy(buffer, utf8.data(), static_cast<size_t>(size - 1));
    buffer[size - 1] = 0;
    return size;
}

int16_t PelgorGetKeyState(int32_t key)
{
    // -1 sets every bit, so both a sign test and a test of the top bit find the key down.
    auto down = [](bool d) -> int16_t { return d ? -1 : 0; };
    switch (key) {
    case 78:
        return down(wxGetKeyState(static_cast<wxKeyCode>('N')));
    case 257:
        return down(wxGetMouseState().LeftIsDown());
    case 272:
        // While a key event is being handled its own modifiers count, since the live keyboard may
        // have changed since the key was pressed.
        return down(PelgorCurrentKeyEvent ? PelgorCurrentKeyEvent->ShiftDown() : wxGetKeyState(WXK_SHIFT));
    case 273:
        if (PelgorCurrentKeyEvent)
            return down(PelgorCurrentKeyEvent->RawControlDown() || PelgorCurrentKeyEvent->MetaDown());
        return down(wxGetKeyState(WXK_CONTROL));
    case 274:
        return down(PelgorCurrentKeyEvent ? PelgorCurrentKeyEvent->MetaDown() : wxGetKeyState(WXK_MENU));
    case 400:
        // For Num Lock the toolkit reports whether the lock is on, not whether the key is held.
        return down(wxGetKeyState(WXK_NUMLOCK));
    default:
        return 0;
    }
}

wxWindow *PelgorGetToolkitWindow(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    return w ? w->toolkit_window : nullptr;
}

PelgorHandle PelgorGetModelWindowPane(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    // Window data means something different for each procedure, so the value at offset 0 is read
    // as a pane only when the procedure is the one registered through PelgorSetModelWindowProc.
    // Until one is registered the answer is null.
    if (!w || !model_window_proc || w->procedure != model_window_proc) return nullptr;
    return reinterpret_cast<PelgorHandle>(PelgorGetWindowLong(window, 0));
}

}  // namespace winemu
