// Behaviour graphs in the boxes of live sketch variables and in their tooltips: the kept
// value range of every slot and the drawing of every display run's series in it.
#include "gui/classic/main/behaviour_graphs.h"

#include <pthread.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/sketch_paint_context.h"
#include "engine/files/selected_slot.h"
#include "engine/files/settings_record.h"
#include "engine/model/writer.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/number_format.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/sync.h"
#include "engine/session/display_runs.h"
#include "engine/session/live_requests.h"
#include "engine/session/session.h"
#include "engine/session/value_caches.h"
#include "engine/sketch/sketch_edit.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/request_slots.h"

using namespace winemu;

namespace {

// Draws the series of up to sixteen display runs into one box, on a value scale that is kept for
// each slot between paintings. draw_variable_graph takes the run lock, collects the series and
// their extremes, and lets next_graph_range decide between the kept scale and a new one. Labels
// then shrink the box, and draw_run maps the points into what remains. T0 and T1 are shared by
// these steps and must be set before any of them. The sketch functions at the end first ask
// live_graph_slot whether a node gets a graph at all.
constexpr float missing_f = static_cast<float>(missing_value);
constexpr int results_try_ms = 20;
constexpr int32_t stock_black_pen = 7;
constexpr int max_runs = 16;
// A second bit beside the user's own setting in bit 0 of the same preference; it records that a
// flash was drawn.
constexpr uint8_t flash_drawn = 2;
constexpr uint8_t reset_all_ranges = 255;
constexpr uint8_t live_running = 2;

// the default palette, 0x00BBGGRR
const uint32_t run_colours[12] = {0xFF0000, 0x0000FF, 0x008000, 0x808080, 0x000000, 0x000080,
                                  0xFFFF00, 0x800080, 0x800000, 0x00FF00, 0xFF00FF, 0x008080};

// The stored ranges by value slot; the main thread paints, but a reset may come from the
// display-value reset on any thread.
pthread_mutex_t ranges_lock = PTHREAD_MUTEX_INITIALIZER;
std::unordered_map<int64_t, tag_graph_range> ranges;

// An exact comparison is right here: the marker was narrowed to float just as the stored values
// were.
bool missing(float v) { return v == missing_f; }

// One run's series over the live time range.
struct run_series {
    // The pointers belong to the series cache and are valid only while the run values are locked.
    int32_t n = 0;
    const float *t = nullptr, *v = nullptr;
    int32_t first() const;  // the first point at or after T0 with a value; n when none
};
double T0 = 0, T1 = 0;

int32_t run_series::first() const
{
    // Both conditions are skipped together: with times 0, 1, 2, 3, a start of 1 and no value at 1,
    // the result is 2.
    int32_t i = 0;
    while (i < n && (t[i] < T0 || missing(v[i]))) i++;
    return i;
}

int32_t text_height_of(tag_draw_context *dc)
{
    if (dc->char_height > 0) return dc->char_height;
    PelgorTextMetrics m{};
    PelgorGetTextMetrics(dc->measuring_device ? dc->measuring_device : dc->drawing_device, &m);
    return static_cast<int32_t>(m.height);
}

int32_t width_of(tag_draw_context *dc, const char *text)
{
    PelgorSize size{};
    PelgorHandle device = dc->measuring_device ? dc->measuring_device : dc->drawing_device;
    PelgorSafeGetTextExtentPoint(device, text, static_cast<int32_t>(strlen(text)), &size);
    return static_cast<int32_t>(size.width);
}

void text_out(tag_draw_context *dc, int32_t x, int32_t y, const char *text)
{
    PelgorTextOut(dc->drawing_device, x, y, text, static_cast<int32_t>(strlen(text)));
}

// Draws one run; false when a point fell outside the box, which ends the whole drawing.
bool draw_run(PelgorHandle device, const run_series &s, int32_t left, int32_t top, int32_t right, int32_t bottom,
              float sx, float sy, double maximum)
{
    int32_t i = s.first();
    // A run without a point in the time range is no failure, so the remaining runs are still
    // drawn.
    if (i >= s.n || s.t[i] > T1) return true;
    auto map_x = [&](float t) { return left + static_cast<int32_t>((t - T0) * sx); };
    // Screen rows grow downwards, so the maximum lies at the top: with top 20, maximum 50 and a
    // scale of 2, the value 40 lands on row 40.
    auto map_y = [&](float v) { return top + static_cast<int32_t>((maximum - v) * sy); };
    auto outside = [&](int32_t x, int32_t y) { return x < left || x > right || y < top || y > bottom; };
    int32_t px = map_x(s.t[i]), py = map_y(s.v[i]);
    if (outside(px, py)) return false;
    PelgorMoveToEx(device, px, py, nullptr);
    // With a pixel or more for each point every point is drawn. In a narrower box, points that
    // fall on the pixel just drawn are left out.
    const bool dense = right - left >= s.n;
    for (; i < s.n && s.t[i] <= T1; i++) {
        // a missing value is passed over: the line goes on to the next value
        if (missing(s.v[i])) continue;
        int32_t x = map_x(s.t[i]), y = map_y(s.v[i]);
        if (outside(x, y)) return false;
        if (dense || x != px || y != py) {
            PelgorLineTo(device, x, y);
            px = x, py = y;
        }
    }
    return true;
}

}  // namespace

tag_graph_range_rule current_graph_range_rule()
{
    tag_graph_range_rule rule;
    // A factor below 1 would cut into the data, so 1 is the least.
    rule.factor = std::max(session_preferences().sketch_graph_margin_factor, 1.0f);
    rule.include_zero = session_preferences().sketch_graph_include_zero;
    rule.scale_mode = session_preferences().sketch_graph_scale_hold;
    // Only the user's bit counts; flash_drawn shares the field.
    rule.flash = session_preferences().sketch_graph_flash_rescale & 1;
    return rule;
}

tag_graph_range next_graph_range(double data_min, double data_max, float units_min, float units_max, int has_symbol,
                                 const tag_graph_range_rule &rule, tag_graph_range *stored, int *flash)
{
    if (flash) *flash = graph_flash_none;
    double mn = data_min, mx = data_max;
    // An emptied range is no longer valid, so the steps below build a new scale and do not flash.
    if (rule.scale_mode == reset_all_ranges) *stored = tag_graph_range{0, 0};
    // A constant 10 gets about 9 to 11. At zero or below, a fixed 0.1 is used on that side, since
    // scaling zero would leave no height.
    if (mn >= mx) {
        // a flat series gets a band around its value
        mx = mx > 0 ? mx * 1.1f : mx + 0.1;
        mn = mn > 0 ? mn * 0.9f : mn - 0.1;
    }
    // Only the side nearer to zero moves: 5 to 20 becomes 0 to 20, and -20 to -5 becomes -20 to 0.
    if (rule.include_zero) {
        if (mn > 0) mn = 0;
        else if (mx < 0) mx = 0;
    }
    // Judged on the data before any margin is added, so values that still fit the kept scale do
    // not count as growth merely because of the margin.
    const bool grown = stored->min > mn || mx > stored->max;
    bool lock_min = false, lock_max = false;
    // The variable's own bound is used only when it encloses the data, and a side set by it gets
    // no margin.
    if (!missing(units_max) && units_max >= mx) mx = units_max, lock_max = true;
    if (!missing(units_min) && units_min <= mn) mn = units_min, lock_min = true;
    const float F = rule.factor;
    if (F > 1) {
        // Zero lies within the range here, so multiplying moves both ends outwards or leaves them
        // at zero. Without that guarantee the margin is split between the ends: a factor of 1.5
        // turns 10 to 20 into 7.5 to 22.5.
        if (rule.include_zero) {
            if (!lock_max) mx *= F;
            if (!lock_min) mn *= F;
        } else {
            const float pad = static_cast<float>((F - 1) * (mx - mn) / 2);
            if (!lock_max) mx += pad;
            if (!lock_min) mn -= pad;
        }
    }
    const double stored_span = double{stored->max} - stored->min;
    // The margin is already in the span, so the factor gives slack against constant rescaling.
    // With 1.5 and data spanning 10, the padded span is 15 and a kept span of 20 stays, while one
    // of 30 shrinks. Without a symbol the scale never shrinks.
    if (!grown && (!has_symbol || F * (mx - mn) >= stored_span)) {
        // the data still fit and need about the room kept: the graph keeps its scale
        if (lock_min) stored->min = static_cast<float>(mn);
        else mn = stored->min;
        if (lock_max) stored->max = static_cast<float>(mx);
        else mx = stored->max;
        return tag_graph_range{static_cast<float>(mn), static_cast<float>(mx)};
    }
    const bool valid = stored->max > stored->min;
    // In a holding mode the first scale stands even when the data outgrow it. Only an empty range,
    // as after a reset, gets past this line.
    if (rule.scale_mode != 0 && valid) return *stored;
    // The first scale of a slot does not flash, as there was no earlier one to differ from.
    if (rule.scale_mode == 0 && valid && rule.flash && flash) *flash = grown ? graph_flash_grown : graph_flash_shrunk;
    stored->min = static_cast<float>(mn);
    stored->max = static_cast<float>(mx);
    return *stored;
}

tag_graph_range *stored_graph_range(int64_t slot)
{
    pthread_mutex_lock(&ranges_lock);
    // node-based: the address stays valid until the next reset
    tag_graph_range *r = &ranges.try_emplace(slot, tag_graph_range{0, 0}).first->second;
    pthread_mutex_unlock(&ranges_lock);
    return r;
}

void reset_graph_ranges()
{
    pthread_mutex_lock(&ranges_lock);
    ranges.clear();
    pthread_mutex_unlock(&ranges_lock);
}

// The box edges are both input and output: they come back as the area left for the plot. The range
// is read from the store, so next_graph_range has to run first.
void draw_graph_labels(model_hnd model, tag_draw_context *dc, int64_t slot, int32_t *left, int32_t *top,
                       int32_t *right, int32_t *bottom)
{
    const int32_t h = text_height_of(dc);
    const char *name = slot_display_name(model, slot);
    std::string title = name ? name : "";
    const int32_t w = width_of(dc, title.c_str());
    text_out(dc, *left + ((*right - *left) - w) / 2, *top + 1, title.c_str());
    *top += 1 + h;
    *bottom -= h + 1;
    const tag_graph_range range = *stored_graph_range(slot);
    char maximum[20], minimum[20], t0[32], t1[32];
    snprintf(maximum, sizeof maximum, "%s", format_number_short(1, nullptr, range.max));
    snprintf(minimum, sizeof minimum, "%s", format_number_short(1, nullptr, range.min));
    snprintf(t0, sizeof t0, "%g", static_cast<double>(static_cast<float>(T0)));
    snprintf(t1, sizeof t1, "%g", static_cast<double>(static_cast<float>(T1)));
    // Both numbers end 2 pixels before the axis, which moves right by the wider one. With 30 and
    // 18, the maximum starts at the old left edge and the minimum 12 pixels further in.
    const int32_t a = width_of(dc, maximum) + 2, b = width_of(dc, minimum) + 2;
    *left += std::max(a, b);
    text_out(dc, *left - a, *top, maximum);
    text_out(dc, *left - b, *bottom - h, minimum);
    text_out(dc, *left, *bottom + 1, t0);
    *right -= 5;
    text_out(dc, *right - width_of(dc, t1), *bottom + 1, t1);
}

void draw_variable_graph(const tag_tooltip_value *record, model_hnd model, tag_draw_context *dc,
                         const tag_sym_entry *symbol, int64_t slot, int32_t left, int32_t top, int32_t right,
                         int32_t bottom, int labels, int32_t)
{
    // A tooltip brings its own record, which replaces the model, symbol and slot passed in.
    if (record) {
        model = record->model;
        symbol = sym_entry(model, record->symbol);
        slot = record->slot;
    }
    if (!dc || !dc->drawing_device || !model) return;
    PelgorHandle device = dc->drawing_device;
    if (live_graph_error()) {
        // the values shown are those the failed re-run left: the box says so
        PelgorRect box{left, top, right, bottom};
        PelgorFillTintedRect(device, &box, 255, 255, 128);
    }
    tag_model_settings *settings = settings_of(model);
    const int nR = std::min(settings ? display_run_count(settings) : 0, max_runs);
    T0 = run_ctx->live_start_time;
    T1 = run_ctx->live_fail_time;
    // the series point into the cache: it must not be reset while they are drawn
    if (!session_lock_run_values(results_try_ms)) return;
    // The lock is held from here on, so each way out below has to release it.
    run_series runs[max_runs];
    // The extremes start reversed, so that the first value found replaces both.
    double mn = FLT_MAX, mx = -FLT_MAX;
    bool any_data = false;
    for (int r = 0; r < nR; r++) {
        float *t = nullptr, *v = nullptr;
        runs[r].n = get_var_series(slot, &t, &v, -1, r, nullptr);
        runs[r].t = t, runs[r].v = v;
        // A failed or empty fetch becomes a run of no points, which the later loops skip without
        // looking at the pointers.
        if (runs[r].n < 1 || !t || !v) runs[r].n = 0;
        if (runs[r].n < 2) continue;
        any_data = true;
        // Only values inside the shown time range count, otherwise points that are never drawn
        // would flatten the graph.
        for (int32_t i = runs[r].first(); i < runs[r].n && t[i] <= T1; i++)
            if (!missing(v[i])) mn = std::min<double>(mn, v[i]), mx = std::max<double>(mx, v[i]);
    }
    // An empty time range must stop here, because the horizontal scale divides by T1 - T0.
    if (!any_data || T0 >= T1) {
        session_unlock_run_values();
        return;
    }
    tag_graph_range *stored = stored_graph_range(slot);
    const tag_graph_range_rule rule = current_graph_range_rule();
    int flash = graph_flash_none;
    const tag_graph_range range = next_graph_range(mn, mx, symbol ? symbol->range_min : missing_f,
                                                   symbol ? symbol->range_max : missing_f, symbol != nullptr, rule,
                                                   stored, &flash);
    // The tint covers the whole box and therefore comes before the labels and lines: reddish for a
    // grown scale, bluish for a shrunk one.
    if (flash != graph_flash_none) {
        session_preferences().sketch_graph_flash_rescale |= flash_drawn;
        PelgorRect box{left, top, right, bottom};
        if (flash == graph_flash_grown) PelgorFillTintedRect(device, &box, 255, 192, 192);
        else PelgorFillTintedRect(device, &box, 192, 192, 255);
    }
    if (labels) draw_graph_labels(model, dc, slot, &left, &top, &right, &bottom);
    const double maximum = range.max, minimum = range.min;
    // Tested after the labels, which may have used up a small box; it also keeps the division for
    // the vertical scale away from zero.
    if (maximum <= minimum || right <= left || bottom <= top) {
        session_unlock_run_values();
        return;
    }
    const float sx = static_cast<float>((right - left) / (T1 - T0));
    const float sy = static_cast<float>((bottom - top) / (maximum - minimum));
    PelgorHandle axes = PelgorCreatePen(0, 1, classic_colours().button_shadow);
    PelgorSelectObject(device, axes);
    PelgorMoveToEx(device, left, top, nullptr);
    PelgorLineTo(device, left, bottom);
    PelgorLineTo(device, right, bottom);
    if (minimum < 0 && maximum > 0) {
        // The zero line is drawn only when zero lies strictly inside the range: for -50 to 150 at
        // one pixel per unit it is 150 pixels below the top.
        const int32_t y0 = top + static_cast<int32_t>(maximum * sy);
        PelgorMoveToEx(device, left, y0, nullptr);
        PelgorLineTo(device, right, y0);
    }
    PelgorHandle clip = nullptr;
    if (rule.scale_mode != 0) {
        // A held scale can be smaller than the data, so drawing is confined to the box. The extra
        // pixel is needed because a region leaves out its right and bottom edges.
        clip = PelgorCreateRectRgn(left, top, right + 1, bottom + 1);
        PelgorSelectClipRgn(device, clip);
    }
    // the current run last, on top of the others
    const int current = sketch_values.current_display_run;
    int order[max_runs + 1], n_order = 0;
    // Later runs are drawn first, so that lower numbers lie above them: with four runs and run 1
    // current the order is 3, 2, 0, 1.
    for (int r = nR - 1; r >= 0; r--)
        if (r != current) order[n_order++] = r;
    if (current >= 0 && current < nR) order[n_order++] = current;
    PelgorHandle pen = axes;
    for (int k = 0; k < n_order; k++) {
        const run_series &s = runs[order[k]];
        if (s.n < 1) continue;
        // The colour follows the run's number, not its place in the drawing order, so it stays the
        // same when another run becomes current. Run 12 starts the palette again.
        PelgorHandle next = PelgorCreatePen(0, 1, run_colours[order[k] % 12]);
        // The new pen is selected before the old one is deleted, since a pen must not be deleted
        // while a device still uses it.
        PelgorSelectObject(device, next);
        if (pen) PelgorDeleteObject(pen);
        pen = next;
        if (!draw_run(device, s, left, top, right, bottom, sx, sy, maximum)) break;
    }
    // The stock pen takes the place of the last created one, which can then be deleted for the
    // same reason.
    PelgorSelectObject(device, PelgorGetStockObject(stock_black_pen));
    if (pen) PelgorDeleteObject(pen);
    if (clip) {
        PelgorSelectClipRgn(device, nullptr);
        PelgorDeleteObject(clip);
    }
    session_unlock_run_values();
}

int64_t live_graph_slot(const tag_sketch_paint *p, const tag_node_object *n)
{
    // A graph needs a variable node, a running live simulation and the session's current model; 0
    // stands for no graph, which is why slot 0 itself is refused.
    if (!p || !n || n->kind != sketch_kind_variable || session_live_state() != live_running) return 0;
    if (!p->model || p->model != session_model()) return 0;
    int64_t slot = 0;
    const int type = selected_value_slot(p->model, static_cast<uint32_t>(n->reference), &slot, nullptr);
    return type >= 1 && type <= 21 && slot != 0 ? slot : 0;
}

void clear_live_graph_box(tag_sketch_paint *p, int index)
{
    const tag_node_object *n = p ? sketch_node(p->view, index) : nullptr;
    // The same test as in draw_live_graph, so that only boxes about to receive a graph lose their
    // content.
    if (!live_graph_slot(p, n)) return;
    select_brush_colour(p->dc, view_background_colour(p, p->view));
    const int64_t x = n->x, y = n->y, w = n->width, h = n->height;
    // A node's position is its centre and its width and height are half sizes, hence the doubling.
    // The fill uses the brush selected above.
    PelgorPatBlt(p->device, paint_x(p, x - w), paint_y(p, y - h), paint_length_x(p, 2 * w) + 3,
                 paint_length_y(p, 2 * h) + 3, 0x00F00021);
}

void draw_live_graph(tag_sketch_paint *p, int index)
{
    const tag_node_object *n = p ? sketch_node(p->view, index) : nullptr;
    const int64_t slot = live_graph_slot(p, n);
    if (!slot) return;
    // The corners follow from the centre: x 100 with width 40 spans 60 to 140 before scaling to
    // the paint device. Sketch boxes are drawn without labels.
    draw_variable_graph(nullptr, p->model, p->dc, sym_entry(p->model, static_cast<uint32_t>(n->reference)), slot,
                        paint_x(p, n->x - n->width), paint_y(p, n->y - n->height), paint_x(p, n->x + n->width),
                        paint_y(p, n->y + n->height), 0, 0);
}
