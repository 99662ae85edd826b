// What other parts of the program ask of the classic model windows: the main menus put in
// step when a model window comes to the front, and the live values on the current model's
// sketch read again.
#pragma once

#include "gui/classic/main/model_window_record.h"
#include "engine/model/model_block.h"
#include "gui/winemu/handles.h"

// The main menus for window (a model window's frame) coming to the front: the model
// layer's bar with its Edit, View and Model menus and the Save and Print items enabled,
// and the window's model made the engine's current model. Without a model window the menus
// of no model. 0 when the user kept a simulation of another window's model going (the
// current model stays), else 1.
int reset_sketch_window_menus(winemu::PelgorHandle window);

// Reads the display values of the current model's window again, quietly, while it runs
// live. Nothing otherwise.
void refresh_live_sketch_values();
