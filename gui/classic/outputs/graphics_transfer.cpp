// The graphics transfer file writer the drawing primitives call while they record.
#include "gui/classic/outputs/graphics_transfer.h"

#include <algorithm>
#include <cstring>

using namespace winemu;

namespace {

// Writes a drawing as text lines while the drawing primitives run. One shared stream, set by
// begin_transfer_file and cleared by end_transfer_file, decides whether the record writers do
// anything; each of them also needs a context whose recording is -1. Coordinates pass through
// pixels_to_points, while pen widths go out in pixels as given.
FILE *transfer_out = nullptr;

bool writing(const tag_draw_context *context) { return transfer_out && context && context->recording == -1; }

void write_width(int pen_width) { fprintf(transfer_out, "%d|%d\n", 5, pen_width); }

}  // namespace

int pixels_to_points(const tag_draw_context *context, int horizontal, int pixels)
{
    int64_t dpi = device_resolution(context, horizontal);
    // With no usable resolution the factor becomes 72 / 72, so points equal pixels and the
    // division below never meets zero. At 90 dpi, 101 pixels give 7272 / 90, cut to 80.
    if (dpi < 1) dpi = 72;
    return static_cast<int>(int64_t{pixels} * 72 / dpi);
}

void begin_transfer_file(FILE *out, const tag_draw_context *context, int width, int height)
{
    transfer_out = out;
    if (!out) return;
    fprintf(out, "V161| - Mirelth graphics transfer format\n");
    fprintf(out, "(0,0)-(%d,%d)\n", pixels_to_points(context, 1, width), pixels_to_points(context, 0, height));
}

void end_transfer_file()
{
    // This line must go out before the caller closes the file. Clearing the pointer afterwards
    // turns later record calls into no-ops.
    if (transfer_out) fprintf(transfer_out, "%d|The End\n", 8);
    transfer_out = nullptr;
}

void write_line_record(tag_draw_context *c, int pen_width, int x1, int y1, int x2, int y2)
{
    if (!writing(c)) return;
    write_width(pen_width);
    fprintf(transfer_out, "%d|(%d,%d)-(%d,%d)\n", 4, pixels_to_points(c, 1, x1), pixels_to_points(c, 0, y1),
            pixels_to_points(c, 1, x2), pixels_to_points(c, 0, y2));
}

void write_polygon_record(tag_draw_context *c, int pen_width, const PelgorPoint *points, int count)
{
    if (!writing(c) || !points || count < 1) return;
    // The box and the point count stand ahead of the points in the file, so the points are walked
    // twice: once to measure, once to write.
    int x_low = points[0].x, x_high = points[0].x, y_low = points[0].y, y_high = points[0].y;
    for (int i = 1; i < count; i++) {
        x_low = std::min<int>(x_low, points[i].x);
        x_high = std::max<int>(x_high, points[i].x);
        y_low = std::min<int>(y_low, points[i].y);
        y_high = std::max<int>(y_high, points[i].y);
    }
    write_width(pen_width);
    fprintf(transfer_out, "%d|(%d,%d)-(%d,%d)|%d\n", 3, pixels_to_points(c, 1, x_low), pixels_to_points(c, 0, y_low),
            pixels_to_points(c, 1, x_high), pixels_to_points(c, 0, y_high), count);
    for (int i = 0; i < count; i++)
        fprintf(transfer_out, "(%d,%d)\n", pixels_to_points(c, 1, points[i].x), pixels_to_points(c, 0, points[i].y));
}

void write_rectangle_record(tag_draw_context *c, int x1, int y1, int x2, int y2)
{
    if (!writing(c)) return;
    fprintf(transfer_out, "%d|(%d,%d)-(%d,%d)\n", 2, pixels_to_points(c, 1, x1), pixels_to_points(c, 0, y1),
            pixels_to_points(c, 1, x2), pixels_to_points(c, 0, y2));
}

void write_text_record(tag_draw_context *c, int left, int baseline, const char *text)
{
    if (!writing(c) || !text) return;
    // The length counts bytes, not characters, and leaves out the line feed written after the
    // text.
    fprintf(transfer_out, "%d|(%d,%d)%d\n%s\n", 1, pixels_to_points(c, 1, left), pixels_to_points(c, 0, baseline),
            static_cast<int>(strlen(text)), text);
}
