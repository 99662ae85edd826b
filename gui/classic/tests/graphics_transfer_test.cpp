// The graphics transfer file as the drawing primitives write it, and the graph page size,
// without a display: a recording context with no device behind it.
#include "gui/classic/outputs/graphics_transfer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "gui/classic/shared/draw_primitives.h"
#include "gui/classic/outputs/graph_drawing.h"
#include "gui/classic/outputs/graphics_window.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"

namespace {

// Dots per inch, with one value used for both axes.
struct resolutions {
    int screen, printer;
};

// Lines of the transfer file the drawing writes on a recording context at the given
// resolutions (printer: a printer-kind context).
std::vector<std::string> record_drawing(const resolutions &dpi, bool printer, bool pattern, int width, int height,
                                        const std::function<void(classic_window_rec *, tag_draw_context *)> &draw)
{
    // The resolutions are global, so they are set before the context is made and put back to 96
    // and 72 at the end, whatever they were before.
    set_screen_resolution(dpi.screen, dpi.screen);
    set_printer_resolution(dpi.printer, dpi.printer);
    tag_draw_context *c = alloc_draw_context();
    c->recording = -1;
    // Decides which resolution converts coordinates to points: on a printer context at 600 dpi, x
    // = 600 becomes 72.
    c->printer_kind = printer ? 2 : 0;
    c->colour = 1;
    c->pattern = pattern ? 1 : 0;
    // Font measures are given by hand because there is no device to ask. The expected text
    // positions rest on them: an ascent of 10 and a descent of 3 put a line with its baseline at
    // 20 between 10 and 23.
    c->ascent = 10;
    c->descent = 3;
    c->char_height = 13;
    classic_window_rec *record = new_graphics_record("recorded", nullptr, nullptr);
    record->draw_context = c;
    char *buffer = nullptr;
    size_t size = 0;
    // Collects the file in memory. The buffer and size are reliable only after a flush or close,
    // so the text is read after fclose, and the buffer then belongs to the caller, who must free
    // it.
    FILE *out = open_memstream(&buffer, &size);
    begin_transfer_file(out, c, width, height);
    draw(record, c);
    end_transfer_file();
    fclose(out);
    // Detached first, so the record is freed without the context, which is released on its own in
    // the next step.
    record->draw_context = nullptr;
    free_graphics_record(record);
    release_draw_context(c);
    std::vector<std::string> lines;
    std::string text(buffer, size);
    free(buffer);
    // A closing line break adds no empty last line: "a", break, "b", break gives two lines. Text
    // after the last break is kept as a line of its own.
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    set_screen_resolution(96, 96);
    set_printer_resolution(72, 72);
    return lines;
}

// The lines between the extent and the end line.
std::vector<std::string> records_of(const std::vector<std::string> &lines)
{
    // Header, extent and end line make three lines. With fewer, the range below would end before
    // it begins.
    if (lines.size() < 3) return {};
    return {lines.begin() + 2, lines.end() - 1};
}

class GraphicsTransfer : public testing::Test {
protected:
    void SetUp() override { set_engine_defaults(); }
};

TEST_F(GraphicsTransfer, TheFileOpensWithTheHeaderAndExtentInPointsAndEndsWithTheEndLine)
{
    // Points are 1/72 inch, so at 96 dpi the 400 by 300 page shrinks by 72/96 to 300 by 225, while
    // at 72 dpi it stays as it is.
    struct row {
        int n, dpi;
        const char *extent;
    } rows[] = {
        {1, 72, "(0,0)-(400,300)"},
        {2, 96, "(0,0)-(300,225)"},
    };
    for (const row &r : rows) {
        std::vector<std::string> lines = record_drawing({r.dpi, 72}, false, false, 400, 300, [](auto, auto) {});
        ASSERT_EQ(lines.size(), 3u) << r.n;
        EXPECT_EQ(lines[0], "V161| - Mirelth graphics transfer format") << r.n;
        EXPECT_EQ(lines[1], r.extent) << r.n;
        EXPECT_EQ(lines[2], "8|The End") << r.n;
    }
}

TEST_F(GraphicsTransfer, EachPrimitiveWritesItsRecordsWithThePenWidthFirst)
{
    // Curve values run from 0 to 10000 across the rectangle. In the rectangle from 100 to 200 used
    // here, a value v lands at 100 + v/100, so 5000 becomes 150. The arrays are static, which lets
    // the lambda of the last row use them without capturing them.
    static const int16_t three_x[] = {0, 5000, 10000}, three_y[] = {10000, 0, 5000};
    // Equal values all land on (101,102), so the curve is left with one point.
    static const int16_t same_x[] = {100, 100, 100}, same_y[] = {200, 200, 200};
    // The steps in x are 50, 150 and 50, so a gap of 100 splits the curve once, in the middle.
    // Fractions are dropped: 0 and 50 both land on 100, 200 and 250 both on 102, and each piece
    // shrinks to one point.
    static const int16_t gap_x[] = {0, 50, 200, 250}, gap_y[] = {0, 0, 0, 0};
    // Nothing is clipped: -500 lands at 95 and 10500 at 205, either side of the rectangle.
    static const int16_t out_x[] = {-500, 10500}, out_y[] = {0, 0};
    using draw = std::function<void(classic_window_rec *, tag_draw_context *)>;
    // Builds the drawing for one row, always in the same rectangle. A gap of 0 means no splitting:
    // row 1 stays one curve although x rises by 5000 at each step.
    auto curve = [](const int16_t *x, const int16_t *y, int n, int width, int gap) -> draw {
        return [=](classic_window_rec *r, tag_draw_context *) {
            draw_graph_curve(r, nullptr, 1, width, 100, 100, 200, 200, tag_curve_series{x, y, n}, gap, nullptr, 0, 0);
        };
    };
    // A curve record holds the box around its points and their count, then one point per line; a
    // text record ends with its length and the text follows on the next line. In row 3 the copies
    // are shifted in y only, and each repeats its pen width. In row 7 the width is scaled from
    // screen to printer, 2 * 600 / 72 = 16.67, and cut to 16.
    struct row {
        int n;
        const char *what;
        resolutions dpi;
        bool printer, pattern;
        draw drawing;
        std::vector<std::string> records;
    } rows[] = {
        {1, "a 1-pixel curve of three distinct points", {72, 72}, false, false, curve(three_x, three_y, 3, 1, 0),
         {"5|1", "3|(100,100)-(200,200)|3", "(100,200)", "(150,100)", "(200,150)"}},
        {2, "a curve whose points coincide keeps one point", {72, 72}, false, false, curve(same_x, same_y, 3, 1, 0),
         {"5|1", "3|(101,102)-(101,102)|1", "(101,102)"}},
        {3, "a width of 2 draws three copies offset by -1, 0 and 1", {72, 72}, false, false,
         curve(three_x, three_y, 2, 2, 0),
         {"5|2", "3|(100,99)-(150,199)|2", "(100,199)", "(150,99)", "5|2", "3|(100,100)-(150,200)|2", "(100,200)",
          "(150,100)", "5|2", "3|(100,101)-(150,201)|2", "(100,201)", "(150,101)"}},
        {4, "with patterns a wide curve is one 1-pixel line", {72, 72}, false, true, curve(three_x, three_y, 2, 2, 0),
         {"5|1", "3|(100,100)-(150,200)|2", "(100,200)", "(150,100)"}},
        {5, "a gap of 100 splits where x rises by more", {72, 72}, false, false, curve(gap_x, gap_y, 4, 1, 100),
         {"5|1", "3|(100,100)-(100,100)|1", "(100,100)", "5|1", "3|(102,100)-(102,100)|1", "(102,100)"}},
        {6, "values beyond 0..10000 are drawn outside the rectangle", {72, 72}, false, false,
         curve(out_x, out_y, 2, 1, 0), {"5|1", "3|(95,100)-(205,100)|2", "(95,100)", "(205,100)"}},
        {7, "a 2-pixel line on a 600 dpi printer with a 72 dpi screen is 16 wide", {72, 600}, true, false,
         [](classic_window_rec *, tag_draw_context *c) { draw_pattern_line(c, nullptr, 1, 2, 600, 1200, 1800, 1200, 0); },
         {"5|16", "4|(72,144)-(216,144)"}},
        {8, "a styled line at 96 dpi, converted to points", {96, 72}, false, false,
         [](classic_window_rec *, tag_draw_context *c) { draw_styled_line(c, 0, 1, 96, 192, 192, 192); },
         {"5|1", "4|(72,144)-(144,144)"}},
        {9, "a filled rectangle, no width", {72, 72}, false, false,
         [](classic_window_rec *, tag_draw_context *c) { draw_colour_rectangle(c, 12, 10, 20, 30, 40); },
         {"2|(10,20)-(30,40)"}},
        {10, "three characters with the baseline at 20", {72, 72}, false, false,
         [](classic_window_rec *r, tag_draw_context *) { draw_aligned_text(r, 5, 20, "L", "", "abc", 0, 0); },
         {"1|(5,20)3", "abc"}},
        {11, "text top-aligned at 20 has its baseline an ascent lower", {72, 72}, false, false,
         [](classic_window_rec *r, tag_draw_context *) { draw_aligned_text(r, 5, 20, "L", "T", "ab", 0, 0); },
         {"1|(5,30)2", "ab"}},
        {12, "frames and symbols write nothing", {72, 72}, false, false,
         [](classic_window_rec *r, tag_draw_context *c) {
             // These three calls reach the recording context like the others but leave no record,
             // so the file holds only its header, extent and end line.
             draw_rectangle_frame(c, 13, 2, 0, 0, 50, 50);
             draw_dotted_line(c, nullptr, 0, 1, 0, 0, 10, 100, 10);
             draw_graph_points(r, nullptr, 0, 1, 3, 0, 0, 100, 100, tag_curve_series{three_x, three_y, 3});
         },
         {}},
    };
    for (const row &r : rows) {
        // The page size is the same for each row, as records_of drops the extent. Comparing whole
        // lists checks the order of the records as well as their text.
        std::vector<std::string> lines = record_drawing(r.dpi, r.printer, r.pattern, 400, 300, r.drawing);
        EXPECT_EQ(records_of(lines), r.records) << r.n << ": " << r.what;
    }
}

TEST_F(GraphicsTransfer, TextSpotsAreRegisteredUntilTheWindowHasBeenPainted)
{
    // The checks run inside the drawing callback because the record and its spots are freed before
    // record_drawing returns.
    record_drawing({72, 72}, false, false, 400, 300, [](classic_window_rec *r, tag_draw_context *) {
        tag_graphics_part *part = graphics_part(r);
        draw_aligned_text(r, 5, 20, "L", "", "abc", 7, 2);
        ASSERT_EQ(part->spots.size(), 1u);
        EXPECT_EQ(part->spots[0].id, 7u);
        // The baseline at 20 less the ascent of 10; the bottom is the baseline plus the descent of
        // 3. The id and font index are the last two arguments of the call.
        EXPECT_EQ(part->spots[0].top, 10);
        EXPECT_EQ(part->spots[0].bottom, 23);
        EXPECT_EQ(part->spots[0].font_index, 2);
        EXPECT_EQ(part->spots[0].text, "abc");
        part->painted = 1;
        draw_aligned_text(r, 5, 40, "L", "", "def", 8, 2);
        EXPECT_EQ(part->spots.size(), 1u) << "a repaint without a resize registers nothing";
        part->painted = 0;
        // An id of 0 marks a spot as free. The next text then takes its place, so the list does
        // not grow with each resize.
        part->spots[0].id = 0;  // what a resize does
        draw_aligned_text(r, 5, 40, "L", "", "def", 8, 2);
        ASSERT_EQ(part->spots.size(), 1u) << "a free spot is reused";
        EXPECT_EQ(part->spots[0].text, "def");
    });
}

TEST(GraphPageSize, SizeCodesGiveInchesAtTheScreenResolution)
{
    // Codes 1 to 4 carry their own size, so width and height stay 0 there. Code 0 uses the given
    // size, with centimetres divided by 2.54: 12.7 becomes 5 inches, or 480 pixels at 96 dpi. In
    // row 7 the narrow width discards the height as well, so the result is 6 x 4 and not 6 x 5.
    struct row {
        int n;
        double width, height;
        int code, metric;
        int w96, h96, w72, h72;
    } rows[] = {
        {1, 0, 0, 2, 0, 576, 384, 432, 288},        // normal: 6 x 4
        {2, 0, 0, 1, 0, 384, 288, 288, 216},        // small: 4 x 3
        {3, 0, 0, 3, 0, 768, 576, 576, 432},        // large: 8 x 6
        {4, 0, 0, 4, 0, 2880, 2880, 2160, 2160},    // very large: 30 x 30
        {5, 5, 3, 0, 0, 480, 288, 360, 216},        // custom inches
        {6, 12.7, 7.62, 0, 1, 480, 288, 360, 216},  // custom centimetres
        {7, 0.3, 5, 0, 0, 576, 384, 432, 288},      // too narrow: 6 x 4
        {8, 0, 0, -1, 0, 576, 384, 432, 288},       // the default of an unsized graph
    };
    for (const row &r : rows) {
        int32_t w = 0, h = 0;
        // graph_page_size takes no resolution argument, so the global one has to be set before
        // each call.
        set_screen_resolution(96, 96);
        graph_page_size(r.width, r.height, nullptr, r.code, r.metric, &w, &h);
        EXPECT_EQ(w, r.w96) << r.n;
        EXPECT_EQ(h, r.h96) << r.n;
        set_screen_resolution(72, 72);
        graph_page_size(r.width, r.height, nullptr, r.code, r.metric, &w, &h);
        EXPECT_EQ(w, r.w72) << r.n;
        EXPECT_EQ(h, r.h72) << r.n;
    }
    // Leaves the shared resolution at 96, the same value record_drawing puts back.
    set_screen_resolution(96, 96);
}

}  // namespace
