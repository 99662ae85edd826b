// The graph control in a real window: its plot rectangle, axes by units, panning, wheel
// and rectangle zooms, the log-scale switch, hovering, and a plot that is drawn again
// only when marked. Results are read from the control.
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "engine/runtime/engine_start.h"
#include "engine/runtime/language_file.h"
#include "gui/app_support/message_maps.h"
#include "gui/output/graph_options.h"
#include "gui/output/tests/graph_test_host.h"
#include "gui/app/tests/bare_app_tests.h"

namespace {

using graph_test::GraphWindow;
using graph_test::pump_events;

// A line from (0, 0) to (100, 100) with a point in the middle, ranges fixed to 0..100.
class GraphMouse : public GraphWindow {
protected:
    void SetUp() override
    {
        GraphWindow::SetUp();
        Add({0, 50, 100}, {0, 50, 100}, "widgets");
        graph->CalculateAxisRanges(true);
        graph->ExpandAxisRanges();
        FixMargins();
        graph->needsRangeExpansion = false;
    }
    wxRect Plot() { return graph->GetPlotRect(); }
};

TEST_F(GraphWindow, PlotRectangleFollowsZoomAndNeverGoesNegative)
{
    host->scale = 2;
    graph->SetSize(0, 0, 400, 300);
    graph->margins[0] = 50;
    graph->margins[1] = 20;
    graph->margins[2] = 10;
    graph->margins[3] = 30;
    EXPECT_EQ(graph->GetPlotRect(), wxRect(50, 10, 130, 110));
    graph->margins[0] = 150;
    graph->margins[1] = 100;
    EXPECT_EQ(graph->GetPlotRect().width, 0);
    // the mapping there and back
    host->scale = 1;
    FixMargins();
    graph->xMin = -3;
    graph->xMax = 7;
    Yaxis axis;
    axis.min = 10;
    axis.max = 1010;
    double px, py, x, y;
    graph->DataToPixel(graph->GetPlotRect(), axis, 1.25, 333, &px, &py);
    graph->PixelToData(graph->GetPlotRect(), axis, px, py, &x, &y);
    EXPECT_NEAR(x, 1.25, 1e-9);
    EXPECT_NEAR(y, 333, 1e-9);
}

TEST_F(GraphWindow, SeriesShareAnAxisByUnitsOrAll)
{
    Add({0, 1}, {1, 2}, "widgets");
    Add({0, 1}, {10, 30}, "widgets");
    Add({0, 1}, {-5, 5}, "people");
    graph->CalculateAxisRanges(true);
    ASSERT_EQ(graph->yAxes.size(), 2u);
    EXPECT_EQ(graph->yAxes[0].name, wxString::FromUTF8("widgets"));
    EXPECT_EQ(graph->yAxes[0].min, 1);
    EXPECT_EQ(graph->yAxes[0].max, 30);
    EXPECT_EQ(graph->yAxes[1].min, -5);
    EXPECT_EQ(graph->xMin, 0);
    EXPECT_EQ(graph->xMax, 1);
    host->yAxisGrouping = 2;
    graph->CalculateAxisRanges(true);
    ASSERT_EQ(graph->yAxes.size(), 1u);
    EXPECT_EQ(graph->yAxes[0].min, -5);
    EXPECT_EQ(graph->yAxes[0].max, 30);
    // one axis per series, numbered from above 0 as in the second graph of a widget: each
    // series keeps the axis the range calculation gave it
    host->yAxisGrouping = 1;
    host->series[0].seriesId = 5;
    host->series[1].seriesId = 6;
    host->series[2].seriesId = 7;
    graph->CalculateAxisRanges(true);
    ASSERT_EQ(graph->yAxes.size(), 3u);
    EXPECT_EQ(graph->AxisOfEntry(1), &graph->yAxes[1]);
    EXPECT_EQ(graph->yAxes[1].min, 10);
    EXPECT_EQ(graph->yAxes[2].max, 5);
    host->yAxisGrouping = 2;
    // fixed bounds of a log-scaled series: 0 is ignored, 10 is one decade
    GraphSeries &s = host->series[0];
    s.logScale = true;
    s.fixedMin = 0;
    graph->CalculateAxisRanges(true);
    EXPECT_TRUE(graph->yAxes[0].autoMin);
    s.fixedMin = 10;
    graph->CalculateAxisRanges(true);
    EXPECT_EQ(graph->yAxes[0].min, 1);
    EXPECT_FALSE(graph->yAxes[0].autoMin);
}

TEST_F(GraphWindow, BarLayoutAndEmptyGraph)
{
    graph->CalculateAxisRanges(true);
    ASSERT_EQ(graph->yAxes.size(), 1u);
    EXPECT_EQ(graph->xMin, 0);
    EXPECT_EQ(graph->xMax, 10);
    EXPECT_EQ(graph->yAxes[0].min, 0);
    EXPECT_EQ(graph->yAxes[0].max, 10);
    host->outputKind = output_bar_graph;
    for (int i = 0; i < 3; i++) Add({1, 2, 3, 4, 5}, {1, 2, 3, 4, 5});
    graph->CalculateAxisRanges(true);
    EXPECT_EQ(graph->barSpacing, 1);
    EXPECT_NEAR(graph->barWidth, 1 / (2.0 / 3 + 4), 1e-12);
    EXPECT_EQ(graph->xMin, 0.5);
    EXPECT_EQ(graph->xMax, 5.5);
    // the second series' bar at x = 3 starts a bar and a gap after the first's
    FixMargins();
    wxRect plot = graph->GetPlotRect();
    Yaxis &axis = graph->yAxes[0];
    BarRect first = graph->GetBarRect(plot, 0, 3, 2, graph->xMin, graph->xMax, axis.min, axis.max);
    BarRect second = graph->GetBarRect(plot, 1, 3, 2, graph->xMin, graph->xMax, axis.min, axis.max);
    double pixelsPerX = plot.width / (graph->xMax - graph->xMin);
    EXPECT_NEAR(first.left, plot.x + (3 - 0.5 + 0.5 * graph->barWidth - graph->xMin) * pixelsPerX, 1e-9);
    EXPECT_NEAR(second.left - first.left, graph->barWidth * 4 / 3 * pixelsPerX, 1e-9);
    BarRect negative = graph->GetBarRect(plot, 0, 3, -1, graph->xMin, graph->xMax, -2, 2);
    EXPECT_NEAR(negative.top, plot.y + plot.height / 2.0, 1e-9);
}

TEST_F(GraphMouse, RightDragPansAndWheelZoomsAboutThePointer)
{
    ASSERT_EQ(Plot(), wxRect(50, 10, 500, 350));
    EXPECT_EQ(graph->xMin, 0);
    EXPECT_EQ(graph->xMax, 100);
    Drag(false, {300, 100}, {350, 100});
    EXPECT_DOUBLE_EQ(graph->xMin, -10);
    EXPECT_DOUBLE_EQ(graph->xMax, 90);
    EXPECT_EQ(graph->yAxes[0].min, 0);  // no vertical movement

    graph->xMin = 0;
    graph->xMax = 100;
    FixMargins();
    Wheel(300, 185, 120);  // the middle of the plot
    EXPECT_NEAR(graph->xMin, 4.545, 5e-4);
    EXPECT_NEAR(graph->xMax, 95.455, 5e-4);
    EXPECT_NEAR(graph->yAxes[0].min, 4.545, 5e-4);
    graph->xMin = 0;
    graph->xMax = 100;
    FixMargins();
    Wheel(300, 185, -120);
    EXPECT_NEAR(graph->xMin, -5, 1e-9);
    EXPECT_NEAR(graph->xMax, 105, 1e-9);
    // below the plot only x moves; half a step waits for the other half
    graph->xMin = 0;
    graph->xMax = 100;
    graph->yAxes[0].min = 0;
    graph->yAxes[0].max = 100;
    FixMargins();
    Wheel(300, 380, 60);
    EXPECT_EQ(graph->xMax, 100);
    FixMargins();
    Wheel(300, 380, 60);
    EXPECT_NEAR(graph->xMax, 95.455, 5e-4);
    EXPECT_EQ(graph->yAxes[0].max, 100);
    // a right drag from right of the plot with one axis does nothing
    FixMargins();
    double before = graph->yAxes[0].min;
    Drag(false, {580, 100}, {580, 150});
    EXPECT_EQ(graph->yAxes[0].min, before);
    EXPECT_EQ(graph->dragType, 0);
}

TEST_F(GraphMouse, LeftDragZoomsToTheRectangleAndUpLeftResets)
{
    Drag(true, {100, 50}, {200, 150});
    // x 10..30 (pixels 100 and 200 of a 500-wide plot from 50), y 60..88.57
    EXPECT_NEAR(graph->xMin, 10, 1e-9);
    EXPECT_NEAR(graph->xMax, 30, 1e-9);
    EXPECT_NEAR(graph->yAxes[0].min, (360 - 150) * 100 / 350.0, 1e-9);
    EXPECT_NEAR(graph->yAxes[0].max, (360 - 50) * 100 / 350.0, 1e-9);
    EXPECT_TRUE(graph->yAxes[0].autoMin);
    EXPECT_EQ(graph->dragType, 0);

    Drag(true, {300, 300}, {200, 200});
    EXPECT_EQ(graph->xMin, 0);
    EXPECT_EQ(graph->xMax, 100);
    EXPECT_EQ(graph->yAxes[0].min, 0);
    EXPECT_EQ(graph->yAxes[0].max, 100);

    // below the plot: x only
    FixMargins();
    Drag(true, {100, 380}, {300, 390});
    EXPECT_NEAR(graph->xMin, 10, 1e-9);
    EXPECT_NEAR(graph->xMax, 50, 1e-9);
    EXPECT_EQ(graph->yAxes[0].max, 100);
}

TEST_F(GraphMouse, LogScaleToggleSwitchesTheSeriesAndTheMenuChecks)
{
    host->series[0].y = {1, 10, 1000};
    graph->CalculateAxisRanges(true);
    graph->ToggleLogScale(0);
    EXPECT_TRUE(host->series[0].logScale);
    ASSERT_EQ(graph->yAxes.size(), 1u);
    EXPECT_TRUE(graph->yAxes[0].logScale);
    EXPECT_EQ(graph->yAxes[0].min, 0);  // decades
    EXPECT_GE(graph->yAxes[0].max, 3);
    EXPECT_EQ(host->menuChecks, 1);
    graph->ToggleLogScale(0);
    EXPECT_FALSE(host->series[0].logScale);
    EXPECT_FALSE(graph->yAxes[0].logScale);
    EXPECT_EQ(host->menuChecks, 2);
    graph->ToggleLogScale(5);  // no such axis
    EXPECT_EQ(host->menuChecks, 2);
}

TEST_F(GraphMouse, RightClickOnTheLeftAxisOpensTheLogScaleMenu)
{
    host->series[0].y = {1, 10, 1000};
    graph->CalculateAxisRanges(true);
    FixMargins();
    frame->Raise();
    pump_events();
    // The menu runs its own loop: keys pressed through the X server pick its one item;
    // a later Escape ends the loop should the item not be reached.
    wxUIActionSimulator keys;
    wxTimer pick, escape;
    pick.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        keys.Char(WXK_DOWN);
        keys.Char(WXK_RETURN);
    });
    escape.Bind(wxEVT_TIMER, [&](wxTimerEvent &) { keys.Char(WXK_ESCAPE); });
    pick.StartOnce(400);
    escape.StartOnce(3000);
    Mouse(wxEVT_RIGHT_DOWN, 20, 100, false, true);
    Mouse(wxEVT_RIGHT_UP, 20, 100);
    escape.Stop();
    pump_events();
    EXPECT_TRUE(host->series[0].logScale);
    EXPECT_TRUE(graph->yAxes[0].logScale);
    EXPECT_EQ(host->menuChecks, 1);
}

TEST_F(GraphMouse, HoverWithinThreePixelsRecordsThePoint)
{
    // the middle point (50, 50) is at pixel (300, 185)
    Mouse(wxEVT_MOTION, 302, 186);
    EXPECT_EQ(host->highlighted, 0);
    EXPECT_TRUE(host->hoverValid);
    EXPECT_EQ(host->hoverX, 50);
    EXPECT_EQ(graph->hoverValue, 50);
    EXPECT_EQ(graph->hoverAxis, &graph->yAxes[0]);
    // 4 pixels away, on the line: the series is highlighted, no point recorded
    Mouse(wxEVT_MOTION, 304, 181);
    EXPECT_EQ(host->highlighted, 0);
    EXPECT_FALSE(host->hoverValid);
    // off the line inside the plot, then outside it
    Mouse(wxEVT_MOTION, 300, 100);
    EXPECT_EQ(host->highlighted, -1);
    Mouse(wxEVT_MOTION, 302, 186);
    Mouse(wxEVT_MOTION, 5, 5);
    EXPECT_EQ(host->highlighted, -1);
    EXPECT_FALSE(host->cursorLineOn);
    // a hidden series is not hovered
    host->hidden = {true};
    Mouse(wxEVT_MOTION, 302, 186);
    EXPECT_EQ(host->highlighted, -1);
}

TEST_F(GraphMouse, PlotIsDrawnAgainOnlyWhenMarked)
{
    Paint();
    uint64_t drawn = graph->plotDrawCount;
    ASSERT_GE(drawn, 1u);
    ASSERT_TRUE(graph->plotBitmap.IsOk());
    EXPECT_EQ(graph->plotBitmap.GetLogicalSize(), wxSize(600, 400));
    Paint();
    Paint();
    EXPECT_EQ(graph->plotDrawCount, drawn);
    graph->SetNeedsRedraw();
    Paint();
    EXPECT_EQ(graph->plotDrawCount, drawn + 1);
    graph->SetSize(0, 0, 500, 300);
    pump_events();
    Paint();
    EXPECT_EQ(graph->plotDrawCount, drawn + 2);
    EXPECT_EQ(graph->plotBitmap.GetLogicalSize(), wxSize(500, 300));
}

// Two series, one on a second axis, hovered: the picture to look at.
TEST_F(GraphWindow, TwoSeriesPicture)
{
    std::vector<double> x, a, b;
    for (int i = 0; i <= 40; i++) {
        x.push_back(i);
        a.push_back(100 * (1 - std::exp(-i / 10.0)));
        b.push_back(20 + 15 * std::sin(i / 5.0));
    }
    Add(x, a, "widgets");
    Add(x, b, "people").lineStyle = 2;
    host->padding = 5;
    graph->CalculateAxisRanges(true);
    graph->ExpandAxisRanges();
    host->LayoutGraphs();
    Paint();
    Mouse(wxEVT_MOTION, 300, 120);
    wxImage image = graph_test::painted_plot(graph);
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(PELGOR_SHOT_DIR "/graph_two_series.png"), wxBITMAP_TYPE_PNG));
    // both palette colours reach the plot (blended at the edges of the smoothed lines)
    auto count = [&](bool blue) {
        int n = 0;
        for (int yy = 0; yy < image.GetHeight(); yy++)
            for (int xx = 0; xx < image.GetWidth(); xx++) {
                int main = blue ? image.GetBlue(xx, yy) : image.GetRed(xx, yy);
                int other = blue ? image.GetRed(xx, yy) : image.GetBlue(xx, yy);
                if (main > 200 && other < 100 && image.GetGreen(xx, yy) < 100) n++;
            }
        return n;
    };
    EXPECT_GT(count(true), 100);
    EXPECT_GT(count(false), 100);
    // the rounded ranges: 0 to 100 widgets, 0 to 40 people
    EXPECT_EQ(graph->yAxes[0].max, 100);
    EXPECT_EQ(graph->yAxes[1].min, 0);
    EXPECT_EQ(graph->yAxes[1].max, 40);
    EXPECT_EQ(graph->yAxes.size(), 2u);
}

}  // namespace

int main(int argc, char **argv)
{
    return bare_app_test::run_tests(
        argc, argv,
        [] {
            set_engine_defaults();  // the graph palette among them
            LoadResourceStrings(0, nullptr);
            RebuildMessageMaps();
            return true;
        },
        [] { LoadResourceStrings(1, nullptr); });
}
