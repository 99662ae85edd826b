// Printing a classic model window's view and copying it as a picture: the part of the
// sketch, the scale the size rule gives, tiles over pages, and the header and footer.
#include "gui/classic/main/sketch_print.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>

#include "gui/classic/shared/draw_context.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_record.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/outputs/print_job.h"
#include "gui/classic/dialogs/print_setup_dialog.h"
#include "gui/classic/main/sketch_paint_context.h"
#include "gui/classic/main/sketch_page_breaks.h"
#include "gui/classic/main/sketch_painter.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sketch/sketch_page_grid.h"
#include "engine/sketch/sketch_selection_commands.h"
#include "engine/sketch/sketch_view.h"
#include "engine/sketch/sketch_window.h"
#include "gui/winemu/clipboard.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/printing.h"

using namespace winemu;

namespace {

// Prints a sketch or puts it on the clipboard as a picture, by repainting the view into another
// context. print_or_copy_sketch picks the part, then kept_window_state holds the window at zoom
// 100 while print_part or copy_part moves the scroll to that part and calls repaint_view.
// print_part scales the picture and cuts it into pages through the device's window and viewport
// settings. print_all_views loads one view after another into the same window and prints each by
// way of print_or_copy_sketch.
constexpr int caps_page_width = 8, caps_page_height = 10;
constexpr uint8_t size_width = 1, size_height = 2, size_fit = 4, size_fit_enlarge = 8, size_percentage = 16;
constexpr int kind_error = 8;

struct part_of_sketch {
    int32_t x, y, width, height;  // sketch units at zoom 100
};

// What the print changes on the window, put back in every case.
struct kept_window_state {
    classic_window_rec *record;
    tag_sketch_state *state;
    int64_t zoom;
    int32_t scroll_x, scroll_y;
    kept_window_state(classic_window_rec *r, tag_sketch_state *s)
        : record(r), state(s), zoom(s->zoom), scroll_x(s->scroll_x), scroll_y(s->scroll_y)
    {
        // Waiting paints are done while the zoom is still the window's own.
        PelgorUpdateWindow(static_cast<PelgorHandle>(state->sketch_child));
        state->zoom = 100;
        // Holds repaint_view back from reopening output controls until the destructor clears it.
        record->printing = 1;
    }
    ~kept_window_state()
    {
        state->zoom = zoom;
        state->scroll_x = scroll_x;
        state->scroll_y = scroll_y;
        record->printing = 0;
        PelgorInvalidateRect(static_cast<PelgorHandle>(state->sketch_child), nullptr, 1);
    }
};

bool sketch_extents(tag_sketch_state *s, part_of_sketch *part)
{
    const tag_sketch_extents *e = s->sketch ? &s->sketch->edit.extents : nullptr;
    if (!e || e->max_x <= e->min_x || e->max_y <= e->min_y) return false;
    *part = {e->min_x, e->min_y, e->max_x - e->min_x, e->max_y - e->min_y};
    return true;
}

// The selection's rectangle: what covers the selected objects, else the rectangle the
// window keeps.
part_of_sketch selection_part(classic_window_rec *record, tag_sketch_state *s)
{
    // When selection_bounds succeeds, the rectangle is read from the sketch window's own selection
    // fields, so the call has to come first.
    if (tag_sketch_window *w = model_window_sketch(record); w && selection_bounds(w, 0))
        return {w->selection_left, w->selection_top, w->selection_right - w->selection_left,
                w->selection_bottom - w->selection_top};
    const int32_t left = std::min(s->selection_x1, s->selection_x2), right = std::max(s->selection_x1, s->selection_x2);
    const int32_t top = std::min(s->selection_y1, s->selection_y2), bottom = std::max(s->selection_y1, s->selection_y2);
    return {left, top, right - left, bottom - top};
}

std::string view_name(tag_sketch_state *s)
{
    tag_sketch_view *view = sketch_state_view(s);
    return view ? std::string(view_record(view)->name) : std::string();
}

// The header text: the heading typed in the print set-up, else the window's own; its text
// up to "View:" (letters in any case, the colon exact), then a blank and the view's name;
// a heading without it stays as it is.
std::string header_text(classic_window_rec *record, const std::string &view)
{
    std::string text = sketch_print_heading().empty() ? default_sketch_heading(record) : sketch_print_heading();
    // Adding 5 to i, rather than taking it from the unsigned size, keeps a heading under five
    // letters from wrapping below zero. With the view "Main" the heading "Plan VIEW: old" becomes
    // "Plan VIEW: Main".
    for (size_t i = 0; i + 5 <= text.size(); i++)
        if (strncasecmp(text.c_str() + i, "view", 4) == 0 && text[i + 4] == ':')
            return text.substr(0, i + 5) + " " + view;
    return text;
}

void print_header_footer(tag_draw_context *c, classic_window_rec *record, int page)
{
    tag_sketch_state *s = model_window_state(record);
    PelgorHandle device = c->drawing_device;
    // The header and footer are placed in the printer's own pixels, so they are drawn before
    // print_part sets the page's scale, which replaces these settings.
    PelgorSetWindowExtEx(device, 0, 0, nullptr);
    PelgorSetViewportExtEx(device, 0, 0, nullptr);
    PelgorSetWindowOrgEx(device, 0, 0, nullptr);
    PelgorSetViewportOrgEx(device, 0, 0, nullptr);
    const int dpi_x = cm_to_device(c, 1, 2.54), dpi_y = cm_to_device(c, 0, 2.54);
    const int page_width = PelgorGetDeviceCaps(device, caps_page_width);
    const int page_height = PelgorGetDeviceCaps(device, caps_page_height);
    const std::string header = header_text(record, view_name(s));
    if (!header.empty()) {
        select_dc_font(c, &session_preferences().print_fonts[1], nullptr, 0, -1, 0, 0);
        const int width = text_width(c, header.c_str());
        PelgorTextOut(device, (page_width - width) / 2, dpi_y / 4, header.c_str(), static_cast<int>(header.size()));
    }
    select_dc_font(c, &session_preferences().print_fonts[0], nullptr, 0, -1, 0, 0);
    // char_height belongs to the footer font selected just above, so the order matters; the line
    // ends a quarter inch above the bottom.
    const int y = page_height - dpi_y / 4 - c->char_height;
    int x = dpi_x / 4;
    if (const char *caption = session_preferences().print_caption; caption && *caption) {
        PelgorTextOut(device, x, y, caption, static_cast<int>(strlen(caption)));
        x += text_width(c, caption) + c->average_char_width;
    }
    if (session_preferences().print_options[0]) {
        const char *date = current_print_date();
        PelgorTextOut(device, x, y, date, static_cast<int>(strlen(date)));
    }
    char number[20];
    snprintf(number, sizeof number, GetResourceString(msg_print_page_number), page);
    PelgorTextOut(device, page_width - dpi_x / 4 - text_width(c, number), y, number, static_cast<int>(strlen(number)));
}

// The scale of a picture of width x height device units on a page of the printable size.
double print_scale(int picture_width, int picture_height, int page_width, int page_height, int dpi_x)
{
    // The bits are tried in a fixed order: a fit rule hides given dimensions, and either hides the
    // percentage. A factor left at 0 means that side sets no limit.
    const uint8_t rule = session_preferences().size_options[2];
    double fx = 0, fy = 0;
    if (rule & (size_fit | size_fit_enlarge)) {
        const int dpi_y = dpi_x;
        // One inch is held back for the margins: 4800 wide at 600 dots per inch leaves 4200, so a
        // picture of 8400 gets 0.5. Only the enlarging rule lets a small picture go above 1.
        fx = static_cast<double>(page_width - dpi_x) / picture_width;
        fy = static_cast<double>(page_height - dpi_y) / picture_height;
        if (!(rule & size_fit_enlarge)) {
            fx = std::min(fx, 1.0);
            fy = std::min(fy, 1.0);
        }
    } else if (rule & (size_width | size_height)) {
        const float *inches = session_preferences().print_dimensions;
        if ((rule & size_width) && inches[0] > 0) fx = static_cast<int>(inches[0] * dpi_x) / static_cast<double>(picture_width);
        if ((rule & size_height) && inches[1] > 0) fy = static_cast<int>(inches[1] * dpi_x) / static_cast<double>(picture_height);
    } else if ((rule & size_percentage) && print_percentage() >= 6) {
        // fy stays 0, so this one factor serves both sides; a percentage under 6 is passed over
        // and prints at 1.
        fx = print_percentage() / 100.0;
    }
    if (fx > 0 && fy > 0) return std::min(fx, fy);
    if (fx > 0) return fx;
    if (fy > 0) return fy;
    return 1.0;
}

// The whole sketch printed page by page along the page grid, as the page-marks preference
// asks when the page breaks are shown and no fit rule scales the print: from the page
// before its first object to the page after its last.
bool page_aligned(part_of_sketch *part)
{
    int32_t page_x = 0, page_y = 0;
    if (sketch_grid_mode() != 1) return false;
    // the print set-up may have changed the printer or its orientation since
    if (!sketch_page_grid(nullptr, nullptr)) work_out_sketch_page_grid();
    if (!sketch_page_grid(&page_x, &page_y)) return false;
    if (session_preferences().size_options[2] & (size_fit | size_fit_enlarge)) return false;
    if ((session_preferences().size_options[2] & size_percentage) && print_percentage() >= 6) {
        // A smaller print puts more sketch on a page: a side of 700 at 50 percent becomes 1400.
        // The lower limit keeps the side from reaching 0.
        page_x = std::max(1, page_x * 100 / print_percentage());
        page_y = std::max(1, page_y * 100 / print_percentage());
    }
    int32_t left, right, top, bottom;
    page_aligned_span(part->x, part->x + part->width, page_x, &left, &right);
    page_aligned_span(part->y, part->y + part->height, page_y, &top, &bottom);
    *part = {left, top, right - left, bottom - top};
    return true;
}

int print_part(classic_window_rec *record, tag_sketch_state *s, const part_of_sketch &part, bool aligned)
{
    const int orientation = session_preferences().print_options[2];
    // Without a fixed orientation, a part wider than tall goes on landscape, but pages of the grid
    // do not follow the part's shape.
    const bool across = !aligned && part.width > part.height;
    const char *letter = orientation == 1 ? "L" : orientation == 2 ? "P" : across ? "L" : "P";
    tag_draw_context *c = open_printer(nullptr, letter, nullptr, nullptr, 0);
    if (!c) return 0;
    if (!c->drawing_device) {
        release_draw_context(c);
        return 0;
    }
    PelgorHandle device = c->drawing_device;
    const int printer_x = cm_to_device(c, 1, 2.54), printer_y = cm_to_device(c, 0, 2.54);
    const int screen_x = std::max(1, cm_to_device(nullptr, 1, 2.54)), screen_y = std::max(1, cm_to_device(nullptr, 0, 2.54));
    // Sketch units are screen pixels at zoom 100, so the ratio of the resolutions gives printer
    // pixels: 480 at 96 and 600 dots per inch gives 480 * 600 / 96 = 3000.
    const int picture_width = std::max(1, part.width * printer_x / screen_x);
    const int picture_height = std::max(1, part.height * printer_y / screen_y);
    const int page_width = PelgorGetDeviceCaps(device, caps_page_width);
    const int page_height = PelgorGetDeviceCaps(device, caps_page_height);
    const double factor = print_scale(picture_width, picture_height, page_width, page_height, printer_x);
    const int printed_width = static_cast<int>(picture_width * factor);
    const int printed_height = static_cast<int>(picture_height * factor);
    // Tested before start_print_job, so that a picture scaled to nothing leaves only a context to
    // release and no job.
    if (printed_width < 1 || printed_height < 1) {
        release_draw_context(c);
        report(0, kind_error, "%s", GetResourceString(msg_sketch_print_too_small));
        return 0;
    }
    format_print_date();
    start_print_job(c);
    // the sketch's part starts at the page's drawing origin
    s->scroll_x = part.x;
    s->scroll_y = part.y;
    const int room_x = page_width - printer_x, room_y = page_height - printer_y;
    const bool tiled = printed_width > room_x || printed_height > room_y;
    // one page centred, or tiles of the printable size less one inch with half-inch margins;
    // pages of the page grid keep the half-inch margins
    const bool centre_x = !aligned && (!tiled || printed_width <= room_x);
    const bool centre_y = !aligned && (!tiled || printed_height <= room_y);
    // A printed width of 3000 on a page of 4800 gets a margin of 900; a side that needs tiles
    // starts half an inch in.
    const int margin_x = centre_x ? (page_width - std::min(printed_width, room_x)) / 2 : printer_x / 2;
    const int margin_y = centre_y ? (page_height - std::min(printed_height, room_y)) / 2 : printer_y / 2;
    // The tile is counted in picture units before scaling, since the loops step through the
    // picture. With room for 4200, a picture of 10500 printed at 5250 gives 4200 * 10500 / 5250 =
    // 8400, so two columns. The product is taken in 64 bits, and the limit of 1 keeps the loops
    // moving.
    const int tile_width = tiled ? std::max(1, static_cast<int>(static_cast<int64_t>(room_x) * picture_width / printed_width))
                                 : picture_width;
    const int tile_height = tiled ? std::max(1, static_cast<int>(static_cast<int64_t>(room_y) * picture_height / printed_height))
                                  : picture_height;
    int page = 0;
    for (int top = 0; top < picture_height; top += tile_height)
        for (int left = 0; left < picture_width; left += tile_width) {
            PelgorStartPage(device);
            page++;
            PelgorSetBkMode(device, 1);
            if (page == 1) print_header_footer(c, record, page);
            // These two extents carry the scale and the two origins below pick the tile: picture
            // point (left, top) lands on the margin. They are set for each page, and repaint_view
            // goes through the whole view each time.
            PelgorSetWindowExtEx(device, picture_width, picture_height, nullptr);
            PelgorSetViewportExtEx(device, printed_width, printed_height, nullptr);
            PelgorSetWindowOrgEx(device, left, top, nullptr);
            PelgorSetViewportOrgEx(device, margin_x, margin_y, nullptr);
            // the view's fonts are made again at this page's scale
            c->current_font.face[0] = 0;
            repaint_view(record, c);
            PelgorEndPage(device);
        }
    close_printer(c, 0);
    return 1;
}

int copy_part(classic_window_rec *record, tag_sketch_state *s, const part_of_sketch &part)
{
    // Sketch units become inches through these, then hundredths of a millimetre: 480 at 96 dots
    // per inch gives 12700, or 127 mm.
    const int screen_x = std::max(1, cm_to_device(nullptr, 1, 2.54)), screen_y = std::max(1, cm_to_device(nullptr, 0, 2.54));
    // the frame in hundredths of a millimetre
    PelgorRect frame{0, 0, part.width * 2540 / screen_x, part.height * 2540 / screen_y};
    PelgorHandle picture = PelgorCreateClipboardDC(nullptr, nullptr, &frame);
    if (!picture) return 0;
    PelgorSetWindowExtEx(picture, part.width, part.height, nullptr);
    tag_draw_context *c = get_window_context(nullptr, picture, picture);
    if (!c) {
        PelgorDeleteEnhMetaFile(PelgorCloseClipboardDC(picture));
        return 0;
    }
    // Tells repaint_view to draw in index order without selection colours, as for a printer, so it
    // must be set before that call.
    c->recording = 1;
    apply_colour_options(c);
    // At zoom 100 the screen mapping takes off exactly these values, so the part's corner lands at
    // (0, 0).
    s->scroll_x = part.x;
    s->scroll_y = part.y;
    PelgorSetBkMode(picture, 1);
    repaint_view(record, c);
    release_draw_context(c);
    PelgorHandle closed = PelgorCloseClipboardDC(picture);
    if (!closed) return 0;
    PelgorHandle window = model_frame(record);
    if (!PelgorOpenClipboard(window)) {
        PelgorDeleteEnhMetaFile(closed);
        return 0;
    }
    PelgorEmptyClipboard();
    // As in Win32, the clipboard owns the picture from here, so it is not deleted, unlike where
    // the clipboard could not be opened.
    PelgorSetClipboardData(clipboard_picture, closed);
    PelgorCloseClipboard();
    return 1;
}

}  // namespace

int print_or_copy_sketch(classic_window_rec *record, int mode)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s) return 0;
    if (mode == 0 && print_scope() == 2) return print_all_views(record);
    part_of_sketch part{};
    if (!sketch_extents(s, &part)) {
        report(0, kind_error, "%s", GetResourceString(msg_sketch_print_empty));
        return 0;
    }
    bool aligned = false;
    // Mode 1 copies the selection and other modes but 0 the whole sketch; a print takes the
    // selection only in scope 1, and only a whole print is fitted to the page grid.
    if (mode == 1 || (mode == 0 && print_scope() == 1)) part = selection_part(record, s);
    else if (mode == 0) aligned = page_aligned(&part);
    if (part.width < 1 || part.height < 1) {
        report(0, kind_error, "%s", GetResourceString(msg_sketch_print_empty));
        return 0;
    }
    // asked before the sketch is set up for the printer, which blanks it on the screen
    if (mode == 0 && !print_has_target()) return 0;
    // Lives until the part has been printed or copied, and then puts the window back on failure
    // too.
    kept_window_state kept(record, s);
    return mode == 0 ? print_part(record, s, part, aligned) : copy_part(record, s, part);
}

int print_all_views(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_window *w = model_window_sketch(record);
    if (!s || !w || !model_head(s->model)) return 0;
    // Must come before the loop: print_or_copy_sketch returns here while the scope is 2, so
    // without this the calls would never end.
    reset_print_scope();
    if (!print_has_target()) return 0;  // once for all the views
    const int current = s->view_index;
    sketch_window_commit(w, 0, 0);
    int printed = 0;
    for (int i = 0; i < model_head(s->model)->sketch_view_count; i++) {
        tag_sketch_view *view = sketch_view_at(s->model, i);
        if (!view || !view_record(view)->name[0]) continue;
        load_sketch_window_view(w, i, 1, 1, 1);
        show_model_window_sketch(record);
        // Each call gives 0 or 1, and one printed view is enough for success.
        printed += print_or_copy_sketch(record, 0);
    }
    // The view shown at the start comes back even when nothing printed.
    load_sketch_window_view(w, current, 1, 1, 1);
    show_model_window_sketch(record);
    return printed > 0 ? 1 : 0;
}
