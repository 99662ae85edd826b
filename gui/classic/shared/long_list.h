// The long list control of the classic windows (class "Pelgor_longlist"): many text items,
// one line each, scrolled, chosen by mouse, keys or a typed first letter, found by text,
// and, with style bit 0x2, put in a new order by dragging; and the small dialog that uses
// it to let the user order a list of names.
//
// Messages (wParam, lParam): 1075 add text; 1076 delete item; 1077/1078 find text from an
// index (-1 none); 1079 count; 1080 current (-1 none); 1081 copy item text into a buffer
// (its length, -1 for a bad index); 1082 item length; 1083 insert text before an item;
// 1084 remove all; 1085 set current (-1 clears, no notice); 1091 set all (count, texts);
// 1092 read the order (initial indexes in present order) into an array; 1093 pixel offset
// of an item's line. Notices to the parent, posted as 273 with the control id and the code
// in the high half: 1086 Return or double click, 1087 focus lost, 1088 the user changed the
// current item, 1089 focus gained.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

enum : uint32_t {
    long_list_add = 1075,
    long_list_delete = 1076,
    long_list_find = 1077,
    long_list_find_next = 1078,
    long_list_count = 1079,
    long_list_current = 1080,
    long_list_get_text = 1081,
    long_list_text_length = 1082,
    long_list_insert = 1083,
    long_list_clear_all = 1084,
    long_list_set_current = 1085,
    long_list_set_items_message = 1091,
    long_list_read_order = 1092,
    long_list_line_offset = 1093,
};
enum : uint32_t {
    long_list_chosen = 1086,
    long_list_focus_lost = 1087,
    long_list_changed = 1088,
    long_list_focus_gained = 1089,
};
constexpr uint64_t long_list_reorderable = 0x2;
constexpr uint64_t long_list_partial_line = 0x100;
constexpr int32_t order_names_template = 189;

int64_t long_list_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);

// Replaces the list's contents by count texts (a reorderable list starts in order 0, 1, ...).
void long_list_set_items(winemu::PelgorHandle window, const char *const *texts, int count);
// Empties the list, frees its record and disables the window.
void long_list_clear(winemu::PelgorHandle window);

// Lets the user drag the names into a new order (template 189, titled by title). The new
// order as count old positions in a malloc'ed array of count + 1 (the caller frees it), or
// null when cancelled.
int *classic_order_names_dialog(const char *title, char **names, int count);
