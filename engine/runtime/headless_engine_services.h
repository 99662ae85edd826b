// Services that start-up, the worker threads and the shared flags call in layers that do
// not exist yet (native alerts, the status line, the toolkit GUI's notices). Headless
// bodies: what would be shown goes to standard error and the log; questions get the
// answer quiet mode gives (1).
#pragma once

#include <cstdint>

// Native alert (buttons 1 = OK). Returns the button pressed: 1.
int MacMessageBox(const char *title, const char *text, int buttons);

// Clears the engine's status line once a worker job has finished.
void clear_status_line();

// Tells the toolkit GUI that the command-script mode changed.
void newgui_set_command_script_flag(int32_t mode, int32_t argument);
