// The classic main window's menus: the menu bar of menu resource 79 in the model layer,
// the output layer's pop-up (menu 94) at position 1, and the one rule that greys every
// item of a command the program does not carry out.
#pragma once

#include "winemu/handles.h"

// Loads both menus and gives the bar to the main window. 1, or 0 when the language file
// holds no menu 79.
int load_main_menus(winemu::PelgorHandle main_window);
// Destroys the bar with its pop-ups and the pop-up the bar does not hold at the moment.
void release_main_menus();

// The model layer's menus (main thread; another thread's call is carried out there).
void reset_main_menus(winemu::PelgorHandle window);
// The output layer's menus.
void set_output_layer_menus(winemu::PelgorHandle window);

// The menu bar and its File (position 0) and Window (position 7) menus; null before
// load_main_menus.
winemu::PelgorHandle classic_menu_bar();
winemu::PelgorHandle classic_file_menu();
winemu::PelgorHandle classic_window_menu();
// 1 when the item of command may be chosen now.
int classic_command_enabled(int command);
