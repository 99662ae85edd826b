// The drawing-context pool, device units and window painting.
#include "gui/classic/shared/draw_context.h"

#include <cstring>
#include <mutex>

#include "gui/classic/shared/font_charset.h"
#include "gui/classic/shared/main_thread_call.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/report.h"
#include "gui/winemu/handles.h"

using namespace winemu;

namespace {

// Hands out drawing contexts from a fixed array and ties them to window painting. A begin call
// tries for the paint lock, notes the outcome per nesting level in the record and attaches a
// context; end_window_paint undoes one level. While a context is held, fonts and brushes are
// selected into its devices, and the metrics cached with a font set the tab stops for text
// measuring. pool_lock guards the slots and the high-water count, while the resolutions and the
// screen context are plain shared statics.
tag_draw_context pool[draw_context_pool_size];
// Slots from this index up are free, and the one just below it is in use unless the count is 0.
// With slots 0, 1 and 2 taken, releasing 1 leaves the count at 3; releasing 2 next drops it to 1.
int high_water = 0;
std::mutex pool_lock;  // two threads may take or give back slots at once

int screen_dpi_x = 96, screen_dpi_y = 96;
int printer_dpi_x = 72, printer_dpi_y = 72;

constexpr int stock_hollow_brush = 5;
constexpr int stock_default_font = 14;
constexpr int caps_planes = 14, caps_bits_per_pixel = 12, caps_colours = 24;
constexpr int paint_lock_ms = 1000, wm_paint_lock_ms = 5;
constexpr int caps_dpi_y = 90;
constexpr uint32_t request_select_font = 24;
constexpr uint32_t mask_colour = 0x02, mask_size = 0x08, mask_style = 0x10, mask_face = 0x20;
constexpr int weight_normal = 400, weight_bold = 700;
constexpr int escapement_up = 900, escapement_down = 2700;

tag_draw_context *the_screen_context = nullptr;

void cache_metrics(tag_draw_context *c)
{
    PelgorTextMetrics m{};
    // A failed query leaves the metrics of the previous font in place.
    if (!c->measuring_device || !PelgorGetTextMetrics(c->measuring_device, &m)) return;
    c->char_height = static_cast<int32_t>(m.height);
    c->descent = static_cast<int32_t>(m.descent);
    // Derived rather than read, so ascent and descent add up to char_height.
    c->ascent = c->char_height - c->descent;
    c->average_char_width = static_cast<int32_t>(m.average_char_width);
    c->double_char_width = 2 * c->average_char_width;
    c->overhang = static_cast<int32_t>(m.overhang);
}

// Until metrics exist the average width counts as 1, so the tab distance never becomes 0; an
// average of 7 gives 35 pixels.
int32_t tab_width(const tag_draw_context *c) { return draw_tab_unit * (c->average_char_width > 0 ? c->average_char_width : 1); }

int select_font_here(tag_draw_context *c, const yfont *font, const yfont *over, uint32_t mask, int32_t colour,
                     int64_t scale, int drop_scale)
{
    if (drop_scale) scale = 0;
    if (!font) font = &c->current_font;
    auto pick = [&](uint32_t bit) -> const yfont * { return over && (mask & bit) ? over : font; };
    if (colour == -1 || colour == -2) colour = pick(mask_colour)->colour;
    int8_t size = pick(mask_size)->size;
    uint8_t style = pick(mask_style)->style;
    char face[font_face_bytes];
    // The face is copied because font may point at current_font itself, which is overwritten
    // further down.
    snprintf(face, sizeof face, "%s", pick(mask_face)->face);
    yfont &cur = c->current_font;
    // An empty face marks a context that has had no font selected, so the first call goes on even
    // when everything else matches.
    if (cur.face[0] && colour == cur.colour && size == cur.size && style == cur.style && strcmp(face, cur.face) == 0 &&
        scale == c->font_scale)
        return 0;
    cur.style = style;
    cur.size = size;
    memcpy(cur.face, face, sizeof face);
    cur.colour = colour;
    c->font_scale = scale;
    PelgorHandle made = create_font_from_spec(&cur, c->measuring_device);
    // The replacement goes into both devices before the old font is deleted, since a font must not
    // be deleted while a device has it selected. c->font keeps only a font made here; with the
    // stock font it becomes null.
    PelgorHandle selected = made ? made : PelgorGetStockObject(stock_default_font);
    if (c->measuring_device) PelgorSelectObject(c->measuring_device, selected);
    if (c->drawing_device && c->drawing_device != c->measuring_device) PelgorSelectObject(c->drawing_device, selected);
    if (c->font) PelgorDeleteObject(c->font);
    c->font = made;
    if (c->colour && c->drawing_device) PelgorSetTextColor(c->drawing_device, static_cast<uint32_t>(colour));
    cache_metrics(c);
    return 1;
}

// The record's drawing state bytes: the saved context, then one bit per nesting level of
// painting that says whether that level's begin took the paint lock.
struct window_paint_state {
    tag_draw_context *saved;
    uint32_t locked_levels;
};
// The state is laid over raw bytes of the record, so outgrowing them has to fail at compile time.
static_assert(sizeof(window_paint_state) <= sizeof(classic_window_rec::drawing_state));
window_paint_state &paint_state(classic_window_rec *record)
{
    return *reinterpret_cast<window_paint_state *>(record->drawing_state);
}
tag_draw_context *&saved_context(classic_window_rec *record) { return paint_state(record).saved; }

// Has to run before paint_count goes up: the outermost begin marks bit 0, and end_window_paint
// finds it as paint_count - 1. A level without the lock clears its bit, so no stale one causes an
// extra unlock.
void note_lock(classic_window_rec *record, bool locked)
{
    uint32_t bit = 1u << (record->paint_count & 31);
    if (locked) paint_state(record).locked_levels |= bit;
    else paint_state(record).locked_levels &= ~bit;
}

}  // namespace

tag_draw_context *alloc_draw_context()
{
    std::lock_guard<std::mutex> guard(pool_lock);
    tag_draw_context *slot = nullptr;
    if (high_water < draw_context_pool_size) {
        slot = &pool[high_water++];
    } else {
        // Gaps below the count are reused only once it has reached the pool size.
        for (tag_draw_context &c : pool)
            if (!c.in_use) {
                slot = &c;
                break;
            }
    }
    if (!slot) {
        report(0, 10, "Pelgor Program error. Please restart Pelgor. (Code:DCC43327)");
        return nullptr;
    }
    *slot = tag_draw_context{};
    slot->in_use = 1;
    return slot;
}

// Works from the inside out: font and brush are deselected and deleted while the device is still
// held, then the device goes, and the slot is cleared last, under the lock, so no other thread
// takes it halfway.
void release_draw_context(tag_draw_context *c)
{
    if (!c) return;
    if (c->font) {
        PelgorHandle default_font = PelgorGetStockObject(stock_default_font);
        if (c->drawing_device) PelgorSelectObject(c->drawing_device, default_font);
        if (c->measuring_device && c->measuring_device != c->drawing_device)
            PelgorSelectObject(c->measuring_device, default_font);
        PelgorDeleteObject(c->font);
    }
    if (c->brush) {
        PelgorHandle replaced = c->drawing_device ? PelgorSelectObject(c->drawing_device, PelgorGetStockObject(stock_hollow_brush)) : c->brush;
        PelgorDeleteObject(replaced ? replaced : c->brush);
    }
    // With a printer kind the measuring device is deleted, not released, whatever obtained says.
    if (c->printer_kind != 0) {
        if (c->measuring_device) PelgorDeleteDC(c->measuring_device);
    } else {
        switch (c->obtained) {
        case 1: PelgorReleaseDC(c->window, c->drawing_device); break;
        case 2: PelgorEndPaint(c->window, c->paint.dc); break;
        case 3: PelgorReleaseDC(c->window, c->measuring_device); break;
        default: break;
        }
    }
    std::lock_guard<std::mutex> guard(pool_lock);
    *c = tag_draw_context{};
    // a take-release pair then never reaches the search over all slots
    while (high_water > 0 && !pool[high_water - 1].in_use) high_water--;
}

int draw_context_high_water()
{
    std::lock_guard<std::mutex> guard(pool_lock);
    return high_water;
}

int draw_contexts_in_use()
{
    std::lock_guard<std::mutex> guard(pool_lock);
    int n = 0;
    // The count bounds the scan because the slots above it are free.
    for (int i = 0; i < high_water; i++) n += pool[i].in_use && &pool[i] != the_screen_context;
    return n;
}

tag_draw_context *get_window_context(PelgorHandle window, PelgorHandle device, PelgorHandle target)
{
    tag_draw_context *c = alloc_draw_context();
    if (!c) return nullptr;
    c->window = window;
    c->vertical_fit = c->horizontal_fit = 1.0;
    if (device) {
        // obtained stays 0, so a device passed in remains the caller's to give back.
        c->drawing_device = device;
    } else {
        c->drawing_device = PelgorGetDC(window);
        c->obtained = 1;
    }
    c->measuring_device = target ? target : c->drawing_device;
    c->brush_colour = -1;
    // Comes after the devices are set, as the choice may query the measuring device.
    apply_colour_options(c);
    return c;
}

tag_draw_context *get_paint_context(PelgorHandle window)
{
    tag_draw_context *c = alloc_draw_context();
    if (!c) return nullptr;
    c->window = window;
    c->vertical_fit = c->horizontal_fit = 1.0;
    // The paint record stays in the slot because the release passes its device to PelgorEndPaint.
    c->drawing_device = c->measuring_device = PelgorBeginPaint(window, &c->paint);
    c->obtained = 2;
    c->brush_colour = -1;
    apply_colour_options(c);
    return c;
}

void apply_colour_options(tag_draw_context *c)
{
    const uint8_t *options = session_preferences().graphics_options;  // screen, printer, picture
    // The tests are ordered: printer kind 2 wins over a recording, while printer kind 1 with a
    // recording takes the picture byte.
    int byte = c->printer_kind == 2 ? options[1]
               : c->recording != 0  ? options[2]
               : c->printer_kind != 0 ? options[1]
                                      : options[0];
    // Value 1 forces colour and 2 monochrome; 0 and 3 ask the device, and a context without a
    // measuring device counts as colour.
    int colour_bits = byte & 0x03;
    if (colour_bits == 1) c->colour = 1;
    else if (colour_bits == 2) c->colour = 0;
    else
        c->colour = !c->measuring_device || PelgorGetDeviceCaps(c->measuring_device, caps_planes) > 1 ||
                            PelgorGetDeviceCaps(c->measuring_device, caps_bits_per_pixel) > 1 ||
                            PelgorGetDeviceCaps(c->measuring_device, caps_colours) > 2
                        ? 1
                        : 0;
    int pattern_bits = byte & 0x0C;
    // Colour output has patterns only when asked for, monochrome output unless they are turned
    // off. Byte 0x01 gives colour without patterns, 0x05 colour with them, 0x02 monochrome with
    // them and 0x0A monochrome without.
    c->pattern = c->colour ? (pattern_bits == 4 ? 1 : 0) : (pattern_bits == 8 ? 0 : 1);
    c->option_a = (byte & 0x20) ? 1 : 0;
    // Inverted: a zero byte turns option_b on and the other three off.
    c->option_b = (byte & 0x10) ? 0 : 1;
    c->option_c = (byte & 0x40) ? 1 : 0;
    c->option_d = (byte & 0x80) ? 1 : 0;
}

int cm_to_device(const tag_draw_context *c, int horizontal, double centimetres)
{
    bool printer = c && c->printer_kind != 0;
    int dpi = horizontal ? (printer ? printer_dpi_x : screen_dpi_x) : (printer ? printer_dpi_y : screen_dpi_y);
    // One centimetre at 96 dots per inch is 37.8 and gives 37.
    return static_cast<int>(centimetres * dpi / 2.54);
}

int device_resolution(const tag_draw_context *c, int horizontal)
{
    bool printer = c && c->printer_kind != 0;
    return horizontal ? (printer ? printer_dpi_x : screen_dpi_x) : (printer ? printer_dpi_y : screen_dpi_y);
}

void set_screen_resolution(int horizontal, int vertical)
{
    screen_dpi_x = horizontal;
    screen_dpi_y = vertical;
}

void set_printer_resolution(int horizontal, int vertical)
{
    printer_dpi_x = horizontal < 1 ? 72 : horizontal;
    printer_dpi_y = vertical < 1 ? 72 : vertical;
}

void select_brush_colour(tag_draw_context *c, int32_t colour)
{
    if (colour == c->brush_colour) return;
    PelgorHandle brush = colour == -1 ? PelgorGetStockObject(stock_hollow_brush)
                                      : PelgorCreateSolidBrush(static_cast<uint32_t>(colour));
    // The new brush goes in first, so the old one is no longer selected when it is deleted.
    if (c->drawing_device) PelgorSelectObject(c->drawing_device, brush);
    if (c->brush) PelgorDeleteObject(c->brush);
    c->brush = colour == -1 ? nullptr : brush;
    c->brush_colour = colour;
}

int begin_window_paint(classic_window_rec *record, PelgorHandle window, PelgorHandle device, PelgorHandle target)
{
    // the paint goes on without the lock when another thread holds it past the time-out
    note_lock(record, lock_window_paint(record, paint_lock_ms, 1) != 0);
    // A nested begin keeps the context of the outer level, and its own window, device and target
    // go unused.
    if (!record->draw_context) record->draw_context = get_window_context(window, device, target);
    record->paint_count++;
    return 1;
}

// A result of 0 means nothing stays locked, saved or counted, so end_window_paint must not follow
// it. After 1, the context held before waits in the saved state until the matching end.
int begin_paint_locked(classic_window_rec *record, PelgorHandle window)
{
    if (record->printing) return 0;
    if (!lock_window_paint(record, wm_paint_lock_ms, 1)) return 0;
    note_lock(record, true);
    saved_context(record) = static_cast<tag_draw_context *>(record->draw_context);
    record->draw_context = get_paint_context(window);
    record->paint_count++;
    return 1;
}

// Suppose begin_window_paint attached context A (count 1) and begin_paint_locked then saved A and
// attached B (count 2). The first end releases B, puts A back and leaves count 1; the second
// releases A and leaves count 0. The level's lock bit is read before the count changes.
void end_window_paint(classic_window_rec *record)
{
    auto *current = static_cast<tag_draw_context *>(record->draw_context);
    uint32_t level_bit = 1u << ((record->paint_count > 0 ? record->paint_count - 1 : 0) & 31);
    bool took_lock = (paint_state(record).locked_levels & level_bit) != 0;
    paint_state(record).locked_levels &= ~level_bit;
    if (record->paint_count <= 1) {
        release_draw_context(current);
        record->draw_context = nullptr;
        record->paint_count = 0;
        if (tag_draw_context *saved = saved_context(record)) {
            record->draw_context = saved;
            saved_context(record) = nullptr;
        }
    } else {
        record->paint_count--;
        if (tag_draw_context *saved = saved_context(record)) {
            release_draw_context(current);
            record->draw_context = saved;
            saved_context(record) = nullptr;
        }
    }
    // Unlocking comes last, so a thread waiting for the lock finds the context and the count
    // already restored.
    if (took_lock) unlock_window_paint(record);
}

PelgorHandle create_font_from_spec(const yfont *font, PelgorHandle device)
{
    PelgorLogFont log{};
    int32_t ppi = device ? PelgorGetDeviceCaps(device, caps_dpi_y) : 0;
    if (ppi < 1) ppi = 96;
    int size = font->size > 0 ? font->size : 10;
    // The negative sign asks for character height rather than cell height. Adding 36 rounds to the
    // nearest pixel where the division would cut: 10 points at 96 dots per inch give 996 / 72 =
    // 13, so -13.
    log.height = -((size * ppi + 36) / 72);
    log.weight = (font->style & font_bold) ? weight_bold : weight_normal;
    log.italic = (font->style & font_italic) ? 1 : 0;
    log.underline = (font->style & font_underline) ? 1 : 0;
    log.strike_out = (font->style & font_strikeout) ? 1 : 0;
    // either bit makes the text vertical; the second reads downward
    if (font->style & (font_style_v | font_style_d))
        log.escapement = log.orientation = (font->style & font_style_d) ? escapement_down : escapement_up;
    snprintf(log.face_name, sizeof log.face_name, "%s", font->face);
    log.char_set = font_charset_of_name(device, log.face_name);
    return PelgorCreateFontIndirect(&log);
}

int select_dc_font(tag_draw_context *c, const yfont *font, const yfont *override, uint32_t mask, int32_t colour,
                   int64_t scale, int drop_scale)
{
    if (!c) return 0;
    // The lambda copies the pointers, not the records, so the context and both fonts must live
    // until it has run.
    return run_on_main_thread(request_select_font,
                              [=] { return select_font_here(c, font, override, mask, colour, scale, drop_scale); });
}

int text_width(tag_draw_context *c, const char *text)
{
    if (!c || !text || !c->measuring_device) return 0;
    int32_t width = PelgorTabbedTextWidth(c->measuring_device, text, static_cast<int32_t>(strlen(text)), tab_width(c));
    // A width of 40000 comes back as -25536; text_extent_tabbed keeps the full value.
    return static_cast<int16_t>(width & 0xFFFF);
}

int char_index_at_x(tag_draw_context *c, const char *text, int x)
{
    if (!c || !text || !c->measuring_device) return 0;
    const char *end = strchr(text, '\n');
    int32_t length = static_cast<int32_t>(end ? end - text : static_cast<ptrdiff_t>(strlen(text)));
    return PelgorTabbedTextHitTest(c->measuring_device, text, length, x, tab_width(c));
}

int text_extent_tabbed(tag_draw_context *c, int x, const char *text, int length)
{
    // With nothing to measure x itself comes back, so calls can be chained along a line.
    if (!c || !text || length <= 0 || !c->measuring_device) return x;
    return x + PelgorTabbedTextWidth(c->measuring_device, text, length, tab_width(c));
}

tag_draw_context *screen_context()
{
    // With the pool full the pointer stays null and the next call tries again.
    if (!the_screen_context) the_screen_context = get_window_context(nullptr, nullptr, nullptr);
    return the_screen_context;
}

void release_screen_context()
{
    release_draw_context(the_screen_context);
    the_screen_context = nullptr;
}
