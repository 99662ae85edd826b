// Window procedures of the standard controls: list boxes, combo boxes, check boxes and
// edit fields answer their Win32 control messages from their toolkit controls and pass
// every other message to the default procedure.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

class wxCheckBox;

namespace winemu {

enum : uint32_t {
    bm_get_check = 240,
    bm_set_check = 241,
    lb_add_string = 384,
    lb_insert_string = 385,
    lb_delete_string = 386,
    lb_reset_content = 388,
    lb_set_sel = 389,
    lb_set_cur_sel = 390,
    lb_get_sel = 391,
    lb_get_cur_sel = 392,
    lb_get_text = 393,  // wParam: item index | buffer size << 32
    lb_get_text_len = 394,
    lb_get_count = 395,
    lb_get_top_index = 398,
    lb_find_string = 399,
    lb_get_sel_count = 400,
    lb_get_sel_items = 401,
    lb_set_top_index = 407,
    lb_sel_item_range = 411,
    lb_find_string_exact = 418,
    cb_set_edit_sel = 322,
    cb_add_string = 323,
    cb_delete_string = 324,
    cb_get_count = 326,
    cb_get_cur_sel = 327,
    cb_get_lb_text = 328,  // wParam: buffer size
    cb_get_lb_text_len = 329,
    cb_insert_string = 330,
    cb_reset_content = 331,
    cb_find_string = 332,
    cb_select_string = 333,
    cb_set_cur_sel = 334,
    cb_show_dropdown = 335,
    cb_get_dropped_control_rect = 338,
    cb_find_string_exact = 344,
    em_get_sel = 176,
    em_set_sel = 177,
    em_scroll_caret = 183,
    em_get_modify = 184,
    em_set_modify = 185,
    em_replace_sel = 194,
    em_limit_text = 197,
    em_set_margins = 211,
    em_get_margins = 212,
    em_select_all = 216,
};

// Owner-drawn list and combo boxes ask their owner window to measure (message 44) and draw
// (message 43) each item with these records; lParam points at the record.
constexpr uint32_t wm_draw_item = 43;
constexpr uint32_t wm_measure_item = 44;
#pragma pack(push, 4)
struct PelgorMeasureItemRecord {
    uint32_t control_type, control_id, item_index, item_width, item_height;
    uint64_t item_data;
};
struct PelgorDrawItemRecord {
    uint32_t control_type, control_id, item_index, action, state;
    uint64_t item_window, dc;
    int64_t left, top, right, bottom;
    uint64_t item_data;
};
#pragma pack(pop)

// The item texts of LB_GETTEXT and CB_GETLBTEXT are cut to the caller's buffer: its size
// rides in wParam (LB_GETTEXT: bits 32 to 63 above the index; CB_GETLBTEXT: all of it).
// The result is the whole text's length in characters, as before; a size of 0 writes
// nothing. These helpers pack the word.
int64_t PelgorListBoxGetText(PelgorHandle list, int32_t index, char *buffer, uint32_t size);
int64_t PelgorComboBoxGetText(PelgorHandle combo, char *buffer, uint32_t size);

// A check box's state: 0 unchecked, 1 checked, 2 the third state of a three-state box
// (button styles 5 and 6); setting 2 on a two-state box checks it.
int PelgorCheckBoxState(const wxCheckBox *box);
void PelgorSetCheckBoxState(wxCheckBox *box, int state);

int64_t PelgorCheckBoxProc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
int64_t PelgorListBoxProc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
int64_t PelgorUDListBoxProc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
int64_t PelgorComboBoxProc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
int64_t PelgorUDComboBoxProc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
int64_t PelgorTextCtrlProc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);

}  // namespace winemu
