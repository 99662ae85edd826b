// The dark-appearance test and the colour helpers that follow it.
#include "gui/output/dark_mode.h"

#include <wx/settings.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/yfont.h"

// Combines the new-GUI preference with the system appearance into one dark flag, looked up afresh
// on each request and not cached, and hands it to force_white, where black or forced colour words
// turn white.
bool dark_mode_from(bool new_gui, bool system_dark) { return new_gui && system_dark; }

bool IsDarkMode()
{
    if (!session_preferences().toolkit_gui) return false;
    return dark_mode_from(true, wxSystemSettings::GetAppearance().IsDark());
}

int force_white(int32_t *colour_word, bool force, bool dark)
{
    if (!colour_word || !dark || (*colour_word != 0 && !force)) return 0;
    *colour_word = 0xFFFFFF;
    return 1;
}

int ForceWhiteInDarkMode(int32_t *colour_word, int force) { return force_white(colour_word, force != 0, IsDarkMode()); }

int ForceWhiteInRecords(int count, yfont *records, int force)
{
    // Looked up once before the loop, so all records are judged by the same appearance.
    bool dark = IsDarkMode();
    for (int i = 0; records && i < count; i++) force_white(&records[i].colour, force != 0, dark);
    return count;
}
