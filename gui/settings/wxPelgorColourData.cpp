// Colour data that carries the program's custom colours.
#include "gui/settings/wxPelgorColourData.h"

#include <cstdint>

#include "engine/session/preference_table.h"
#include "engine/runtime/gv.h"
#include "gui/app_support/draw_helpers.h"

namespace {
int32_t packed_from_colour(const wxColour &colour)
{
    // an unset custom colour counts as black, which the settings file leaves out
    if (!colour.IsOk()) return 0;
    return static_cast<int32_t>(colour.GetRGB() & 0xFFFFFF);
}
}  // namespace

void LoadCustomColours(wxColourData &data)
{
    for (int i = 0; i < 16; i++) data.SetCustomColour(i, colour_from_packed(session_preferences().custom_colours[i]));
}

void StoreCustomColours(const wxColourData &data)
{
    int32_t colours[16];
    for (int i = 0; i < 16; i++) {
        colours[i] = packed_from_colour(data.GetCustomColour(i));
        // set before the file is written, so an unreadable settings file still changes it
        session_preferences().custom_colours[i] = colours[i];
    }
    save_custom_colours(colours);
}

wxPelgorColourData::wxPelgorColourData()
{
    LoadCustomColours(*this);
}
