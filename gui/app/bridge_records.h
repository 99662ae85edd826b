// The request records the engine's bridge calls hand to the application object: one
// record per service, built on the caller's stack, read and written by the service on the
// main thread while the caller waits. isMainThread says that the bridge ran on the main
// thread and called the service directly: nobody waits then.
#pragma once

#include <cstdint>
#include <string>

#include <wx/string.h>
#include <wx/thread.h>

// PELGOR_COMMAND_SCRIPT_FLAG_STRUCT (mode, argument as the sub-mode, made_on_gui_thread) is
// the engine's own.
#include "engine/runtime/run_flags.h"

class wxPelgorOutputWindow;

struct PELGOR_MODELOPEN_CLASS {
    bool isMainThread = wxIsMainThread();
    const char *path = nullptr;  // UTF-8, may be null or empty: the user is asked
    int32_t result = 0;          // 1 when the model is open afterwards
};

struct PELGOR_CHECKISMODELOPEN_CLASS {
    bool isMainThread = wxIsMainThread();
    const char *path = nullptr;
    int8_t closeIfOpen = 0;  // close the window's model instead of telling the user
    int32_t result = 0;      // 1 when a main window shows the file
};

struct PELGOR_UPDATE_RUNNAME_CLASS {
    bool isMainThread = wxIsMainThread();
};

struct PELGOR_SET_WORKBENCHVAR_CLASS {
    bool isMainThread = wxIsMainThread();
    const char *name = nullptr;  // the variable, with optional subscripts
    int32_t result = 0;          // not changed by the service
};

struct PELGOR_GET_SIM_SETUP_MODE_CLASS {
    bool isMainThread = wxIsMainThread();
    int32_t result = 0;  // the main window's run mode
};

struct PELGOR_MSGBOX_CLASS {
    int32_t result = 0;  // the engine's button code
    const char *text = nullptr;
    const char *caption = nullptr;
    int32_t style = 0;  // the engine's message-box style word
    bool isMainThread = wxIsMainThread();
};

struct PELGOR_CMD_SCRIPT_PROGRESS_UPDATE_STRUCT {
    wxString text;
    int32_t progress = 0;
    bool isMainThread = wxIsMainThread();
};

// A classic engine window to be hosted in a docked output window.
struct PELGOR_CLASSIC_WINDOW_HOST_CLASS {
    bool isMainThread = wxIsMainThread();
    const char *className = nullptr;  // the engine window class, UTF-8
    const char *title = nullptr;      // UTF-8
    int32_t width = 0, height = 0;    // wanted size; the window is never made smaller than 200 x 200
    wxPelgorOutputWindow *window = nullptr;  // the new window, hidden: the caller shows it
};

// A run's floating-point error, posted by value (never waited for): variable is the value
// slot being computed, or -1 (no error any more), -2 (an error while saving) or -3 (an
// error named by text); text is the engine's text copied, empty for none.
struct PELGOR_FLOATING_POINT_STRUCT {
    int64_t variable = -1;
    std::string text;
    double time = 0;
};
