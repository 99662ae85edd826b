// One value of the settings file at any time: the program reads the file at start and lets
// its table go, so a later reader reads the file itself.
#pragma once

#include <wx/string.h>

// The value of key as the file holds it; empty when the key is missing or empty, or when
// the file cannot be read. A table already loaded is read as it stands and kept (through
// the engine's line buffer: main thread only); without one the engine is left alone.
wxString read_setting_value(const char *key);
