// The view commands of a model window: new, rename, delete, choose, previous and next,
// reorder, the hidden-view switches, and finding the words of a variable across views.
#pragma once

#include "engine/sketch/sketch_window.h"

// New view (the current view's font goes with it), named by its place. 1.
int new_view_command(tag_sketch_window *window);
// Renames the view shown after asking (message 1591); an empty answer or cancel changes
// nothing. 1.
int rename_view_command(tag_sketch_window *window);
// Deletes the view shown after asking (message 1590), then shows the first view. 1.
int delete_view_command(tag_sketch_window *window);
// Offers the views and, last, a new view (message 61700) and shows the one chosen. 1.
int choose_view_command(tag_sketch_window *window);
// The completion of the choice: index among the views, one past them a new view; another
// index, or an unnamed view, changes nothing. 1.
int chosen_view_reply(tag_sketch_window *window, int index);
// Shows the view before (step -1) or after (+1) the one shown, passing views without a
// name; nothing at either end. 1.
int step_view_command(tag_sketch_window *window, int step);
// Puts the views into the order the user gives (message 1571); the view shown stays shown.
// 1.
int reorder_views_command(tag_sketch_window *window);
// 434 makes the view shown the hidden view shown beneath others (other hidden views are
// shown again), or an ordinary view when it is one; 435 switches between showing the
// linked hidden view beneath and showing none. The view is reloaded with its selection,
// and the menu items 434 and 435 follow. 1.
int set_view_list_mode(tag_sketch_window *window, int command);
// 360 asks for a variable (message 1569), 361 takes the workbench variable, 362 the one
// selected word's variable (searching on from it). Shows and selects its next word, on
// this view or the next view that has one; message 1570 when no view has one. 1.
int find_variable_on_sketch(tag_sketch_window *window, int command);
