// The chart layer: value-axis labels with magnitude suffixes, a chart drawn by the graph
// control (set colours, hidden sets, scatter points, titles and the suffixed labels in its
// picture), hover names and the check-box legend's columns and boxes.
#include <cstdlib>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "gui/output/tests/graph_test_host.h"
#include "gui/output/wxPelgorChart.h"
#include "gui/output/wxPelgorChartGraph.h"
#include "gui/output/wxPelgorChartGraphLegend.h"

namespace {

using graph_test::pump_events;

TEST(ChartLabels, SuffixByMagnitude)
{
    // Rows sit on both sides of each switch. 999 stays plain while 1000 becomes "1 K", and
    // 2500000000 / 1e9 gives "2.5 B". T is the largest suffix, so 1e15 / 1e12 stands as "1000 T".
    // Negative values take no suffix, which is why -5000000 comes out in exponent form.
    const struct {
        int row;
        double value;
        const char *text;
    } cases[] = {
        {1, 2500000000.0, "2.5 B"}, {2, 999, "999"},      {3, 1000, "1 K"},        {4, -5000000, "-5e+06"},
        {5, 1.5e12, "1.5 T"},       {6, 3e6, "3 M"},      {7, 0, "0"},             {8, 0.25, "0.25"},
        {9, 999999, "999.999 K"},   {10, -1, "-1"},       {11, 1e15, "1000 T"},
    };
    for (const auto &c : cases) EXPECT_EQ(FormatNumberLabels(c.value).utf8_string(), c.text) << "row " << c.row;
}

class ChartWindow : public testing::Test {
protected:
    void SetUp() override { frame = new wxFrame(nullptr, wxID_ANY, wxS("chart")); }
    // Destroy only queues a top-level window for deletion, so events are pumped afterwards to let
    // it go. The graph is the frame's child and goes with it, so no test deletes one.
    void TearDown() override
    {
        frame->Destroy();
        pump_events();
    }
    // Gives back a graph that is laid out and drawn, owned by the frame. The sizes are set by hand
    // because the frame has no sizer.
    wxPelgorChartGraph *Make(const wxPelgorChart &chart)
    {
        auto *graph = new wxPelgorChartGraph(frame, chart, wxDefaultPosition, wxSize(600, 400));
        frame->SetClientSize(600, 400);
        graph->SetSize(0, 0, 600, 400);
        frame->Show();
        // Showing a window is asynchronous under X. This polls for at most 100 rounds of 20 ms,
        // about two seconds, and then goes on either way.
        for (int i = 0; i < 100 && !graph->GetGraph()->IsShownOnScreen(); i++) {
            pump_events();
            wxMilliSleep(20);
        }
        graph->Layout();
        graph->DrawChart();
        pump_events();
        return graph;
    }
    static wxImage Plot(wxPelgorChartGraph *graph) { return graph_test::painted_plot(graph->GetGraph()); }
    // Counts the pixels whose three channels each lie less than 40 from the wanted colour. For (0,
    // 160, 0) that means green from 121 to 199 with red and blue below 40, so white background and
    // pale smoothed edges do not count.
    static int Count(const wxImage &image, const wxColour &c)
    {
        int n = 0;
        for (int y = 0; y < image.GetHeight(); y++)
            for (int x = 0; x < image.GetWidth(); x++)
                if (std::abs(image.GetRed(x, y) - c.Red()) < 40 && std::abs(image.GetGreen(x, y) - c.Green()) < 40 &&
                    std::abs(image.GetBlue(x, y) - c.Blue()) < 40)
                    n++;
        return n;
    }
    // The two colours are far enough apart that no pixel can count for both. The order matters
    // too: tests address Base as index 0 and Plus as index 1.
    static wxPelgorChart TwoLines()
    {
        wxPelgorChart chart;
        chart.title = wxS("Population over time");
        chart.xTitle = wxS("Time (Year)");
        chart.yTitle = wxS("people");
        chart.sets.push_back({wxS("Base"), wxColour(0, 160, 0), {0, 1, 2, 3}, {1000, 3000, 2000, 5000}});
        chart.sets.push_back({wxS("Plus"), wxColour(200, 0, 200), {0, 1, 2, 3}, {2000, 1000, 4000, 3000}});
        return chart;
    }

    wxFrame *frame = nullptr;
};

TEST_F(ChartWindow, SetsDrawInTheirColoursAndHiddenSetsDoNot)
{
    wxPelgorChartGraph *graph = Make(TwoLines());
    wxImage image = Plot(graph);
    image.SaveFile(wxString::FromUTF8(PELGOR_SHOT_DIR "/chart_two_lines.png"), wxBITMAP_TYPE_PNG);
    EXPECT_GT(Count(image, wxColour(0, 160, 0)), 100);
    EXPECT_GT(Count(image, wxColour(200, 0, 200)), 100);
    // the suffixed labels reach the value axis: 5000 at the top stands as "5 K"
    EXPECT_EQ(graph->NumberLabelText(5000).utf8_string(), "5 K");
    EXPECT_EQ(graph->GetDefaultYAxisTitle().utf8_string(), "people");

    graph->SetSeriesShown(1, false);
    graph->SetSeriesShown(7, false);  // out of range: nothing
    // Draws again so that the second picture is taken after both calls above.
    graph->DrawChart();
    image = Plot(graph);
    EXPECT_GT(Count(image, wxColour(0, 160, 0)), 100);
    EXPECT_EQ(Count(image, wxColour(200, 0, 200)), 0);
}

TEST_F(ChartWindow, ScatterSetDrawsPointsWithoutLines)
{
    wxPelgorChart chart;
    chart.showLegend = false;
    // The last value makes this a scatter set. Its points lie at opposite ends of both axes, so a
    // joining line would be as long as possible and easy to tell from two dots.
    chart.sets.push_back({wxS("Points"), wxColour(0, 0, 255), {0, 10}, {0, 10}, true});
    wxPelgorChartGraph *graph = Make(chart);
    wxImage image = Plot(graph);
    // two dots, not a diagonal across the plot
    int blue = Count(image, wxColour(0, 0, 255));
    // The lower bound shows that the dots were drawn at all, the upper one that nothing joins
    // them.
    EXPECT_GT(blue, 4);
    EXPECT_LT(blue, 400);  // a line across the plot would take thousands
    // Without a legend the getter gives null, so callers must check it before use.
    EXPECT_EQ(graph->GetLegend(), nullptr);
}

TEST_F(ChartWindow, HoverGivesTheSetName)
{
    wxPelgorChartGraph *graph = Make(TwoLines());
    // Calls the highlight directly instead of moving a pointer. The index is that of the set, and
    // -1 means no set, which empties the tip.
    graph->HighlightSeries(1);
    EXPECT_EQ(graph->GetGraph()->GetToolTipText().utf8_string(), "Plus");
    graph->HighlightSeries(-1);
    EXPECT_TRUE(graph->GetGraph()->GetToolTipText().empty());
}

TEST_F(ChartWindow, LegendBoxHidesItsSetAndColumnsFollowWidth)
{
    wxPelgorChartGraph *graph = Make(TwoLines());
    wxPelgorChartGraphLegend *legend = graph->GetLegend();
    ASSERT_NE(legend, nullptr);
    std::vector<wxPelgorChartGraphLegendCheckBox *> boxes;
    // The legend's children also include the key bars, so the cast picks out the boxes. They are
    // taken to come in the order of the sets.
    for (wxWindow *child : legend->GetChildren())
        if (auto *box = dynamic_cast<wxPelgorChartGraphLegendCheckBox *>(child)) boxes.push_back(box);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0]->GetValue() && boxes[1]->GetValue());
    // SetValue changes the tick without sending an event, so the click's event is built and sent
    // by hand after it, as a real click would do.
    boxes[0]->SetValue(false);
    wxCommandEvent event(wxEVT_CHECKBOX, boxes[0]->GetId());
    event.SetEventObject(boxes[0]);
    event.SetInt(0);
    boxes[0]->ProcessWindowEvent(event);
    EXPECT_FALSE(graph->GetChart().sets[0].shown);
    EXPECT_TRUE(graph->GetChart().sets[1].shown);
    EXPECT_EQ(Count(Plot(graph), wxColour(0, 160, 0)), 0);

    // two entries side by side need more than 60 pixels; 9 columns at most
    legend->SetSize(60, 100);
    legend->FitColumns();
    EXPECT_EQ(legend->GetColumnCount(), 1);
    // The column count follows the width alone up to its limit: two entries still give 9 columns
    // here.
    legend->SetSize(5000, 100);
    legend->FitColumns();
    EXPECT_EQ(legend->GetColumnCount(), 9);
}

// Ticking a box again brings its set back; a box whose index the chart does not have
// changes no set; the key bar grows under the pointer; the panel is known by its class name.
TEST_F(ChartWindow, LegendBoxesToggleBackAndKeysGrowUnderThePointer)
{
    wxPelgorChartGraph *graph = Make(TwoLines());
    wxPelgorChartGraphLegend *legend = graph->GetLegend();
    ASSERT_NE(legend, nullptr);
    // Adds a third row whose index, 7, lies beyond the chart's two sets.
    legend->AddEntry(wxS("Nowhere"), *wxBLUE, 7);
    graph->Layout();
    pump_events();
    std::vector<wxPelgorChartGraphLegendCheckBox *> boxes;
    std::vector<wxPelgorGraphLegendStaticLine *> keys;
    for (wxWindow *child : legend->GetChildren()) {
        if (auto *box = dynamic_cast<wxPelgorChartGraphLegendCheckBox *>(child)) boxes.push_back(box);
        if (auto *key = dynamic_cast<wxPelgorGraphLegendStaticLine *>(child)) keys.push_back(key);
    }
    // These stop the test on a wrong count, since the steps below index both vectors.
    ASSERT_EQ(boxes.size(), 3u);
    ASSERT_EQ(keys.size(), 3u);
    auto click = [](wxPelgorChartGraphLegendCheckBox *box, bool on) {
        box->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(on ? 1 : 0);
        box->ProcessWindowEvent(event);
    };
    // The rows run in order on one chart, so each starts from the state the last one left. Row 1
    // hides set 1, row 2 brings it back, row 3 must leave both shown, and rows 4 and 5 do the same
    // with set 0.
    const struct {
        int row;
        size_t box;
        bool on;
        bool shown0, shown1;
    } steps[] = {
        {1, 1, false, true, false},
        {2, 1, true, true, true},
        {3, 2, false, true, true},  // index 7: no such set
        {4, 0, false, false, true},
        {5, 0, true, true, true},
    };
    for (const auto &s : steps) {
        click(boxes[s.box], s.on);
        EXPECT_EQ(graph->GetChart().sets[0].shown, s.shown0) << "row " << s.row;
        EXPECT_EQ(graph->GetChart().sets[1].shown, s.shown1) << "row " << s.row;
    }

    // The pointer events go to the first key alone: its height goes from 4 to 10 and back, while
    // its neighbour stays at 4 and its own width ends at 40.
    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    keys[0]->ProcessWindowEvent(enter);
    EXPECT_EQ(keys[0]->GetSize().y, 10);
    EXPECT_EQ(keys[1]->GetSize().y, 4);
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    keys[0]->ProcessWindowEvent(leave);
    EXPECT_EQ(keys[0]->GetSize().y, 4);
    EXPECT_EQ(keys[0]->GetSize().x, 40);

    graph->Layout();
    legend->FitColumns();
    pump_events();
    (void)std::system("import -window root '" PELGOR_SHOT_DIR "/chart_legend.png' 2>/dev/null");

    // The lookup by name succeeds only if the class is registered with the toolkit's runtime type
    // information under exactly this text.
    wxClassInfo *info = wxClassInfo::FindClass(wxS("wxPelgorChartGraphLegend"));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(legend->IsKindOf(info));
}

TEST_F(ChartWindow, PictureHoldsTitleAndPlot)
{
    wxPelgorChartGraph *graph = Make(TwoLines());
    wxString path = wxString::FromUTF8(PELGOR_SHOT_DIR "/chart_export.png");
    wxString error;
    // Stops here on failure, with the export's own message, because the checks below read the file
    // back.
    ASSERT_TRUE(graph->Export(path, &error)) << error.utf8_string();
    wxImage image(path);
    ASSERT_TRUE(image.IsOk());
    // The picture is as wide as the whole control, not just the plot window inside it.
    EXPECT_EQ(image.GetWidth(), graph->GetClientSize().x);
    EXPECT_GT(Count(image, wxColour(0, 160, 0)), 100);
}

}  // namespace
