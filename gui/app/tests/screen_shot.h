// A picture of the screen for a look at a window under test, written into the build folder
// (PELGOR_SHOT_DIR) as the X server shows it.
#pragma once

#include <string>

#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace screen_shot {

inline void save(wxWindow *window, const char *name)
{
    window->Raise();
    window->Refresh();
    window->Update();
    for (int i = 0; i < 30; i++) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    const std::string path = std::string(PELGOR_SHOT_DIR) + "/" + name;
    wxExecute(wxS("import -window root ") + wxString::FromUTF8(path.c_str()), wxEXEC_SYNC);
}

}  // namespace screen_shot
