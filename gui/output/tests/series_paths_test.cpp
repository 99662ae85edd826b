// The line, marker and area paths of a series, read back element by element from the
// drawing library's own path: gaps, lone points, the one-pixel skip, clipping at the plot
// rectangle and the corners of filled outlines; the palette and edge codes.
#include <cairo.h>
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcgraph.h>

#include <cmath>
#include <string>

#include "engine/runtime/gv.h"
#include "gui/output/series_drawing.h"

namespace {

constexpr double M = missing_value;

// A path as a text: "M x,y" for a move, "L x,y" for a line, "C x,y" for a curve's end.
std::string describe(const wxGraphicsPath &path)
{
    auto *native = static_cast<cairo_path_t *>(path.GetNativePath());
    std::string text;
    for (int i = 0; native && i < native->num_data; i += native->data[i].header.length) {
        const cairo_path_data_t &head = native->data[i];
        const char *op = head.header.type == CAIRO_PATH_MOVE_TO   ? "M"
                         : head.header.type == CAIRO_PATH_LINE_TO ? "L"
                         : head.header.type == CAIRO_PATH_CURVE_TO ? "C"
                                                                   : "Z";
        if (!text.empty()) text += " ";
        text += op;
        if (head.header.type != CAIRO_PATH_CLOSE_PATH) {
            const cairo_path_data_t &point = native->data[i + head.header.length - 1];
            char buffer[64];
            snprintf(buffer, sizeof buffer, " %g,%g", point.point.x, point.point.y);
            text += buffer;
        }
    }
    path.UnGetNativePath(native);
    return text;
}

size_t count(const std::string &text, char op)
{
    size_t n = 0;
    for (size_t i = 0; i < text.size(); i++)
        if (text[i] == op && (i == 0 || text[i - 1] == ' ')) n++;
    return n;
}

class SeriesPaths : public testing::Test {
protected:
    // Paths of a series in the rectangle (10, 10, 100, 100) for data 0..100 on both axes.
    void Build(const std::vector<double> &x, const std::vector<double> &y, bool points = false, bool filled = false)
    {
        wxBitmap bitmap(200, 200);
        wxMemoryDC memory(bitmap);
        wxGCDC dc(memory);
        wxGraphicsContext *gc = dc.GetGraphicsContext();
        ::SeriesPaths paths{gc->CreatePath(), gc->CreatePath()};
        BuildSeriesPath(paths, dc, wxRect(10, 10, 100, 100), x, false, y, points, filled, 0, 100, 0, 100);
        line = describe(paths.line);
        markers = describe(paths.markers);
    }
    std::string line, markers;
};

TEST_F(SeriesPaths, GapsLonePointsAndTheOnePixelSkip)
{
    Build({0, 10, 20, 30, 40}, {10, 20, M, 40, 50});
    EXPECT_EQ(line, "M 10,100 L 20,90 M 40,70 L 50,60");
    EXPECT_EQ(markers, "");

    Build({0, 10}, {M, M});
    EXPECT_EQ(line, "");
    EXPECT_EQ(markers, "");

    // a lone point before a gap, and a lone last point, become circles
    // (the drawing library keeps only the last of several moves in a row)
    Build({0, 10, 20}, {10, M, 30});
    EXPECT_EQ(line, "M 30,80");
    EXPECT_EQ(count(markers, 'Z'), 2u);
    EXPECT_NE(markers.find("C 11,100"), std::string::npos) << markers;
    EXPECT_NE(markers.find("C 31,80"), std::string::npos) << markers;

    // 1000 points of a bent line crowded into 10 pixels across and 25 down keep only
    // points a pixel apart: some 27 of them (a straight line would be merged into one)
    std::vector<double> x, y;
    for (int i = 0; i < 1000; i++) {
        x.push_back(i / 100.0);
        y.push_back(50 + x.back() * x.back() / 4);
    }
    Build(x, y);
    EXPECT_EQ(count(line, 'M'), 1u);
    EXPECT_LE(count(line, 'L'), 30u) << line;
    EXPECT_GE(count(line, 'L'), 20u) << line;

    // markers only: a circle per point, no line
    Build({0, 50, 100}, {0, 50, 100}, true);
    EXPECT_EQ(line, "");
    EXPECT_EQ(count(markers, 'Z'), 3u);
}

TEST_F(SeriesPaths, ClippingAtThePlotRectangle)
{
    // across the whole rectangle, from outside left to outside right
    Build({-50, 150}, {50, 50});
    EXPECT_EQ(line, "M 10,60 L 110,60");
    // wholly above: nothing
    Build({10, 90}, {150, 160});
    EXPECT_EQ(line, "");
    // out through the top and back in
    Build({0, 40, 80}, {50, 150, 50});
    EXPECT_EQ(line, "M 10,60 L 30,10 M 70,10 L 90,60");
}

TEST_F(SeriesPaths, FilledOutlinesTurnAtTheCorners)
{
    // out through the top and back in through the top: no corner
    Build({0, 40, 80, 0}, {50, 150, 50, 50}, false, true);
    EXPECT_EQ(line.find("110,10"), std::string::npos) << line;
    EXPECT_EQ(line.find("10,10"), std::string::npos) << line;
    // out through the top, back in through the right side: the corner (R, T)
    Build({0, 60, 150, 80, 0}, {50, 150, 80, 50, 50}, false, true);
    EXPECT_NE(line.find("L 110,10"), std::string::npos) << line;
}

TEST(SeriesDrawing, EdgeCodesAndPalette)
{
    std::vector<int> list = {16};
    PushEdgeCode(list, 16);
    EXPECT_EQ(list, std::vector<int>{16});
    list = {64, 16};
    PushEdgeCode(list, 64);
    EXPECT_EQ(list, std::vector<int>{64});
    PushEdgeCode(list, 32);
    EXPECT_EQ(list, (std::vector<int>{64, 32}));

    struct Row {
        int index;
        wxColour colour;
    } rows[] = {{0, wxColour(0, 0, 255)}, {1, wxColour(255, 0, 0)}, {13, wxColour(255, 0, 0)},
                {11, wxColour(128, 128, 0)}, {6, wxColour(0, 255, 255)}};
    for (const Row &r : rows) EXPECT_EQ(GetPaletteColour(r.index), r.colour) << "entry " << r.index;

    double a = -10, b = 0;
    EXPECT_TRUE(ClipSegmentEnd(a, b, 10, 20, 0, 100));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 10);
    EXPECT_FALSE(ClipSegmentEnd(a, b, 0, 5, -1, 1));

    wxPen pen;
    SetPenDashStyle(pen, 6, true);  // style 1, bold
    EXPECT_EQ(pen.GetStyle(), wxPENSTYLE_USER_DASH);
    EXPECT_EQ(pen.GetWidth(), 2);
    wxDash *dashes = nullptr;
    ASSERT_EQ(pen.GetDashes(&dashes), 2);
    EXPECT_EQ(dashes[0], 1);
    EXPECT_EQ(dashes[1], 2);
    SetPenDashStyle(pen, 5, false);
    EXPECT_EQ(pen.GetStyle(), wxPENSTYLE_SOLID);
    wxBrush brush(*wxRED);
    SetBrushHatchStyle(brush, 7);
    EXPECT_EQ(brush.GetStyle(), wxBRUSHSTYLE_CROSSDIAG_HATCH);
}

}  // namespace
