// The user's settings folder.
#include "gui/settings/settings_folder.h"

#include <wx/filename.h>

#include "engine/runtime/settings_file.h"

// Takes the path of the engine's settings file and drops the file name, keeping the closing
// separator.
wxString GetSettingsFolder()
{
    char path[1100];
    engine_ini_path(path, 0);
    return wxFileName(wxString::FromUTF8(path)).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
}
