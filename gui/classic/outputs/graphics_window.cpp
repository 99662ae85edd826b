// The classic graphics window: its record, opening, painting through the output's draw
// routine, close, print, and the picture and transfer-file exports.
#include "gui/classic/outputs/graphics_window.h"

#include <wx/dc.h>

#include <algorithm>
#include <cstdio>
#include <new>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/draw_primitives.h"
#include "gui/classic/outputs/graphics_selection.h"
#include "gui/classic/outputs/graphics_transfer.h"
#include "gui/classic/outputs/output_windows.h"
#include "gui/classic/outputs/print_job.h"
#include "gui/classic/outputs/table_window.h"
#include "gui/classic/outputs/text_window.h"
#include "gui/classic/outputs/zoomed_output.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/files/prompt_names.h"
#include "gui/winemu/clipboard.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/wxClipboardDC.h"

using namespace winemu;

namespace {

// Takes a graph-like output from its record to a window, a printed page, the clipboard or a file.
// The output supplies one draw routine, and each destination runs it with its own context in
// record->draw_context and its own size in the graphics part. Window messages arrive in
// graphics_window_proc, which finds the record through the window's long at offset 0 and passes
// the work on to painting, export, printing, selection or closing. Drawing happens under the paint
// lock, and the record stays alive until close_window or its owner frees it.
constexpr int cmd_stay_on = 122, cmd_stay_off = 123, cmd_save = 487, cmd_print = 488, cmd_copy = 489,
              cmd_close = 492, cmd_save_output = 493, cmd_save_as = 494;
constexpr uint32_t msg_output_command = 1024;
constexpr uint32_t sys_close = 0xF060;
// Longest waits for the paint lock in milliseconds: the longer one for drawing an output, the
// shorter one for letting it size itself before an export.
constexpr int export_lock_ms = 5000, size_lock_ms = 2000;
constexpr int metric_min_window_width = 28;
constexpr int caps_width_mm = 4, caps_height_mm = 6, caps_width_px = 8, caps_height_px = 10;
constexpr int caps_dpi_x = 88, caps_dpi_y = 90;
constexpr uint32_t rop_pattern_copy = 0xF00021;
constexpr int stock_hollow_brush = 5;
constexpr int bk_transparent = 1;
constexpr int cursor_wait_id = 32514, cursor_arrow_id = 32512;
constexpr int file_kind_picture = 13, file_kind_transfer = 14;

// The window whose wm_destroy is being handled, else null. close_window compares against it so
// that a window already on its way out is not destroyed a second time.
PelgorHandle window_being_destroyed = nullptr;

// Gives null before the record is stored, after close_window has cleared the long, and for a
// record of another kind. The window procedure then falls back to default handling.
classic_window_rec *record_of(PelgorHandle window)
{
    auto *record = reinterpret_cast<classic_window_rec *>(PelgorGetWindowLong(window, 0));
    return graphics_part(record) ? record : nullptr;
}

uint32_t background_colour() { return static_cast<uint32_t>(session_preferences().output_background_colour); }

void fill_background(tag_draw_context *c, int width, int height)
{
    if (!c->drawing_device) return;
    PelgorHandle brush = PelgorCreateSolidBrush(background_colour());
    PelgorHandle old = PelgorSelectObject(c->drawing_device, brush);
    PelgorPatBlt(c->drawing_device, 0, 0, width, height, rop_pattern_copy);
    // The new brush has to leave the device before it is deleted, because a selected object must
    // not be deleted. If no earlier brush was returned, the stock hollow one takes its place.
    PelgorSelectObject(c->drawing_device, old ? old : PelgorGetStockObject(stock_hollow_brush));
    if (brush) PelgorDeleteObject(brush);
}

// Runs the draw routine with context as the record's current context, under the paint
// lock taken within ms; the routine is skipped when the lock is not had. A context without
// a fixed drawing area gets width x height for the while: an output that lays itself out
// on its context's area (a strip graph) then draws what the window shows.
void draw_with(classic_window_rec *record, tag_draw_context *context, int width, int height, int ms)
{
    tag_graphics_part *part = graphics_part(record);
    if (!lock_window_paint(record, ms, 1)) return;
    void *saved = record->draw_context;
    record->draw_context = context;
    part->width = width;
    part->height = height;
    // Noted before the area is filled in, so that a context which came with its own fixed area
    // keeps it, while one without goes back to 0 x 0 and can take another size next time.
    const bool sized = context->fixed_width > 0;
    if (!sized) context->fixed_width = width, context->fixed_height = height;
    if (part->draw) part->draw(record);
    if (!sized) context->fixed_width = context->fixed_height = 0;
    // Whatever context the record had before is put back while the lock is still held, so the next
    // holder of the lock does not find the temporary one.
    record->draw_context = saved;
    unlock_window_paint(record);
}

int64_t paint(PelgorHandle window, classic_window_rec *record)
{
    tag_graphics_part *part = graphics_part(record);
    // Without the lock nothing is drawn and end_window_paint is not called, as the two belong
    // together. Once the lock is had, end_window_paint runs even when the record has no context.
    if (!begin_paint_locked(record, window)) return 0;
    auto *c = static_cast<tag_draw_context *>(record->draw_context);
    if (c) {
        // The client area is read afresh at each paint and copied to the context, the drawing area
        // and the stored client size, so all three agree before the draw routine looks at them. An
        // export or print may have left another size in part->width and part->height.
        PelgorRect client{};
        PelgorGetClientRect(window, &client);
        int width = static_cast<int>(client.right - client.left), height = static_cast<int>(client.bottom - client.top);
        fill_background(c, width, height);
        select_brush_colour(c, -1);
        c->fixed_width = part->width = part->client_width = width;
        c->fixed_height = part->height = part->client_height = height;
        if (c->drawing_device) PelgorSetBkMode(c->drawing_device, bk_transparent);
        if (part->draw) part->draw(record);
        // The background fill and the drawing have covered any selection mark, so it is drawn
        // again after them. The hatching comes last and lies over the whole picture.
        redraw_graphics_selection(record);
        part->painted = 1;
        if (record->hatch) hatch_window_background(window, c);
    }
    end_window_paint(record);
    return 0;
}

// Frees the record and destroys its window unless the stay flag holds it; 1 when closed.
int close_window(PelgorHandle window, classic_window_rec *record)
{
    // A held window ignores the close command. The wm_destroy case clears the flag first, because
    // a window that is being destroyed cannot be held.
    if (record->stay) return 0;
    end_graphics_selection(record, false);
    release_text_window(record, 1);
    // The handler for the record's close kind can refuse with -1. The record and window then stay
    // as they are, with the record marked busy, and the caller gets 0.
    if (record->close_kind != 0 && close_window_by_kind(record->close_kind, record) == -1) {
        record->busy = 1;
        return 0;
    }
    // The window forgets the record before the record is freed. Messages sent while the window is
    // being destroyed then find no record instead of freed memory.
    PelgorSetWindowLong(window, 0, 0);
    record->window = nullptr;
    free_graphics_record(record);
    // When the close came from wm_destroy, the window is already going away and just the record is
    // freed here.
    if (window != window_being_destroyed) destroy_text_window(window);
    return 1;
}

// The picture rectangle of width x height device pixels of the measuring device, in
// hundredths of a millimetre.
PelgorRect picture_rect(PelgorHandle device, int width, int height)
{
    // Example: a device 320 mm and 1280 pixels wide turns 800 pixels into 800 * 100 * 320 / 1280 =
    // 20000, which is 200 mm. The 64-bit factors keep the product from overflowing before the
    // division.
    int64_t mm_x = PelgorGetDeviceCaps(device, caps_width_mm), px_x = PelgorGetDeviceCaps(device, caps_width_px);
    int64_t mm_y = PelgorGetDeviceCaps(device, caps_height_mm), px_y = PelgorGetDeviceCaps(device, caps_height_px);
    PelgorRect r{};
    // A device that reports no pixel size is taken as 96 dpi: 96 pixels become 2540 hundredths of
    // a millimetre, one inch.
    r.right = px_x > 0 ? width * 100 * mm_x / px_x : width * 2540 / 96;
    r.bottom = px_y > 0 ? height * 100 * mm_y / px_y : height * 2540 / 96;
    return r;
}

const char *export_name(const char *given)
{
    // A name handed in skips the prompt. Null comes back when the prompt yields no name, and the
    // export treats that as cancelled.
    if (given && *given) return given;
    // the chooser offers the two kinds a graph is saved as, a PDF picture first
    char *name = prompt_file_name(GetResourceString(msg_graphics_save_title), "", prompt_save_confirm,
                                  (1 << filter_bit_pdf) | (1 << filter_bit_graph_text), 0, 1 << filter_bit_pdf, 0,
                                  0, file_extension_table[file_kind_picture]);
    return name && *name ? name : nullptr;
}

// Shows the wait cursor for as long as the object lives. The destructor sets the arrow on every
// way out of the scope, including the early returns of print and export; it does not bring back
// whichever cursor was shown before.
struct busy_cursor {
    PelgorHandle window;
    explicit busy_cursor(PelgorHandle shown_on) : window(shown_on)
    {
        PelgorSetCursor(window, PelgorLoadStockCursor(nullptr, cursor_wait_id));
    }
    ~busy_cursor() { PelgorSetCursor(window, PelgorLoadStockCursor(nullptr, cursor_arrow_id)); }
};

// Carries the record through the untyped data pointer of print_graphics_page to paint_print_page.
// It lives on the stack of print_graphics_window, so it must not be used after that call returns.
struct print_paint_data {
    classic_window_rec *record;
};

int paint_print_page(tag_draw_context *context, int width, int height, void *data)
{
    classic_window_rec *record = static_cast<print_paint_data *>(data)->record;
    // The flag is up just while the draw routine runs, so code called from it can tell a page from
    // the window.
    record->printing = 1;
    draw_with(record, context, width, height, export_lock_ms);
    record->printing = 0;
    return 1;
}

}  // namespace

classic_window_rec *new_graphics_record(const char *name, graphics_draw_routine draw, void *data)
{
    classic_window_rec *record = new_output_record(sizeof(tag_graphics_part), output_kind_graphics);
    record->free_record = free_graphics_record;
    // The part is built in place in the extra bytes behind the common record. The braces zero its
    // plain fields, so command and free_data start as null, and data is not freed unless the
    // output sets free_data itself.
    auto *part = new (output_record_extra(record)) tag_graphics_part{};
    part->draw = draw;
    part->data = data;
    part->name = name ? name : "";
    // Index 0 is a real text spot, so "none selected" needs -1 rather than the zero the part
    // starts with.
    part->selected_spot = -1;
    return record;
}

tag_graphics_part *graphics_part(classic_window_rec *record)
{
    // The kind is checked before the extra bytes are read as a graphics part, since records of
    // other kinds keep something else there. Callers use the null result as their test for the
    // right kind.
    if (!record || record->kind != output_kind_graphics) return nullptr;
    return static_cast<tag_graphics_part *>(output_record_extra(record));
}

void free_graphics_record(classic_window_rec *record)
{
    tag_graphics_part *part = graphics_part(record);
    if (!part) return;
    // The order matters: free_data needs the pointer held in the part, the destructor then
    // releases the strings and vectors, and the storage goes last. The destructor is called by
    // hand because the part was built with placement new. A record of another kind is left
    // untouched.
    if (part->free_data && part->data) part->free_data(part->data);
    part->~tag_graphics_part();
    free_output_record(record);
}

PelgorHandle graphics_window_of(classic_window_rec *record)
{
    return graphics_part(record) ? static_cast<PelgorHandle>(record->window) : nullptr;
}

int open_graphics_output(classic_window_rec *record, tag_draw_context *context, int x, int y, int width, int height)
{
    tag_graphics_part *part = graphics_part(record);
    if (!part) return 0;
    // A recording or printer context needs no window: the drawing area is fixed in the context and
    // the part, and the caller goes on to draw. A print job is started just for a printer context
    // that is not recording.
    if (context && (context->recording != 0 || context->printer_kind != 0)) {
        int w = width, h = height;
        get_drawing_area_size(context, width, height, &w, &h);
        context->fixed_width = part->width = w;
        context->fixed_height = part->height = h;
        if (context->printer_kind != 0 && context->recording == 0) {
            if (!start_print_job(context)) return 0;
            int page_w = PelgorGetDeviceCaps(context->drawing_device, caps_width_px);
            int page_h = PelgorGetDeviceCaps(context->drawing_device, caps_height_px);
            // Half of the space left over goes on each side: a drawing 4000 wide on a page of 5000
            // starts at 500. A drawing larger than the page gives a negative offset and hangs over
            // equally on both sides.
            context->page_word_1 = (page_w - w) / 2;
            context->page_word_2 = (page_h - h) / 2;
        }
        return 1;
    }
    // The width is raised to the system's minimum window width before the area size is worked out.
    width = std::max(width, static_cast<int>(PelgorGetSystemMetrics(metric_min_window_width)));
    get_drawing_area_size(nullptr, width, height, &width, &height);
    PelgorHandle window = create_output_window(record, "Pelgor_graphics", part->name.c_str(), x, y, width, height, 0);
    if (!window) return 0;
    record->window = window;
    PelgorSetWindowLong(window, 0, reinterpret_cast<int64_t>(record));
    // The client size is measured from the finished window rather than taken from the request.
    // Print and export start from these two fields, so they need values even before the first
    // wm_size or paint.
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    part->client_width = static_cast<int32_t>(client.right - client.left);
    part->client_height = static_cast<int32_t>(client.bottom - client.top);
    return 1;
}

int print_graphics_window(PelgorHandle window, classic_window_rec *record, int)
{
    tag_graphics_part *part = graphics_part(record);
    if (!part) return 0;
    busy_cursor busy(window);
    int width = part->client_width, height = part->client_height;
    if (record->print_page) {
        // the output sizes itself on the screen; the print scales that to the page
        void *saved = record->draw_context;
        // The preparing routine measures on the screen context, and the record's own context is
        // put back before the result is looked at, so a cancelled print leaves the record as it
        // was. On success the size comes from the part, where the routine is expected to leave it.
        record->draw_context = screen_context();
        int go_on = record->print_page(record);
        record->draw_context = saved;
        if (!go_on) return 0;
        width = part->width;
        height = part->height;
    }
    // Printing calls back into paint_print_page, which draws through draw_with at the size the
    // page code passes in.
    print_paint_data data{record};
    return print_graphics_page(window, part->orientation.empty() ? "L" : part->orientation.c_str(), width, height,
                               paint_print_page, &data);
}

int paint_output_into(classic_window_rec *record, tag_draw_context *context, const PelgorRect &place)
{
    // Null for table and text records, which are recognised by their kind instead. The check below
    // therefore guarantees a part with a draw routine wherever the graphics branch uses it, and it
    // also turns away a null record.
    tag_graphics_part *part = graphics_part(record);
    const bool table = record && record->kind == output_kind_table;
    const bool text = record && record->kind == output_kind_text;
    PelgorDCRecord *device = context ? PelgorDCOf(context->drawing_device) : nullptr;
    if (!((part && part->draw) || table || text) || !device || !device->dc) return 0;
    const int32_t width = static_cast<int32_t>(place.right - place.left);
    const int32_t height = static_cast<int32_t>(place.bottom - place.top);
    if (width < 1 || height < 1) return 0;
    // the output draws from its own corner: the context's origin moves there and back
    const int32_t org_x = device->window_org_x, org_y = device->window_org_y;
    const wxPoint origin = device->dc->GetDeviceOrigin();
    // A printer device is shifted through its window origin, which moves the drawing the opposite
    // way: with origin 0 and place.left 300 the origin becomes -300, and logical x 0 lands at 300.
    // Other devices get the offset added to their device origin directly.
    if (device->printer) {
        PelgorSetWindowOrgEx(context->drawing_device, org_x - static_cast<int32_t>(place.left),
                             org_y - static_cast<int32_t>(place.top), nullptr);
    } else {
        device->dc->SetDeviceOrigin(origin.x + static_cast<wxCoord>(place.left), origin.y + static_cast<wxCoord>(place.top));
    }
    record->printing = 1;
    int drawn = 1;
    if (text) {
        drawn = paint_text_into(record, context, width, height);
    } else if (table) {
        if (lock_window_paint(record, export_lock_ms, 1)) {
            draw_table_page(record, context, width, height);
            unlock_window_paint(record);
        }
    } else {
        // draw_with overwrites the part's drawing area with the size of the rectangle. The earlier
        // values are put back so that the output's own window keeps the area its mouse handling
        // and later drawing go by.
        const int32_t kept_width = part->width, kept_height = part->height;
        draw_with(record, context, width, height, export_lock_ms);
        part->width = kept_width;
        part->height = kept_height;
    }
    record->printing = 0;
    // Each kind of device is restored by the same means it was moved with, whatever the drawing
    // returned, so that several outputs can be placed on one page in turn.
    if (device->printer) PelgorSetWindowOrgEx(context->drawing_device, org_x, org_y, nullptr);
    else device->dc->SetDeviceOrigin(origin.x, origin.y);
    return drawn;
}

int export_graphics_window(PelgorHandle window, classic_window_rec *record, int target, const char *file_name)
{
    tag_graphics_part *part = graphics_part(record);
    if (!part) return 0;
    const char *name = nullptr;
    bool transfer = false;
    // The name is settled before a context is obtained, so a cancelled prompt has nothing to
    // release. The file kind follows from the name, with a picture as the default.
    if (target == export_to_file) {
        name = export_name(file_name);
        if (!name) return 0;
        name = expand_path(nullptr, name);
        transfer = file_kind_of(name, file_kind_picture) == file_kind_transfer;
    }
    // This preference picks the measuring device: the printer, for a drawing in printer pixels, or
    // the window itself. Either context must go through release_draw_context on each later way
    // out.
    bool printer_resolution = session_preferences().size_options[0] != 0;
    tag_draw_context *c = nullptr;
    if (printer_resolution) {
        c = open_printer(nullptr, nullptr, nullptr, nullptr, 0);
        if (!c) return 0;
        c->printer_kind = 1;
    } else {
        c = get_window_context(window, nullptr, nullptr);
        if (!c) return 0;
    }
    // Set before the colour options are applied. A transfer file changes it to -1 further down,
    // which is what the record writers look for.
    c->recording = 1;
    apply_colour_options(c);
    int width = part->client_width, height = part->client_height;
    // The output may size itself on the export context instead of having its window size scaled.
    // Its routine runs with c as the record's context, under the lock, and the size is then read
    // from the part.
    if (session_preferences().size_options[1] && record->print_page) {
        if (lock_window_paint(record, size_lock_ms, 1)) {
            void *saved = record->draw_context;
            record->draw_context = c;
            record->print_page(record);
            record->draw_context = saved;
            unlock_window_paint(record);
        }
        width = part->width;
        height = part->height;
    } else if (printer_resolution) {
        // Scales the window size by the ratio of resolutions, so the picture keeps its physical
        // size: 640 pixels at 96 dpi become 640 * 600 / 96 = 4000 on a 600 dpi printer. The axes
        // are scaled separately because their resolutions can differ.
        int screen_x = device_resolution(nullptr, 1), screen_y = device_resolution(nullptr, 0);
        width = static_cast<int>(width * static_cast<float>(device_resolution(c, 1)) / static_cast<float>(screen_x));
        height = static_cast<int>(height * static_cast<float>(device_resolution(c, 0)) / static_cast<float>(screen_y));
    }
    busy_cursor busy(window);
    PelgorRect rect = picture_rect(c->measuring_device, width, height);
    FILE *out = nullptr;
    PelgorHandle picture = nullptr;
    if (target == export_to_file && !transfer) {
        // Creating the file empty first shows whether the path can be written, so a failure is
        // reported before any drawing is done. An existing file of that name is emptied by this.
        FILE *empty = fopen(name, "wb");
        if (!empty) {
            report(0, msg_box_error, GetResourceString(msg_graphics_picture_not_made), name);
            release_draw_context(c);
            return 0;
        }
        fclose(empty);
        picture = PelgorCreateClipboardDC(c->measuring_device, name, &rect);
    } else {
        if (transfer) {
            // The context has to record -1 and the file has to be started before draw_with runs,
            // otherwise the primitives would leave no records in it.
            c->recording = -1;
            out = fopen(name, "w");
            if (!out) {
                report(0, msg_box_error, GetResourceString(msg_graphics_transfer_not_made), name);
                release_draw_context(c);
                return 0;
            }
            begin_transfer_file(out, c, width, height);
        }
        // A transfer file gets a nameless picture too: the draw routine still needs a device to
        // draw on. That picture is thrown away at the end, while for the clipboard it is the
        // result.
        picture = PelgorCreateClipboardDC(c->measuring_device, nullptr, &rect);
    }
    c->drawing_device = picture;
    // Tells the picture how many pixels its rectangle spans, so that drawing in those pixels fills
    // it. The cast skips devices of another class.
    if (PelgorDCRecord *dc = PelgorDCOf(picture))
        if (auto *recording = dynamic_cast<wxClipboardDC *>(dc->dc)) recording->SetWindowExt(width, height);
    if (picture) PelgorSetBkMode(picture, bk_transparent);
    // the font and brush the context made were selected on the window's device
    c->current_font.face[0] = 0;
    // The value -1 is one that select_brush_colour is called with, so the mark for no brush chosen
    // yet has to be a different number.
    c->brush_colour = -2;
    draw_with(record, c, width, height, export_lock_ms);
    c->obtained = 3;
    release_draw_context(c);
    // The picture is closed after the drawing is finished and the context released, and before it
    // is handed to the clipboard or deleted.
    PelgorCloseClipboardDC(picture);
    if (target == export_to_clipboard) {
        PelgorOpenClipboard(window);
        PelgorEmptyClipboard();
        // The clipboard takes over the picture here, so this branch must not delete it. The file
        // branch keeps ownership and deletes the device itself.
        PelgorSetClipboardData(clipboard_picture, picture);
        PelgorCloseClipboard();
    } else {
        if (transfer) {
            // The end line is written through the stream, so this has to come before fclose.
            end_transfer_file();
            fclose(out);
        }
        PelgorDeleteDC(picture);
    }
    part->painted = 1;
    return 1;
}

int64_t graphics_window_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (message == wm_create) {
        auto *create = reinterpret_cast<PelgorCreateStruct *>(lparam);
        // The record travels as the creation parameter, so messages that arrive before
        // open_graphics_output stores it again can already find it.
        PelgorSetWindowLong(window, 0, reinterpret_cast<int64_t>(create ? create->create_param : nullptr));
        return 0;
    }
    classic_window_rec *record = record_of(window);
    if (!record) {
        if (message == wm_paint) return 0;
        return PelgorDefWindowProc(window, message, wparam, lparam);
    }
    tag_graphics_part *part = graphics_part(record);
    switch (message) {
    case wm_destroy: {
        // The stay flag would make close_window refuse. The close command sent below may free the
        // record, so neither record nor part may be used after it; the remaining lines need just
        // the window and the message.
        record->stay = 0;
        PelgorHandle before = window_being_destroyed;
        window_being_destroyed = window;
        SendMessageEmulation(window, wm_command, cmd_close, 0);
        window_being_destroyed = before;
        return PelgorDefWindowProc(window, message, wparam, lparam);
    }
    case wm_size:
        // The new size is packed in lparam, width in the low 16 bits and height in the next 16:
        // 0x01E00280 means 640 x 480.
        part->client_width = static_cast<int32_t>(lparam & 0xFFFF);
        part->client_height = static_cast<int32_t>((lparam >> 16) & 0xFFFF);
        // The text will be drawn elsewhere at the new size, so the old spots are marked free for
        // reuse. They stay in the vector, and the repaint requested below fills in new positions.
        for (tag_text_spot &spot : part->spots) spot.id = 0;
        PelgorInvalidateRect(window, nullptr, 1);
        part->painted = 0;
        return 0;
    case wm_kill_focus: end_graphics_selection(record, true); return 0;
    case wm_key_down:
        // a key ends the zoomed-output dialog this output is shown in
        if (zoomed_output_dialog()) end_zoomed_output(zoomed_output_window());
        return PelgorDefWindowProc(window, message, wparam, lparam);
    case wm_paint: return paint(window, record);
    // Claims the background as erased. paint fills it itself just before drawing, and a separate
    // erase would make the window flicker.
    case wm_erase_background: return 1;
    case wm_command:
        switch (static_cast<int>(wparam & 0xFFFF)) {
        case cmd_stay_on: record->stay = 1; return 0;
        case cmd_stay_off: record->stay = 0; return 0;
        // 493 is the main menu's "Save Output As" while an output is in front: it saves, as
        // the menu says, rather than flipping the stay flag unseen
        case cmd_save:
        case cmd_save_output:
        case cmd_save_as: export_graphics_window(window, record, export_to_file, nullptr); return 0;
        case cmd_print: print_graphics_window(window, record, 0); return 0;
        case cmd_copy: export_graphics_window(window, record, export_to_clipboard, nullptr); return 0;
        case cmd_close: return close_window(window, record);
        default: return 0;
        }
    case wm_sys_command:
        // The low four bits of a system command are used by the system, so they are masked off
        // before comparing: 0xF063 still counts as a close. It goes through cmd_close, so the stay
        // flag and the close handler apply here as well.
        if ((wparam & 0xFFF0) == sys_close) {
            SendMessageEmulation(window, wm_command, cmd_close, 0);
            return 0;
        }
        return PelgorDefWindowProc(window, message, wparam, lparam);
    case wm_mouse_move:
        // Bits 1 and 2 are the left and right buttons; a move with neither held is no drag and is
        // ignored.
        if (wparam & 3) graphics_mouse_move(window, record, wparam, lparam);
        return 0;
    case wm_left_down:
    case wm_right_down:
        // Bit 8 is the control key in a mouse message, so a right press reaches the selection code
        // as a press with control held.
        graphics_mouse_press(window, record, message == wm_right_down ? wparam | 8 : wparam, lparam);
        return 0;
    case wm_left_up:
    case wm_right_up: graphics_mouse_release(window, record, wparam, lparam); return 0;
    case msg_output_command:
        // The command routine is optional. An output that set none ignores the message.
        if (part->command) part->command(record, 0, wparam);
        return 0;
    default: return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}
