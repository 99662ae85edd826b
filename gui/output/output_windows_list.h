// The program's list of open output windows (graph, table and text windows), oldest first,
// and the calls that show, hide, lower and close them all. Main thread only; the "newgui_"
// calls are posted and return before the windows change, two posts acting in post order.
#pragma once

#include <functional>
#include <vector>

class wxWindow;
class wxPelgorOutputWindow;

std::vector<wxPelgorOutputWindow *> &get_output_windows_list();
void output_window_append(wxPelgorOutputWindow *window);
// Removes the first entry of window. false (and the list unchanged) when it is not listed.
bool output_window_erase(wxPelgorOutputWindow *window);

// The entries of a window menu, newest first: each a window, or a group of strip windows of
// one title made one after the other (newest first within the group).
std::vector<std::vector<wxPelgorOutputWindow *>> output_window_menu_groups();
// Called after every append to and erase from the list (one listener; empty for none), so
// that window menus follow the windows. It must not change the list itself.
void set_output_windows_listener(std::function<void()> listener);

// Shows and raises every listed window, oldest first.
void newgui_show_output_windows();
void newgui_hide_output_windows();
void newgui_lower_output_windows();
// Asks every listed window to close (force as given) and destroys each that accepts; a
// refusal (a kept window, unforced) does not stop the others.
void newgui_close_output_windows(int force);

// The same, at once. close_output_windows returns the number of windows that refused; with
// an owner it closes only the windows whose parent that is (the windows of its model).
void show_output_windows();
void hide_output_windows();
void lower_output_windows();
int close_output_windows(bool force, wxWindow *owner = nullptr);

// Sends the newest listed window behind the others unless it is kept or its parent is not
// parent; then, going back from it, each older strip window of the same title as a newest
// strip window, unless kept, stopping at the first that does not match.
void lower_latest_output_windows(wxWindow *parent);
