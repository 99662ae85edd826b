// The tool bars' current pictures and the end of the classic resources.
#include "gui/classic/main/tool_pictures.h"

#include <cstdio>
#include <iterator>

#include "gui/classic/main/classic_main_window.h"
#include "engine/analysis/tool_registry.h"
#include "engine/session/tool_button_metrics.h"
#include "engine/runtime/gv.h"
#include "gui/winemu/bitmaps.h"
#include "gui/winemu/dc.h"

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
    "maximize_window.svg",     // 8 show the model windows
    "line-chart-show.svg",     // 9 show the output windows
    "control-panel.svg",       // 10 control panel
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

// The sketch palette's pictures by strip column, each the picture the toolkit road's sketch
// tool bar shows for the same tool; the columns no palette tool uses have none.
const char *const sketch_tool_files[sketch_tool_picture_count] = {
    "curve-arrow.svg",   // 0 arrow
    "new_stock.svg",     // 1 box variable
    nullptr, nullptr,
    "lock.svg",          // 4 lock
    "function.svg",      // 5 equations
    "comment.svg",       // 6
    nullptr,
    "delete.svg",        // 8
    nullptr, nullptr,
    "flow.svg",          // 11 rate
    "shadow_var.svg",    // 12 shadow variable
    nullptr, nullptr, nullptr,
    "new_variable.svg",  // 16 variable
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "026-move.svg",      // 39 move and size
    "io_object.svg",     // 40 input/output object
    "refmode_graph.svg", // 41 reference mode
};
static_assert(std::size(sketch_tool_files) == sketch_tool_picture_count);

// The analysis tools' pictures by strip row times 10 plus column, as the toolkit road's
// analysis tool bars show them; the tools that edit files show none there, nor here.
const char *const analysis_tool_files[analysis_tool_picture_count] = {
    "bar-graph-horiz.svg", "bar-graph.svg", "runs_compare.svg", "document.svg",
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "function.svg", "gantt.svg", "scatter.svg", "scatter_cumulative.svg", "scatter_stacked.svg",
    "line-chart.svg", "line-chart-cumulative.svg", "line_chart_stacked.svg", "loops.svg", "outline.svg",
    "strip_causes.svg", "strip_uses.svg", "strip_graph.svg", "strip_graph_scatter_causes.svg",
    "strip_graph_scatter_uses.svg", "strip_graph_scatter.svg", "sens_causes.svg", "sens_uses.svg", "sens.svg",
    "tree.svg",
    "causes_tree.svg", "uses_tree.svg", "units.svg", "table_time_across.svg", "stats.svg", "plausor.svg",
    nullptr, "table_time_down.svg", "sens_traces.svg", "document_all.svg",
};
static_assert(std::size(analysis_tool_files) == analysis_tool_picture_count);
// A tool whose picture code is "none" (sensitivity to all) shows the picture the toolkit
// road's analysis tool bars give it, under a code of the row below the strip: the code for
// none is also the framed items' "nothing to draw".
const char *const no_icon_tool_file = "tornado-chart.svg";
constexpr int64_t no_icon_tool_code = int64_t{4 * 15} << 16;

PelgorHandle toolbar_pictures[toolbar_picture_count];
PelgorHandle sketch_tool_pictures[sketch_tool_picture_count];
PelgorHandle analysis_tool_pictures[analysis_tool_picture_count];
PelgorHandle no_icon_tool_picture = nullptr;
bool loaded = false;
PelgorHandle caption_font = nullptr;

// an index outside 0 to 6 counts as 2, whose size is the 20 of every other index
constexpr int caption_sizes[] = {10, 15, 20, 22, 24, 28, 32};

// The strip cell of a picture code: 16 wide, 15 high.
int strip_column(int64_t code) { return static_cast<int>((code & 0xFFFF) / 16); }
int strip_row(int64_t code) { return static_cast<int>(((code >> 16) & 0xFFFF) / 15); }

template <int count>
void load_table(PelgorHandle (&pictures)[count], const char *const (&files)[count], int side)
{
    for (int n = 0; n < count; n++) pictures[n] = files[n] ? PelgorLoadProgramPicture(files[n], side, side) : nullptr;
}

template <int count>
void release_table(PelgorHandle (&pictures)[count])
{
    for (PelgorHandle &picture : pictures) {
        if (picture) PelgorDeleteObject(picture);
        picture = nullptr;
    }
}

bool options_known = false;

// Every picture table and the caption font; loaded again when next needed.
void release_pictures()
{
    release_table(toolbar_pictures);
    release_table(sketch_tool_pictures);
    release_table(analysis_tool_pictures);
    if (no_icon_tool_picture) PelgorDeleteObject(no_icon_tool_picture);
    no_icon_tool_picture = nullptr;
    loaded = false;
    if (caption_font) PelgorDeleteObject(caption_font);
    caption_font = nullptr;
}

}  // namespace

const tag_icon_options &icon_options()
{
    static tag_icon_options options;
    if (!options_known) {
        const tag_engine_preferences &p = session_preferences();
        options.size = p.icon_size >= 0 && p.icon_size <= 6 ? p.icon_size : 2;
        options.classic = p.use_old_icons != 0;
        options.labels = !options.classic && p.icon_labels != 0;
        options.pixels = options.classic ? 16 : sketch_icon_size(options.size);
        options_known = true;
    }
    return options;
}

void forget_icon_options_for_test()
{
    release_pictures();
    options_known = false;
}

tag_picture_box tool_picture_box()
{
    const tag_icon_options &o = icon_options();
    const int side = o.pixels;
    return o.labels ? tag_picture_box{side + 6, side * 17 / 10} : tag_picture_box{side, side};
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
    load_table(toolbar_pictures, toolbar_files, side);
    load_table(sketch_tool_pictures, sketch_tool_files, side);
    load_table(analysis_tool_pictures, analysis_tool_files, side);
    no_icon_tool_picture = PelgorLoadProgramPicture(no_icon_tool_file, side, side);
    loaded = true;
}

PelgorHandle toolbar_picture(int n) { return n >= 0 && n < toolbar_picture_count ? toolbar_pictures[n] : nullptr; }

PelgorHandle sketch_tool_picture(int64_t code)
{
    if (code < 0) return nullptr;
    load_tool_pictures();
    const int column = strip_column(code);
    return column < sketch_tool_picture_count ? sketch_tool_pictures[column] : nullptr;
}

int64_t analysis_palette_code(int64_t icon) { return icon == tool_no_icon ? no_icon_tool_code : icon; }

PelgorHandle analysis_tool_picture(int64_t code)
{
    if (code == no_icon_tool_code) {
        load_tool_pictures();
        return no_icon_tool_picture;
    }
    if (code < 0) return nullptr;
    load_tool_pictures();
    const int row = strip_row(code), column = strip_column(code);
    if (row >= analysis_tool_picture_count / 10 || column >= 10) return nullptr;
    return analysis_tool_pictures[row * 10 + column];
}

void release_classic_resources()
{
    // the windows first: nothing that is still drawn may load a picture again
    destroy_classic_windows();
    release_pictures();
}
