// The custom-graphs page of the control panel: the current model's custom graph and table
// definitions, with buttons that edit, copy, create, delete, show and reorder them.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

constexpr int32_t custom_graph_page_template = 172;

enum : int32_t {
    custom_page_item_copy = 1641,
    custom_page_item_delete = 1642,
    custom_page_item_list = 1650,      // the definitions' names (several may be selected)
    custom_page_item_edit = 1651,
    custom_page_item_new = 1652,
    custom_page_item_show = 1653,
    custom_page_item_hidden = 1654,    // hidden at start
    custom_page_item_order = 1657,
};

// The page's dialog procedure, for the control panel to host on template 172.
int64_t custom_graph_page_proc(winemu::PelgorHandle page, uint32_t message, uint64_t wparam, int64_t lparam);
// The custom_graph_list_fill service: the names in order; count -1 disables the list until
// the page is next activated, when it fills it again. Nothing while no page is open.
void fill_custom_graph_list(char **names, int count);
// Places the list and the two rows of buttons for the page's client size.
void layout_custom_graph_page(winemu::PelgorHandle page);
