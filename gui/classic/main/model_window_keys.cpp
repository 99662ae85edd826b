// Keys of the sketch window and the edit box, and the edit menu's states.
#include "gui/classic/main/model_window_keys.h"

#include "gui/classic/main/toolbar_commands.h"
#include "gui/classic/main/classic_main_menus.h"
#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/sketch_name_entry.h"
#include "gui/classic/main/sketch_nudge.h"
#include "gui/classic/main/sketch_sliders.h"
#include "gui/classic/dialogs/slider_settings_dialog.h"
#include "engine/sketch/sketch_undo.h"
#include "gui/classic/main/tool_palette.h"
#include "engine/runtime/gv.h"
#include "engine/sketch/sketch_view.h"
#include "engine/sketch/structure_paste.h"
#include "engine/sketch/view_links.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/menus.h"

using namespace winemu;

namespace {

// Codes from here on lie above 255, so they never collide with the letter and digit characters
// tested in the same switches.
constexpr uint64_t key_return = 269, key_shift = 272, key_control = 273, key_escape = 283;
constexpr uint64_t key_page_up = 289, key_page_down = 290, key_end = 291, key_home = 292;
constexpr uint64_t key_left = 293, key_up = 294, key_right = 295, key_down = 296, key_delete = 302;
constexpr uint64_t key_f3 = 370, key_f4 = 371, key_f5 = 372;
constexpr int64_t repeat_bit = 1 << 30;
constexpr uint16_t held_bits = 0xF000;
constexpr uint32_t menu_greyed = 1, menu_enabled = 0;

// The cast to 16 bits drops any sign extension before the mask; a state of 0x0001 therefore counts
// as not held, and one with its top bit set as held.
bool held(uint64_t key) { return (static_cast<uint16_t>(PelgorGetKeyState(static_cast<int32_t>(key))) & held_bits) != 0; }

// The command is queued for the frame instead of run here, so the key handler goes on and returns
// before the frame acts on it.
void post(classic_window_rec *record, int32_t command)
{
    PostMessageEmulation(model_frame(record), wm_command, static_cast<uint64_t>(command), 0);
}

// The palette entry of a plain letter key, -1 none.
int letter_tool(uint64_t key)
{
    // The results are zero-based palette entries, the same numbering the digit keys use. Letters
    // are matched in upper case. plain_key asks this table before its own letter cases, so a 'B'
    // or 'H' added here would hide the commands posted there.
    switch (key) {
    case 'A': case 'V': return 2;
    case 'C': return 4;
    case 'E': return 12;
    case 'F': return 5;
    case 'L': case 'S': return 3;
    case 'Q': return 10;
    case 'R': return 13;
    case 'T': return 14;
    case 'U': return 16;
    case 'W': return 11;
    case 'Y': return 15;
    default: return -1;
    }
}

// While the window carries sliders, the arrows step the slider that has the focus, Home
// resets it, Tab moves the focus and Return runs the model. true when the key was one of them.
bool slider_key(classic_window_rec *record, uint64_t key)
{
    constexpr uint64_t key_tab = 265;
    winemu::PelgorHandle any = nullptr;
    // Room for one handle is enough, since just the presence of a slider matters. With none, the
    // arrows, Home and the rest fall through to their usual meaning in plain_key.
    if (sketch_slider_windows(record, &any, 1) == 0) return false;
    switch (key) {
    case key_right: case key_up: slider_keyboard_command(1); return true;
    case key_left: case key_down: slider_keyboard_command(2); return true;
    case key_home: slider_keyboard_command(0); return true;
    case key_tab: slider_keyboard_command(-2); return true;
    case key_return: slider_keyboard_command(-1); return true;
    default: return false;
    }
}

void plain_key(classic_window_rec *record, tag_sketch_state *s, uint64_t key)
{
    // Sliders come first: in a window that carries them the arrows step a slider even while a
    // selection exists, so they neither nudge it nor change the view.
    if (slider_key(record, key)) return;
    if (key >= '1' && key <= '9') {
        // '1' gives entry 0 and '9' entry 8; '0' below follows as entry 9. Entries from 10 up are
        // reached by letter.
        select_palette_tool(record, static_cast<int>(key - '1'), 0);
        return;
    }
    if (key == '0') {
        select_palette_tool(record, 9, 0);
        return;
    }
    if (int tool = letter_tool(key); tool >= 0) {
        select_palette_tool(record, tool, 0);
        return;
    }
    // Read once here, it decides the meaning of the keys below: Home and End are ignored with a
    // selection, Delete is ignored without one, and the arrows switch between nudging and
    // stepping.
    bool selection = s->selection_state != 0;
    switch (key) {
    case 'B': post(record, 430); break;
    case 'H': post(record, s->hide_level ? 403 : 420); break;
    case key_f3: post(record, 362); break;
    case key_f5: post(record, 360); break;
    case key_end:
        if (!selection) post(record, 422);
        break;
    case key_home:
        if (!selection) post(record, 423);
        break;
    case key_down:
    case key_up:
    case key_left:
    case key_right:
        // with a selection the arrows move it; without one they step through views and tools
        if (selection) nudge_sketch_selection(record, key);
        else if (key == key_down) post(record, 422);
        else if (key == key_up) post(record, 423);
        else select_palette_tool(record, key == key_left ? -1 : 1, 1);
        break;
    case key_delete:
        if (selection) post(record, 348);
        break;
    default: break;  // the other function keys do nothing
    }
}

void control_key(classic_window_rec *record, uint64_t key)
{
    struct row {
        uint64_t key;
        int32_t command;
    };
    // One row per key, sent to the model window's frame. The keys in the switch below are left out
    // because they go to the main window or, for 'Z', depend on Shift.
    static const row posted[] = {{'A', 315}, {'C', 489}, {'F', 360}, {'G', 362}, {'H', 402}, {'I', 365},
                                 {'P', 488}, {'S', 487}, {'T', 531}, {'U', 532}, {'V', 490}, {'W', 492},
                                 {key_f4, 492}, {'X', 491}, {'Y', 425}, {key_f5, 361}};
    switch (key) {
    case 'B': post_main_command(3); return;
    case 'E': post_main_command(0); return;
    case 'R': post_main_command(1); return;
    // Shift turns Ctrl+Z into 425, the same command that Ctrl+Y posts through the table.
    case 'Z': post(record, held(key_shift) ? 425 : 424); return;
    default: break;
    }
    // The loop does not stop at a match, so a key entered in two rows would post both commands. A
    // key without a row, such as an arrow with Control held, does nothing.
    for (const row &r : posted)
        if (r.key == key) post(record, r.command);
}

// Relies on left, up, right and down having consecutive codes, 293 to 296.
bool is_arrow(uint64_t key) { return key >= key_left && key <= key_down; }

}  // namespace

void sketch_key_action(PelgorHandle window, uint32_t message, uint64_t key, int64_t lparam)
{
    if (message != wm_key_down) return;  // key ups are consumed
    // A held arrow keeps acting on each repeat; other keys act once per press, so holding Delete
    // or a command key does not post a stream of commands.
    if ((lparam & repeat_bit) && !is_arrow(key)) return;
    classic_window_rec *record = model_record_of(PelgorGetParent(window));
    tag_sketch_state *s = model_window_state(record);
    // Covers a window whose record is gone as well: model_record_of then gives null, which
    // model_window_state passes on as null.
    if (!s) return;
    // Escape and the page keys are handled before the Control test, so they act the same with
    // Control held, and sliders do not intercept them.
    if (key == key_escape) {
        // a selection ends first; with none the palette goes back to the pointer
        if (s->selection_state) s->selection_state = 0;
        else select_palette_tool(record, 0, 0);
        return;
    }
    if (key == key_page_down) {
        post(record, 328);
        return;
    }
    if (key == key_page_up) {
        post(record, 327);
        return;
    }
    // Pressing Control itself is sent to plain_key, where it matches nothing.
    if (held(key_control) && key != key_control) control_key(record, key);
    else plain_key(record, s, key);
}

int sketch_key_filter(PelgorHandle window, PelgorMessage *message)
{
    if (!message || message->window != window) return 0;
    // Key messages are acted on directly and not translated, so they yield no character messages
    // for the sketch window.
    if (message->message == wm_key_down || message->message == wm_key_up)
        sketch_key_action(window, message->message, message->wparam, message->lparam);
    else {
        PelgorTranslateMessage(message);
        PelgorDispatchMessage(message);
    }
    // The message has been dealt with or dispatched by now, so 1 is returned even for a key that
    // did nothing.
    return 1;
}

int name_box_key(PelgorHandle box, uint32_t message, uint64_t key)
{
    // Key-ups and ordinary typing give 0 and stay with the edit control.
    if (message != wm_key_down || (key != key_return && key != key_escape)) return 0;
    classic_window_rec *record = model_record_of(PelgorGetParent(box));
    // Without a live record there is no name entry to finish, so the key is left to the edit
    // control.
    if (!model_window_state(record)) return 0;
    // Return keeps what was typed, Escape drops it; a one-shot tool ends either way
    finish_name_entry(record, key == key_return ? 0 : 2, 1);
    return 1;
}

int64_t name_box_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    // Catches Return and Escape when they reach the box without passing parameter_box_filter.
    if (name_box_key(window, message, wparam)) return 0;
    return PelgorTextCtrlProc(window, message, wparam, lparam);
}

int parameter_box_filter(PelgorHandle window, PelgorMessage *message)
{
    if (!message || message->window != window) return 0;
    // Asked before translating, so the Return or Escape that ends the entry is not also turned
    // into a character or dispatched to the box.
    if (name_box_key(window, message->message, message->wparam)) return 1;
    PelgorTranslateMessage(message);
    PelgorDispatchMessage(message);
    return 1;
}

void update_model_window_menus(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    // Without an edit menu the view menu is not updated either.
    if (!s || !s->edit_menu) return;
    auto menu = static_cast<PelgorHandle>(s->edit_menu);
    // Copying is allowed up to lock level 2, changing the sketch only at level 0. With a selection
    // at level 1, 489 is enabled while 491, 432 and 348 are greyed by the next test.
    uint32_t g = s->selection_state && s->lock_level < 3 ? menu_enabled : menu_greyed;
    PelgorEnableMenuItem(menu, 489, g);
    if (s->lock_level) g = menu_greyed;
    PelgorEnableMenuItem(menu, 491, g);
    PelgorEnableMenuItem(menu, 432, g);
    PelgorEnableMenuItem(menu, 348, g);
    tag_sketch_window *sketch = s->sketch;
    PelgorEnableMenuItem(menu, 424, sketch && can_undo(sketch) && !s->lock_level ? menu_enabled : menu_greyed);
    PelgorEnableMenuItem(menu, 425, sketch && can_redo(sketch) && !s->lock_level ? menu_enabled : menu_greyed);
    // a kept structure pastes into any window whose sketch may change
    PelgorEnableMenuItem(menu, 490, kept_structure().model && !s->lock_level ? menu_enabled : menu_greyed);
    if (!s->view_menu) return;
    auto view_menu = static_cast<PelgorHandle>(s->view_menu);
    tag_sketch_view *view = sketch_window_view(sketch);
    // With no view loaded the flags read as 0, which leaves 434 unchecked and 435 checked.
    uint8_t flags = view ? view_record(view)->option : 0;
    PelgorCheckMenuItem(view_menu, 434, flags & view_flag_hidden ? uint32_t{menu_checked} : 0u);
    // The item shows the opposite of the flag: checked while the view is not unlinked.
    PelgorCheckMenuItem(view_menu, 435, flags & view_flag_unlinked ? 0u : uint32_t{menu_checked});
    PelgorEnableMenuItem(view_menu, 435, flags & view_flag_hidden ? menu_greyed : menu_enabled);
    PelgorEnableMenuItem(view_menu, 436, menu_greyed);
}

void update_arrange_menu(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s || !s->layout_menu || session_preferences().toolkit_gui) return;
    auto menu = static_cast<PelgorHandle>(s->layout_menu);
    tag_sketch_window *sketch = s->sketch;
    // The sketch's own anchor takes precedence; the copy in the state serves while there is no
    // sketch.
    int anchor = sketch ? sketch->last_selected : s->last_selected;
    bool open = s->selection_state && !s->lock_level;
    // Both copies of the anchor are cleared together, so a later selection cannot line up on an
    // object left over from an earlier one. Locking the sketch clears them too.
    if (!open) {
        s->last_selected = 0;
        if (sketch) sketch->last_selected = 0;
        anchor = 0;
    }
    // lining up and sizing follow the object a shift-click added last
    uint32_t g = anchor ? menu_enabled : menu_greyed;
    for (int command : {373, 375, 376, 377, 378, 379, 380}) PelgorEnableMenuItem(menu, command, g);
    // spacing needs three objects besides
    if (anchor) {
        // Counting starts at object 1 and stops at three, as more would not change the answer.
        // With two matching objects, 373 to 380 stay enabled while 381 and 382 are greyed; a
        // missing view counts none.
        tag_sketch_view *view = sketch_window_view(sketch);
        int counted = 0;
        for (int i = 1; view && i < view->object_count && counted < 3; i++) {
            const unsigned char *object = view_object(view, i);
            if (object && object[2] >= 10 && (object[3] & 0x01) && !(object[3] & 0x02)) counted++;
        }
        if (counted < 3) g = menu_greyed;
    }
    for (int command : {381, 382}) PelgorEnableMenuItem(menu, command, g);
    // the selecting items serve a window with nothing selected too; the rest need a selection
    uint32_t selected = open ? menu_enabled : menu_greyed;
    for (int command : {358, 363, 364, 432}) PelgorEnableMenuItem(menu, command, selected);
}
