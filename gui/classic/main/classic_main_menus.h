// The classic main window's menus: the menu bar of menu resource 79 in the model layer,
// the output layer's pop-up (menu 94) at position 1, and the one rule that greys every
// item of a command the program does not carry out.
#pragma once

#include "gui/winemu/handles.h"

// Loads both menus and gives the bar to the main window. 1, or 0 when the language file
// holds no menu 79.
int load_main_menus(winemu::PelgorHandle main_window);
// Destroys the bar with its pop-ups and the pop-up the bar does not hold at the moment.
void release_main_menus();

// The model layer's menus (main thread; another thread's call is carried out there).
void reset_main_menus(winemu::PelgorHandle window);
// The output layer's menus.
void set_output_layer_menus(winemu::PelgorHandle window);

// A model window's Edit, View and Layout menus at positions 1 to 3 of the bar, in place
// of the main window's own; the bar holds them but never destroys them.
void show_model_window_menus(winemu::PelgorHandle edit, winemu::PelgorHandle view, winemu::PelgorHandle layout);
// 1 while the window's menus whose Edit menu is edit are on the bar.
int model_window_menus_shown(winemu::PelgorHandle edit);
// The main window's own pop-ups come back when the bar holds the window's menus: a window
// calls it before it destroys them.
void withdraw_model_window_menus(winemu::PelgorHandle edit);

// The menu bar and its File (position 0) and Window (position 7) menus; null before
// load_main_menus.
winemu::PelgorHandle classic_menu_bar();
winemu::PelgorHandle classic_file_menu();
winemu::PelgorHandle classic_window_menu();
// 1 when the item of command may be chosen now.
int classic_command_enabled(int command);
// Every item of the main window's own menus takes the state the rule gives its command,
// positions 1 to 3 theirs, and the bar is drawn again (main thread).
void refresh_main_menu_states();
// The same as a menu opens, without drawing the bar again.
void refresh_opened_menu_states();
// The menus follow a change of the simulation mode (state: 0 idle, 1 set-up, 3 live);
// the rule reads the mode itself. Any thread (another thread's call is carried out on the
// main thread).
void set_simulation_menus(int state);

// File > Print Setup...: the print set-up dialog for the window in front, which the main
// window runs itself. Its number is no window's command (the windows take 494 as their
// own Save As).
constexpr int classic_print_setup_command = 486;
// File > Close Model: the close command of the windows, which the main window gives the
// model window even when another window is in front.
constexpr int classic_close_model_command = 492;
// Ctrl+T: the model window's model check, which the main window hands to the model window.
constexpr int classic_check_model_command = 531;
