// Strip-graph pages in classic graphics windows: fitting a page to its drawing area,
// drawing its legend, strips and constants, and the classic entry that makes the pages of
// a run of the tool and opens a window for each.
#include "gui/classic/outputs/strip_graph_window.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gui/classic/shared/draw_primitives.h"
#include "gui/classic/outputs/graphics_window.h"
#include "gui/classic/shared/main_thread_call.h"
#include "gui/classic/outputs/output_windows.h"
#include "gui/classic/outputs/print_job.h"
#include "engine/files/settings_record.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/number_format.h"
#include "engine/runtime/report.h"
#include "engine/runtime/tool_graph_requests.h"
#include "engine/runtime/var_list.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "engine/analysis/tool_registry.h"

using namespace winemu;

namespace {

constexpr int32_t strip_close_kind = 4;
// The layout moves to the next smaller font step while the strips would shrink below this factor.
// The last font level is accepted at whatever scale it gives.
constexpr float smallest_vertical_scale = 0.6f;
constexpr int last_font_level = 2;
constexpr int plot_fill = 12, plot_frame = 13;
constexpr int run_name_limit = 50;
constexpr uint32_t strip_graph_request_kind = 61613;  // a kind of ours, naming the work
// hot texts: the legend's run names, then strip names, then constant names
constexpr uint32_t spot_run = 1, spot_strip = 100, spot_constant = 10000;

// A strip height in device units that overrides the page's own height in layout and painting. Zero
// means none is remembered. It is meant to last for one page's opening, so it is cleared after
// use.
int32_t remembered_height = 0;
// set while a page is opened into the window of the tool's last run: that window's old
// page hands over the strip height it showed
bool rerun = false;

tag_draw_context *context_of(classic_window_rec *record)
{
    return record ? static_cast<tag_draw_context *>(record->draw_context) : nullptr;
}

// Installed as the graphics part's free_data, so the window data and the page it owns go together
// with the record. A null page is fine for delete.
void free_strip_window(void *data)
{
    auto *w = static_cast<tag_strip_window *>(data);
    if (!w) return;
    delete w->page;
    delete w;
}

// Returns the number of strips and gives the constants and runs through the pointers, both of
// which must be valid.
int32_t counts(const tag_strip_page &p, int32_t *nK, int32_t *nR)
{
    *nK = static_cast<int32_t>(p.constant_names.size());
    *nR = static_cast<int32_t>(p.run_names.size());
    return static_cast<int32_t>(p.strip_names.size());
}

// The page's layout on context; the scales land in w.
void layout_page(tag_draw_context *context, tag_strip_window *w, int32_t *out_w, int32_t *out_h)
{
    // Needs w->page. The search for a font starts again at level 0 on each call, so a window that
    // has grown can go back to the larger font. Page sizes are divided by 10 because the layout
    // takes centimetres.
    int32_t nK = 0, nR = 0;
    const int32_t nT = counts(*w->page, &nK, &nR);
    strip_graph_layout(context, w, nT, nK, nR, out_w, out_h, w->page->fonts, 0, w->page->strip_width / 10.0,
                       w->page->strip_height / 10.0);
}

// The label step: the first divisor of divisions at which labels are room apart.
int label_step(int32_t span, int divisions, int32_t room)
{
    // With span 300, 10 divisions and room 50, step 1 gives 30, which is too tight, and step 2
    // gives 60, so 2 is returned. Steps that do not divide the divisions are passed over, so that
    // the last division keeps its label. If nothing fits, the step ends at divisions and the two
    // ends alone are labelled.
    int step = 1;
    while (step < divisions && (divisions % step != 0 || span * step / divisions < room)) step++;
    return step;
}

std::string number_text(double v) { return format_number_short(1, nullptr, v); }

int widest(tag_draw_context *dc, const std::vector<std::string> &texts)
{
    // Five digits are the least width, so the plot edges do not move when short labels change a
    // little.
    int w = 5 * text_width(dc, "0");
    for (const std::string &t : texts) w = std::max(w, text_width(dc, t.c_str()));
    return w;
}

void text_at(classic_window_rec *record, int x, int y, const char *h, const char *v, const std::string &text,
             uint32_t spot, int level)
{
    draw_aligned_text(record, x, y, h, v, text.c_str(), spot, level);
}

// Line width and marker step of run r: varied when the context varies patterns.
int run_width(const tag_draw_context *dc, int r) { return dc->pattern ? std::min(r + 1, 4) : 1; }

// Draws from the top down with y as the cursor: the legend, the strips, then the x axis. The label
// texts are made before anything is drawn, because their widths decide the plot's left and right
// edges. On return y_io is below the axis title, where the constants follow. The caller must have
// checked that y_min and y_max cover all strips.
void draw_strips(classic_window_rec *record, tag_strip_window *w, int32_t *y_io, int32_t S, int32_t Wd)
{
    tag_draw_context *dc = context_of(record);
    const tag_strip_page &p = *w->page;
    int32_t nK = 0, nR = 0;
    const int32_t nT = counts(p, &nK, &nR);
    const int32_t h = dc->char_height, ascent = dc->ascent, descent = dc->descent, gap = dc->double_char_width;
    // At least one division, since both counts are used as divisors below.
    const int yd = std::max<int>(p.y_divisions, 1), xd = std::max<int>(p.x_divisions, 1);
    const int level = w->font_level;
    int32_t y = *y_io;

    const int ys = label_step(S, yd, h);
    // y labels of every strip, the top one first
    std::vector<std::vector<std::string>> y_labels(static_cast<size_t>(nT));
    std::vector<std::string> all_y;
    for (int32_t i = 0; i < nT; i++) {
        const float step = (p.y_max[i] - p.y_min[i]) / static_cast<float>(yd);
        for (int j = yd; j >= 0; j--) {
            // Labels are stored from the top value down, matching the order in which they are
            // drawn. For 0 to 10 in 5 divisions they are 10, 8, 6, 4, 2, 0. With a log base the
            // limits are exponents: base 10 and exponent 2 print 100.
            double v = p.y_min[i] + j * step;
            if (p.y_log_base) v = std::pow(static_cast<double>(p.y_log_base), v);
            y_labels[i].push_back(number_text(v));
        }
        all_y.insert(all_y.end(), y_labels[i].begin(), y_labels[i].end());
    }
    // All strips share one left edge, taken from the widest y label of the whole page, so their
    // time axes line up.
    const int32_t PL = widest(dc, all_y) + gap;

    // Ready-made date labels replace the computed ones. They are read by division index up to xd,
    // so a filled list needs xd + 1 entries.
    std::vector<std::string> x_labels = p.date_labels;
    if (x_labels.empty()) {
        const float step = (p.x_max - p.x_min) / static_cast<float>(xd);
        for (int j = 0; j <= xd; j++) {
            const double v = p.x_min + j * step;
            // A kind below 2 prints the value itself. From 2 up the kind is the base of a power,
            // so kind 10 at position 3 prints 1000.
            x_labels.push_back(p.x_label_kind < 2 ? std::string(format_number_for_step(v, step))
                                                  : number_text(std::pow(static_cast<double>(p.x_label_kind), v)));
        }
    }
    const int32_t x_label_width = widest(dc, x_labels) + gap;
    // The last x label is centred on the right edge, so half a label's width is kept free beside
    // the plot.
    const int32_t PR = Wd - x_label_width / 2;
    const int xs = label_step(PR - PL, xd, x_label_width);

    for (int32_t r = 0; r < nR; r++) {
        y += ascent;
        // The spot number is 1 + r, which stays below the strip names' range, starting at 100, for
        // up to 99 runs.
        text_at(record, 0, y, "L", "L", p.run_names[r], spot_run + r, level);
        const int32_t tw = text_width(dc, p.run_names[r].c_str()) + gap;
        // The line sample fills the rest of the row after the name. A name that takes the whole
        // width gets no sample.
        if (tw < Wd - 2) {
            const int32_t sample_y = y - ascent / 2;
            if (p.plot_style == 0)
                draw_pattern_line(dc, nullptr, r % 12, run_width(dc, r), tw, sample_y, Wd - 2, sample_y, dc->pattern ? nR : 0);
            else
                draw_dotted_line(dc, nullptr, r % 12, run_width(dc, r), r % 10, tw, sample_y, Wd - 2, sample_y);
        }
        y += descent;
    }

    const int32_t grid = session_preferences().graph_grid_colour;
    for (int32_t i = 0; i < nT; i++) {
        y += ascent;
        text_at(record, 0, y, "L", "C", p.strip_names[i], spot_strip + i, level);
        if (p.show_comments && static_cast<size_t>(i) < p.strip_comments.size() && !p.strip_comments[i].empty())
            text_at(record, text_width(dc, p.strip_names[i].c_str()) + 2, y, "L", "C", p.strip_comments[i], 0, level);
        y += h;
        // The background goes down first, then frame, grid and curves, because later drawing
        // covers earlier drawing.
        draw_colour_rectangle(dc, plot_fill, PL, y, PR, y + S);
        draw_rectangle_frame(dc, plot_frame, 1, PL, y, PR, y + S);
        // The vertical mapping is remembered for the top strip alone. The horizontal one, which
        // all strips share, follows after the loop.
        if (i == 0) remember_plot_mapping(record, y, y + S, nullptr, 1, p.y_min[0], p.y_max[0]);
        for (int j = 1; j < yd; j++) draw_styled_line(dc, grid, 1, PL, y + j * S / yd, PR, y + j * S / yd);
        for (const std::vector<int16_t> *marks : {&p.zero_marks, &p.one_marks})
            if (static_cast<size_t>(i) < marks->size() && (*marks)[i] != 0) {
                // Marks are ten-thousandths of the strip height measured from its top: with S =
                // 200 a mark of 2500 lies 50 below the top. Zero means no mark.
                const int32_t at = y + S * (*marks)[i] / 10000;
                draw_styled_line(dc, grid, 1, PL, at, PR, at);
            }
        for (int j = 1; j < xd; j++) draw_styled_line(dc, grid, 1, PL + j * (PR - PL) / xd, y, PL + j * (PR - PL) / xd, y + S);
        if (p.time_marker != 0) {
            // The marker uses the same ten-thousandths across the plot: with PL = 60, PR = 660 and
            // a marker of 2500 the line is at 210.
            const int32_t at = PL + (PR - PL) * p.time_marker / 10000;
            draw_styled_line(dc, grid, 1, at, y, at, y + S);
        }
        // j counts from the top, as in y_labels, so index 0 is the maximum. Half the ascent moves
        // the baseline down to centre the text on its grid line.
        for (int j = 0; j <= yd; j += ys)
            text_at(record, PL - gap, y + j * S / yd + ascent / 2, "R", "L", y_labels[i][static_cast<size_t>(j)], 0, level);
        // the first run ends on top
        for (int32_t r = nR - 1; r >= 0; r--) {
            // Series are stored strip by strip with nR runs in each: with 3 runs, strip 2 and run
            // 1 is series 7. A series that is absent or has no points is skipped, and its strip
            // keeps its frame and grid.
            const size_t k = static_cast<size_t>(i) * nR + r;
            if (k >= p.series.size() || p.series[k].x.empty()) continue;
            const tag_strip_series &s = p.series[k];
            // The curve is a view into the page's own vectors, not a copy, so the series must not
            // change while it is drawn.
            const tag_curve_series curve{reinterpret_cast<const int16_t *>(s.x.data()),
                                         reinterpret_cast<const int16_t *>(s.y.data()), static_cast<int32_t>(s.x.size())};
            if (p.plot_style == 0)
                draw_graph_curve(record, nullptr, r % 12, run_width(dc, r), PL, y, PR, y + S, curve, p.gap_limit, nullptr,
                                 0, dc->pattern ? nR : 0);
            else
                draw_graph_points(record, nullptr, r % 12, run_width(dc, r), r % 10, PL, y, PR, y + S, curve);
        }
        y += S + descent;
    }

    y += ascent;
    for (int j = 0; j <= xd; j += xs) text_at(record, PL + j * (PR - PL) / xd, y, "C", "L", x_labels[static_cast<size_t>(j)], 0, level);
    y += h;
    text_at(record, (PL + PR) / 2, y, "C", "L", p.x_label, 0, level);
    y += descent;
    remember_plot_mapping(record, PL, PR, p.x_name.c_str(), 0, p.x_min, p.x_max);
    *y_io = y;
}

void draw_constants(classic_window_rec *record, tag_strip_window *w, int32_t y, int32_t Wd)
{
    tag_draw_context *dc = context_of(record);
    const tag_strip_page &p = *w->page;
    int32_t nK = 0, nR = 0;
    counts(p, &nK, &nR);
    const int32_t h = dc->char_height, gap = dc->double_char_width;
    // counted unscaled: the constants list does not shrink with the strips
    const float vs = w->vertical_scale > 0 ? w->vertical_scale : 1.0f;
    // y is turned into unscaled units here and the at function converts it back for each text. A
    // scale of zero or less was replaced by 1 above, which keeps this division valid.
    y = static_cast<int32_t>(y / vs) + dc->ascent;
    auto at = [&](int32_t v) { return static_cast<int32_t>(v * vs); };
    // Each constant takes a name row, then its runs in two columns, even ones left and odd ones
    // right. The row advances after an odd run, and once more when the number of runs is odd.
    // Three runs thus take 3 rows with the name, the number strip_layout_request reserves.
    for (int32_t k = 0; k < nK; k++) {
        text_at(record, 0, at(y), "L", "L", p.constant_names[k], spot_constant + k, w->font_level);
        if (p.show_comments && static_cast<size_t>(k) < p.constant_comments.size() && !p.constant_comments[k].empty())
            text_at(record, text_width(dc, p.constant_names[k].c_str()) + 2, at(y), "L", "C", p.constant_comments[k], 0,
                    w->font_level);
        y += h + 4;
        for (int32_t r = 0; r < nR; r++) {
            const size_t v = static_cast<size_t>(k) * nR + r;
            // A constant without a stored value for this run gets missing_value instead of reading
            // past the end.
            const float value = v < p.constant_values.size() ? p.constant_values[v] : static_cast<float>(missing_value);
            const std::string text = strip_run_label(p.run_names[r]) + ": " + number_text(value);
            text_at(record, r % 2 == 0 ? gap : Wd / 2 + gap, at(y), "L", "L", text, 0, w->font_level);
            if (r % 2 == 1) y += h + 4;
        }
        if (nR % 2 == 1) y += h + 4;
    }
}

// The first page of the tool's last run, when its window is still open.
classic_window_rec *last_run_window(const std::string &tool)
{
    // Matches on the tool title and the first_of_run flag, so the later pages of a run do not
    // count. Records of other kinds give a null strip window and are passed over.
    for (classic_window_rec *record : wrapped_output_records())
        if (tag_strip_window *w = strip_window_of(record); w && w->first_of_run && w->tool == tool) return record;
    return nullptr;
}

// Collects runs and variables, measures the screen, builds the pages, then opens a window for
// each. It returns 1 on the early exits too, so the result does not tell whether a window was
// opened.
int create_on_main_thread(const tag_strip_graph_request *request)
{
    model_hnd model = request->model;
    const tag_strip_graph_settings *s = request->settings;
    const char *names[max_display_runs] = {};
    char kinds[max_display_runs] = {};
    std::string first_run = collect_display_run_names(model, 1, names, kinds) > 0 ? names[0] : "";
    // Drops the extension when the last dot belongs to the file name: "runs/a.ydfx" becomes
    // "runs/a", while "runs.d/a" stays whole because a slash follows the dot.
    if (size_t dot = first_run.rfind('.'); dot != std::string::npos && first_run.find('/', dot) == std::string::npos)
        first_run.resize(dot);
    // label points into first_run, which therefore must stay alive and unchanged until the pages
    // are built. The variable search gets its address and may point it elsewhere.
    const char *label = first_run.c_str();
    tag_var_node *head = nullptr;
    if (strip_graph_variables(model, s, &head, &label) <= 0 || !head) return 1;
    if (collect_display_run_names(model, 0, names, kinds) <= 0) return 1;

    // the pages are cut to what the screen shows at the largest font that fits
    tag_draw_context *measure = screen_context();
    if (!measure) return 1;
    tag_model_settings *ms = settings_of(model);
    const int32_t nR = ms ? display_run_count(ms) : 0;
    const tag_strip_counts n = strip_graph_counts(model, s, head);
    // The probe has no page. It just receives the scale and font level, and the call leaves the
    // chosen font selected in measure, so the character height read below belongs to that font.
    tag_strip_window probe{};
    strip_graph_layout(measure, &probe, n.strips, n.constants, nR, nullptr, nullptr, s->text_fonts, 0, s->strip_width / 10.0,
                       s->strip_height / 10.0);
    int32_t area_w = 0, area_h = 0;
    get_drawing_area_size(nullptr, 1000, 1000, &area_w, &area_h);
    const tag_strip_fit fit{probe.vertical_scale, area_h, measure->char_height};

    tag_strip_graph_pages pages;
    tag_engine_preferences &preferences = session_preferences();
    tag_graph_options options = graph_options_of(preferences, session_live_state());
    build_strip_graph_pages(model, s, &options, request->tool_title, head, label, fit, &pages);
    // Comes after the build, which receives options by address and can change them, so that the
    // settled values go into the preferences.
    graph_options_settle_zoom(options, &preferences);
    const std::string tool = request->tool_title ? request->tool_title : "";
    // the tool's last run still open: its first page's window takes the first new page
    classic_window_rec *old = last_run_window(tool);
    bool first = true;
    for (tag_strip_page &page : pages.pages) {
        // The page moves to the heap here and belongs to the record, whose release deletes it.
        classic_window_rec *record = new_strip_graph_record(new tag_strip_page(std::move(page)));
        strip_window_of(record)->tool = tool;
        strip_window_of(record)->first_of_run = first;
        rerun = first && old;
        // The old window is offered to the first page alone. The offer, the flag and the
        // remembered height are all withdrawn after the opening, so that the next page gets a
        // window and strip height of its own.
        if (rerun) hand_over_output_window(old);
        const int opened = open_strip_graph_page(record);
        hand_over_output_window(nullptr);
        rerun = false;
        remembered_height = 0;
        if (old && !old->window) {
            free_graphics_record(old);  // its window went to the new page
            old = nullptr;
        }
        // A page that fails is reported and freed, and the loop goes on. first stays true, so the
        // next page that opens becomes the one a later run looks for.
        if (!opened) {
            report(0, msg_box_error, "%s", GetResourceString(msg_strip_window_failed));
            free_graphics_record(record);
            continue;
        }
        // If the old window is still there, it gives up its mark, so the next run of the tool
        // finds the new first page.
        if (first && old) strip_window_of(old)->first_of_run = false;
        first = false;
        release_output_record(record, 0);
    }
    return 1;
}

}  // namespace

// Takes over page, which must not be null because its title is read. The paint routine passed here
// also serves as the mark by which strip_window_of recognises the record.
classic_window_rec *new_strip_graph_record(tag_strip_page *page)
{
    auto *w = new tag_strip_window{};
    w->page = page;
    classic_window_rec *record = new_graphics_record(page->title.c_str(), paint_strip_graph_page, w);
    graphics_part(record)->free_data = free_strip_window;
    record->close_kind = strip_close_kind;
    return record;
}

tag_strip_window *strip_window_of(classic_window_rec *record)
{
    // The data pointer is untyped, so the cast is made only after the draw routine has shown that
    // this is a strip page. Other records give null.
    tag_graphics_part *part = graphics_part(record);
    return part && part->draw == paint_strip_graph_page ? static_cast<tag_strip_window *>(part->data) : nullptr;
}

std::string strip_run_label(const std::string &name)
{
    if (name.size() <= run_name_limit) return name;
    // A longer name is cut to exactly 50 characters: two from the start, three dots and the last
    // 45, which hold the end of the file name.
    return std::string(1, name[0]) + name[2] + "..." + name.substr(name.size() - (run_name_limit - 5));
}

// Gives the unscaled size. With 2 strips, no constants, 3 runs, h = 16 and s = 100, top is 16 * 8
// = 128 and the height 128 + 200 + 16 = 344. One constant adds 16 + 3 * 20 = 76. The row counts
// must match what draw_strips and draw_constants use.
tag_strip_layout strip_layout_request(int32_t nT, int32_t nK, int32_t nR, int32_t h, int32_t s, int32_t w)
{
    tag_strip_layout L{};
    int32_t strips = 0, constants = 0;
    if (nT > 0) {
        L.top = h * (nR + 2 * nT + 1);
        strips = L.top + nT * s;
    }
    if (nK > 0) {
        L.caption = h;
        constants = h + nK * ((nR + 1) / 2 + 1) * (h + 4);
    }
    L.request_width = w;
    L.request_height = strips + constants + h;
    return L;
}

void strip_layout_scales(tag_strip_layout *L, int32_t, int32_t, int32_t h, int32_t area_w, int32_t area_h)
{
    L->horizontal_scale = L->request_width > 0 ? static_cast<float>(area_w) / static_cast<float>(L->request_width) : 0;
    // only the plots shrink: the texts above and below them keep their size
    const int32_t fixed = L->top + L->caption + h;
    // For a height of 344 with 144 fixed, an area of 244 leaves room 100 for the needed 200, so
    // the scale is 0.5. When the texts alone fill the area the scale is 0, which makes the layout
    // try a smaller font.
    const int32_t room = area_h - fixed, needed = L->request_height - fixed;
    L->vertical_scale = room > 1 && needed > 0 ? static_cast<float>(room) / static_cast<float>(needed) : 0;
}

// Selects a font, works out the scales and repeats with the next font while the strips come out
// too small. Besides filling page and the outputs it leaves the font and both fit factors set in
// context, which the drawing relies on. fonts needs entries up to last_font_level. Without a
// context or fonts nothing is written.
void strip_graph_layout(tag_draw_context *context, tag_strip_window *page, int32_t nT, int32_t nK, int32_t nR,
                        int32_t *out_width, int32_t *out_height, const yfont *fonts, int level, double width_cm,
                        double height_cm)
{
    if (!context || !fonts) return;
    for (;; level++) {
        select_dc_font(context, &fonts[level], nullptr, 0, -1, 100, 0);
        const int32_t h = context->char_height;
        // The remembered height is already in device units, so it is used without conversion.
        const int32_t s = remembered_height ? remembered_height : cm_to_device(context, 0, height_cm);
        tag_strip_layout L = strip_layout_request(nT, nK, nR, h, s, cm_to_device(context, 1, width_cm));
        int32_t W = 0, Hd = 0;
        get_drawing_area_size(context, L.request_width, L.request_height, &W, &Hd);
        strip_layout_scales(&L, nT, nK, h, W, Hd);
        context->horizontal_fit = L.horizontal_scale;
        context->vertical_fit = L.vertical_scale;
        if (L.vertical_scale < smallest_vertical_scale && level < last_font_level) continue;
        if (page) {
            page->font_level = level;
            page->area_width = W, page->area_height = Hd;
            page->horizontal_scale = L.horizontal_scale, page->vertical_scale = L.vertical_scale;
        }
        // The size is given only when both pointers are set. Painting passes null for both.
        if (out_width && out_height) *out_width = W, *out_height = Hd;
        return;
    }
}

int open_strip_graph_page(classic_window_rec *record)
{
    tag_strip_window *w = strip_window_of(record);
    if (!w || !w->page) return 0;
    tag_draw_context *context = context_of(record);
    int32_t W = 0, Hd = 0;
    // A record without a draw context of its own yet is measured on the screen context. The size
    // found here is the one the window is opened with.
    layout_page(context ? context : screen_context(), w, &W, &Hd);
    const int opened = open_graphics_output(record, context, -1, -1, W, Hd);
    if (!rerun) return opened ? 1 : 0;
    // the new page has taken over the old window, whose page left its strip height: the
    // layout takes it, and the window its height
    layout_page(context ? context : screen_context(), w, &W, &Hd);
    // Cleared only after the second layout has used it. Later layouts go back to the height stored
    // in the page.
    remembered_height = 0;
    fit_output_window(record, 0, Hd);
    return 1;
}

// Lays the page out afresh on each paint, because the scales and the font depend on the current
// drawing area. This must come before S and Wd are computed, as both use the scales it stores: a
// strip of 200 units at scale 0.75 is drawn 150 high.
void paint_strip_graph_page(classic_window_rec *record)
{
    tag_strip_window *w = strip_window_of(record);
    tag_draw_context *dc = context_of(record);
    if (!w || !w->page || !dc) return;
    const tag_strip_page &p = *w->page;
    layout_page(dc, w, nullptr, nullptr);
    const float s = static_cast<float>(remembered_height ? remembered_height : cm_to_device(dc, 0, p.strip_height / 10.0));
    const int32_t S = static_cast<int32_t>(s * w->vertical_scale);
    const int32_t Wd = static_cast<int32_t>(static_cast<float>(cm_to_device(dc, 1, p.strip_width / 10.0)) * w->horizontal_scale);
    int32_t y = 0;
    // draw_strips reads the limits of each strip without checking, so strips are drawn only when
    // both lists are long enough.
    if (!p.strip_names.empty() && p.y_min.size() >= p.strip_names.size() && p.y_max.size() >= p.strip_names.size())
        draw_strips(record, w, &y, S, Wd);
    y += dc->char_height;
    if (!p.constant_names.empty()) draw_constants(record, w, y, Wd);
}

// Returns 0 when the record is no strip page or the update reports nothing to do. Otherwise the
// window is invalidated and the new data appears with the next paint.
int refresh_strip_graph_live(classic_window_rec *record)
{
    tag_strip_window *w = strip_window_of(record);
    if (!w || !w->page) return 0;
    const int live = session_live_state();
    if (!update_strip_graph_live(w->page, live, graph_options_of(session_preferences(), live))) return 0;
    if (PelgorHandle window = graphics_window_of(record)) PelgorSafeInvalidateRect(window, nullptr, 1);
    return 1;
}

void refresh_open_strip_graphs()
{
    for (classic_window_rec *record : wrapped_output_records())
        if (strip_window_of(record)) refresh_strip_graph_live(record);
}

int keep_strip_graph_scale(classic_window_rec *record)
{
    tag_strip_window *w = strip_window_of(record);
    // Has work only while a rerun is opening its first page and the record shows strips. In other
    // cases it returns 1 and leaves the remembered height alone.
    if (!rerun || !w || !w->page || w->page->strip_names.empty()) return 1;
    if (!lock_window_paint(record, 1000, 0)) return 1;
    tag_draw_context *measure = screen_context();
    if (measure) {
        // laid out on the area the window last showed, the old page gives its scale
        const int32_t fixed_w = measure->fixed_width, fixed_h = measure->fixed_height;
        // The last area stands in as the context's fixed size for one layout. It is passed before
        // layout_page, which overwrites the area fields in w, and the old size is put back because
        // the screen context is shared.
        measure->fixed_width = w->area_width, measure->fixed_height = w->area_height;
        layout_page(measure, w, nullptr, nullptr);
        measure->fixed_width = fixed_w, measure->fixed_height = fixed_h;
        // Keeps the height as shown, not as set: 200 units at scale 0.75 are remembered as 150.
        remembered_height = static_cast<int32_t>(
            static_cast<float>(cm_to_device(measure, 0, w->page->strip_height / 10.0)) * w->vertical_scale);
    }
    unlock_window_paint(record);
    return 1;
}

int32_t remembered_strip_height() { return remembered_height; }
void set_remembered_strip_height(int32_t height) { remembered_height = height; }

int classic_create_strip_graphs(const tag_strip_graph_request *request)
{
    if (!request || !request->settings || !request->model) return 0;
    // The lambda holds the pointer, not a copy, so the request and its settings must stay valid
    // until the main thread has done the work.
    return run_on_main_thread(strip_graph_request_kind, [request] { return create_on_main_thread(request); });
}
