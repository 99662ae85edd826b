// What the graph control draws, read from its bitmap: bars, stacked areas, the no-data
// notice, the outline of a zoom selection and its reset hint. Also the output widget's
// mouse forwarding and the placing of a window like an older one of the same title.
#include <wx/image.h>

#include "gui/output/graph_options.h"
#include "gui/output/output_helpers.h"
#include "gui/output/tests/graph_test_host.h"

namespace {

using graph_test::GraphWindow;
using graph_test::pump_events;

class GraphPictures : public GraphWindow {
protected:
    // Draws with fixed margins and returns the picture.
    wxImage Draw()
    {
        FixMargins();
        return graph_test::painted_plot(graph);
    }
    // The pixel of a data point of the first axis.
    wxColour At(const wxImage &image, double x, double y, size_t axis = 0)
    {
        double px, py;
        graph->DataToPixel(graph->GetPlotRect(), graph->yAxes[axis], x, y, &px, &py);
        int ix = static_cast<int>(px), iy = static_cast<int>(py);
        return wxColour(image.GetRed(ix, iy), image.GetGreen(ix, iy), image.GetBlue(ix, iy));
    }
    // Pixels darker than mid-grey in a rectangle.
    static int Dark(const wxImage &image, wxRect r)
    {
        int n = 0;
        for (int y = r.y; y < r.y + r.height; y++)
            for (int x = r.x; x < r.x + r.width; x++)
                if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 100) n++;
        return n;
    }
    void FixY(double min, double max)
    {
        host->fixedYMin = min;
        host->fixedYMax = max;
    }
};

const wxColour blue(0, 0, 255), red(255, 0, 0), white(255, 255, 255);

TEST_F(GraphPictures, BarsOfTwoSeriesSideBySide)
{
    host->outputKind = output_bar_graph;
    Add({1, 2, 3}, {10, 20, 30});
    Add({1, 2, 3}, {30, 0, 10});
    FixY(0, 40);
    graph->CalculateAxisRanges(true);
    wxImage image = Draw();
    image.SaveFile(wxString::FromUTF8(PELGOR_SHOT_DIR "/graph_bars.png"), wxBITMAP_TYPE_PNG);
    const Yaxis &axis = graph->yAxes[0];
    wxRect plot = graph->GetPlotRect();
    for (int k = 0; k < 2; k++) {
        for (double x : {1.0, 3.0}) {
            double v = host->series[k].y[static_cast<size_t>(x) - 1];
            BarRect bar = graph->GetBarRect(plot, k, x, v, graph->xMin, graph->xMax, axis.min, axis.max);
            int cx = static_cast<int>((bar.left + bar.right) / 2), cy = static_cast<int>((bar.top + bar.bottom) / 2);
            wxColour c(image.GetRed(cx, cy), image.GetGreen(cx, cy), image.GetBlue(cx, cy));
            EXPECT_EQ(c, k == 0 ? blue : red) << "series " << k << " at " << x;
        }
    }
    // the zero bar of the second series leaves the background above its base
    EXPECT_EQ(At(image, 2 - 0.5 + 1.5 * graph->barWidth + graph->barWidth / 3 + graph->barWidth / 2, 5), white);
}

TEST_F(GraphPictures, ValueBoxOfAHoveredBarOnTheThirdAxisSitsBesideItsBar)
{
    // two series of another graph come first in the widget's list
    host->outputKind = output_bar_graph;
    host->yAxisGrouping = 1;
    for (int i = 0; i < 2; i++) {
        GraphSeries other;
        other.graphName = wxASCII_STR("other");
        host->AddSeries(other);
    }
    for (int i = 0; i < 3; i++) {
        GraphSeries &s = Add({1, 2}, {10.0 * (i + 1), 10.0 * (i + 1)});
        s.seriesId = static_cast<uint64_t>(i);
        s.paletteIndex = 6;  // cyan: light, so only text and frames count as dark
    }
    graph->seriesIndices = {2, 3, 4};
    graph->CalculateAxisRanges(true);
    ASSERT_EQ(graph->yAxes.size(), 3u);
    FixMargins();
    wxRect plot = graph->GetPlotRect();
    const Yaxis &third = graph->yAxes[2];
    BarRect bar = graph->GetBarRect(plot, 2, 2, 30, graph->xMin, graph->xMax, third.min, third.max);
    int cx = static_cast<int>((bar.left + bar.right) / 2), cy = static_cast<int>(bar.top) + 5;
    Mouse(wxEVT_MOTION, cx, cy);
    ASSERT_TRUE(host->hoverValid);
    EXPECT_EQ(graph->hoverSeries, 4u);
    EXPECT_EQ(graph->hoverAxis, &graph->yAxes[2]);
    wxImage image = Draw();
    double px, py;
    graph->DataToPixel(plot, third, 2, 30, &px, &py);
    // in the right half the box ends 2 pixels before the middle of the bar
    image.SaveFile(wxString::FromUTF8(PELGOR_SHOT_DIR "/graph_bar_value_box.png"), wxBITMAP_TYPE_PNG);
    EXPECT_GT(Dark(image, wxRect(cx - 40, static_cast<int>(py) - 8, 37, 16)), 10);
    EXPECT_EQ(Dark(image, wxRect(cx + 2, static_cast<int>(py) - 8, 30, 16)), 0);
}

TEST_F(GraphPictures, StackedAreasFillTheBandsBetweenSeries)
{
    host->fillAreas = true;
    host->stackSeries = true;
    Add({0, 10}, {20, 20});
    Add({0, 10}, {50, 50});
    FixY(0, 100);
    graph->CalculateAxisRanges(true);
    wxImage image = Draw();
    image.SaveFile(wxString::FromUTF8(PELGOR_SHOT_DIR "/graph_stacked_areas.png"), wxBITMAP_TYPE_PNG);
    EXPECT_EQ(At(image, 5, 10), blue);   // the first closes down to 0
    EXPECT_EQ(At(image, 5, 35), red);    // the second fills down to the first
    EXPECT_EQ(At(image, 5, 75), white);
    // without stacking the second area closes down to 0, under the first
    host->stackSeries = false;
    image = Draw();
    EXPECT_EQ(At(image, 5, 10), blue);
    EXPECT_EQ(At(image, 5, 35), red);
    graph->seriesIndices = {1};
    image = Draw();
    EXPECT_EQ(At(image, 5, 10), red);
}

TEST_F(GraphPictures, NoDataNoticeWhenNothingIsShown)
{
    wxRect middle(250, 160, 100, 30);
    graph->CalculateAxisRanges(true);
    wxImage empty = Draw();
    empty.SaveFile(wxString::FromUTF8(PELGOR_SHOT_DIR "/graph_no_data.png"), wxBITMAP_TYPE_PNG);
    EXPECT_GT(Dark(empty, middle), 20);
    Add({0, 10}, {missing_value, missing_value});
    graph->CalculateAxisRanges(true);
    EXPECT_EQ(Dark(Draw(), middle), 0);  // points, though all missing, suppress it
    host->hidden = {true};
    EXPECT_GT(Dark(Draw(), middle), 20);
}

TEST_F(GraphPictures, SelectionOutlineAndResetHint)
{
    Add({0, 100}, {0, 100});
    FixY(0, 100);
    graph->CalculateAxisRanges(true);
    GraphOption_Mouseover = false;  // selections are outlined all the same
    FixMargins();
    Mouse(wxEVT_LEFT_DOWN, 100, 50, true);
    Mouse(wxEVT_MOTION, 200, 150, true);
    wxImage image = Draw();
    EXPECT_GT(Dark(image, wxRect(99, 60, 1, 80)), 20);   // one pixel outside on the left
    EXPECT_GT(Dark(image, wxRect(199, 60, 3, 80)), 20);  // and on the right
    EXPECT_EQ(Dark(image, wxRect(150, 60, 1, 20)), 0);
    Mouse(wxEVT_MOTION, 50 + 20, 10 + 20, true);          // up and to the left of the start
    image = Draw();
    EXPECT_TRUE(graph->resetZoomSelection);
    EXPECT_EQ(Dark(image, wxRect(99, 60, 1, 80)), 0);
    EXPECT_GT(Dark(image, wxRect(70, 50, 120, 20)), 20);  // the hint below the pointer
    Mouse(wxEVT_LEFT_UP, 70, 30);
    pump_events();
    GraphOption_Mouseover = true;
}

TEST_F(GraphWindow, OutputWidgetHandsMouseToItsParent)
{
    wxWindow *child = new wxWindow(host, wxID_ANY, wxPoint(10, 10), wxSize(50, 50));
    wxWindow *grandchild = new wxWindow(child, wxID_ANY, wxPoint(5, 5), wxSize(20, 20));
    int ownClicks = 0, parentClicks = 0;
    grandchild->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent &event) {
        ownClicks++;
        event.Skip();
    });
    frame->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent &) { parentClicks++; });
    wxPelgorOutputWidget::BindMouseEventsRecursively(host, host);
    auto click = [&] {
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.SetEventObject(grandchild);
        grandchild->ProcessWindowEvent(event);
    };
    click();
    EXPECT_EQ(ownClicks, 1);
    EXPECT_EQ(parentClicks, 0);
    host->SetPassMouseToParent(true);
    EXPECT_TRUE(host->GetPassMouseToParent());
    click();
    EXPECT_EQ(ownClicks, 1);  // handled for the parent
    EXPECT_EQ(parentClicks, 1);

    GraphSeries s;
    s.y = {1, 2};
    host->AddSeries(s);
    EXPECT_EQ(s.baseY, s.y);
    EXPECT_EQ(host->series.back().baseY, (std::vector<double>{1, 2}));
}

TEST_F(GraphWindow, NewWindowTakesThePlaceOfTheNewestOfItsTitle)
{
    wxFrame *older = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("older"), wxPoint(40, 50), wxSize(300, 200));
    wxFrame *newer = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("newer"), wxPoint(90, 80), wxSize(320, 240));
    wxFrame *other = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("other"), wxPoint(10, 10), wxSize(100, 100));
    wxFrame *fresh = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("fresh"), wxPoint(5, 5), wxSize(110, 120));
    std::map<wxWindow *, wxString> titles = {
        {older, wxASCII_STR("Graph: stock")}, {newer, wxASCII_STR("Graph: stock")}, {other, wxASCII_STR("Graph: flow")}};
    auto titleOf = [&](wxWindow *w) { return titles[w]; };
    PlaceLikeSameTitledWindow(fresh, wxASCII_STR("Graph: stock"), {older, newer, other}, titleOf);
    EXPECT_EQ(fresh->GetRect(), newer->GetRect());
    wxRect before = fresh->GetRect();
    PlaceLikeSameTitledWindow(fresh, wxASCII_STR("Graph: none"), {older, newer, other}, titleOf);
    PlaceLikeSameTitledWindow(fresh, wxString(), {older, newer, other}, titleOf);  // an empty title matches none
    EXPECT_EQ(fresh->GetRect(), before);
    for (wxFrame *f : {older, newer, other, fresh}) f->Destroy();
    pump_events();
}

}  // namespace
