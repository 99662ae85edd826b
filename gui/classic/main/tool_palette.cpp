// The sketch tool palette: entries, painting, hover and presses.
#include "gui/classic/main/tool_palette.h"

#include <algorithm>
#include <cstring>

#include "gui/classic/outputs/analysis_palette.h"
#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/draw_context.h"
#include "gui/classic/shared/framed_item.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/main/sketch_mouse.h"
#include "gui/classic/main/tool_pictures.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/toolkit_windows.h"

using namespace winemu;

namespace {

// Draws a row of equal buttons and turns mouse messages into the choice of a sketch tool.
// tool_palette_proc receives the messages, entry_at finds the button under the mouse, and
// select_palette_tool stores the choice in the model window's sketch state, from which paint later
// reads it. The hover and tooltip entries are single values shared by all palette windows. A press
// that changes the tool also hands the mouse to the sketch window, through sketch_drag() and
// one_shot_tool, so palette and sketch must agree on those values.
constexpr int32_t left_margin = 2, top_margin = 2, classic_button_height = 23;
constexpr int16_t strip_cell = 16;
constexpr int colour_grey_text = 17, colour_button_text = 18;
constexpr int transparent = 1;

// An entry's place in the table is its place on the palette and differs from its tool number:
// entry 1 is tool 9. Palette indexes and tool numbers must not be mixed.
struct entry {
    int tool;
    int32_t name;
    int16_t column;  // of the picture strip: the picture code is column times 16
};
// The tool numbers of the sketch editor: 0 lock, 9 move and size, 1 variable, 2 box
// variable, 4 arrow, 3 rate, 6 shadow variable, 5 comment, 8 delete, 7 equations,
// 10 input/output object, 11 reference mode.
const entry entries[palette_entry_count] = {
    {0, msg_classic_tool_lock, 4},        {9, msg_classic_tool_move, 39},     {1, msg_classic_tool_variable, 16},
    {2, msg_classic_tool_box, 1},         {4, msg_classic_tool_arrow, 0},     {3, msg_classic_tool_rate, 11},
    {6, msg_classic_tool_shadow, 12},     {5, msg_classic_tool_comment, 6},   {8, msg_classic_tool_delete, 8},
    {7, msg_classic_tool_equations, 5},   {10, msg_classic_tool_io, 40},      {11, msg_classic_tool_refmode, 41},
};

// The entry drawn raised, -1 for none. It is changed only on mouse moves, which repaint both the
// old and the new entry.
int hover_entry = -1;
// The entry a press put the tooltip away for, -1 none: it stays away while the mouse
// rests there.
int tooltip_put_away = -1;

// Column 39 gives 624, which sketch_tool_picture divides by 16 to find the column again.
int64_t picture_code(int n) { return int64_t{entries[n].column} * strip_cell; }

// In the current look an entry shows its picture, when it has one, as a picture button.
bool shows_picture(int n) { return !icon_options().classic && sketch_tool_picture(picture_code(n)); }

// The inverse of sketch_palette_height: the classic 27 less two margins of 2 leaves 23.
int32_t palette_button_height() { return sketch_palette_height() - 2 * top_margin; }

// Painting, hovering and pressing all ask this, so a greyed palette also ignores the mouse.
bool palette_enabled(classic_window_rec *record)
{
    return classic_simulation_state() == classic_idle && active_model_window() == record;
}

int entry_at(int64_t lparam)
{
    // The coordinates are signed 16-bit halves of lparam; without the casts, a position left of or
    // above the window would read as a large positive number.
    int32_t x = static_cast<int16_t>(lparam & 0xFFFF) - left_margin;
    int32_t y = static_cast<int16_t>((lparam >> 16) & 0xFFFF) - top_margin;
    // Negative values must be refused before the division, which rounds towards zero: -3 / 64 is 0
    // and would hit the first button. A mouse x of 130 gives 128 / 64, entry 2.
    if (x < 0 || y < 0 || y >= palette_button_height()) return -1;
    int n = x / palette_button_width;
    return n < palette_entry_count ? n : -1;
}

void repaint_entry(PelgorHandle window, int n)
{
    // Accepting -1 lets the mouse handler pass the old and new hover entries without testing them.
    if (n < 0) return;
    PelgorRect r{left_margin + n * palette_button_width, 0, left_margin + (n + 1) * palette_button_width + 1,
                 top_margin + palette_button_height() + 1};
    PelgorInvalidateRect(window, &r, 1);
}

void paint(PelgorHandle window, classic_window_rec *record)
{
    PelgorPaintStruct ps{};
    PelgorHandle dc = PelgorBeginPaint(window, &ps);
    if (!dc) return;
    tag_sketch_state *s = model_window_state(record);
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    PelgorHandle face = PelgorCreateSolidBrush(PelgorGetSysColor(15));
    PelgorHandle old_brush = PelgorSelectObject(dc, face);
    // This fill is the palette's whole background, since the erase message is answered without
    // drawing anything.
    PelgorPatBlt(dc, 0, 0, static_cast<int32_t>(client.right), static_cast<int32_t>(client.bottom), 0x00F00021);
    PelgorSetBkMode(dc, transparent);
    bool enabled = palette_enabled(record);
    PelgorSetTextColor(dc, PelgorGetSysColor(enabled ? colour_button_text : colour_grey_text));
    // Selected mainly to get hold of the DC's own pen: the text buttons switch pens as they draw,
    // and the original goes back at the end.
    PelgorHandle old_pen = PelgorSelectObject(dc, PelgorGetStockObject(7));
    tag_draw_context *context = get_window_context(window, dc, nullptr);
    const int32_t button_height = palette_button_height();
    for (int n = 0; n < palette_entry_count; n++) {
        int32_t x = left_margin + n * palette_button_width, y = top_margin;
        bool pressed = s && s->palette_tool == n;
        bool raised = enabled && n == hover_entry;
        const char *name = GetResourceString(entries[n].name);
        // Without a draw context or a picture for the entry, the button falls through to the plain
        // text form below.
        if (context && shows_picture(n)) {
            tag_framed_item item{};
            item.content = picture_code(n);
            item.content_kind = framed_strip_picture;
            item.caption = name;
            item.x_margin = item.y_margin = 2;
            item.owner = record;
            item.disabled = !enabled;
            // The state is 1 for pressed, 0 for raised and -1 for flat; pressed wins when the
            // current tool is also under the mouse.
            draw_framed_item(context, x, y, palette_button_width, button_height, pressed ? 1 : raised ? 0 : -1, &item,
                             item_sketch_palette);
            continue;
        }
        // Set again for each text entry, because picture entries drawn in between work on the same
        // DC.
        PelgorSetTextColor(dc, PelgorGetSysColor(enabled ? colour_button_text : colour_grey_text));
        if (pressed || raised) {
            PelgorHandle light = PelgorGetStockObject(6), dark = classic_colours().shadow_pen
                                                                   ? classic_colours().shadow_pen
                                                                   : PelgorGetStockObject(7);
            // The first pen draws the left and top edges, the second carries on from the top right
            // corner down and back along the bottom. Dark first looks sunken, light first looks
            // raised. The lines form one path, so their order matters.
            PelgorSelectObject(dc, pressed ? dark : light);
            PelgorMoveToEx(dc, x, y + button_height - 1, nullptr);
            PelgorLineTo(dc, x, y);
            PelgorLineTo(dc, x + palette_button_width - 1, y);
            PelgorSelectObject(dc, pressed ? light : dark);
            PelgorLineTo(dc, x + palette_button_width - 1, y + button_height - 1);
            PelgorLineTo(dc, x, y + button_height - 1);
        }
        // A pressed label moves one pixel right and down with its button.
        int32_t d = pressed ? 1 : 0;
        PelgorDrawText(dc, name, static_cast<int32_t>(strlen(name)), x + d, y + d, palette_button_width,
                       button_height, 1, 0);
    }
    if (context) release_draw_context(context);
    PelgorSelectObject(dc, old_pen);
    // The brush must be out of the DC before it is deleted on the next line.
    PelgorSelectObject(dc, old_brush);
    PelgorDeleteObject(face);
    PelgorEndPaint(window, dc);
}

}  // namespace

int32_t sketch_palette_height()
{
    if (icon_options().classic) return classic_button_height + 2 * top_margin;
    // A picture box 34 high gives 34 + 7 + 4 = 45. Small pictures never make the palette lower
    // than the classic 27.
    return std::max(classic_button_height, tool_picture_box().height + tool_button_frame) + 2 * top_margin;
}

int palette_entry_tool(int n) { return n >= 0 && n < palette_entry_count ? entries[n].tool : -1; }

int select_palette_tool(classic_window_rec *record, int n, int relative)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s) return 0;
    if (relative) {
        // Only the sign of n counts in a relative call: any negative value goes one entry back,
        // and zero or more goes one forward.
        const int step = n < 0 ? -1 : 1;
        n = s->palette_tool;
        // Adding the count before the second remainder keeps the result from going negative: back
        // from entry 0 gives -1, then 11, and forward from 11 gives 0.
        n = ((n + step) % palette_entry_count + palette_entry_count) % palette_entry_count;
    }
    if (n < 0 || n >= palette_entry_count) return 0;
    s->palette_tool = n;
    s->tool = entries[n].tool;
    s->tool_kind = s->tool;  // the kind follows the tool; the Equations switch alone differs
    // The whole palette is repainted, as both the old and the new button change their look.
    if (s->palette_window) PelgorInvalidateRect(static_cast<PelgorHandle>(s->palette_window), nullptr, 1);
    return 1;
}

int64_t tool_palette_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    classic_window_rec *record = model_record_of(window);
    // a palette without an owning model window shows the analysis tools
    if (!record) return analysis_palette_proc(window, message, wparam, lparam);
    // Past this point the sketch state exists, which the button handlers rely on when they use it
    // without a test.
    if (!model_window_state(record)) return PelgorDefWindowProc(window, message, wparam, lparam);
    switch (message) {
    case wm_paint: paint(window, record); return 0;
    case wm_erase_background: return 1;
    case wm_size: PelgorInvalidateRect(window, nullptr, 1); return 0;
    case wm_mouse_move: {
        int n = palette_enabled(record) ? entry_at(lparam) : -1;
        // Repaints only when the entry changes, so moving within one button does not flicker. On a
        // disabled palette n is -1, which takes the raised look away.
        if (n != hover_entry) {
            repaint_entry(window, hover_entry);
            hover_entry = n;
            repaint_entry(window, n);
        }
        // After a press on entry 3 the tooltip stays away while the mouse is on 3. Moving to 4
        // clears the mark and shows that name, and going back to 3 shows its own again.
        if (n != tooltip_put_away) tooltip_put_away = -1;
        PelgorSetWindowToolTip(window, n >= 0 && tooltip_put_away < 0 ? GetResourceString(entries[n].name) : nullptr);
        return 0;
    }
    case wm_left_down: {
        int n = palette_enabled(record) ? entry_at(lparam) : -1;
        if (n >= 0) {
            tooltip_put_away = n;
            PelgorSetWindowToolTip(window, nullptr);
            tag_sketch_state *s = model_window_state(record);
            // Read before the selection overwrites it. It is stored plus one, so that entry 0 can
            // be told from the 0 that means no one-shot tool.
            const int before = s->palette_tool;
            if (select_palette_tool(record, n, 0) && before != n && s->sketch_child) {
                // a press carried onto the sketch and let go there places one object with
                // the new tool, then the tool before it comes back; let go anywhere else,
                // the new tool stays
                s->one_shot_tool = before + 1;
                sketch_drag().mouse_state = 7;
                // With the capture set, the moves and the release go to the sketch window even
                // while the mouse is still over the palette.
                PelgorSetCapture(static_cast<PelgorHandle>(s->sketch_child));
            }
        }
        return 0;
    }
    case wm_left_up:
        // the release came here after all: the tool chosen stays
        if (sketch_drag().mouse_state == 7) {
            sketch_drag().mouse_state = 0;
            // Cleared so that no earlier tool is brought back later.
            model_window_state(record)->one_shot_tool = 0;
            PelgorReleaseCapture();
        }
        return 0;
    default: return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}
