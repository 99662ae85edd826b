// Which windows the program shows: the toolkit GUI or the classic emulated windows. The
// choice is stored in the third "NewGui" field and takes effect at the next start; the
// running program keeps the windows it started with.
#pragma once

#include "engine/model/model_block.h"

// Flips the stored choice for the next start, writes the preferences and tells the user
// (message 3857 when the toolkit windows come next, 3856 when the classic ones do, caption
// 3881). The running program's road (toolkit_gui) stays as it is.
void newgui_toggle_new_gui();
// 1 once newgui_toggle_new_gui has changed the stored choice in this session.
int newgui_setting_changed();

// Every window answers 1.
int newgui_is_gui_window(const void *window);

// The model's classic-sketch flag: false without a model, true when the model has no
// settings record, else the settings' flag byte. Setting it changes nothing without a
// model or settings record; toggling gives the new value.
bool model_old_sketch_active(model_hnd model);
void set_model_old_sketch(model_hnd model, bool on);
bool toggle_model_old_sketch(model_hnd model);
