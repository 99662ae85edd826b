// The window class record and the window record (handle kind 7) that every part of the
// emulation reads, the class table, and window creation and destruction.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

class wxWindow;
class wxBitmap;
class wxCaret;

namespace winemu {

// A window procedure: (window, message, wParam, lParam) -> result.
using PelgorWindowProc = int64_t (*)(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);

#pragma pack(push, 4)
struct PelgorWindowClass {
    uint32_t style;            // stored, not used
    PelgorWindowProc procedure;  // null: PelgorDefWindowProc
    int32_t class_extra;
    int32_t window_extra;
    void *instance;
    PelgorHandle icon;         // given to top-level frames of the class
    PelgorHandle cursor;       // set on every window of the class
    int64_t background;        // 0 none, else system colour index + 1 (6, 16, 25)
    const char *menu_name;
    const char *class_name;    // compared without regard to case
    uint32_t class_number;     // set by the table
};

// The Win32 creation record; only param, menu (the control id) and style are filled.
struct PelgorCreateStruct {
    void *create_param;
    void *instance;
    void *menu;
    PelgorHandle parent;
    int32_t cy, cx, y, x;
    int64_t style;
    const char *name;
    const char *class_name;
    uint64_t ex_style;
};
#pragma pack(pop)

// Class numbers of the built-in classes.
enum : uint32_t {
    class_button = 1,
    class_edit = 2,
    class_static = 3,
    class_listbox = 4,
    class_combobox = 5,
    class_tab_control = 6,
    class_scrollbar = 7,
    class_bitmap = 8,
    first_registered_class = 9,
};
constexpr int max_window_classes = 50;
constexpr int window_data_bytes = 20;

struct PelgorWindowRecord {
    PelgorObjectHeader header;
    wxWindow *toolkit_window;  // null only for a "Bitmap" window made without a bitmap
    wxBitmap *back_buffer;
    wxCaret *caret;
    PelgorHandle cached_dc;
    PelgorHandle parent;
    PelgorHandle first_child, last_child;  // stacking order, first = top
    PelgorHandle next_sibling;
    uint64_t style;
    uint64_t ex_style;
    PelgorHandle cursor;
    int64_t control_id;        // for "Bitmap" windows the bitmap handle
    PelgorWindowProc procedure;
    PelgorHandle paint_dc;
    PelgorHandle font;
    uint32_t class_number;
    int64_t background;
    int32_t width, height;
    int32_t client_width, client_height;
    int16_t h_scroll_offset, v_scroll_offset;
    uint8_t window_data[window_data_bytes];
    uint8_t shown;             // 0 hidden, 1 shown, 2 hidden with its group window
    uint8_t dialog_kind;       // 0 plain, 1 modeless dialog, 2 modal dialog, 255 page
    uint8_t menu_bar_owner;
    uint8_t shown_without_activation;
    uint8_t group;             // never shown itself; show and hide act on the children
    uint8_t dc_use_count;
    uint8_t destroyed;
    // a modal dialog ended while it initialised: it is never shown, its result is this
    uint8_t ended_before_shown;
    int64_t early_result;
};

// The window record of a handle, null when the slot holds no window record.
inline PelgorWindowRecord *PelgorWindowOf(PelgorHandle window)
{
    return PelgorRecordAs<PelgorWindowRecord>(window, kind_window);
}

// --- class table ---
// 1 when the class is in the table afterwards (a name already there, in any case, keeps
// its first record), 0 when the table was full.
int PelgorRegisterClass(const PelgorWindowClass *window_class);
// The table's record for the name; with a record given and the name missing, a copy is
// added. Null when missing without a record, or when the table is full (fatal message).
PelgorWindowClass *PelgorFindOrAddClass(const char *class_name, const PelgorWindowClass *window_class);
int PelgorUnregisterClass(const char *class_name);
int PelgorGetClassInfo(void *instance, const char *class_name, PelgorWindowClass *out);
int PelgorGetClassName(PelgorHandle window, char *buffer, int size);
// Frees the class table and its names; the next lookup seeds the built-in classes again.
void PelgorReleaseClassTable();

// --- windows ---
constexpr int32_t default_position = INT32_MIN;  // 0x80000000: the display's client area

PelgorHandle PelgorCreateWindow(uint64_t ex_style, const char *class_name, const char *window_name,
                                uint64_t style, int32_t x, int32_t y, int32_t width, int32_t height,
                                PelgorHandle parent, int64_t id, void *instance, void *param);
PelgorHandle PelgorCreateWindowEx(PelgorHandle parent, const char *class_name, uint32_t style,
                                  const char *window_name, int64_t id, int32_t x, int32_t y,
                                  int32_t width, int32_t height);
int PelgorDestroyWindow(PelgorHandle window);
PelgorHandle PelgorSetCursor(PelgorHandle window, PelgorHandle cursor);
void PelgorActivateFrame(PelgorHandle window);
// The window's handle first among its parent's children, the toolkit left alone: for a
// top-level window that the window manager has brought forward.
void PelgorMoveToFront(PelgorHandle window);
int64_t PelgorMapWindowStyle(uint32_t style);
// The toolkit style of a top-level window (a frame or a dialog): the mapped style, with the
// window manager's decorations the style asks for: a caption gives a title bar (and no
// toolkit border, which would take the decorations away), the system menu a close button.
long PelgorTopLevelStyle(uint32_t style);

// The window whose toolkit frame carries the menu bar, 0 before the first activation.
PelgorHandle PelgorMenuBarFrame();
// The current menu bar record (kind 6) that activation moves between frames; 0 none.
void PelgorSetCurrentMenuBar(PelgorHandle menu);
PelgorHandle PelgorCurrentMenuBar();
// The last owner-drawn combo box made (a dialog's end closes its pop-up).
PelgorHandle PelgorLastOwnerDrawnCombo();
// Forgets the menu-bar frame, the current menu bar and the other window-layer state.
void PelgorForgetWindowState();

}  // namespace winemu
