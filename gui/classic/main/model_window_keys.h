// The keyboard of a classic model window: the sketch window's keys become palette tools,
// window commands posted to the frame and moves of the selection, the edit box's Escape
// and Return end the name being typed; and the model window's menus kept in step.
#pragma once

#include <cstdint>

#include "gui/classic/main/model_window_record.h"
#include "gui/winemu/handles.h"
#include "gui/winemu/messages.h"

// Message filters of the window-pair list: 0 when the message is not for window, else 1
// (the message was acted on, translated and dispatched, or consumed).
int sketch_key_filter(winemu::PelgorHandle window, winemu::PelgorMessage *message);
int parameter_box_filter(winemu::PelgorHandle window, winemu::PelgorMessage *message);

// The edit box's procedure: Return commits the name or value typed, Escape cancels it;
// the rest is the edit control's. name_box_key is its key part: 1 when it took the key.
int64_t name_box_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
int name_box_key(winemu::PelgorHandle box, uint32_t message, uint64_t key);

// What the sketch window does with one key message (256 down, 257 up; lParam bit 30 set
// for an auto-repeated key). Used by the filter and by the sketch window itself while no
// filter is entered for it.
void sketch_key_action(winemu::PelgorHandle window, uint32_t message, uint64_t key, int64_t lparam);

// The items of the window's edit menu (86) and view menu: copy and cut follow the
// selection and the lock level, undo and redo the undo chain.
void update_model_window_menus(classic_window_rec *record);
// The layout menu (99): lining up and sizing need the anchor object, spacing three
// selected objects, and the menu on the bar is greyed without a selection.
void update_arrange_menu(classic_window_rec *record);
