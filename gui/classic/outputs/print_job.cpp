// The print job of the classic windows: printer, document and pages, text lines with the
// header line, and the size and caption of printed graphics.
#include "gui/classic/outputs/print_job.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/dialogs/print_setup_dialog.h"
#include "gui/classic/main/status_bar.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/message_box.h"
#include "gui/winemu/printing.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

// Prints text and graphics through a printer device held in a drawing context. A print asks for
// the set-up when the options want it, opens the printer, starts the document, fills its pages and
// ends in close_printer, which also releases the context. Text goes line by line and opens pages
// as they fill, print_window_pages lets a callback fill page after page, and print_graphics_page
// paints a single centred page with a caption. Date, title, page number and page origin are
// file-level variables shared by these steps, so one print has to end before the next begins.
constexpr int caps_page_width = 8, caps_page_height = 10, caps_dpi_x = 88, caps_dpi_y = 90;
constexpr int metric_frame_x = 32, metric_frame_y = 33;
constexpr int bk_transparent = 1;
constexpr int32_t stock_null_brush = 5;
constexpr uint32_t box_yes_no_question = 0x24;
constexpr int answer_yes = 6;
constexpr uint8_t size_width = 1, size_height = 2, size_full_page = 8, size_percentage = 16;
constexpr char form_feed = 12;

std::string print_date;
std::string print_title;
int page_count = 0;
// The corner of the printed graphic on the page. print_graphics_page sets it, and
// draw_print_caption reads it after the viewport has been moved back.
int32_t page_origin_x = 0, page_origin_y = 0;
// Tells whether the document really began. start_print_job returns 1 even when the printer refused
// the document, so its callers here test this flag.
bool document_started = false;

// 2.54 cm is one inch, so this gives the dots per inch, 300 on a printer of 300. The text pages
// use it as a margin of one inch.
int dpi_x(const tag_draw_context *c) { return cm_to_device(c, 1, 2.54); }
int dpi_y(const tag_draw_context *c) { return cm_to_device(c, 0, 2.54); }

int text_width_of(tag_draw_context *c, const char *text, int length)
{
    return text_extent_tabbed(c, 0, text, length);
}

void clear_status() { classic_status_text_entry(""); }

// Splits "name,driver,port" (blanks before each part skipped, each ending at a comma).
void split_device(const char *entry, std::string parts[3])
{
    const char *p = entry;
    for (int i = 0; i < 3; i++) {
        while (*p == ' ') p++;
        const char *end = strchr(p, ',');
        parts[i].assign(p, end ? static_cast<size_t>(end - p) : strlen(p));
        // Without a further comma p stops at the terminator, so missing parts come out empty:
        // "PDF" alone gives "PDF", "" and "".
        p = end ? end + 1 : p + strlen(p);
    }
}

void set_printer_name(const char *name)
{
    // name must not be the stored printer_name itself, because that string is freed before name is
    // copied. An empty name is stored as null.
    free(session_preferences().printer_name);
    session_preferences().printer_name = name && *name ? strdup(name) : nullptr;
}

// The orientation letter of a print: the set-up's fixed one, else what the output asks.
const char *orientation_letter(const char *wanted)
{
    switch (session_preferences().print_options[2]) {
    case 1: return "L";
    case 2: return "P";
    default: return wanted && *wanted ? wanted : "P";
    }
}

// Ends the page before (after the first) and starts the next one, with its header line.
void open_next_page(tag_draw_context *c)
{
    // A count of 0 means that no page is open yet, so there is none to end and no font to carry
    // over.
    if (page_count > 0) {
        yfont saved = c->current_font;
        PelgorEndPage(c->drawing_device);
        // the page start drops the device's font: the next select makes it anew
        c->current_font.face[0] = 0;
        PelgorStartPage(c->drawing_device);
        select_dc_font(c, &saved, nullptr, 0, -1, 0, 0);
    } else {
        PelgorStartPage(c->drawing_device);
    }
    PelgorSetBkMode(c->drawing_device, bk_transparent);
    // Raised before the header is drawn, since the header prints this number.
    page_count++;
    print_page_header(c);
}

void draw_text(tag_draw_context *c, int x, int y, const char *text, int length)
{
    // Empty pieces are skipped, such as the one between two tabs in a row.
    if (length > 0) PelgorTextOut(c->drawing_device, x, y, text, length);
}

// True means go on: either the options do not ask for the dialog, or the user confirmed it.
bool ask_set_up(PelgorHandle window) { return !session_preferences().print_options[1] || print_setup_dialog(window); }

}  // namespace

std::string print_date_text(const struct tm &t)
{
    static const char *const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int hour = t.tm_hour;
    const char *half = hour >= 12 ? "PM" : "AM";
    // 13 becomes 1 and 12 stays 12, both with PM chosen from the hour before the change.
    if (hour > 12) hour -= 12;
    char text[64];
    // The indexes are folded into their tables, so a weekday of -1 gives 6, "Sat". The day takes
    // three places, which sets the space after the month: 5 prints as "Jan  5". Minute 7 prints as
    // "07".
    snprintf(text, sizeof text, "%s %s%3d, %d %d:%2.2d%s", days[(t.tm_wday % 7 + 7) % 7],
             months[(t.tm_mon % 12 + 12) % 12], t.tm_mday, t.tm_year + 1900, hour, t.tm_min, half);
    return text;
}

const char *format_print_date()
{
    time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    print_date = print_date_text(local);
    // Points into the shared string, so it holds until the next print formats its date.
    return print_date.c_str();
}

char *strip_run_extension(const char *name)
{
    if (!name) return nullptr;
    char *copy = scratch_strdup(name);
    const size_t length = strlen(copy);
    // Cuts five characters from the copy, so a name of 12 keeps 7. The length test keeps the
    // unsigned subtraction from wrapping on a shorter name.
    if (file_kind_of(copy, -1) == file_kind_run_data_x && length >= 5) copy[length - 5] = 0;
    return copy;
}

bool print_has_target()
{
    if (PelgorPrinterAvailable()) return true;
    if (PelgorMessageBox(GetResourceString(msg_print_no_printer), GetResourceString(msg_classic_caption),
                         box_yes_no_question) != answer_yes)
        return false;
    // Confirming the dialog is not enough; a printer or file must also be available afterwards.
    return PelgorPrintDlg(classic_main_window(), 0) && PelgorPrinterAvailable();
}

const char *current_print_date() { return print_date.c_str(); }
int current_print_page() { return page_count; }

// The arguments choose between four uses. With dialog it shows the set-up, with name it stores the
// printer name, and both return null by design. With context it opens a new device inside that
// context, and otherwise it makes a new context. A null result is therefore not by itself a
// failure.
tag_draw_context *open_printer(tag_draw_context *context, const char *orientation, const char *name,
                               PelgorHandle dialog, int quiet)
{
    // a new print (an orientation and no context yet; a printer opened only to measure
    // has no orientation) needs a printer or a file to go to
    if (orientation && !context && !name && !dialog && !print_has_target()) return nullptr;
    // the printer is the one default printer the print data names; a name that is not
    // among the printers falls back to it
    char entry[256] = {};
    PelgorGetProfileString("windows", "device", "", entry, sizeof entry);
    std::string device[3];
    split_device(entry, device);

    if (orientation && context) {
        // what the context made for the old device goes with it
        if (context->printer_kind != 0 && context->measuring_device) PelgorDeleteDC(context->measuring_device);
        if (context->font) PelgorDeleteObject(context->font);
        if (context->brush) PelgorDeleteObject(context->brush);
        // A printer context holds one device under both names, as set further down, so the single
        // delete above covers the two.
        context->drawing_device = context->measuring_device = nullptr;
        context->font = nullptr;
        context->brush = nullptr;
        // No real colour matches -1, and the font is blanked below, so the next choice of either
        // differs from the remembered one and is made anew for the new device.
        context->brush_colour = -1;
        context->current_font = yfont{};
    }
    // Runs before the device is created below. The second argument is true for landscape, given as
    // "L" or "l".
    if (orientation || dialog) PelgorPrintDlg(dialog, orientation && (orientation[0] == 'L' || orientation[0] == 'l'));
    if (dialog) return nullptr;

    // The entry reads name, driver, port, while this call takes the driver first, hence the order
    // 1, 0, 2.
    PelgorHandle dc = PelgorCreatePrinterDC(device[1].c_str(), device[0].c_str(), device[2].c_str(), nullptr);
    if (dc) set_printer_resolution(PelgorGetDeviceCaps(dc, caps_dpi_x), PelgorGetDeviceCaps(dc, caps_dpi_y));
    // a context starts out believing no brush is chosen (it chooses one only for another
    // colour); the printer's own first brush filled every shape drawn without one, a
    // level among them, in black over its name
    if (dc) PelgorSelectObject(dc, PelgorGetStockObject(stock_null_brush));
    if (name) {
        // The device has served its purpose by now: the printer resolution was refreshed from it.
        if (dc) PelgorDeleteDC(dc);
        set_printer_name(name);
        return nullptr;
    }
    if (!dc && orientation && !quiet) clear_status();
    // A null dc does not stop this: the context then comes back without a device, which is why
    // callers test drawing_device after testing the context.
    if (!context) {
        context = get_window_context(nullptr, dc, dc);
        if (!context) {
            // From a successful call on the context holds the device; here nobody does, so it is
            // deleted.
            if (dc) PelgorDeleteDC(dc);
            return nullptr;
        }
    } else {
        context->drawing_device = context->measuring_device = dc;
    }
    context->printer_kind = 2;
    apply_colour_options(context);
    return context;
}

void open_print_context(tag_draw_context *context, const char *orientation)
{
    if (!context || context->printer_kind == 0 || context->recording != 0) return;
    // When the set-up fixes the orientation, the wish of a single output does not count and the
    // device stays as it was opened.
    if (session_preferences().print_options[2] != 0) return;
    open_printer(context, orientation, nullptr, nullptr, 0);
    if (context->drawing_device) PelgorSetBkMode(context->drawing_device, bk_transparent);
}

int start_print_job(tag_draw_context *context)
{
    document_started = false;
    if (!context || !context->drawing_device) return 0;
    PelgorSetAbortProc(context->drawing_device, nullptr);
    PelgorDocInfo info{static_cast<int32_t>(sizeof(PelgorDocInfo)), "Pelgor"};
    if (PelgorStartDoc(context->drawing_device, &info) > 0) {
        document_started = true;
        classic_status_text_entry(GetResourceString(msg_print_started));
    } else {
        clear_status();
        report(0, 8, "%s", GetResourceString(msg_print_start_failed));
    }
    return 1;
}

tag_draw_context *start_print_page(const char *title, const yfont *font, PelgorHandle window)
{
    if (!ask_set_up(window)) return nullptr;
    print_title = title ? title : "";
    tag_draw_context *c = open_printer(nullptr, session_preferences().print_options[2] == 1 ? "L" : "P", nullptr,
                                       nullptr, 0);
    if (!c) return nullptr;
    if (!c->drawing_device) {
        // Nothing has been started on the printer at this point, so releasing the context is
        // enough.
        release_draw_context(c);
        return nullptr;
    }
    c->printer_kind = 2;
    format_print_date();
    PelgorSetBkMode(c->drawing_device, bk_transparent);
    select_dc_font(c, font ? font : &session_preferences().print_fonts[2], nullptr, 0, -1, 0, 0);
    const int page_width = PelgorGetDeviceCaps(c->drawing_device, caps_page_width);
    const int page_height = PelgorGetDeviceCaps(c->drawing_device, caps_page_height);
    c->page_word_1 = page_width - 2 * dpi_x(c);
    c->page_word_2 = c->char_height > 0 ? c->char_height : 1;
    c->lines_per_page = (page_height - 2 * dpi_y(c)) / c->page_word_2;
    // With 0 lines the page would count as full on every call, and even a call that does not
    // advance would open a new one.
    if (c->lines_per_page < 1) c->lines_per_page = 1;
    // the first line opens the first page
    c->current_line = c->lines_per_page;
    page_count = 0;
    return c;
}

void print_page_header(tag_draw_context *c)
{
    // Half an inch down puts the header inside the top margin, above the text that begins at one
    // inch.
    const int top = dpi_y(c) / 2, left = dpi_x(c);
    const char *title = !print_title.empty() ? print_title.c_str()
                        : session_preferences().print_caption ? session_preferences().print_caption
                                                           : "";
    const int title_length = static_cast<int>(strlen(title));
    draw_text(c, left, top, title, title_length);
    if (session_preferences().print_options[0]) {
        // The date follows the title at a distance of one "W".
        const int x = left + text_width_of(c, title, title_length) + text_width(c, "W");
        draw_text(c, x, top, print_date.c_str(), static_cast<int>(print_date.size()));
    }
    char number[20];
    // The format is a resource string that must take the page number as its single int. The buffer
    // cuts the result to 19 characters.
    snprintf(number, sizeof number, GetResourceString(msg_print_page_number), page_count);
    const int length = static_cast<int>(strlen(number));
    // Ends flush with the right margin: with left 300, a width of 1950 and a number 100 wide, it
    // starts at 2150.
    draw_text(c, left + c->page_word_1 - text_width_of(c, number, length), top, number, length);
    c->current_line = 0;
}

// column is a distance in device units from the left margin, and a negative one centres the text.
// With advance 0 the next call writes on the same line, so a line can be put together from several
// pieces.
void print_text_page_line(tag_draw_context *c, const char *text, int length, int column, int advance)
{
    if (!c || !c->drawing_device) return;
    bool new_page = c->current_line >= c->lines_per_page;
    // A leading form feed is dropped and asks for a new page. It shares the flag with a full page,
    // so both together open one page and not two.
    if (text && length > 0 && text[0] == form_feed) {
        new_page = true;
        text++;
        length--;
    }
    if (new_page) open_next_page(c);
    const int left = dpi_x(c);
    const int y = dpi_y(c) + c->current_line * c->page_word_2;
    // Text that would start beyond the right margin is not drawn, but the line still counts when
    // advance is set.
    if (text && length > 0 && column < c->page_word_1) {
        if (column < 0) {
            column = (c->page_word_1 - text_width_of(c, text, length)) / 2;
            draw_text(c, left + column, y, text, length);
        } else {
            const int tab = draw_tab_unit * (c->average_char_width > 0 ? c->average_char_width : 1);
            int x = column;
            int from = 0;
            for (int i = 0; i < length; i++) {
                if (text[i] != '\t') continue;
                draw_text(c, left + x, y, text + from, i - from);
                x += text_width_of(c, text + from, i - from);
                // Moves to the next stop strictly beyond x. With stops 80 apart, text that ends at
                // 50 goes on at 80, and text that ends exactly at 80 goes on at 160.
                x = (x / tab + 1) * tab;
                from = i + 1;
            }
            // The rest behind the last tab, or the whole text when it holds none.
            draw_text(c, left + x, y, text + from, length - from);
        }
    }
    if (advance) c->current_line++;
}

int close_printer(tag_draw_context *c, int end_page)
{
    if (!c || !c->drawing_device) {
        report(0, 10, "close_printer");
        // The context is released on this path too, so the caller must not touch it again whatever
        // the result.
        if (c) release_draw_context(c);
        return 0;
    }
    // A job that ended before its first line has no page open, and then there is none to end.
    if (end_page && page_count > 0) PelgorEndPage(c->drawing_device);
    PelgorEndDoc(c->drawing_device);
    document_started = false;
    release_draw_context(c);
    clear_status();
    return 1;
}

int get_drawing_area_size(const tag_draw_context *c, int width, int height, int *out_width, int *out_height)
{
    // A size fixed earlier wins. print_graphics_page relies on this: when its painter asks again,
    // it gets the size settled for the page and not a second scaling.
    if (c && c->fixed_width > 0) {
        *out_width = c->fixed_width;
        *out_height = c->fixed_height;
        return 1;
    }
    // A recording takes the size asked for as it is, without a limit from screen or paper.
    if (c && c->recording != 0) {
        *out_width = width;
        *out_height = height;
        return 1;
    }
    int limit_x = width, limit_y = height;
    if (!c || c->printer_kind == 0) {
        PelgorRect client{};
        // without the classic windows (the toolkit's, or none yet) the request stands
        if (!session_preferences().toolkit_gui && classic_container_window() &&
            PelgorGetClientRect(classic_container_window(), &client) && client.right > client.left) {
            limit_x = std::max(1, static_cast<int>(client.right - client.left) - 2 * PelgorGetSystemMetrics(metric_frame_x));
            limit_y = std::max(1, static_cast<int>(client.bottom - client.top) - 15 - 2 * PelgorGetSystemMetrics(metric_frame_y));
        }
    } else {
        limit_x = PelgorGetDeviceCaps(c->drawing_device, caps_page_width);
        limit_y = PelgorGetDeviceCaps(c->drawing_device, caps_page_height);
        const uint8_t rule = session_preferences().size_options[2];
        const int percentage = print_percentage();
        // The rules are tried in order: percentage, full page, single dimensions. At 50 percent a
        // request of 800 by 600 becomes 400 by 300. A percentage of 5 or less is ignored and the
        // next rule applies.
        if ((rule & size_percentage) && percentage > 5) {
            width = width * percentage / 100;
            height = height * percentage / 100;
        } else if (rule & size_full_page) {
            // One inch less than the paper in both directions, which becomes half an inch on each
            // side once the page is centred: 2550 by 3300 at 300 per inch gives 2250 by 3000.
            width = limit_x - dpi_x(c);
            height = limit_y - dpi_y(c);
        } else {
            // The dimensions are in inches, hence the 2.54. Width and height are set
            // independently, so giving just one changes the proportions.
            if ((rule & size_width) && session_preferences().print_dimensions[0] > 0)
                width = cm_to_device(c, 1, 2.54 * session_preferences().print_dimensions[0]);
            if ((rule & size_height) && session_preferences().print_dimensions[1] > 0)
                height = cm_to_device(c, 0, 2.54 * session_preferences().print_dimensions[1]);
        }
    }
    *out_width = width < limit_x ? width : limit_x;
    *out_height = height < limit_y ? height : limit_y;
    return 1;
}

void draw_print_caption(tag_draw_context *c)
{
    if (!c || !c->drawing_device) return;
    select_dc_font(c, &session_preferences().print_fonts[0], nullptr, 0, -1, 0, 0);
    // The graphic was painted with the origin at its own corner. The caption is measured from the
    // corner of the page, so the origin goes back first and page_origin_x and page_origin_y are
    // added by hand below.
    PelgorSetViewportOrgEx(c->drawing_device, 0, 0, nullptr);
    int y = PelgorGetDeviceCaps(c->drawing_device, caps_page_height) - cm_to_device(c, 0, 0.1);
    int x = cm_to_device(c, 1, 0.3);
    int right = PelgorGetDeviceCaps(c->drawing_device, caps_page_width) - x;
    if (!session_preferences().print_options[3]) {
        // Places the caption directly under the graphic. With the origin at 500, a height of 2000
        // and characters 40 high this is 2540, and the subtraction below makes 2500, the lower
        // edge of the graphic. When the graphic reaches too far down, the limit at the foot of the
        // page stays.
        const int under = page_origin_y + c->fixed_height + c->char_height;
        if (under < y) y = under;
        if (page_origin_x > x) x = page_origin_x;
        right = std::min(right, page_origin_x + c->fixed_width);
    }
    y -= c->char_height;
    if (const char *caption = session_preferences().print_caption; caption && *caption) {
        const int length = static_cast<int>(strlen(caption));
        draw_text(c, x, y, caption, length);
        // Leaves a gap of two average characters before the date.
        x += text_width_of(c, caption, length) + 2 * c->average_char_width;
    }
    if (session_preferences().print_options[0])
        draw_text(c, x, y, print_date.c_str(), static_cast<int>(print_date.size()));
    // the page number closes the line at the right, as on every other printed page
    char number[20];
    snprintf(number, sizeof number, GetResourceString(msg_print_page_number), page_count);
    const int length = static_cast<int>(strlen(number));
    draw_text(c, right - text_width_of(c, number, length), y, number, length);
}

int print_window_pages(PelgorHandle window, const char *title,
                       int (*page)(tag_draw_context *context, int index, void *data), void *data)
{
    if (!page) return 0;
    tag_draw_context *c = start_print_page(title, nullptr, window);
    if (!c) return 0;
    start_print_job(c);
    if (!document_started) {
        // Not close_printer, since there is no document to end.
        release_draw_context(c);
        return 0;
    }
    // The page is opened before the callback runs, so at least one is printed. The callback
    // returns 1 just when another page is to follow; returning it after the last content would add
    // a page with nothing but the header.
    for (int index = 0;; index++) {
        open_next_page(c);
        PelgorSetBkMode(c->drawing_device, bk_transparent);
        if (page(c, index, data) != 1) break;
    }
    close_printer(c, 1);
    return 1;
}

int print_graphics_page(PelgorHandle window, const char *orientation, int width, int height,
                        int (*paint)(tag_draw_context *context, int width, int height, void *data), void *data)
{
    if (!paint || !ask_set_up(window)) return 0;
    tag_draw_context *c = open_printer(nullptr, orientation_letter(orientation), nullptr, nullptr, 0);
    if (!c) return 0;
    if (!c->drawing_device) {
        release_draw_context(c);
        return 0;
    }
    format_print_date();
    int w = 0, h = 0;
    get_drawing_area_size(c, width, height, &w, &h);
    c->fixed_width = w;
    c->fixed_height = h;
    start_print_job(c);
    if (!document_started) {
        release_draw_context(c);
        return 0;
    }
    PelgorStartPage(c->drawing_device);
    // Set directly, because open_next_page would also print the text header. The caption and
    // close_printer both need the count.
    page_count = 1;
    PelgorSetBkMode(c->drawing_device, bk_transparent);
    // Centres the graphic: 2250 dots on a page of 2550 start at 150.
    page_origin_x = (PelgorGetDeviceCaps(c->drawing_device, caps_page_width) - w) / 2;
    page_origin_y = (PelgorGetDeviceCaps(c->drawing_device, caps_page_height) - h) / 2;
    PelgorSetViewportOrgEx(c->drawing_device, page_origin_x, page_origin_y, nullptr);
    // The painter's result is not read: the caption is drawn and the page closed either way.
    paint(c, w, h, data);
    draw_print_caption(c);
    close_printer(c, 1);
    return 1;
}

