// The colour button's and the colour palette's window procedures, and the modal pick.
#include "gui/classic/shared/colour_button.h"

#include <cstdio>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/draw_context.h"
#include "gui/classic/shared/framed_item.h"
#include "engine/runtime/colour_font_text.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/settings_file.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

constexpr int columns = 8;
constexpr int cell_width = 18, cell_height = 12, column_step = 20, row_step = 14, first_cell = 2;
constexpr int first_custom_cell = 48;
constexpr int32_t unset_custom_colour = 0xC0C0C0;
constexpr uint32_t key_escape = 283;
constexpr uint64_t left_button_held = 0x1;  // in a mouse message's wParam
constexpr int metric_screen_width = 16, metric_screen_height = 17;
constexpr int colour_button_face = 15;
constexpr uint32_t popup_style = 0x80000000u;
constexpr uint32_t child_visible_style = 0x50000000u;
constexpr int palette_id = 100;
const char no_colour_text[] = "-";

// Row 0 the greys; rows 1 to 5 eight hues from dark to pale; rows 6 and 7 the custom colours.
constexpr int32_t fixed_colours[first_custom_cell] = {
    colour_none, 0xFFFFFF, 0xC0C0C0, 0xA0A0A0, 0x808080, 0x5C5C5C, 0x404040, 0x000000,
    0x000080, 0x004080, 0x008080, 0x008000, 0x808000, 0x800000, 0x800080, 0x400080,
    0x0000C0, 0x0060C0, 0x00C0C0, 0x00C000, 0xC0C000, 0xC00000, 0xC000C0, 0x8000C0,
    0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0x8000FF,
    0x8080FF, 0x80C0FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF8080, 0xFF80FF, 0xC080FF,
    0xC0C0FF, 0xC0E0FF, 0xC0FFFF, 0xC0FFC0, 0xFFFFC0, 0xFFC0C0, 0xFFC0FF, 0xE0C0FF,
};

// The one palette open at a time (it runs modally on the main thread).
struct palette_state {
    int selected = 0;  // cell + 1; 0 none; negative while the pointer is off the selected cell
    int style = 0;
    PelgorHandle shell = nullptr;
} palette;

int32_t low_x(int64_t lparam) { return static_cast<int16_t>(lparam & 0xFFFF); }
int32_t high_y(int64_t lparam) { return static_cast<int16_t>((lparam >> 16) & 0xFFFF); }

int32_t button_colour(PelgorHandle w) { return static_cast<int32_t>(PelgorGetWindowLong(w, 0) & 0xFFFFFFFF); }
int button_style(PelgorHandle w) { return PelgorGetWindowWord(w, 4); }
// Bytes 0 to 7 go together: the emulation's window longs are 8 bytes wide.
void store_button(PelgorHandle w, int32_t colour, int style)
{
    const uint64_t packed = static_cast<uint32_t>(colour) | (static_cast<uint64_t>(style & 0xFFFF) << 32);
    PelgorSetWindowLong(w, 0, static_cast<int64_t>(packed));
}

void fill_background(PelgorHandle dc, const PelgorRect &area)
{
    PelgorHandle face = PelgorCreateSolidBrush(PelgorGetSysColor(colour_button_face));
    PelgorHandle old = PelgorSelectObject(dc, face);
    PelgorPatBlt(dc, 0, 0, static_cast<int32_t>(area.right), static_cast<int32_t>(area.bottom), 0x00F00021);
    PelgorSelectObject(dc, old);
    PelgorDeleteObject(face);
}

// A swatch, or "-" for no colour.
void draw_swatch(tag_draw_context *context, int32_t x, int32_t y, int32_t w, int32_t h, int state, int32_t colour)
{
    tag_framed_item item{};
    item.background_mode = 2;
    if (colour == colour_none) {
        item.content = reinterpret_cast<int64_t>(no_colour_text);
        item.content_kind = framed_text_centred;
    } else {
        item.content = static_cast<uint32_t>(colour);
        item.content_kind = framed_swatch;
    }
    draw_framed_item(context, x, y, w, h, state, &item, item_engine_control);
}

void paint_button(PelgorHandle window)
{
    tag_draw_context *context = get_paint_context(window);
    if (!context) return;
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    fill_background(context->drawing_device, client);
    int32_t colour = button_colour(window);
    const int style = button_style(window);
    if (colour != colour_none && (style & colour_button_nearest))
        colour = static_cast<int32_t>(PelgorGetNearestColor(context->drawing_device, static_cast<uint32_t>(colour)));
    draw_swatch(context, 0, 0, static_cast<int32_t>(client.right), static_cast<int32_t>(client.bottom),
                (style & colour_button_pressed) ? 1 : 0, colour);
    release_draw_context(context);
}

void set_pressed(PelgorHandle window, bool pressed)
{
    const int style = button_style(window);
    if (((style & colour_button_pressed) != 0) == pressed) return;
    store_button(window, button_colour(window), pressed ? style | colour_button_pressed : style & ~colour_button_pressed);
    PelgorInvalidateRect(window, nullptr, 0);
}

bool inside_client(PelgorHandle window, int64_t lparam)
{
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    const int32_t x = low_x(lparam), y = high_y(lparam);
    return x >= 0 && y >= 0 && x < client.right && y < client.bottom;
}

void released(PelgorHandle window)
{
    PelgorReleaseCapture();
    if (!(button_style(window) & colour_button_pressed)) return;
    PelgorRect rect{};
    PelgorGetWindowRect(window, &rect);
    const int style = button_style(window) & ~colour_button_pressed;
    int32_t colour = button_colour(window);
    const int32_t picked = pick_colour(window, static_cast<int32_t>(rect.left), static_cast<int32_t>(rect.top),
                                       static_cast<int32_t>(rect.bottom - rect.top), 0, style, colour);
    if (!PelgorIsWindow(window)) return;
    if (picked != colour_cancelled) colour = picked;
    store_button(window, colour, style);
    const int64_t id = PelgorGetDlgCtrlID(window);
    if (PelgorHandle parent = PelgorGetParent(window))
        SendMessageEmulation(parent, wm_command, static_cast<uint64_t>(id & 0xFFFF), reinterpret_cast<int64_t>(window));
    // the parent may have closed the dialog the button sits in
    if (PelgorIsWindow(window)) PelgorInvalidateRect(window, nullptr, 0);
}

void paint_palette(PelgorHandle window)
{
    tag_draw_context *context = get_paint_context(window);
    if (!context) return;
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    fill_background(context->drawing_device, client);
    for (int cell = 0; cell < colour_palette_cells; cell++) {
        int32_t colour = palette_colour(cell);
        if (cell == 0 && !(palette.style & colour_button_allow_none)) colour = 0;
        const int32_t x = first_cell + (cell % columns) * column_step, y = first_cell + (cell / columns) * row_step;
        draw_swatch(context, x, y, cell_width, cell_height, palette.selected == cell + 1 ? 1 : 0, colour);
    }
    release_draw_context(context);
}

}  // namespace

int32_t palette_colour(int cell)
{
    if (cell < 0 || cell >= colour_palette_cells) return colour_none;
    if (cell < first_custom_cell) return fixed_colours[cell];
    char key[32];
    snprintf(key, sizeof key, "CustomColor%2d", cell - first_custom_cell);
    if (!ini_table_loaded() || !get_profile_string(key, "")) return unset_custom_colour;
    const char *end = nullptr;
    const int32_t colour = read_colour_field(text_path.line_buffer, &end);
    return colour < 0 || end == text_path.line_buffer ? unset_custom_colour : colour;
}

int palette_cell_at(int32_t x, int32_t y)
{
    if (x < first_cell || y < first_cell) return -1;
    const int column = (x - first_cell) / column_step, row = (y - first_cell) / row_step;
    if (column >= columns || row >= columns) return -1;
    const int32_t left = first_cell + column * column_step, top = first_cell + row * row_step;
    if (x >= left + cell_width || y < top || y >= top + cell_height) return -1;
    return row * columns + column;
}

void palette_origin(int32_t x, int32_t y, int32_t height, int above, int32_t screen_width, int32_t screen_height,
                    int32_t *left, int32_t *top)
{
    *top = y + height - 4;
    if (above || *top + colour_palette_height > screen_height) *top = y - colour_palette_height - 4;
    *left = x > screen_width - colour_palette_width ? screen_width - colour_palette_width : x;
}

int32_t pick_colour(PelgorHandle owner, int32_t x, int32_t y, int32_t height, int above, int style, int32_t current)
{
    if (palette.shell) return colour_cancelled;  // one at a time
    int32_t left = 0, top = 0;
    palette_origin(x, y, height, above, PelgorGetSystemMetrics(metric_screen_width),
                   PelgorGetSystemMetrics(metric_screen_height), &left, &top);
    palette.style = style;
    palette.selected = 0;
    for (int cell = 0; cell < colour_palette_cells && !palette.selected; cell++) {
        if (cell == 0 && !(style & colour_button_allow_none)) continue;
        if (palette_colour(cell) == current) palette.selected = cell + 1;
    }
    scratch_held hold;
    // the shell runs modally; the palette inside it gets the mouse
    PelgorHandle shell = PelgorCreateDialogWindow(0, owner, PelgorDefWindowProc, popup_style, "", left, top,
                                                  colour_palette_width, colour_palette_height, 2);
    if (!shell) return colour_cancelled;
    palette.shell = shell;
    PelgorRect client{};
    PelgorGetClientRect(shell, &client);
    PelgorHandle cells = PelgorCreateWindow(0, classic_class_name(class_color), "", child_visible_style, 0, 0,
                                            static_cast<int32_t>(client.right), static_cast<int32_t>(client.bottom),
                                            shell, palette_id, nullptr, nullptr);
    int64_t ended = 0;
    if (cells) {
        PelgorSetFocus(cells);
        ended = PelgorRunModalDialog(shell);
    }
    PelgorReleaseCapture();
    PelgorDestroyWindow(shell);
    palette.shell = nullptr;
    const int cell = static_cast<int>(ended) - 1;
    if (cell < 0 || cell >= colour_palette_cells) return colour_cancelled;
    if (cell == 0) return (style & colour_button_allow_none) ? colour_none : 0;
    return palette_colour(cell);
}

int64_t colour_button_window_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    switch (message) {
    case wm_paint:
        paint_button(window);
        return 0;
    case wm_left_down:
        set_pressed(window, true);
        PelgorSetCapture(window);
        return 0;
    case wm_mouse_move:
        if (wparam & left_button_held) set_pressed(window, inside_client(window, lparam));
        return 0;
    case wm_left_up:
        released(window);
        return 0;
    case colour_button_set:
        store_button(window, static_cast<int32_t>(lparam), wparam ? static_cast<int>(wparam) : button_style(window));
        PelgorInvalidateRect(window, nullptr, 0);
        return 0;
    case colour_button_get:
        return button_colour(window);
    default:
        return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}

int64_t colour_palette_window_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    switch (message) {
    case wm_paint:
        paint_palette(window);
        return 0;
    case wm_left_down: {
        const int cell = palette_cell_at(low_x(lparam), high_y(lparam));
        if (cell < 0) return 0;
        palette.selected = cell + 1;
        PelgorSetCapture(window);
        PelgorInvalidateRect(window, nullptr, 0);
        return 0;
    }
    case wm_mouse_move: {
        if (!(wparam & left_button_held) || palette.selected == 0) return 0;
        const int held = palette.selected > 0 ? palette.selected : -palette.selected;
        const bool over = palette_cell_at(low_x(lparam), high_y(lparam)) == held - 1;
        const int now = over ? held : -held;
        if (now != palette.selected) {
            palette.selected = now;
            PelgorInvalidateRect(window, nullptr, 0);
        }
        return 0;
    }
    case wm_left_up:
        PelgorReleaseCapture();
        if (palette.shell) PelgorEndDialog(palette.shell, palette.selected > 0 ? palette.selected : 0);
        return 0;
    case wm_kill_focus:
        PelgorReleaseCapture();
        palette.selected = 0;
        PelgorInvalidateRect(window, nullptr, 0);
        return 0;
    case wm_key_down:
        // Escape closes the palette without a pick, so that it never holds the window
        if (wparam == key_escape && palette.shell) PelgorEndDialog(palette.shell, 0);
        return 0;
    default:
        return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}
