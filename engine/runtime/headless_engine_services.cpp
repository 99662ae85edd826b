// Headless bodies of the window-layer and GUI services that the engine core calls.
#include "engine/runtime/headless_engine_services.h"

#include <cstdio>

int MacMessageBox(const char *title, const char *text, int buttons)
{
    fprintf(stderr, "%s: %s\n", title ? title : "", text ? text : "");
    return 1;
}

void clear_status_line() {}

void newgui_set_command_script_flag(int32_t, int32_t) {}
