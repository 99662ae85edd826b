// The folder the program keeps the user's settings in, as file dialogs start there.
#pragma once

#include <wx/string.h>

// The folder of the settings file, with a closing "/": one store of settings, so one place.
wxString GetSettingsFolder();
