// The mapping and view colours of one sketch paint, the zoomed fonts, and text placed in
// a box or beside a point.
#include "gui/classic/main/sketch_paint_context.h"

#include <cstring>
#include <string>
#include <vector>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/main_thread_call.h"
#include "gui/winemu/dc.h"

using namespace winemu;

namespace {

// Turns one paint of a sketch window into what the painters need: device positions, colours, fonts
// and text layout. sketch_paint_begin fills the tag_sketch_paint that the mapping, font and text
// functions then read, so it comes first, and its result tells whether to go on. Text is drawn in
// whatever font the context holds, so select_sketch_font comes before place_sketch_text. The two
// measuring functions need no paint: they take a window context of their own on the main thread
// and use the same default font size.
constexpr uint32_t request_measure_font = 24;  // the font selection's kind: a font measured
constexpr int8_t default_font_size = 10;        // a view or word font that names no size

// Defaults of a view colour word left unset (-1 or -2), red in the low byte.
constexpr int32_t default_line = 0x000000;
constexpr int32_t default_arrow = 0xFF0000;  // blue
constexpr int32_t default_initial_link = 0xC0C0C0;
constexpr int32_t default_text = 0x000000;

bool unset(int32_t colour) { return colour == -1 || colour == -2; }
int32_t or_default(int32_t colour, int32_t fallback) { return unset(colour) ? fallback : colour; }

// The printer's mapping takes the scroll off before scaling, so scroll is in sketch units here,
// while screen_x takes it off after the zoom, in pixels. At 600 dots per inch against 96, v 196
// with scroll 100 gives 96 * 600 / 96 = 600.
int64_t map(int64_t v, int64_t scroll, int64_t num, int64_t den) { return (v - scroll) * num / den; }

// The step from one line of a text block to the next in the font selected on dc.
int32_t block_line_height(const tag_draw_context *dc) { return dc->char_height > 0 ? dc->char_height : 12; }

// Splits text into the lines that fit width pixels, breaking at blanks (a word wider than
// the box stays whole) and at every line feed.
std::vector<std::string> wrap_lines(tag_draw_context *dc, const char *text, int32_t width)
{
    std::vector<std::string> lines;
    std::string rest = text;
    size_t start = 0;
    // The test lets start equal the size, so an empty text still yields one empty line, and a text
    // ending in a line feed yields an empty last one.
    while (start <= rest.size()) {
        size_t end = rest.find('\n', start);
        std::string para = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string current;
        size_t at = 0;
        while (at <= para.size()) {
            size_t blank = para.find(' ', at);
            std::string word = para.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
            std::string trial = current.empty() ? word : current + " " + word;
            // The whole trial line is measured, not the sum of its words. An empty current takes
            // the word whatever its width, and a width of 0 or less turns wrapping off.
            if (!current.empty() && width > 0 && text_width(dc, trial.c_str()) > width) {
                lines.push_back(current);
                current = word;
            } else {
                current = trial;
            }
            if (blank == std::string::npos) break;
            at = blank + 1;
        }
        lines.push_back(current);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

tag_sketch_view *sketch_state_view(tag_sketch_state *state)
{
    if (!state) return nullptr;
    if (state->view) return state->view;
    return state->model && state->view_index >= 0 ? sketch_view_at(state->model, state->view_index) : nullptr;
}

int sketch_paint_begin(classic_window_rec *record, tag_sketch_paint *p)
{
    tag_sketch_state *state = model_window_state(record);
    // Nothing is written to *p on this way out, while the last return can give 0 with p filled in.
    if (!state || !record->draw_context || state->drawing_suspended || !state->drawing_enabled) return 0;
    *p = tag_sketch_paint{};
    p->record = record;
    p->state = state;
    p->dc = static_cast<tag_draw_context *>(record->draw_context);
    p->device = p->dc->drawing_device;
    p->view = sketch_state_view(state);
    p->model = state->model;
    // A zoom of 0 or less counts as 100, so that positions do not all collapse onto one point.
    p->zoom = state->zoom > 0 ? state->zoom : 100;
    p->scroll_x = state->scroll_x;
    p->scroll_y = state->scroll_y;
    p->printing = p->dc->printer_kind != 0;
    if (p->printing) {
        // centimetres at each resolution: 2.54 cm is one inch, so these are the dots per inch
        p->ratio_x_num = cm_to_device(p->dc, 1, 2.54);
        p->ratio_y_num = cm_to_device(p->dc, 0, 2.54);
        p->ratio_x_den = cm_to_device(nullptr, 1, 2.54);
        p->ratio_y_den = cm_to_device(nullptr, 0, 2.54);
        // These are divisors in paint_x, paint_y and the length functions, so a measure of 0 must
        // not get through.
        if (p->ratio_x_den < 1) p->ratio_x_den = 1;
        if (p->ratio_y_den < 1) p->ratio_y_den = 1;
    }
    return p->device && p->view ? 1 : 0;
}

int32_t paint_x(const tag_sketch_paint *p, int64_t v)
{
    return p->printing ? static_cast<int32_t>(map(v, p->scroll_x, p->ratio_x_num, p->ratio_x_den)) : screen_x(p, v);
}
int32_t paint_y(const tag_sketch_paint *p, int64_t v)
{
    return p->printing ? static_cast<int32_t>(map(v, p->scroll_y, p->ratio_y_num, p->ratio_y_den)) : screen_y(p, v);
}
int32_t paint_length_x(const tag_sketch_paint *p, int64_t length)
{
    return p->printing ? static_cast<int32_t>(length * p->ratio_x_num / p->ratio_x_den) : screen_length(p, length);
}
int32_t paint_length_y(const tag_sketch_paint *p, int64_t length)
{
    return p->printing ? static_cast<int32_t>(length * p->ratio_y_num / p->ratio_y_den) : screen_length(p, length);
}

int32_t view_background_colour(const tag_sketch_paint *p, tag_sketch_view *view)
{
    int32_t c = view ? view_record(view)->colours[0] : -1;
    if (!unset(c)) return c;
    const tag_classic_colours &shared = classic_colours();
    // Only -2 without a model gives the button face, and a null p counts as no model; -1 gives the
    // window colour either way.
    if (c == -2 && !(p && p->model)) return static_cast<int32_t>(shared.button_face);
    return static_cast<int32_t>(shared.window);
}
int32_t view_line_colour(tag_sketch_view *view) { return or_default(view ? view_record(view)->colours[1] : -1, default_line); }
int32_t view_arrow_colour(tag_sketch_view *view) { return or_default(view ? view_record(view)->colours[2] : -1, default_arrow); }
int32_t view_fill_colour(tag_sketch_view *view)
{
    int32_t c = view ? view_record(view)->colours[3] : -1;
    // Unlike the other colours no default takes over: both unset marks come back as -1 for the
    // caller to tell.
    return unset(c) ? -1 : c;
}
// the view record's field after the table capacity holds the colour of links that only
// feed an initial value (the sketch files write it first on the view's defaults line)
int32_t view_initial_link_colour(tag_sketch_view *view)
{
    return or_default(view ? view_record(view)->background : -1, default_initial_link);
}
int32_t view_text_colour(tag_sketch_view *view) { return or_default(view ? view_record(view)->font.colour : -1, default_text); }

yfont merged_sketch_font(const yfont *font, const yfont *own, uint32_t mask)
{
    yfont merged = font ? *font : yfont{};
    if (own) {
        if (mask & 0x08) merged.size = own->size;
        if (mask & 0x10) merged.style = own->style;
        if (mask & 0x20) memcpy(merged.face, own->face, sizeof merged.face);
    }
    // The face is copied as a whole array, so its last byte is forced to 0 to end the string.
    merged.face[font_face_bytes - 1] = 0;
    if (merged.size <= 0) merged.size = default_font_size;
    return merged;
}

void select_sketch_font(tag_sketch_paint *p, const yfont *font, const yfont *own, uint32_t mask, int32_t colour)
{
    yfont merged = merged_sketch_font(font, own, mask);
    int64_t scale = 100;
    if (!p->printing && !p->state->font_flag) {
        scale = p->zoom;
        // Computed in 64 bits and held to 1 to 127, what the int8_t size can carry: size 10 at
        // zoom 400 gives 40, at zoom 5 it gives 1, and at zoom 2000 it stops at 127.
        int64_t size = merged.size * scale / 100;
        merged.size = static_cast<int8_t>(size < 1 ? 1 : size > 127 ? 127 : size);
    }
    select_dc_font(p->dc, &merged, nullptr, 0, colour, scale, 0);
}

void place_sketch_text(tag_sketch_paint *p, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int code,
                       const char *text)
{
    if (!text || !*text) return;
    const bool beside = code >= -4 && code <= -1;
    // Width 0 keeps wrap_lines from wrapping a label beside a point; only line feeds split it.
    const int32_t box_width = beside ? 0 : x2 - x1;
    std::vector<std::string> lines = wrap_lines(p->dc, text, box_width);
    const int32_t line_height = block_line_height(p->dc);
    int32_t widest = 0;
    for (const std::string &l : lines) widest = std::max(widest, text_width(p->dc, l.c_str()));
    const int32_t block = line_height * static_cast<int32_t>(lines.size());
    int32_t top = 0;
    switch (code) {
    case -1: top = y1; break;
    case -2: top = y1 - block; break;
    case -3: case -4: top = y1 - block / 2; break;
    // A block taller than the box gives a negative offset and sticks out above and below alike.
    // Three lines of 12 in a box from 100 to 160 start at 100 + (60 - 36) / 2 = 112.
    default: top = y1 + (y2 - y1 - block) / 2; break;
    }
    for (const std::string &l : lines) {
        const int32_t w = text_width(p->dc, l.c_str());
        int32_t left = 0;
        switch (code) {
        // The block's right edge lies on x1 and shorter lines are centred on the widest: x1 200,
        // widest 80 and w 40 give 200 - 80 + 20 = 140.
        case -3: left = x1 - widest + (widest - w) / 2; break;
        case -4: left = x1 + (widest - w) / 2; break;
        case -1: case -2: left = x1 - w / 2; break;
        default: left = x1 + (x2 - x1 - w) / 2; break;
        }
        PelgorTextOut(p->device, left, top, l.c_str(), static_cast<int32_t>(l.size()));
        top += line_height;
    }
}

int32_t measure_sketch_block(const yfont *font, const char *text, int32_t width)
{
    if (!text || !*text) return 0;
    const yfont f = merged_sketch_font(font, nullptr, 0);
    int32_t height = 0;
    run_on_main_thread(request_measure_font, [&]() {
        tag_draw_context *c = get_window_context(nullptr, nullptr, nullptr);
        if (!c) return 0;
        select_dc_font(c, &f, nullptr, 0, -1, 100, 0);
        height = block_line_height(c) * static_cast<int32_t>(wrap_lines(c, text, width).size());
        release_draw_context(c);
        return 1;
    });
    return height;
}

int measure_sketch_words(const yfont *font, const char *text, int *width, int *line_height)
{
    yfont f = font ? *font : yfont{};
    f.face[font_face_bytes - 1] = 0;
    if (f.size <= 0) f.size = default_font_size;
    int w = 0, h = 0;
    const int done = run_on_main_thread(request_measure_font, [&]() {
        tag_draw_context *c = get_window_context(nullptr, nullptr, nullptr);
        if (!c) return 0;
        select_dc_font(c, &f, nullptr, 0, -1, 100, 0);
        w = text_width(c, text ? text : "");
        h = c->char_height;
        release_draw_context(c);
        return 1;
    });
    // On failure both results are written as 0. Unlike in measure_sketch_block, the line height is
    // the context's own char_height, without the fallback of 12, and a null text measures as an
    // empty one.
    if (width) *width = w;
    if (line_height) *line_height = h;
    return done ? 1 : 0;
}
