// Hosting a classic engine window in the toolkit windows: a docked output window on the
// main window, made on the main thread for a caller on any thread.
#pragma once

class wxPelgorOutputWindow;

// The new docked output window for the engine window class, titled title (both UTF-8), at
// least 200 x 200 pixels, hidden; a worker's call waits for it. Null once the program is
// shutting down.
wxPelgorOutputWindow *newgui_host_classic_window(const char *class_name, const char *title, int width, int height);
