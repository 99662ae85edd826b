// The tool bars' current pictures and the end of the classic resources.
#include "engine/classic/tool_pictures.h"

#include <cstdio>
#include <iterator>

#include "engine/classic/classic_main_window.h"
#include "engine/classic/preferences/tool_button_metrics.h"
#include "engine/runtime/gv.h"
#include "winemu/bitmaps.h"
#include "winemu/dc.h"

using namespace winemu;

namespace {

// The archive's pictures by toolbar picture number (the toolkit road's tool bars show the
// same pictures for the same commands); null: the number has no picture.
const char *const toolbar_files[toolbar_picture_count] = {
    nullptr,
    "add-file.svg",            // 1 new model
    "open-folder.svg",         // 2 open model
    "diskettecolor.svg",       // 3 save
    "cut.svg",                 // 4
    "copy.svg",                // 5
    "clipboard.svg",           // 6 paste
    "print.svg",               // 7
    "control-panel.svg",       // 8 control panel
    "runs_compare.svg",        // 9 run manager
    "document.svg",            // 10 output window
    nullptr,
    "start-up.svg",            // 12 set up
    "play_simulate_modded.svg",  // 13 simulate
    nullptr,
    "stop-sign.svg",           // 15 leave the mode
    nullptr,
    "open-folder.svg",         // 17 browse for a run name
    nullptr, nullptr, nullptr, nullptr,
    "play_plausor.svg",        // 22 model tests
    nullptr, nullptr,
    "play_drevlin_modded.svg",  // 25 live mode
    nullptr, nullptr,
    "drevlin_reset_selected.svg",  // 28 reset the focused slider
    "go_down.svg",             // 29 step it down
    "diskette_save_as2.svg",   // 30 run under a chosen name
    "slider-tool.svg",         // 31 the live sliders
    "play_game.svg",           // 32 game
    "pause.svg",               // 33
};
static_assert(std::size(toolbar_files) == toolbar_picture_count);

PelgorHandle toolbar_pictures[toolbar_picture_count];
bool loaded = false;
PelgorHandle caption_font = nullptr;

// an index outside 0 to 6 counts as 2, whose size is the 20 of every other index
constexpr int caption_sizes[] = {10, 15, 20, 22, 24, 28, 32};

}  // namespace

const tag_icon_options &icon_options()
{
    static tag_icon_options options;
    static bool known = false;
    if (!known) {
        const tag_engine_preferences &p = engine_preferences;
        options.size = p.icon_size >= 0 && p.icon_size <= 6 ? p.icon_size : 2;
        options.classic = p.use_old_icons != 0;
        options.labels = !options.classic && p.icon_labels != 0;
        options.pixels = options.classic ? 16 : sketch_icon_size(options.size);
        known = true;
    }
    return options;
}

int toolbar_captions_shown()
{
    const tag_icon_options &o = icon_options();
    if (o.classic) return 0;
    if (o.labels) return 1;
    return o.size >= 3 ? 1 : 0;
}

int toolbar_caption_size() { return caption_sizes[icon_options().size]; }

PelgorHandle toolbar_caption_font()
{
    if (!caption_font) {
        PelgorLogFont log{};
        // the sizes count pixels, as points do on a screen of 72 dots an inch
        log.height = -(toolbar_caption_size() * 8 / 10);
        log.weight = 400;
        snprintf(log.face_name, sizeof log.face_name, "%s", "Pelgor Sans");
        caption_font = PelgorCreateFontIndirect(&log);
    }
    return caption_font;
}

void load_tool_pictures()
{
    if (loaded) return;
    const int side = icon_options().pixels;
    for (int n = 0; n < toolbar_picture_count; n++)
        toolbar_pictures[n] = toolbar_files[n] ? PelgorLoadProgramPicture(toolbar_files[n], side, side) : nullptr;
    loaded = true;
}

PelgorHandle toolbar_picture(int n) { return n >= 0 && n < toolbar_picture_count ? toolbar_pictures[n] : nullptr; }

void release_classic_resources()
{
    // the windows first: nothing that is still drawn may load a picture again
    destroy_classic_windows();
    for (PelgorHandle &picture : toolbar_pictures) {
        if (picture) PelgorDeleteObject(picture);
        picture = nullptr;
    }
    loaded = false;
    if (caption_font) PelgorDeleteObject(caption_font);
    caption_font = nullptr;
}
