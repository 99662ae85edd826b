// Dark-appearance colours of the engine's classic windows.
#include "gui/classic/shared/dark_mode_colours.h"

#include <cstring>

#include "gui/classic/main/classic_main_window.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/yfont.h"

namespace {
constexpr uint32_t font_record_words = sizeof(yfont) / 4;
static_assert(font_record_words == 10);
constexpr int32_t white = 0xFFFFFF;
}  // namespace

bool engine_dark_mode() { return session_preferences().toolkit_gui != 0 && newgui_is_dark_appearance() != 0; }

int ForceWhiteInBlock(int count, tag_hblk_head **handle, uint32_t word_off, int force)
{
    if (!handle || !*handle || count < 0) return 0;
    const uint64_t end = uint64_t{word_off} + uint64_t(count) * font_record_words;
    if (end > (*handle)->curind) return 0;
    const bool dark = engine_dark_mode();
    for (int i = 0; dark && i < count; i++) {
        unsigned char *colour = hblk_bytes(handle, word_off + static_cast<uint32_t>(i) * font_record_words);
        int32_t word;
        memcpy(&word, colour, sizeof word);
        if (word == 0 || force) memcpy(colour, &white, sizeof white);
    }
    return count;
}

uint32_t DarkModeWindowColour() { return classic_colours().window; }
