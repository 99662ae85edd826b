// The page-break lines of the classic sketch and the page grid behind them.
#include "gui/classic/main/sketch_page_breaks.h"

#include <algorithm>

#include "gui/classic/outputs/print_job.h"
#include "engine/runtime/gv.h"
#include "engine/sketch/sketch_page_grid.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/printing.h"

using namespace winemu;

namespace {

// Draws dotted page-break lines over a sketch window and keeps the page size they are spaced by.
// The size sits in two file-wide numbers that work_out_sketch_page_grid fills, sketch_page_grid
// reads and forget_sketch_page_grid zeroes. draw_page_breaks works it out when it is missing and
// draws nothing that time, so the lines come with the paint its invalidation brings.
constexpr int sketch_mode_byte = 3;
constexpr int caps_page_width = 8, caps_page_height = 10;
constexpr int32_t pen_dotted = 2;

// Sides of one page in screen pixels at zoom 100; a side below 1 means the grid is not known.
int32_t grid_width = 0, grid_height = 0;

}  // namespace

void work_out_sketch_page_grid()
{
    const int32_t screen_x = cm_to_device(nullptr, 1, 2.54), screen_y = cm_to_device(nullptr, 0, 2.54);
    int32_t printable_x = 0, printable_y = 0, printer_x = 0, printer_y = 0;
    // measured only where a printer is: a paint never asks where to print
    if (PelgorPrinterAvailable()) {
        const char *orientation = session_preferences().print_options[2] == 1 ? "L" : "P";
        if (tag_draw_context *c = open_printer(nullptr, orientation, nullptr, nullptr, 1)) {
            // Without a printer or a device the four measures stay 0, and page_grid_side gets the
            // screen's resolution with no printer size beside it.
            if (c->drawing_device) {
                printable_x = PelgorGetDeviceCaps(c->drawing_device, caps_page_width);
                printable_y = PelgorGetDeviceCaps(c->drawing_device, caps_page_height);
                printer_x = cm_to_device(c, 1, 2.54);
                printer_y = cm_to_device(c, 0, 2.54);
            }
            release_draw_context(c);
        }
    }
    grid_width = page_grid_side(printable_x, printer_x, screen_x, 0);
    grid_height = page_grid_side(printable_y, printer_y, screen_y, 1);
}

int sketch_grid_mode() { return session_preferences().graphics_options[sketch_mode_byte]; }

int sketch_page_grid(int32_t *width, int32_t *height)
{
    if (grid_width < 1 || grid_height < 1) return 0;
    if (width) *width = grid_width;
    if (height) *height = grid_height;
    return 1;
}

void forget_sketch_page_grid() { grid_width = grid_height = 0; }

void draw_page_breaks(PelgorHandle window, classic_window_rec *record, tag_draw_context *context)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s || !context || !context->drawing_device) return;
    if (!sketch_page_grid(nullptr, nullptr)) {
        work_out_sketch_page_grid();
        if (window) PelgorInvalidateRect(window, nullptr, 1);
        return;
    }
    // the grid is the printed page at zoom 100; the window shows it at its zoom
    const int32_t across = std::max<int32_t>(1, static_cast<int32_t>(int64_t{grid_width} * s->zoom / 100));
    // Widened to 64 bits for the product, and kept at 1 or more because a step of 0 would never
    // end the loops below; a side of 700 at zoom 50 gives a step of 350.
    const int32_t down = std::max<int32_t>(1, static_cast<int32_t>(int64_t{grid_height} * s->zoom / 100));
    PelgorHandle device = context->drawing_device;
    PelgorHandle pen = PelgorCreatePen(pen_dotted, 1, 0);
    PelgorHandle old = pen ? PelgorSelectObject(device, pen) : nullptr;
    for (int32_t x = first_page_break(s->scroll_x, across); x < s->client_width; x += across) {
        PelgorMoveToEx(device, x, 0, nullptr);
        PelgorLineTo(device, x, s->client_height);
    }
    for (int32_t y = first_page_break(s->scroll_y, down); y < s->client_height; y += down) {
        PelgorMoveToEx(device, 0, y, nullptr);
        PelgorLineTo(device, s->client_width, y);
    }
    // The old pen goes back first, so that the dotted one is no longer selected when it is
    // deleted.
    if (old) PelgorSelectObject(device, old);
    if (pen) PelgorDeleteObject(pen);
}
