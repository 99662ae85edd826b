// The Window menu of the classic main window: every classic window listed by its title
// (commands 552 to 561 for the first ten, then one item that lists them all), a model
// window by its own (its file and view), choosing a listed window brings it forward.
#pragma once

#include "gui/winemu/handles.h"

// Lists window under title (a model window under its own) at the end of the Window menu.
void add_window_menu_entry(winemu::PelgorHandle window, const char *title);
// 1 when the window was listed; the items after it move up one place.
int remove_window_menu_entry(winemu::PelgorHandle window);
// Gives every shown item the title its window has now (a save under a new name, a view
// switched, a run named anew change it): as a menu opens.
void refresh_window_menu_labels();
// 552 to 561: the listed window of that item; 562: the user picks one of all listed
// windows; 578: the user picks one of the output windows (message 2145 when there is
// none). 1 when a window was brought forward.
int choose_window_from_menu(int command);
// Forgets every entry (the menus are about to go).
void clear_window_menu();
