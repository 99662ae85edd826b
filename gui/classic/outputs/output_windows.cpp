// Placing, releasing, closing and destroying classic output windows, and opening the
// classic text window.
#include "gui/classic/outputs/output_windows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>


#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/classic_window_menu.h"
#include "gui/classic/shared/draw_context.h"
#include "gui/classic/main/io_object_controls.h"
#include "gui/classic/shared/main_thread_call.h"
#include "gui/classic/shared/scroll_bars.h"
#include "gui/classic/outputs/text_window.h"
#include "gui/classic/outputs/text_window_store.h"
#include "gui/classic/main/window_layers.h"
#include "gui/classic/outputs/wrapper_frame.h"
#include "gui/classic/outputs/zoomed_output.h"
#include "engine/files/graph_definitions.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/run_flags.h"
#include "engine/analysis/tool_registry.h"
#include "engine/analysis/tool_sets.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

// Places, sizes, reuses and tears down the windows that show output records. A window and its
// record point at each other, the record through its window field and the window through its word
// 0, and the functions here walk that link both ways. create_output_window tries in turn the
// window of a handed-over or re-run output, the zoomed dialog, an embedded rectangle and last a
// new wrapper frame in the container. The requests that steer it are plain file-level variables
// without a lock, so setting them and creating windows belong on the main thread. Closing runs the
// other way: the tool forgets the record, the record and window let go of each other, then both
// are destroyed.
constexpr uint32_t request_open_text_window = 39;
// a plain child of the container: with bit 0x2000 the emulation would make a frame of it,
// and with 0x20000 place it as a model window below the menu bar
constexpr uint32_t wrapper_style = 0x46840000;
constexpr uint32_t output_child_style = 0x50000000;
constexpr uint32_t text_window_style = 0x300000;
constexpr int64_t pass_while_busy = 0xFFFFFFFF;
constexpr uint64_t cmd_close = 492;
constexpr int show_normal = 5;
constexpr uint32_t swp_no_zorder = 0x0004;
constexpr int metric_screen_w = 16, metric_screen_h = 17, metric_frame_w = 32, metric_frame_h = 33;
constexpr int32_t screen_margin = 40, container_margin_x = 90, container_margin_y = 30;

// Pending until a new record is bound to the tool, either in take_over_rerun_window or at the end
// of the wrapper path of create_output_window.
tag_hblk_head **rerun_tool = nullptr;
PelgorHandle embedded_parent = nullptr;
// an embedded output is the rectangle less this, so that the object's frame shows
constexpr int32_t embedded_inset = 3;
constexpr uint32_t embedded_child_style = 0x54000000;
classic_window_rec *handed_over = nullptr;  // an output whose window the next one takes, its caller freeing it
// Counts as pending while x is at least 1. The zeroed state means none, so a rectangle with x 0
// has no effect.
struct {
    int32_t x, y, w, h;
} preset{};
// Offsets from the corner of the free area, not container coordinates. place_text_window adds the
// corner and advances them.
int32_t cursor_x = 0, cursor_y = 0;  // where the next text window without a place goes
bool beside_drawing = false;         // output windows without a place open beside the drawing

PelgorRect client_of(PelgorHandle window)
{
    // Starts zeroed, so a call that fills nothing in leaves an empty rectangle rather than stray
    // values.
    PelgorRect r{};
    PelgorGetClientRect(window, &r);
    return r;
}

int32_t frame_w() { return PelgorGetSystemMetrics(metric_frame_w); }
int32_t frame_h() { return PelgorGetSystemMetrics(metric_frame_h); }

// The record's window takes over the window of the output handed over, or else of the
// pending re-run tool's output, when that output is still open. A handed-over record is
// left to its caller without its window; the re-run tool's old record goes.
PelgorHandle take_over_rerun_window(classic_window_rec *record, const char *title)
{
    // Taken and cleared before anything is checked, so that a handed-over record whose window has
    // gone does not linger and affect a later, unrelated output.
    classic_window_rec *given = handed_over;
    handed_over = nullptr;
    // The hand-over comes first: with one given, the tool is not looked up and its request is left
    // as it was.
    tag_tool_rec *tool = !given && rerun_tool ? tool_record(rerun_tool) : nullptr;
    auto *old = given ? given : tool ? static_cast<classic_window_rec *>(tool->output) : nullptr;
    PelgorHandle window = old ? static_cast<PelgorHandle>(old->window) : nullptr;
    // The window must still name old in its word 0. If it has been closed or bound to another
    // record, nothing is taken and the caller goes on to make a new window.
    if (!window || output_record_of_window(window) != old) return nullptr;
    record->stay = old->stay;
    // Cleared before old is closed or freed below: free_text_window destroys whatever window its
    // record still names, and this one now belongs to the new record.
    old->window = nullptr;
    if (old->close_kind) close_window_by_kind(old->close_kind, old);
    PelgorSetWindowLong(window, 0, reinterpret_cast<int64_t>(record));
    record->window = window;
    PelgorHandle wrapper = PelgorGetParent(window);
    if (is_wrapper_frame(wrapper)) {
        PelgorSetWindowText(wrapper, title ? title : "");
        // The menu entry was made under the old title, so it is taken out and added again under
        // the new one.
        remove_window_menu_entry(wrapper);
        add_window_menu_entry(wrapper, title ? title : "");
        PelgorInvalidateRect(wrapper, nullptr, 1);
        bring_window_to_front(wrapper, 0, 0);
    }
    if (given) {
        PelgorInvalidateRect(window, nullptr, 1);
        return window;
    }
    if (old->free_record)
        old->free_record(old);
    else
        free_output_record(old);
    // tool cannot be null here, because without a hand-over old came from tool->output. That
    // pointer has just been freed, so the new record must replace it.
    tool->output = record;
    rerun_tool = nullptr;
    PelgorInvalidateRect(window, nullptr, 1);
    return window;
}

// An output window's client size made to fit its frame inside area (the strip beside the
// drawing) with room for two more cascaded below and right of it.
void fit_beside_drawing(const PelgorRect &area, int32_t *w, int32_t *h)
{
    // Adds up both sizing edges, both frame borders and two cascade steps. With frame metrics of 4
    // a step is 2 * 4 + 15 = 23, so 46 pixels are kept for two more windows. The steps must match
    // those of place_text_window, which also uses the frame height across and the frame width
    // down.
    const int32_t across = 2 * wrapper_sizing_edge + 2 * frame_w() + 2 * (2 * frame_h() + 15);
    const int32_t down = wrapper_title_height + wrapper_sizing_edge + 2 * frame_h() + 2 * (2 * frame_w() + 15);
    *w = std::max<int32_t>(1, std::min<int32_t>(*w, static_cast<int32_t>(area.right - area.left) - across));
    *h = std::max<int32_t>(1, std::min<int32_t>(*h, static_cast<int32_t>(area.bottom - area.top) - down));
}

// Carries a request to the main thread. title and font are borrowed, which works because the
// caller's frame stays alive until run_on_main_thread hands back the record.
struct open_text_arguments {
    const char *title;
    int32_t x, y, w, h;
    int in_characters;
    const yfont *font;
};

// Measures the font first, because the size may be given in characters, then settles size and
// position, and then makes the record and its window. Without a container or a drawing context the
// result is null and nothing has been made yet.
classic_window_rec *open_text_on_main_thread(const open_text_arguments &a)
{
    PelgorHandle container = classic_container_window();
    if (!container) return nullptr;
    // text output without a font of its own reads in the output text font the options set
    const yfont *font = a.font ? a.font : gui_services.engine_default_font(2);
    // A copy, because the record keeps this font after the caller's pointer is gone. With no font
    // at all it stays zeroed and select_dc_font is given null.
    yfont chosen{};
    if (font) chosen = *font;
    tag_draw_context *context = get_window_context(nullptr, nullptr, nullptr);
    if (!context) return nullptr;
    select_dc_font(context, font ? &chosen : nullptr, nullptr, 0, -1, 0, 1);
    // The fallback also keeps line_height above zero for the division that gives page_lines
    // further down.
    int32_t line_height = context->char_height > 0 ? context->char_height : 12;
    int32_t char_w = text_width(context, "W");
    int32_t m_w = text_width(context, "M");
    release_draw_context(context);

    PelgorRect area = client_of(container);
    int32_t w = a.w, h = a.h;
    // One missing dimension discards the other too. A container of 1200 by 800 gives a window of
    // 800 by 400, already in pixels, so the character scaling is skipped.
    if (w <= 0 || h <= 0) {
        w = static_cast<int32_t>(area.right * 2 / 3);
        h = static_cast<int32_t>(area.bottom / 2);
    } else if (a.in_characters > 0) {
        w *= char_w > 0 ? char_w : 8;
        h *= line_height;
    }
    int32_t x = a.x, y = a.y;
    // a text window given no place opens beside the drawing
    const PelgorRect free = text_output_area();
    if (x < 0 || y < 0) fit_beside_drawing(free, &w, &h);
    // Filled by position, so the order must follow the fields of tag_text_window_placement. All of
    // them are int32_t, and a swap would compile without notice.
    tag_text_window_placement place{static_cast<int32_t>(free.right - free.left),
                                    static_cast<int32_t>(free.bottom - free.top),
                                    PelgorGetSystemMetrics(metric_screen_w),
                                    PelgorGetSystemMetrics(metric_screen_h),
                                    frame_w(),
                                    frame_h(),
                                    static_cast<int32_t>(free.left),
                                    static_cast<int32_t>(free.top)};
    // Settles a missing position here with the text windows' own cursor, instead of leaving it to
    // the general cascade of create_output_window. A pending preset still overrides the result
    // there.
    place_text_window(place, w, h, &x, &y, &cursor_x, &cursor_y);

    classic_window_rec *record = new_output_record(sizeof(tag_text_window_part), output_kind_text);
    // The lambda drops the int result of free_text_window to fit the type of the field.
    record->free_record = [](classic_window_rec *r) { free_text_window(r); };
    tag_text_window_part *t = text_part(record);
    t->font = chosen;
    t->anchor = -1;
    PelgorHandle window = create_output_window(record, classic_class_name(class_text), a.title, x, y, w, h,
                                               text_window_style);
    if (!window) {
        // The common free is enough: the text part owns nothing yet and the record has not been
        // listed.
        free_output_record(record);
        return nullptr;
    }
    set_scroll_range(window, 0, 0, 0, 0, 0);
    set_scroll_range(window, 1, 0, 0, 0, 0);
    record->print_page = print_text_page;
    int32_t unit = 5 * (m_w > 0 ? m_w : 8);
    // The field is one byte wide. An "M" 12 wide gives 60; one 60 wide gives 300, which is held at
    // 255, where a bare cast would wrap to 44.
    record->scroll_unit = static_cast<uint8_t>(unit > 255 ? 255 : unit);
    record->page_lines = static_cast<int32_t>(client_of(window).bottom) / line_height;
    record->window = window;
    record->busy = 1;
    // Listed last, once the fields above are set. free_text_window undoes this first, before it
    // takes the record apart.
    list_text_window(record);
    return record;
}

}  // namespace

void place_text_window(const tag_text_window_placement &p, int32_t w, int32_t h, int32_t *x, int32_t *y,
                       int32_t *next_x, int32_t *next_y)
{
    // Both coordinates must be given, as one negative value discards the other. A given place is
    // merely pulled back to leave 40 pixels of screen: x 1900 on a screen 1920 wide becomes 1880.
    // The cursor does not move.
    if (*x >= 0 && *y >= 0) {
        if (*x > p.screen_w - screen_margin) *x = p.screen_w - screen_margin;
        if (*y > p.screen_h - screen_margin) *y = p.screen_h - screen_margin;
        return;
    }
    // With an area 800 wide, a window 700 wide and steps of 23, the offsets run 0, 23, 46, 69, 92;
    // the next, 115, would end at 815 and starts again at 0. Either direction running out resets
    // both. A window larger than the area keeps opening at the corner.
    if (*next_x + w > p.area_w || *next_y + h > p.area_h) *next_x = *next_y = 0;
    *x = p.area_x + *next_x;
    *y = p.area_y + *next_y;
    // the steps cross over (frame height across, frame width down) as they always have
    *next_x += 2 * p.frame_h + 15;
    *next_y += 2 * p.frame_w + 15;
}

classic_window_rec *output_record_of_window(PelgorHandle window)
{
    // Word 0 is cast as it stands, so the window has to be one whose procedure keeps a
    // classic_window_rec there. A cleared word reads as null.
    return window ? reinterpret_cast<classic_window_rec *>(PelgorGetWindowLong(window, 0)) : nullptr;
}

void set_rerun_tool_output(tag_hblk_head **tool) { rerun_tool = tool; }

void preset_next_output_rect(int32_t x, int32_t y, int32_t w, int32_t h) { preset = {x, y, w, h}; }

void place_outputs_beside_drawing(bool on) { beside_drawing = on; }

PelgorHandle embedded_output_parent() { return embedded_parent; }

void set_embedded_output_parent(PelgorHandle parent) { embedded_parent = parent; }

void hand_over_output_window(classic_window_rec *old) { handed_over = old; }

int fit_output_window(classic_window_rec *record, int32_t width, int32_t height)
{
    PelgorHandle window = record ? static_cast<PelgorHandle>(record->window) : nullptr;
    if (!window) return 0;
    PelgorHandle wrapper = PelgorGetParent(window);
    PelgorRect client = client_of(window);
    if (width <= 0) width = static_cast<int32_t>(client.right);
    // the wrapper keeps its frame and title bar around the output's new client
    PelgorRect outside{};
    PelgorHandle sized = is_wrapper_frame(wrapper) ? wrapper : window;
    PelgorGetWindowRect(sized, &outside);
    // Adds what the frame takes: an outer width of 620 around a client of 600 means 20, so a
    // request for 500 sizes the window to 520.
    int32_t w = width + static_cast<int32_t>(outside.right - outside.left - client.right);
    int32_t h = height + static_cast<int32_t>(outside.bottom - outside.top - client.bottom);
    // The limit applies to the outer size, so the client comes out smaller than asked when the
    // frame no longer fits on the screen.
    w = std::min(w, static_cast<int32_t>(PelgorGetSystemMetrics(metric_screen_w)));
    h = std::min(h, static_cast<int32_t>(PelgorGetSystemMetrics(metric_screen_h)));
    // where it stands stays, given in full: the emulation's keep-position flag moves a child
    const int64_t origin = window_origin_in_parent(sized, PelgorGetParent(sized));
    // The origin is packed as x in the low 16 bits and y in the next 16. The casts restore the
    // sign: a window 5 pixels left of the container's edge reads 65531, which becomes -5 again
    // instead of throwing it far to the right.
    PelgorSetWindowPos(sized, nullptr, static_cast<int16_t>(origin & 0xFFFF), static_cast<int16_t>((origin >> 16) & 0xFFFF),
                       w, h, swp_no_zorder);
    return 1;
}

PelgorHandle create_output_window(classic_window_rec *record, const char *class_name, const char *title, int32_t x,
                                  int32_t y, int32_t w, int32_t h, uint32_t style)
{
    if (!record || !class_name) return nullptr;
    // Comes before the placing, so a window taken over keeps its place and size, and a pending
    // preset waits for the next window that is really made.
    if (PelgorHandle reused = take_over_rerun_window(record, title)) return reused;
    PelgorHandle container = classic_container_window();
    if (!container) return nullptr;
    // Overrides a position the caller gave as well, and is cleared at once so that it serves a
    // single window.
    if (preset.x >= 1) {
        x = preset.x;
        y = preset.y;
        w = preset.w;
        h = preset.h;
        preset = {};
    } else if ((x < 0 || y < 0) && beside_drawing && !embedded_parent) {
        const PelgorRect area = text_output_area();
        fit_beside_drawing(area, &w, &h);
        x = static_cast<int32_t>(area.left);
        y = static_cast<int32_t>(area.top);
    } else if (x < 0 || (y < 0 && !embedded_parent)) {
        next_cascade_position(w, h, &x, &y);
    }
    // In a container of 1000 by 700, x is held to 910 and y to 670, which leaves a corner to grab.
    // The lower bound comes last, so that a container narrower than the margin gives 0 and not a
    // negative place.
    if (PelgorIsWindowVisible(classic_main_window())) {
        PelgorRect area = client_of(container);
        if (x > area.right - container_margin_x) x = static_cast<int32_t>(area.right) - container_margin_x;
        if (y > area.bottom - container_margin_y) y = static_cast<int32_t>(area.bottom) - container_margin_y;
        if (x < 0) x = 0;
        if (y < 0) y = 0;
    }
    const char *name = title ? title : "";
    // The place and size worked out above are not passed on here; the window in the dialog gets
    // just its class, name and style.
    if (zoomed_output_dialog()) {
        PelgorHandle window = create_zoomed_output_window(record, class_name, name, style);
        if (window) record->window = window;
        return window;
    }
    int32_t ex = 0, ey = 0, ew = 0, eh = 0;
    // With an embedded parent set but no rectangle pending, the output falls through to an
    // ordinary wrapper frame.
    if (embedded_parent && take_io_object_rect(&ex, &ey, &ew, &eh)) {
        PelgorHandle window =
            PelgorCreateWindow(0, class_name, name, style | embedded_child_style, ex, ey, ew - embedded_inset,
                               eh - embedded_inset, embedded_parent, 0, nullptr, record);
        if (!window) return nullptr;
        record->window = window;
        record->previous_embedded_parent = embedded_parent;
        embedded_parent = window;
        PelgorInvalidateRect(window, nullptr, 1);
        return window;
    }
    // the wrapper's client holds the title bar above the output and its sizing edge around;
    // an output narrower than its title is widened, so that the title is read whole
    w = std::max(w, wrapper_width_for_title(name) - 2 * wrapper_sizing_edge);
    const int32_t inner_w = w + 2 * wrapper_sizing_edge, inner_h = h + wrapper_title_height + wrapper_sizing_edge;
    PelgorHandle wrapper =
        PelgorCreateWindow(0, classic_class_name(class_toolwrap), name, wrapper_style, x, y, inner_w + 2 * frame_w(),
                           inner_h + 2 * frame_h(), container, 0, nullptr, record);
    if (!wrapper) return nullptr;
    // the output gets w by h whatever frame the toolkit gives the wrapper
    PelgorRect inside = client_of(wrapper), outside{};
    PelgorGetWindowRect(wrapper, &outside);
    if (inside.right != inner_w || inside.bottom != inner_h)
        PelgorSetWindowPos(wrapper, nullptr, x, y, inner_w + static_cast<int32_t>(outside.right - outside.left - inside.right),
                           inner_h + static_cast<int32_t>(outside.bottom - outside.top - inside.bottom), swp_no_zorder);
    PelgorHandle window = PelgorCreateWindow(0, class_name, name, style | output_child_style, wrapper_sizing_edge,
                                             wrapper_title_height, w, h, wrapper, 0, nullptr, record);
    if (!window) {
        // The wrapper must not stay behind empty. Its menu entry is added further down, so there
        // is none to remove.
        PelgorDestroyWindow(wrapper);
        return nullptr;
    }
    record->window = window;
    PelgorShowWindow(wrapper, show_normal);
    add_window_menu_entry(wrapper, name);
    bring_window_to_front(wrapper, 0, 0);
    PelgorInvalidateRect(window, nullptr, 1);
    // A tool still pending here had no window taken over, for instance on its first run, so the
    // new record becomes its output now. release_text_window later finds the tool through this
    // pointer.
    if (rerun_tool) {
        if (tag_tool_rec *tool = tool_record(rerun_tool)) tool->output = record;
        rerun_tool = nullptr;
    }
    return window;
}

int window_client_size(classic_window_rec *record, PelgorRect *out)
{
    *out = {};
    auto window = record ? static_cast<PelgorHandle>(record->window) : nullptr;
    if (!window) return 0;
    PelgorRect client = client_of(window);
    PelgorHandle wrapper = PelgorGetParent(window);
    if (!is_wrapper_frame(wrapper)) {
        out->right = client.right;
        out->bottom = client.bottom;
        return 0;
    }
    // The position is the wrapper's but the size is the output's client. create_output_window
    // takes its arguments in the same mix, so the result can be used to place a later window.
    int64_t origin = window_origin_in_parent(wrapper, PelgorGetParent(wrapper));
    out->left = origin & 0xFFFF;
    out->top = (origin >> 16) & 0xFFFF;
    out->right = out->left + client.right;
    out->bottom = out->top + client.bottom;
    return 1;
}

void remember_output_place(void *tool, classic_window_rec *record)
{
    tag_tool_rec *t = tool ? tool_record(static_cast<tool_hnd>(tool)) : nullptr;
    if (!t || !record) return;
    PelgorRect place{};
    const int wrapped = window_client_size(record, &place);
    t->placement[2] = static_cast<int16_t>(place.right - place.left);
    t->placement[3] = static_cast<int16_t>(place.bottom - place.top);
    if (wrapped) {
        // left and top arrive as unsigned 16-bit values, and the cast gives back the sign, 65531
        // becoming -5. An output outside a wrapper has no such position, so the one stored earlier
        // is kept.
        t->placement[0] = static_cast<int16_t>(place.left);
        t->placement[1] = static_cast<int16_t>(place.top);
    }
}

int release_text_window(classic_window_rec *record, int unlock)
{
    if (!record) return 1;
    // Done first, so that a writer holding the lock gets its time to finish before the tool lets
    // go of the record.
    release_output_record(record, unlock);
    // the tool whose output this was remembers where it stood, for its next run
    for (int kind : {0, 1}) {
        tag_tool_set *table = tool_table(kind);
        if (!table || !table->slots) continue;
        // The slots form one flat array of rows times per_row handles, in which empty places are
        // null. The first tool that names the record ends the search.
        for (int32_t i = 0; i < table->rows * table->per_row; i++) {
            tag_tool_rec *tool = table->slots[i] ? tool_record(table->slots[i]) : nullptr;
            if (!tool || tool->output != record) continue;
            remember_output_place(table->slots[i], record);
            // Cleared after the place is stored. A pointer left here would dangle once the caller
            // frees the record.
            tool->output = nullptr;
            return 1;
        }
    }
    // a custom table's window: its definition no longer shows it
    forget_custom_graph_window(record);
    return 1;
}

int free_text_window(classic_window_rec *record)
{
    if (!record) return 1;
    forget_text_window(record);  // no writer appends to it from here on
    tag_text_window_part *t = text_part(record);
    free(t->buffer);
    t->buffer = nullptr;
    if (auto window = static_cast<PelgorHandle>(record->window)) {
        // The window loses its record before it is destroyed, so messages that arrive during the
        // destruction find a null word and not a record that is half freed.
        PelgorSetWindowLong(window, 0, 0);
        record->window = nullptr;
        destroy_text_window(window);
    }
    free(t->tags);
    t->tags = t->tag_cursor = nullptr;
    free_output_record(record);
    return 1;
}

void close_text_windows(int force)
{
    restore_maximised_wrapper();
    PelgorHandle container = classic_container_window();
    bool closed = true;
    // Scans from the first child again after each successful close and ends with a pass that
    // closed nothing.
    while (closed) {
        closed = false;
        PelgorWindowRecord *list = PelgorWindowOf(container);
        for (PelgorHandle c = list ? list->first_child : nullptr; c; c = PelgorWindowOf(c)->next_sibling) {
            if (!is_wrapper_frame(c)) continue;
            PelgorHandle output = PelgorWindowOf(c)->first_child;
            classic_window_rec *record = output_record_of_window(output);
            if (!record) continue;
            if (force) record->stay = 0;
            if (record->stay) continue;
            // Sent and not posted, so the window has closed or refused by the time of the check
            // below. The record may be freed by then; the check compares its address without
            // reading through it.
            SendMessageEmulation(output, wm_command, cmd_close, 0);
            // the child list changed under the scan: start again, unless the window refused
            if (PelgorWindowOf(output) && !PelgorWindowOf(output)->destroyed &&
                output_record_of_window(output) == record)
                continue;
            closed = true;
            break;
        }
    }
    gui_services.update_tool_windows(0);
}

// The pointers are borrowed. Closing one of these windows can free its record, so a caller that
// closes while walking the list must not return to that entry. Outputs flagged to stay are
// included.
std::vector<classic_window_rec *> wrapped_output_records()
{
    std::vector<classic_window_rec *> out;
    PelgorWindowRecord *list = PelgorWindowOf(classic_container_window());
    for (PelgorHandle c = list ? list->first_child : nullptr; c; c = PelgorWindowOf(c)->next_sibling) {
        if (!is_wrapper_frame(c)) continue;
        if (classic_window_rec *record = output_record_of_window(PelgorWindowOf(c)->first_child))
            out.push_back(record);
    }
    return out;
}

void close_wrapper_of_record(classic_window_rec *record)
{
    auto window = record ? static_cast<PelgorHandle>(record->window) : nullptr;
    if (!window) return;
    record->stay = 0;
    // The kind is tested because other kinds keep a different part behind the common one, which
    // must not be read as a text part.
    if (record->kind == output_kind_text) text_part(record)->owner = nullptr;
    // Posted, so the window is still open on return and the record has to live until the command
    // is handled.
    PostMessageEmulation(window, wm_command, cmd_close, pass_while_busy);
}

void destroy_text_window(PelgorHandle window)
{
    if (!window) return;
    PelgorHandle parent = PelgorGetParent(window);
    // Destroying the wrapper takes the output inside it along as its child. An output in the
    // zoomed dialog or in a sketch rectangle has no wrapper and goes alone.
    PelgorHandle target = is_wrapper_frame(parent) ? parent : window;
    PelgorHandle active = classic_active_window();
    remove_window_menu_entry(target);
    if (active && (active == window || active == parent)) {
        // hidden first, so that activating "another one" cannot pick it again
        PelgorShowWindow(target, 0);
        bring_window_to_front(nullptr, 0, 0);
    }
    PelgorDestroyWindow(target);
}

classic_window_rec *open_classic_text_window(const char *title, int32_t x, int32_t y, int32_t w, int32_t h,
                                             int in_characters, const yfont *font)
{
    const open_text_arguments arguments{title, x, y, w, h, in_characters, font};
    return run_on_main_thread(request_open_text_window, [&] { return open_text_on_main_thread(arguments); });
}
