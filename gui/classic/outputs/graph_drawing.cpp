// A graph record laid out and drawn with the drawing primitives, its page size, its live
// refresh and the classic window that shows it.
#include "gui/classic/outputs/graph_drawing.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gui/classic/shared/draw_primitives.h"
#include "gui/classic/outputs/graphics_window.h"
#include "gui/classic/shared/main_thread_call.h"
#include "gui/classic/shared/text_block_layout.h"
#include "engine/runtime/axis_scale.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/number_format.h"
#include "engine/rundata/series_cache.h"
#include "engine/session/session.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

// Indexes into the graph's fonts, of which new_graph_record copies six. Fonts 0, 1 and 2 are the
// legend's candidates, so they have no names here.
constexpr int font_title = 3, font_axis = 4, font_stamp = 5;
// Bits of legend_flags. A set bit leaves the piece out, so a value of 0 draws the legend, the
// title and the x title.
constexpr int legend_off = 1, title_off = 2, x_title_off = 4;
// Numbers given to draw_aligned_text with a text. The legend label of series k gets spot_series +
// k, so series 2 is 102; tick texts and stamps pass 0.
constexpr int spot_title = 3, spot_x_title = 4, spot_series = 100;
// With more shown series than this the legend skips font 0 and tries font 1 first.
constexpr int max_legend_rows_font0 = 6;
constexpr uint32_t request_show_graph = 61650;  // a kind of ours, naming the work

// Null when the record has no graphics part or when its graph was detached, as hide_here does by
// clearing data.
tag_graph_record *graph_of(classic_window_rec *record)
{
    tag_graphics_part *part = graphics_part(record);
    return part ? static_cast<tag_graph_record *>(part->data) : nullptr;
}

// Lives for one draw_graph call and owns nothing. Selecting a font changes the context's
// char_height, so heights must be read again after each font change.
struct graph_painter {
    classic_window_rec *record;
    tag_graph_record *g;
    tag_draw_context *c;

    // a font colour below 0 is the default one: black
    void font(int index) { select_font(g->fonts[index]); }
    void select_font(const yfont &f) { select_dc_font(c, &f, nullptr, 0, f.colour < 0 ? 0 : f.colour, 0, 0); }
    int width_of(const std::string &text) { return text_width(c, text.c_str()); }
    void text(int x, int y, const char *h, const char *v, const std::string &s, uint32_t spot, int font_index)
    {
        draw_aligned_text(record, x, y, h, v, s.c_str(), spot, font_index);
    }
    void line(int x1, int y1, int x2, int y2)
    {
        draw_styled_line(c, session_preferences().graph_grid_colour, 1, x1, y1, x2, y2);
    }
    // A width of 0 in the list counts as unset. With the option flag on, unset series get widths
    // 1, 2, 3, 4 by index and stay at 4 from there on.
    int series_width(size_t k)
    {
        if (k < g->widths.size() && g->widths[k] != 0) return g->widths[k];
        // the first option flag: line widths tell series apart
        if (c->option_a) return std::min(static_cast<int>(k) + 1, 4);
        return 1;
    }
    // A view into the point vectors, not a copy: it holds only until they are resized. The shorter
    // of x and y sets the count, so a mismatched pair is not read past its end.
    tag_curve_series curve(size_t k)
    {
        const tag_graph_points &p = g->points[k];
        size_t n = std::min(p.x.size(), p.y.size());
        return tag_curve_series{reinterpret_cast<const int16_t *>(p.x.data()),
                                reinterpret_cast<const int16_t *>(p.y.data()), static_cast<int32_t>(n)};
    }
    const uint32_t *colours() { return g->colours.empty() ? nullptr : g->colours.data(); }
    // the third option flag: marker characters on the lines
    int marker_step() { return c->option_c ? static_cast<int>(g->points.size()) : 0; }
};

// The graph's own texts win, whatever xdiv is. Otherwise xdiv + 1 numbers are made, both ends
// included: 0 to 24 in 4 divisions gives 0, 6, 12, 18 and 24. The caller must pass an xdiv of at
// least 1.
std::vector<std::string> x_tick_texts(const tag_graph_record *g, int xdiv)
{
    std::vector<std::string> out;
    if (!g->x_tick_texts.empty()) return g->x_tick_texts;
    double step = (g->x_max - g->x_min) / xdiv;
    for (int j = 0; j <= xdiv; j++) {
        const char *t = format_number_for_step(g->x_min + j * step, step);
        out.emplace_back(t ? t : "");
    }
    return out;
}

// The smallest divisor of n above the given one, or n itself. For 10 the steps are 1, 2, 5, 10; a
// prime goes straight to n. Keeping to divisors means that the last tick is always labelled.
int next_divisor(int n, int above)
{
    for (int d = above + 1; d < n; d++)
        if (n % d == 0) return d;
    return n;
}

// An empty series is hidden only when skip_empty is set; otherwise it keeps its legend row.
bool is_shown(const tag_graph_record *g, size_t k) { return !(g->skip_empty && g->points[k].x.empty()); }

}  // namespace

// Turns a size code into device pixels. Codes without a case of their own give 6 x 4 inches, which
// size_graph uses by passing -1. Only code 0 reads width and height, in centimetres when metric is
// set: 15.24 cm becomes 6 inches.
void graph_page_size(double width, double height, const tag_draw_context *context, int size_code, int metric,
                     int32_t *out_width, int32_t *out_height)
{
    double w = 6, h = 4;
    switch (size_code) {
    case 0:
        w = metric ? width / 2.54 : width;
        h = metric ? height / 2.54 : height;
        // Written as negated comparisons so that a NaN also falls back to the default. One bad
        // side replaces both.
        if (!(w > 0.4) || !(h > 0.4)) {
            w = 6;
            h = 4;
        }
        break;
    case 1: w = 4, h = 3; break;
    case 3: w = 8, h = 6; break;
    case 4: w = 30, h = 30; break;
    default: break;
    }
    // inches times the resolution, truncated; the tiny allowance keeps a whole number of
    // pixels from losing one to the rounding of a round trip through centimetres
    *out_width = static_cast<int32_t>(w * device_resolution(context, 1) + 1e-6);
    *out_height = static_cast<int32_t>(h * device_resolution(context, 0) + 1e-6);
}

// Works from the page edges inward: title from the top, axis texts and legend from the bottom, y
// labels from the left, and the plot takes what remains. Legend rows must therefore be settled
// before the plot height, and the plot height before the choice of y ticks. Series are drawn after
// the grid so that they lie over it.
void draw_graph(classic_window_rec *record)
{
    tag_graph_record *g = graph_of(record);
    auto *c = record ? static_cast<tag_draw_context *>(record->draw_context) : nullptr;
    tag_graphics_part *part = graphics_part(record);
    // The ready flag is set by new_graph_record. A detached graph also ends here, leaving nothing
    // drawn.
    if (!g || !g->ready || !c || !part) return;
    graph_painter p{record, g, c};
    const int W = part->width, H = part->height;
    // A series needs both points and a label to count, so later loops can index either list up to
    // n.
    const size_t n = std::min(g->points.size(), g->labels.size());
    const int groups = static_cast<int>(g->groups.size());

    p.font(font_title);
    int L = c->char_height;
    int top = L / 2;
    if (!(g->legend_flags & title_off)) {
        p.text(W / 2, L, "C", "", g->title, spot_title, font_title);
        top = 2 * L;
    }
    p.font(font_axis);
    L = c->char_height;
    // One axis line is kept for the x tick texts and a second one for the x title when it is on.
    int bottom = H - L;
    if (!(g->legend_flags & x_title_off)) bottom -= L;

    // the legend's font, rows and columns
    int shown = static_cast<int>(n) - g->empty_series;
    int legend_font = 2, widest = 0, rows = 0, columns = 1;
    if (!(g->legend_flags & legend_off)) {
        bool fitted = false;
        // Takes the first of fonts 0 and 1 that fits, else font 2 stays. To fit, the rows plus one
        // spare may fill at most a third of the free height, and no label may pass half the page
        // width. Five shown series at a character height of 20 need 6 * 3 * 20 = 360 pixels.
        for (int f = shown > max_legend_rows_font0 ? 1 : 0; f <= 1 && !fitted; f++) {
            p.font(f);
            int w = 0;
            bool narrow = true;
            for (size_t k = 0; k < n; k++) {
                int lw = p.width_of(g->labels[k]);
                narrow = narrow && lw <= W / 2;
                w = std::max(w, lw);
            }
            if ((shown + 1) * 3 * c->char_height <= bottom - top && narrow) {
                legend_font = f;
                widest = w;
                fitted = true;
            }
        }
        // The widths measured in the loop belong to fonts that were rejected, so font 2 is
        // measured anew. The result matters only for the two-column test, which a graph with
        // several groups never passes.
        if (!fitted && groups == 1) {
            p.font(2);
            for (size_t k = 0; k < n; k++) widest = std::max(widest, p.width_of(g->labels[k]));
        }
        // Two columns need labels under a quarter of the page, half of a column, so that the line
        // sample has room beside them. An odd count rounds up: five series make three rows.
        if (groups == 1 && widest < W / 4 && shown > 1) {
            columns = 2;
            rows = (shown + 1) / 2;
        } else {
            rows = shown;
        }
        p.font(legend_font);
        // One line more than the rows, to keep the legend apart from the axis texts.
        bottom -= (rows + 1) * c->char_height;
    } else {
        bottom -= L / 2;
    }

    // The legend left its own font selected, so the axis font and its measures are read again
    // here.
    p.font(font_axis);
    L = c->char_height;
    const int step = c->double_char_width;
    int group_label_width = 0;
    if (groups >= 2) {
        for (const tag_graph_group &gr : g->groups) group_label_width = std::max(group_label_width, p.width_of(gr.label));
        group_label_width += step;
    }
    int x0 = 0, x1 = 0;
    // When title, legend and axis texts use up the height, the plot is left out and only the outer
    // texts are drawn.
    if (top < bottom) {
        // At least one division, since both counts are divided by below.
        const int xdiv = std::max<int>(g->x_divisions, 1);
        const int ydiv = std::max<int>(g->y_divisions, 1);
        std::vector<std::string> xt = x_tick_texts(g, xdiv);
        int x_label_width = 0;
        for (const std::string &t : xt) x_label_width = std::max(x_label_width, p.width_of(t));
        x_label_width += step;

        const int plot_height = bottom - top;
        const bool custom_y = !g->y_tick_texts.empty();
        int skip = 1, gap = 0;
        // Labels are thinned until each labelled tick has room for one line per group plus one.
        // With height 400, 10 divisions, 2 groups and L = 20, 60 exceeds 400 / 11 = 36, so skip
        // becomes 2, and 800 / 11 = 72 is enough.
        if (!custom_y && ydiv > 1) {
            while (L * (groups + 1) > (plot_height * skip) / (ydiv + 1)) {
                skip = next_divisor(ydiv, skip);
                if (skip >= ydiv) {
                    // Only the top and bottom ticks are left and still lack room, so the group
                    // lines are squeezed together, to no less than about half a line. With height
                    // 100, 3 groups and L = 20 the share is 5000 / 80 = 62 percent, giving a gap
                    // of 12.
                    gap = std::max(50, plot_height * 50 / ((groups + 1) * std::max(L, 1))) * L / 100;
                    break;
                }
            }
        }
        // tick texts per group, the top tick first
        std::vector<std::vector<std::string>> yt(static_cast<size_t>(std::max(groups, 0)));
        int y_label_width = 0;
        if (!custom_y) {
            for (int gi = 0; gi < groups; gi++) {
                const tag_graph_group &gr = g->groups[static_cast<size_t>(gi)];
                // Must step by the same skip as the drawing loop below, which finds each text by
                // its row number.
                for (int j = 0; j <= ydiv; j += skip) {
                    const char *t = format_number_short(1, nullptr, gr.y_max - j * (gr.y_max - gr.y_min) / ydiv);
                    yt[static_cast<size_t>(gi)].emplace_back(t ? t : "");
                    y_label_width = std::max(y_label_width, p.width_of(yt[static_cast<size_t>(gi)].back()));
                }
            }
        } else {
            for (const std::string &t : g->y_tick_texts) y_label_width = std::max(y_label_width, p.width_of(t));
        }
        // A single group gets an extra line height at the left, where its label is drawn
        // vertically further down.
        const int label_edge = y_label_width + step + (groups == 1 ? L : 0);
        x0 = label_edge + group_label_width + step;
        // Labels centred on intervals stay inside the plot. Otherwise the last one is centred on
        // the right edge, and half its width must fit beyond it.
        x1 = g->label_intervals ? W - step : W - x_label_width / 2 - step;
        if (x0 < x1) {
            draw_colour_rectangle(c, 12, x0, top, x1, bottom);
            draw_rectangle_frame(c, 13, 2, x0, top, x1, bottom);
        }
        if (!custom_y) {
            // Grid lines are drawn at every inner division, including those whose labels were
            // skipped.
            for (int j = 1; j < ydiv; j++) p.line(x0, top + j * plot_height / ydiv, x1, top + j * plot_height / ydiv);
            if (gap == 0) gap = L;
            for (int j = 0, row = 0; j <= ydiv; j += skip, row++) {
                // The room for one stack of group lines is taken off before dividing, so the top
                // stack starts at the top edge and the last ends at the bottom. With height 400, 2
                // groups and gap 20, the last one starts at 360 and ends at 400.
                int y = top + j * (plot_height - groups * gap) / ydiv;
                for (int gi = 0; gi < groups; gi++, y += gap) {
                    const auto &texts = yt[static_cast<size_t>(gi)];
                    if (row < static_cast<int>(texts.size())) p.text(label_edge, y, "R", "T", texts[static_cast<size_t>(row)], 0, font_axis);
                    if (groups >= 2)
                        p.text(label_edge + step, y, "L", "T", g->groups[static_cast<size_t>(gi)].label, 0, font_axis);
                }
            }
        } else {
            for (size_t i = 0; i < g->y_tick_texts.size(); i++) {
                // Positions are ten-thousandths of the plot height counted from the top: 2500 in a
                // height of 400 is 100 pixels down. A text without a position lands on the top
                // edge.
                int position = i < g->y_tick_positions.size() ? g->y_tick_positions[i] : 0;
                int y = top + position * plot_height / 10000;
                p.line(x0, y, x1, y);
                p.text(label_edge, y - L / 2, "R", "T", g->y_tick_texts[i], 0, font_axis);
            }
        }
        // These use the same ten-thousandths as custom ticks. A position of 0 means that there is
        // no such line.
        for (int16_t position : {g->zero_line, g->one_line})
            if (position != 0) p.line(x0, top + plot_height * position / 10000, x1, top + plot_height * position / 10000);
        if (g->time_line != 0) p.line(x0 + (x1 - x0) * g->time_line / 10000, top, x0 + (x1 - x0) * g->time_line / 10000, bottom);
        const bool custom_x = !g->x_tick_positions.empty();
        if (!custom_x) {
            for (int j = 1; j < xdiv; j++) p.line(x0 + j * (x1 - x0) / xdiv, top, x0 + j * (x1 - x0) / xdiv, bottom);
        } else {
            for (size_t i = 0; i < g->x_tick_positions.size(); i++) {
                // Ten-thousandths of the plot width from the left. A position without a text still
                // gets its grid line.
                int x = x0 + (x1 - x0) * g->x_tick_positions[i] / 10000;
                p.line(x, top, x, bottom);
                if (i < xt.size()) p.text(x, bottom + c->descent, "C", "T", xt[i], 0, font_axis);
            }
        }

        // series, the last first, so that series 0 lies on top
        if (!g->groups.empty()) remember_plot_mapping(record, top, bottom, nullptr, 1, g->groups[0].y_min, g->groups[0].y_max);
        size_t first_of_group = n;
        // The test reads k before lowering it, so the body sees n - 1 down to 0 and the unsigned
        // index never wraps, even for n = 0.
        for (size_t k = n; k-- > 0;) {
            // the first series of k's group
            size_t start = 0;
            // Adds up group sizes until k falls inside one. With groups of 3 and 2, series 3 gets
            // start 3 and series 2 gets start 0.
            for (const tag_graph_group &gr : g->groups) {
                size_t end = start + static_cast<size_t>(std::max(gr.count, 0));
                if (k < end) break;
                start = end;
            }
            first_of_group = start;
            tag_curve_series s = p.curve(k);
            // A limit of 0 stacks all series of the graph; a limit of 2 stacks only series 0 and
            // 1.
            bool stacked = g->graph_type == 2 && (g->stack_limit == 0 || static_cast<int>(k) < g->stack_limit);
            if (g->dots == -1 && stacked) {
                // A stacked series is filled down to the one before it in its group. The group's
                // first series has none below and passes null with -2 instead of -1, which keeps
                // groups from filling into each other.
                tag_curve_series below = k > first_of_group ? p.curve(k - 1) : tag_curve_series{};
                draw_graph_curve(record, p.colours(), static_cast<int>(k), p.series_width(k), x0, top, x1, bottom, s,
                                 k > first_of_group ? -1 : -2, k > first_of_group ? &below : nullptr, 1, p.marker_step());
            } else if (g->dots <= 0) {
                draw_graph_curve(record, p.colours(), static_cast<int>(k), p.series_width(k), x0, top, x1, bottom, s,
                                 g->bar_width, nullptr, 1, p.marker_step());
            } else if (k < g->shapes.size()) {
                draw_graph_points(record, p.colours(), static_cast<int>(k), g->shapes[k].second, g->shapes[k].first, x0,
                                  top, x1, bottom, s);
            } else {
                draw_graph_points(record, p.colours(), static_cast<int>(k), p.series_width(k), 0, x0, top, x1, bottom, s);
            }
        }

        if (!custom_x) {
            // The step grows until the texts fit side by side: 12 divisions of 60 pixels need 720,
            // so a plot 500 wide takes step 2. Unlike the y step it need not divide the count, so
            // the last tick may stay without a text.
            int skip_x = 1;
            while (x_label_width * xdiv > (x1 - x0) * skip_x && skip_x < xdiv) skip_x++;
            // Labels on intervals number one fewer than labels on ticks. In a plot from 100 to 500
            // with 4 divisions, text 1 is centred at 200 on its tick, or at 250 when
            // label_intervals is 1.
            int last = g->label_intervals ? xdiv : xdiv + 1;
            for (int j = 0; j < last && j < static_cast<int>(xt.size()); j += skip_x)
                p.text(x0 + ((2 * j + g->label_intervals) * (x1 - x0) / xdiv) / 2, bottom + c->descent, "C", "T",
                       xt[static_cast<size_t>(j)], 0, font_axis);
        }
        if (!(g->legend_flags & x_title_off))
            p.text((x0 + x1) / 2, bottom + c->descent + L, "C", "T", g->x_title, spot_x_title, font_axis);
        if (g->graph_type != 4) remember_plot_mapping(record, x0, x1, g->x_variable.c_str(), 0, g->x_min, g->x_max);
    }

    if (groups == 1) {
        int title_font = (g->legend_flags & legend_off) ? font_axis : legend_font;
        // A copy, so that the added style does not stay in the graph's own font.
        yfont vertical = g->fonts[title_font];
        vertical.style |= font_style_v;
        p.select_font(vertical);
        PelgorRect at{};
        at.left = at.right = 2 * L / 3;
        at.top = at.bottom = (top + bottom) / 2;
        layout_text_block(c, at, 0, g->groups[0].label.c_str());
        p.font(font_axis);
    }

    if (!(g->legend_flags & legend_off) && rows > 0) {
        p.font(legend_font);
        const int LL = c->char_height;
        // The legend is set from the page bottom upward, matching the space taken off bottom
        // earlier.
        int y = H - rows * LL, column_x = 0, row = 0;
        size_t k = 0;
        for (int gi = 0; gi < groups; gi++) {
            const tag_graph_group &gr = g->groups[static_cast<size_t>(gi)];
            // k runs on across the groups and also advances past hidden series, so colours, shapes
            // and spot numbers still match the plot.
            for (int i = 0; i < gr.count && k < n; i++, k++) {
                if (!is_shown(g, k)) continue;
                const std::string &label = g->labels[k];
                int lw = p.width_of(label);
                p.text(column_x + 2 * step, y, "L", "C", label, static_cast<uint32_t>(spot_series + k), legend_font);
                if (groups >= 2) p.text(W - 2 * step, y, "R", "C", gr.label, 0, legend_font);
                int sample_from = column_x + lw + 3 * step;
                int sample_to = column_x + W / columns - group_label_width - 3 * step;
                // A label that leaves no room is shown without its line sample.
                if (lw + 3 * step < W - group_label_width - 3 * step) {
                    // True here for series outside the stack, the reverse of the flag of the same
                    // name in the plot loop. With a limit of 2 and dots at -1, series 2 onward get
                    // a line sample; with a limit of 0 none do.
                    bool stacked = g->graph_type == 2 && g->stack_limit != 0 && static_cast<int>(k) >= g->stack_limit;
                    if (g->dots == 0 || (g->dots == -1 && stacked))
                        draw_pattern_line(c, p.colours(), static_cast<int>(k), p.series_width(k), sample_from, y,
                                          sample_to, y, p.marker_step());
                    else if (k < g->shapes.size())
                        draw_dotted_line(c, p.colours(), static_cast<int>(k), g->shapes[k].second, g->shapes[k].first,
                                         sample_from, y, sample_to, y);
                    else
                        draw_dotted_line(c, p.colours(), static_cast<int>(k), 1, 1, sample_from, y, sample_to, y);
                }
                y += LL;
                // A full column sends y back to the first row and moves to the right half. Five
                // labels in three rows go three left and two right.
                if (++row == rows) {
                    y -= rows * LL;
                    column_x = W / 2;
                    row = 0;
                }
            }
        }
    }

    // The stamps appear only on printer output.
    if (c->printer_kind != 0) {
        p.select_font(session_preferences().print_fonts[0]);
        p.text(0, H, "L", "B", g->stamp_b, 0, -1);
        p.font(font_stamp);
        // A wide stamp is aligned to the right edge. A narrower one is centred at two thirds of
        // the width, where half its width still fits to the right.
        if (p.width_of(g->stamp_a) > W / 2) p.text(W, 2 * H / 3, "R", "", g->stamp_a, 0, font_stamp);
        else p.text(2 * W / 3, 2 * H / 3, "C", "", g->stamp_a, 0, font_stamp);
    }
}

// Refills the points of series with a live slot, then asks for a repaint. The repaint is asked for
// even when no live data was read.
void graph_live_update(classic_window_rec *record)
{
    tag_graph_record *g = graph_of(record);
    if (!g) return;
    if (session_live_state() != 0 && !g->live_slots.empty()) {
        size_t k = 0;
        for (const tag_graph_group &gr : g->groups) {
            std::vector<float> sum;
            int32_t smallest = -1;
            for (int i = 0; i < gr.count && k < g->points.size(); i++, k++) {
                // Slots are stored one too high so that 0 can mean none; a series past the end of
                // the list has none either.
                int64_t slot = k < g->live_slots.size() ? g->live_slots[k] : 0;
                if (slot == 0) continue;
                float *times = nullptr, *values = nullptr;
                int32_t count = get_var_series(slot - 1, &times, &values, -1, 0, g->x_variable.c_str());
                tag_graph_points &pts = g->points[k];
                // A failed or empty read keeps the points the series already has.
                if (count <= 0 || !times || !values) continue;
                // Stacking replaces these values, so it works on a copy and leaves the fetched
                // array alone.
                std::vector<float> use(values, values + count);
                if (g->graph_type == 2 && (g->stack_limit == 0 || static_cast<int>(k) < g->stack_limit)) {
                    // Stacked series are summed in order within their group, over the shortest
                    // length met so far. After 1, 2, 3 a second series of 4, 5 becomes 5, 7, and
                    // later ones stop at two points too. sum and smallest start afresh for each
                    // group.
                    smallest = smallest < 0 ? count : std::min(smallest, count);
                    sum.resize(static_cast<size_t>(std::max<int32_t>(smallest, static_cast<int32_t>(sum.size()))), 0.0f);
                    for (int32_t j = 0; j < smallest; j++) sum[static_cast<size_t>(j)] += use[static_cast<size_t>(j)];
                    use.assign(sum.begin(), sum.begin() + smallest);
                    count = smallest;
                }
                // No room for points means that the series becomes empty.
                if (pts.capacity == 0) {
                    pts.x.clear();
                    pts.y.clear();
                    continue;
                }
                // The vectors are opened to full capacity for the scaling to write into, then cut
                // to the number made; a negative result counts as none.
                pts.x.resize(static_cast<size_t>(pts.capacity));
                pts.y.resize(pts.x.size());
                int32_t made = scale_series_range(times, use.data(), count, pts.x.data(), pts.y.data(), g->dots,
                                                  pts.capacity, g->x_min, g->x_max, gr.y_min, gr.y_max);
                pts.x.resize(static_cast<size_t>(std::max(made, 0)));
                pts.y.resize(pts.x.size());
            }
        }
    }
    if (PelgorHandle window = graphics_window_of(record)) {
        PelgorSafeInvalidateRect(window, nullptr, 1);
    }
}

namespace {

// The records of the graph windows open now (main thread).
std::vector<classic_window_rec *> graph_windows;

// Does nothing for a record not in the list. It invalidates iterators, so a caller looping over
// graph_windows must leave the loop afterwards.
void forget_window(classic_window_rec *record)
{
    graph_windows.erase(std::remove(graph_windows.begin(), graph_windows.end(), record), graph_windows.end());
}

// The window was closed: the graph goes with it.
void close_graph(void *data)
{
    auto *g = static_cast<tag_graph_record *>(data);
    for (classic_window_rec *record : graph_windows)
        if (graph_of(record) == g) {
            forget_window(record);
            break;
        }
    // Runs whether or not a record was found, since the window's closing ends the graph too.
    graph_close_output(g);
}

// The size of a print or picture of the graph on the record's current context: only the
// window was sized by the graph's own page, later outputs take the default 6 x 4 inches.
int size_graph(classic_window_rec *record)
{
    // The size is worked out from the resolution of the context current at the call: at 300 dots
    // per inch it is 1800 x 1200. Returns 0 without a graph.
    tag_graphics_part *part = graphics_part(record);
    if (!graph_of(record) || !part) return 0;
    graph_page_size(0, 0, static_cast<tag_draw_context *>(record->draw_context), -1, 0, &part->width, &part->height);
    return 1;
}

// Every command refreshes the graph; the command's own arguments are ignored.
void graph_command(classic_window_rec *record, int, uint64_t) { graph_live_update(record); }

// The window the editor's preview draws graphs in, and the record it shows (main thread).
PelgorHandle preview_window = nullptr;
// Null while the preview shows no graph. It must be cleared whenever its record is freed, as
// hide_here does.
classic_window_rec *preview_record = nullptr;

// Shared by the preview and ordinary windows. The graph is only pointed to, and no closing
// function is set here: show_here adds one, the preview does not. An empty window title falls back
// to the graph's title, and an empty orientation to "L".
classic_window_rec *new_graph_record(tag_graph_record *graph)
{
    classic_window_rec *record = new_graphics_record(graph->window_title.empty() ? graph->title.c_str()
                                                                                 : graph->window_title.c_str(),
                                                     draw_graph, graph);
    tag_graphics_part *part = graphics_part(record);
    part->command = graph_command;
    part->fonts.assign(graph->fonts, graph->fonts + 6);
    part->orientation = graph->orientation.empty() ? "L" : graph->orientation.substr(0, 1);
    record->print_page = size_graph;
    // the graph is built: the window may paint it from its first paint on
    graph->ready = 1;
    return record;
}

// The preview window takes the graph in place of the one it showed; the graph stays the
// engine's to close.
int show_in_preview(tag_graph_record *graph)
{
    if (preview_record) {
        // The old record leaves the list and loses its graph before it is freed, so that graph
        // stays untouched.
        forget_window(preview_record);
        graphics_part(preview_record)->data = nullptr;
        free_graphics_record(preview_record);
    }
    preview_record = new_graph_record(graph);
    preview_record->window = preview_window;
    // The window's slot 0 is moved to the new record, replacing the pointer to the one just freed.
    PelgorSetWindowLong(preview_window, 0, reinterpret_cast<int64_t>(preview_record));
    PelgorRect client{};
    PelgorGetClientRect(preview_window, &client);
    tag_graphics_part *part = graphics_part(preview_record);
    part->client_width = static_cast<int32_t>(client.right - client.left);
    part->client_height = static_cast<int32_t>(client.bottom - client.top);
    // Listed like any other window, so hide_here and graph_window_record find the preview's graph
    // as well.
    graph_windows.push_back(preview_record);
    PelgorInvalidateRect(preview_window, nullptr, 1);
    return 1;
}

int show_here(tag_graph_record *graph)
{
    classic_window_rec *record = new_graph_record(graph);
    int32_t width = 0, height = 0;
    graph_page_size(graph->page_width, graph->page_height, nullptr, graph->size_code, session_preferences().use_centimetres,
                    &width, &height);
    // On failure the record is freed while close_graph is not yet attached, so the graph is not
    // closed and remains with the caller.
    if (!open_graphics_output(record, nullptr, -1, -1, width, height)) {
        free_graphics_record(record);
        return 0;
    }
    graphics_part(record)->free_data = close_graph;
    graph_windows.push_back(record);
    return 1;
}

// The graph is closed by the engine: its window goes and leaves the graph alone.
int hide_here(tag_graph_record *graph)
{
    // Ends at the first match, which is also required because forget_window changes the list being
    // walked.
    for (classic_window_rec *record : graph_windows) {
        if (graph_of(record) != graph) continue;
        forget_window(record);
        // Cleared before the window goes, so a late paint finds no graph and returns early.
        graphics_part(record)->data = nullptr;
        if (record == preview_record) {
            // the preview window stays, empty, until its owner destroys it
            PelgorSetWindowLong(static_cast<PelgorHandle>(record->window), 0, 0);
            // Freed only after the window's slot 0 was cleared, so the surviving window holds no
            // pointer to it.
            free_graphics_record(record);
            preview_record = nullptr;
            return 1;
        }
        record->stay = 0;
        if (PelgorHandle window = graphics_window_of(record)) SendMessageEmulation(window, wm_command, 492, 0);
        return 1;
    }
    return 0;
}

}  // namespace

// Compares pointers only. Preview graphs are found too; null means that no open window shows the
// graph.
classic_window_rec *graph_window_record(const tag_graph_record *graph)
{
    for (classic_window_rec *record : graph_windows)
        if (graph_of(record) == graph) return record;
    return nullptr;
}

// Null turns the preview off, and later graphs get windows of their own.
void set_graph_preview_window(PelgorHandle window) { preview_window = window; }

int show_graph_in_classic_window(tag_graph_record *graph, int show)
{
    if (!graph) return 0;
    // only the main thread's own graph goes to the preview: a worker's graph shown while
    // the preview waits keeps a window of its own
    if (show && preview_window && on_gui_thread()) return show_in_preview(graph);
    // The window list belongs to the main thread, so the work is handed over there. Hiding takes
    // this path for preview graphs as well. The result is 0 for a failed opening or for a graph
    // that no window shows.
    return run_on_main_thread(request_show_graph, [graph, show] { return show ? show_here(graph) : hide_here(graph); });
}
