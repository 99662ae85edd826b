// Window creation and destruction: the toolkit window chosen by class and style, the
// placement below the menu bar, the parent's child list, the class cursor, and the frame
// that carries the menu bar.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <cstring>
#include <gtk/gtk.h>

#include "engine/runtime/names.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/gdi_objects.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/menus.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/ordered_frames.h"
#include "gui/winemu/toolkit_windows.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/wx_text.h"

namespace winemu {

namespace {

// Builds and tears down windows as a pair of a handle record and a toolkit window. Creation looks
// up the class, fills a record, links it under its parent, settles the position, makes the toolkit
// window, sends wm_create and only then shows the result. Destruction sends wm_destroy, unlinks
// the record, destroys the children, lets the toolkit window go and frees the handle last. Window
// procedures run in the middle of both and may destroy windows, so records are looked up again by
// handle afterwards. The variables here carry state from one call to the next, chiefly which frame
// holds the menu bar.
PelgorHandle menu_bar_frame = nullptr;
PelgorHandle current_menu_bar = nullptr;
PelgorHandle last_owner_drawn_combo = nullptr;
// Set by a window created with style_group and used up by the next radio button made, which then
// starts a new toolkit group; the radio buttons after it join that group until the flag is set
// again.
bool group_pending = false;

// The height of the menu bar that top-level windows are placed below.
constexpr int32_t menu_bar_top = 21;

constexpr uint64_t style_child = 0x40000000;
constexpr uint64_t style_visible = 0x10000000;
constexpr uint64_t style_group_window = 0x8000;
constexpr uint64_t style_group = 0x20000;
constexpr uint64_t style_long_list = 0x8000000;
// A "Bitmap" window's id is a 64-bit bitmap handle, which does not fit a toolkit id, so these
// windows share this one.
constexpr int bitmap_control_id = 100;

constexpr uint32_t style_caption = 0xC00000;
constexpr uint32_t style_system_menu = 0x80000;

long list_flags(uint64_t style)
{
    long flags = 0;
    if (style & 0x2) flags |= wxLB_SORT;
    if (style & 0x8) flags |= wxLB_MULTIPLE;
    if (style & 0x800) flags |= wxLB_EXTENDED;
    if (style & 0x200000) flags |= wxLB_ALWAYS_SB;
    return flags;
}

wxRect display_client_area()
{
    wxRect area = wxGetClientDisplayRect();
    // An empty display area would give defaulted windows no size, so a fixed one stands in.
    if (area.width <= 0 || area.height <= 0) area = wxRect(0, 0, 800, 600);
    return area;
}

// Makes the toolkit window of a new window record; null for a "Bitmap" without bitmap.
wxWindow *make_toolkit_window(PelgorHandle handle, PelgorWindowRecord *w, PelgorWindowClass *wc,
                              const char *class_name, const wxString &name, wxWindow *parent, int64_t id,
                              wxPoint pos, wxSize size)
{
    uint32_t style = static_cast<uint32_t>(w->style);
    wxWindowID control_id = static_cast<wxWindowID>(static_cast<int32_t>(id));
    switch (w->class_number) {
    case class_button:
        // The low four bits are one number that names the kind of button, not separate flags.
        switch (style & 0xF) {
        case 3:
            w->procedure = PelgorCheckBoxProc;
            return new wxCheckBox(parent, control_id, name, pos, size, 0, wxDefaultValidator, wxString::FromUTF8("check"));
        case 5:
        case 6:  // three states: a click goes round unchecked, checked, third state
            w->procedure = PelgorCheckBoxProc;
            return new wxCheckBox(parent, control_id, name, pos, size, wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER,
                                  wxDefaultValidator, wxString::FromUTF8("check"));
        case 7:
            return new wxStaticBox(parent, control_id, name, pos, size, 0, wxString::FromUTF8("groupBox"));
        case 9: {
            long flags = group_pending ? wxRB_GROUP : 0;
            group_pending = false;
            return new wxRadioButton(parent, control_id, name, pos, size, flags, wxDefaultValidator,
                                     wxString::FromUTF8("radioButton"));
        }
        default: {
            auto *button = new wxButton(parent, control_id, name, pos, size, 0, wxDefaultValidator, wxString::FromUTF8("button"));
            if (style & 1) button->SetDefault();
            return button;
        }
        }
    case class_edit: {
        w->procedure = PelgorTextCtrlProc;
        // a password field (style 0x20) never shows what is typed
        long flags = (style & 4) ? wxTE_MULTILINE : ((style & 0x20) ? wxTE_PASSWORD : 0);
        auto *text = new PelgorTextCtrl(parent, control_id, name, pos, size, flags, handle);
        // GTK text controls make no quote or dash substitutions of their own.
        if (compare_nocase(text_to_utf8(name).c_str(), "pelgor_new_parameter_box") == 0 &&
            wxSystemSettings::GetAppearance().IsDark())
            text->SetBackgroundColour(*wxBLACK);
        return text;
    }
    case class_static:
        // As with buttons, the low four bits are a number: 7 is a group box, 1 centred text, 2
        // right-aligned text, and other values give left-aligned text.
        if ((style & 0xF) == 7) {
            return new wxStaticBox(parent, control_id, name, pos, size,
                                   static_cast<long>(PelgorMapWindowStyle(style | 0x46000000)),
                                   wxString::FromUTF8("groupBox"));
        } else {
            // Without this flag the label would resize itself to its text whenever the text
            // changes, and alignment within the given size would be lost.
            long flags = wxST_NO_AUTORESIZE;
            if ((style & 0xF) == 1) flags |= wxALIGN_CENTRE_HORIZONTAL | wxALIGN_CENTRE_VERTICAL;
            if ((style & 0xF) == 2) flags |= wxALIGN_RIGHT;
            auto *label = new wxStaticText(parent, control_id, name, pos, size, flags, wxString::FromUTF8("staticText"));
            label->Wrap(w->width);
            return label;
        }
    case class_listbox:
        if (style & 0x30) {
            w->procedure = PelgorUDListBoxProc;
            return new PelgorUDListBox(parent, control_id, name, pos, size, list_flags(style), handle);
        }
        w->procedure = PelgorListBoxProc;
        if ((style & 0x8) && id == 1086)
            return new PelgorCheckListBox(parent, control_id, name, pos, size, list_flags(style), handle);
        return new PelgorListBox(parent, control_id, name, pos, size, list_flags(style), handle);
    case class_combobox:
        // Bit 0x20 selects the owner-drawn box, remembered for PelgorLastOwnerDrawnCombo. In both
        // branches a low nibble of 2 gives an editable drop-down, and other values a read-only
        // one.
        if (style & 0x20) {
            w->procedure = PelgorUDComboBoxProc;
            last_owner_drawn_combo = handle;
            return new PelgorUDComboBox(parent, control_id, name, pos, size,
                                        (style & 0xF) == 2 ? wxCB_DROPDOWN : wxCB_READONLY, handle);
        }
        w->procedure = PelgorComboBoxProc;
        if ((style & 0xF) == 2) return new PelgorComboBox(parent, control_id, name, pos, size, wxCB_DROPDOWN, handle);
        return new PelgorNoEditComboBox(parent, control_id, name, pos, size, wxCB_READONLY, handle);
    case class_tab_control:
        return new PelgorNotebookWindow(parent, control_id, name, pos, size, 0, handle);
    case class_scrollbar:
        return new PelgorScrollBar(parent, control_id, name, pos, size, (style & 1) ? wxSB_VERTICAL : wxSB_HORIZONTAL,
                                   handle);
    case class_bitmap: {
        // Here id is the bitmap handle itself. Zero gives no toolkit window at all, while a handle
        // without a usable bitmap still gives a control, showing an empty picture.
        auto *bitmap = PelgorRecordAs<PelgorBitmapRecord>(reinterpret_cast<PelgorHandle>(id), kind_bitmap);
        if (!id) return nullptr;
        return new wxStaticBitmap(parent, bitmap_control_id, bitmap && bitmap->bitmap ? *bitmap->bitmap : wxNullBitmap,
                                  pos, size, 0, wxString::FromUTF8("staticBitmap"));
    }
    default:
        break;
    }
    long mapped = static_cast<long>(PelgorMapWindowStyle(style));
    const long framed = PelgorTopLevelStyle(static_cast<uint32_t>(style));
    wxWindow *made;
    // The order of these tests decides the window's type: 0x2000 wins even when there is a parent,
    // then come windows without a parent or with a bit of 0xC000, then the tooltip class by its
    // exact name, and what remains is a plain child.
    if (style & 0x2000) {
        long flags = framed | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxFRAME_NO_TASKBAR;
        if (style & 0x20000) flags |= wxFRAME_FLOAT_ON_PARENT;
        made = new PelgorFrameWindow(parent, wxID_ANY, name, pos, size, flags, handle);
    } else if (!w->parent || (style & 0xC000)) {
        long flags = framed;
        // The toolkit requires a parent for a frame that floats on one, hence the second test.
        if ((style & 0x80000000u) && w->parent) flags |= wxFRAME_FLOAT_ON_PARENT;
        if (!(mapped & wxCAPTION)) flags |= wxFRAME_NO_TASKBAR;
        // A full caption, 0xC00000, contains this bit, so captioned frames are marked as menu bar
        // owners too.
        if (style & 0x400000) w->menu_bar_owner = 1;
        auto *frame = new PelgorFrameWindow(parent, wxID_ANY, name, pos, size, flags, handle);
        // Made on the display before it is shown: the toolkit otherwise holds the first
        // showing of a decorated frame until the window manager names its frame's size,
        // and lays the frame out meanwhile at the size of its menu bar, a few pixels
        // wide; windows sized from it then (the first model window) stayed that small.
        if (flags & wxCAPTION) gtk_widget_realize(frame->GetHandle());
        if (auto *icon = PelgorRecordAs<PelgorIconRecord>(wc->icon, kind_icon); icon && icon->icon) frame->SetIcon(*icon->icon);
        made = frame;
    } else if (strcmp(class_name, "Pelgor_tooltip") == 0) {
        made = new PelgorTooltipWindow(parent, wxID_ANY, name, pos, size, mapped | wxFRAME_NO_TASKBAR, handle);
    } else {
        made = new PelgorChildWindow(parent, wxID_ANY, name, pos, size, mapped, handle);
        PelgorDrawFrameInOrder(made);
    }
    made->SetLabel(name);
    return made;
}

}  // namespace

int64_t PelgorMapWindowStyle(uint32_t style)
{
    int64_t bits = 0;
    // Both bits are needed for a caption. 0x800000 alone is only a simple border, and a full
    // caption sets that border as well, which PelgorTopLevelStyle takes out again.
    if ((style & 0xC00000) == 0xC00000) bits |= wxCAPTION | wxCLOSE_BOX;
    if (style & 0x40000) bits |= wxRESIZE_BORDER;
    if (style & 0x20000) bits |= wxMINIMIZE_BOX;
    // The maximize box needs 0x10000 together with at least one bit of 0xE000; 0x10000 alone adds
    // nothing.
    if ((style & 0x10000) && (style & 0xE000)) bits |= wxMAXIMIZE_BOX;
    if (style & 0x1000000) bits |= wxMAXIMIZE;
    if (style & 0x80000) bits |= wxSYSTEM_MENU;
    if (style & 0x2000000) bits |= wxCLIP_CHILDREN;
    if (style & 0x4000000) bits |= wxCAPTION;
    if (style & 0x200000) bits |= wxVSCROLL;
    if (style & 0x100000) bits |= wxHSCROLL;
    if (style & 0x800000) bits |= wxBORDER_SIMPLE;
    return bits;
}

long PelgorTopLevelStyle(uint32_t style)
{
    // For 0xC80000 the mapping gives caption, close box, system menu and simple border; the border
    // is then dropped and the close box kept. For 0xC00000 the close box goes too, leaving a title
    // bar without it.
    long flags = static_cast<long>(PelgorMapWindowStyle(style));
    // The window manager draws a top-level window's frame: the toolkit's simple border
    // asks it for no decorations at all, and a captioned window lost the title bar by
    // which a user moves, closes and reads it.
    if ((style & style_caption) == style_caption) flags &= ~static_cast<long>(wxBORDER_SIMPLE);
    // the system menu is where the close button lives
    if (style & style_system_menu) flags |= wxCLOSE_BOX;
    else flags &= ~static_cast<long>(wxCLOSE_BOX);
    return flags;
}

PelgorHandle PelgorCreateWindow(uint64_t ex_style, const char *class_name, const char *window_name, uint64_t style,
                                int32_t x, int32_t y, int32_t width, int32_t height, PelgorHandle parent, int64_t id,
                                void *, void *param)
{
    // A defaulted position is already on the display: it is not moved below the menu bar again.
    bool defaulted = x == default_position;
    // The marker in x alone replaces all four values; the y, width and height passed in are then
    // ignored.
    if (defaulted) {
        wxRect area = display_client_area();
        x = area.x;
        y = menu_bar_top;
        width = area.width;
        height = area.height;
    }
    if (!class_name) return nullptr;
    // The class name alone decides this bit: a caller who sets it for another class has it
    // cleared.
    if (compare_nocase(class_name, "pelgor_longlist") == 0) style |= style_long_list;
    else style &= ~style_long_list;
    PelgorWindowClass *wc = PelgorFindOrAddClass(class_name, nullptr);
    if (!wc) return nullptr;
    // These refusals come before the handle is allocated and linked, so nothing has to be undone.
    if (wc->class_number == class_scrollbar && (style & 0x10)) return nullptr;
    if (wc->class_number == class_static && (style & 0x1F) == 14) return nullptr;
    if (!window_name) window_name = "";
    PelgorWindowRecord *parent_record = PelgorWindowOf(parent);
    // A parent handle that holds no window record counts as no parent, and the window is then
    // placed and made as a top-level one.
    if (!parent_record) parent = nullptr;

    PelgorHandle handle = PelgorAllocHandle(sizeof(PelgorWindowRecord), kind_window);
    if (!handle) return nullptr;
    auto *w = PelgorWindowOf(handle);
    w->style = style;
    w->ex_style = ex_style;
    w->parent = parent;
    w->control_id = id;
    w->procedure = wc->procedure ? wc->procedure : PelgorDefWindowProc;
    // Background 6 is stored as 0, so such windows count as having no background of their own.
    w->background = wc->background == 6 ? 0 : wc->background;
    w->class_number = wc->class_number;
    // Copied before anything else runs: a procedure may register classes and move records.
    PelgorHandle class_cursor = wc->cursor;
    PelgorHandle class_icon = wc->icon;
    PelgorWindowClass class_copy = *wc;
    class_copy.icon = class_icon;

    wxRect area = display_client_area();
    int32_t left = area.x;
    if (parent) {
        parent_record = PelgorWindowOf(parent);
        // New children are appended, which puts them at the bottom of the stacking order. A null
        // last_child means the list is empty.
        if (parent_record->last_child) {
            PelgorWindowOf(parent_record->last_child)->next_sibling = handle;
        } else {
            parent_record->first_child = handle;
        }
        parent_record->last_child = handle;
        // Windows opened from the main frame need display coordinates. With 0x2000 and a model
        // pane, the position is taken as relative to that pane. Without 0x2000 it is only held
        // clear of the menu bar: y 10 becomes 21, y 100 stays. With 0x2000 but no pane it is
        // shifted, so y 100 becomes 121.
        if (parent == PelgorMainFrame() && ((style & 0x26000) || !(style & style_child))) {
            PelgorHandle pane = (style & 0x2000) ? PelgorGetModelWindowPane(PelgorMenuBarFrame()) : nullptr;
            PelgorWindowRecord *pane_record = PelgorWindowOf(pane);
            if (pane_record && pane_record->toolkit_window) {
                wxPoint p = pane_record->toolkit_window->ClientToScreen(wxPoint(x, y));
                x = p.x;
                y = p.y;
            } else if (!(style & 0x2000)) {
                if (y < menu_bar_top) y = menu_bar_top;
                if (x < left) x = left;
            } else {
                y += menu_bar_top;
                x += left;
            }
        }
    } else if (!defaulted && !(style & (style_child | style_group_window))) {
        y += menu_bar_top;
        x += left;
    }
    // Widens push buttons evenly on both sides: x 100 with width 80 becomes x 97 with width 86, so
    // the centre stays put. This comes before the width is stored, so the record and the toolkit
    // window agree.
    if (w->class_number == class_button && (style & 0xF) < 2) {
        width += 6;
        x -= 3;
    }
    w->width = width;
    w->height = height;
    // Set before the toolkit window is made, so a radio button that carries the bit itself starts
    // the new group.
    if (style & style_group) group_pending = true;
    wxWindow *toolkit_parent = parent ? PelgorWindowOf(parent)->toolkit_window : nullptr;

    // This call may replace w->procedure with a control's own procedure, and that one, not the
    // class's, then receives wm_create below.
    wxWindow *tw = make_toolkit_window(handle, w, &class_copy, class_name, text_from_utf8(window_name), toolkit_parent,
                                       id, wxPoint(x, y), wxSize(width, height));
    w = PelgorWindowOf(handle);
    w->toolkit_window = tw;
    if (tw) {
        PelgorFindHandleForWindow(tw, handle, 0);
        wxSize client = tw->GetClientSize();
        w->client_width = client.x;
        w->client_height = client.y;
    }
    // This has to follow the assignment of toolkit_window, since PelgorSetCursor applies a cursor
    // only to a record that has one.
    PelgorSetCursor(handle, class_cursor);

    if (w->procedure) {
        PelgorCreateStruct create{};
        create.create_param = param;
        create.menu = reinterpret_cast<void *>(id);
        create.style = static_cast<int64_t>(style);
        // Sent while the window has its size, parent and cursor but before the visible style is
        // applied below. The result is not looked at; the code after the call checks only whether
        // the window still exists.
        w->procedure(handle, wm_create, 0, reinterpret_cast<int64_t>(&create));
    }
    w = PelgorWindowOf(handle);
    // Returning here also keeps tw from being used, as it may have gone with the record.
    if (!w) return nullptr;  // the procedure destroyed its own window
    // A group window stays hidden whatever its visible bit says.
    if (style & style_group_window) {
        w->group = 1;
        if (tw) tw->Hide();
    } else if (tw) {
        // Clears the minimum size that toolkit controls take from their initial size, so that they
        // can later be made smaller.
        tw->SetMinSize(wxDefaultSize);
        w->shown = (style & style_visible) ? 1 : 0;
        tw->Show(w->shown != 0);
    }
    return handle;
}

// The same creation with the arguments in another order; ex_style is 0 and the procedure sees a
// null create_param.
PelgorHandle PelgorCreateWindowEx(PelgorHandle parent, const char *class_name, uint32_t style,
                                  const char *window_name, int64_t id, int32_t x, int32_t y, int32_t width,
                                  int32_t height)
{
    return PelgorCreateWindow(0, class_name, window_name, style, x, y, width, height, parent, id, nullptr, nullptr);
}

int PelgorDestroyWindow(PelgorHandle window)
{
    if (!window) return 0;
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || w->destroyed) return 0;
    // Marked before any message goes out, so a handler of wm_destroy that destroys the same window
    // again gets 0 instead of starting a second teardown.
    w->destroyed = 1;
    // A toolkit frame deletes the menu bar attached to it, so the bar is moved to the main frame
    // while this frame still exists. If this is the main frame, PelgorActivateFrame returns at
    // once.
    if (window == menu_bar_frame) PelgorActivateFrame(nullptr);
    SendMessageEmulation(window, wm_destroy, 0, 0);
    w = PelgorWindowOf(window);
    if (!w) return 0;

    // Takes the window out of its parent's singly linked list. With children A, B, C, removing C
    // walks to B, clears B's next_sibling and makes B the last child; removing an only child
    // clears both ends.
    if (PelgorWindowRecord *p = PelgorWindowOf(w->parent)) {
        if (p->first_child == window) {
            p->first_child = w->next_sibling;
            if (!p->first_child) p->last_child = nullptr;
        } else {
            PelgorHandle before = p->first_child;
            while (before && PelgorWindowOf(before)->next_sibling != window) before = PelgorWindowOf(before)->next_sibling;
            if (before) {
                PelgorWindowOf(before)->next_sibling = w->next_sibling;
                if (p->last_child == window) p->last_child = before;
            }
        }
    }
    PelgorHandle child = w->first_child;
    while (child) {
        PelgorWindowRecord *c = PelgorWindowOf(child);
        if (!c) break;
        // With its parent cleared, the child skips the unlinking step in its own teardown, so this
        // walk is not disturbed. The next sibling must be read before the call, which frees the
        // child's record.
        c->parent = nullptr;
        PelgorHandle next = c->next_sibling;
        PelgorDestroyWindow(child);
        child = next;
    }
    w = PelgorWindowOf(window);
    w->first_child = w->last_child = nullptr;
    // Asked again because the handlers run since the first check may have made this the menu bar
    // frame once more.
    if (window == menu_bar_frame) PelgorActivateFrame(nullptr);
    if (window == last_owner_drawn_combo) last_owner_drawn_combo = nullptr;
    PelgorReleaseWindowDC(window);
    wxWindow *tw = w->toolkit_window;
    if (tw) {
        PelgorFindHandleForWindow(tw, window, 1);
        auto *link = dynamic_cast<PelgorWindowLink *>(tw);
        // The toolkit may delete the window only later, when the handle is already free, so the
        // link back to it is cut first.
        if (link) link->clear_window_handle();
        if (link || tw->IsTopLevel()) {
            tw->Destroy();
        } else {
            // A plain control may be the one whose event is running now: it goes when the
            // toolkit is idle, as the layer's own windows do.
            tw->Hide();
            // A window listed twice would be deleted twice. The wake-up makes the idle pass, which
            // empties the list, come without waiting for another event.
            if (!wxPendingDelete.Member(tw)) wxPendingDelete.Append(tw);
            wxWakeUpIdle();
        }
    }
    // The back buffer belongs to the record and has to go before the handle is freed, since the
    // pointer is read from that record.
    delete w->back_buffer;
    PelgorFreeHandle(window);
    return 1;
}

// Returns the cursor held before the call. A null cursor leaves the stored one in place and only
// applies it again, so null also serves to ask for the current cursor.
PelgorHandle PelgorSetCursor(PelgorHandle window, PelgorHandle cursor)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w) return nullptr;
    PelgorHandle previous = w->cursor;
    if (cursor && cursor != w->cursor) w->cursor = cursor;
    auto *record = PelgorRecordAs<PelgorCursorRecord>(w->cursor, kind_cursor);
    if (w->toolkit_window && record && record->cursor) w->toolkit_window->SetCursor(*record->cursor);
    return previous;
}

void PelgorActivateFrame(PelgorHandle window)
{
    if (!window) window = PelgorMainFrame();
    // Activating the frame that already has the bar does nothing, even if the current menu bar has
    // changed since.
    if (window == menu_bar_frame) return;
    if (PelgorWindowRecord *old = PelgorWindowOf(menu_bar_frame)) {
        // A toolkit menu bar can be attached to only one frame at a time, so it is detached here
        // before the new frame takes it. Setting null detaches the bar without deleting it.
        if (auto *frame = dynamic_cast<wxFrame *>(old->toolkit_window)) frame->SetMenuBar(nullptr);
    }
    // Recorded even when there is no bar yet or the window is not a toolkit frame, so
    // PelgorMenuBarFrame follows each change of activation.
    menu_bar_frame = window;
    PelgorWindowRecord *w = PelgorWindowOf(window);
    wxMenuBar *bar = PelgorToolkitMenuBar(current_menu_bar);
    if (w && bar) {
        if (auto *frame = dynamic_cast<wxFrame *>(w->toolkit_window)) frame->SetMenuBar(bar);
    }
}

PelgorHandle PelgorMenuBarFrame() { return menu_bar_frame; }
// Only stores the handle. The bar reaches a frame when PelgorActivateFrame next switches to a
// different window.
void PelgorSetCurrentMenuBar(PelgorHandle menu) { current_menu_bar = menu; }
PelgorHandle PelgorCurrentMenuBar() { return current_menu_bar; }
PelgorHandle PelgorLastOwnerDrawnCombo() { return last_owner_drawn_combo; }

// Resets the variables without touching a window or a menu. Clearing group_pending keeps a group
// left open from marking the first radio button made afterwards.
void PelgorForgetWindowState()
{
    menu_bar_frame = nullptr;
    current_menu_bar = nullptr;
    last_owner_drawn_combo = nullptr;
    group_pending = false;
}

}  // namespace winemu
