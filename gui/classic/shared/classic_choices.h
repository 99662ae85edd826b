// The pick-one list of the classic windows (template 240) and the six-entry variable
// selection combo box that several classic dialogs share.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

// The list dialog: the items in order, selected preselected when 0 or more. The chosen
// index, -1 when cancelled or when the dialog cannot be made. Any thread; the dialog runs
// on the main thread.
int classic_list_dialog(const char *title, const char *const *items, int count, int selected);

// Fills combo box 1743 of dialog with the six selection texts and selects the entry of
// code; the entry index (0 for a code not listed). A null dialog only maps the code.
int fill_code_choice(winemu::PelgorHandle dialog, int code);
// The code of the combo box's selected entry (of index when dialog is null); -1 when
// nothing is selected or the entry is 6 or more.
int read_code_choice(winemu::PelgorHandle dialog, int index);

constexpr int list_template = 240;
constexpr int list_item_title = 1658;
constexpr int list_item_list = 1660;
constexpr int code_choice_item = 1743;
