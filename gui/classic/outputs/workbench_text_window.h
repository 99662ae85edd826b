// The workbench text window of the classic windows: the engine's workbench log (the
// variable lines the workbench shows) in a classic text window, which remembers its place
// when the user closes it.
#pragma once

struct tag_gui_services;

// The close kind of the window, for the close dispatcher.
constexpr int workbench_text_close_kind = 3;

// Puts the workbench log entries of the classic text window into services.
void install_workbench_text_window(tag_gui_services &services);
// The close dispatcher's entry for the window: it is forgotten and freed. 1.
int close_workbench_text_window(void *record);
