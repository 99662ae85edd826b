// Screenshots from tests on real windows, for a look at them afterwards: with
// PELGOR_SCREENSHOTS set to a folder, the picture goes there under its name; unset, nothing
// is taken. The X server's own picture is taken, since the toolkit's screen context can lag
// behind what the server shows.
#pragma once

#include <wx/gdicmn.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace winemu_test {

// Where a picture called name goes; empty when no folder is set or no name is given.
inline std::string screenshot_path(const char *name)
{
    const char *folder = getenv("PELGOR_SCREENSHOTS");
    if (!folder || !*folder || !name || !*name) return {};
    return std::string(folder) + "/" + name;
}

// The whole screen, or only area of it when area is not empty. False when nothing was
// written: no folder or name, an area off the screen, or the grab failed.
inline bool save_screenshot(const char *name, wxRect area = wxRect())
{
    const std::string out = screenshot_path(name);
    if (out.empty()) return false;
    std::vector<const char *> argv = {"import", "-window", "root"};
    std::string crop;
    if (!area.IsEmpty()) {
        area.Intersect(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
        if (area.IsEmpty()) return false;
        crop = std::to_string(area.width) + "x" + std::to_string(area.height) + "+" + std::to_string(area.x) + "+" +
               std::to_string(area.y);
        argv.push_back("-crop");
        argv.push_back(crop.c_str());
    }
    argv.push_back(out.c_str());
    argv.push_back(nullptr);
    return wxExecute(argv.data(), wxEXEC_SYNC) == 0;
}

// The window's area of the screen, drawn up to date first.
inline bool save_screenshot(wxWindow *window, const char *name)
{
    if (!window || screenshot_path(name).empty()) return false;
    window->Update();
    return save_screenshot(name, window->GetScreenRect());
}

}  // namespace winemu_test
