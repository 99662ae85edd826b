// The graph widget: graph controls and legend rows from the series, titles and captions,
// and the plotted values cumulated, differenced and stacked over a time window.
#include <cfloat>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/output/tests/graph_window_support.h"
#include "gui/output/wxPelgorSelectableLabel.h"

namespace {

using namespace graph_window_test;

// Reads the direct children of the parent in wxWidgets' child order, which is creation order, and
// skips whatever is not a selectable label. The tests below rely on that order to tell which graph
// a title or caption belongs to.
std::vector<wxString> label_texts(wxWindow *parent)
{
    std::vector<wxString> texts;
    for (wxWindow *child : parent->GetChildren())
        if (auto *label = dynamic_cast<wxPelgorSelectableLabel *>(child)) texts.push_back(label->GetValue());
    return texts;
}

// Three series make two graphs and two rows. The third series joins the existing graph "Top", so
// that graph holds series 0 and 2, and its label "B" reuses the row id 1 that series 1 already
// has.
TEST_F(GraphWindows, GraphsAndRowsFollowTheFirstAppearanceOfTheirNames)
{
    wxPelgorGraphWindow *window = show_graph_window({
        make_series("Top", "A", "", {0, 1}, {1, 2}),
        make_series("Bottom", "B", "", {0, 1}, {3, 4}),
        make_series("Top", "B", "", {0, 1}, {5, 6}),
    });
    wxPelgorGraphWidget *widget = window->graphWidget;
    ASSERT_EQ(widget->graphs.size(), 2u);
    EXPECT_EQ(widget->graphs[0]->graphName, wxS("Top"));
    EXPECT_EQ(widget->graphs[0]->seriesIndices, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(widget->series[2].seriesId, 1u);  // shares B's row
    EXPECT_EQ(widget->legend->shownRows.size(), 2u);
    EXPECT_EQ(widget->legend->labels.size(), 2u);
    std::vector<wxString> texts = label_texts(widget->panel);
    // Each graph gives its title and then its X caption, put together from the name "Time" and the
    // units "Month" that make_series sets.
    EXPECT_EQ(texts, (std::vector<wxString>{wxS("Top"), wxS("Time (Month)"), wxS("Bottom"), wxS("Time (Month)")}));
}

// With no series there is still one graph, so code that reaches for graphs[0] has something to
// find. Its title falls back to the untitled text and its caption to "-X-", while the legend stays
// without rows.
TEST_F(GraphWindows, AnEmptyListStillGivesOneGraph)
{
    wxPelgorGraphWindow *window = show_graph_window({});
    ASSERT_EQ(window->graphWidget->graphs.size(), 1u);
    EXPECT_EQ(window->graphWidget->graphs[0]->graphName, GetMessageText(key_untitled_graph));
    EXPECT_EQ(label_texts(window->graphWidget->panel), (std::vector<wxString>{GetMessageText(key_untitled_graph), wxS("-X-")}));
    EXPECT_TRUE(window->graphWidget->legend->shownRows.empty());
}

TEST_F(GraphWindows, ASharedXAxisCaptionsOnlyTheLastGraphAndSpansAllRanges)
{
    // The window is put together by hand because sharedXAxis has to be set before RebuildGraph,
    // and show_graph_window rebuilds before it returns. Listing the window lets TearDown close it.
    auto *window = new wxPelgorGraphWindow(nullptr, nullptr, wxS("shared"));
    output_window_append(window);
    wxPelgorGraphWidget *widget = window->graphWidget;
    widget->sharedXAxis = true;
    // The time ranges 0..5, 3..20 and 2..8 differ on purpose: their union 0..20 is not the range
    // of any single series, so a graph that kept its own range would fail below.
    std::vector<GraphSeries> list = {make_series("a", "A", "", {0, 5}, {1, 2}), make_series("b", "B", "", {3, 20}, {1, 2}),
                                     make_series("c", "C", "", {2, 8}, {1, 2})};
    for (GraphSeries &s : list) widget->AddSeries(s);
    widget->RebuildGraph();
    ASSERT_EQ(widget->graphs.size(), 3u);
    EXPECT_FALSE(widget->graphs[0]->showXLabels);
    EXPECT_TRUE(widget->graphs[2]->showXLabels);
    for (wxPelgorGraph *graph : widget->graphs) {
        // Inequalities leave room for an axis that reaches beyond the data.
        EXPECT_LE(graph->xMin, 0.0);
        EXPECT_GE(graph->xMax, 20.0);
    }
    std::vector<wxString> texts = label_texts(widget->panel);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), wxS("Time (Month)")), 1);
}

TEST_F(GraphWindows, TitleSuffixesFollowTheModes)
{
    auto *window = new wxPelgorGraphWindow(nullptr, nullptr, wxS("suffixes"));
    output_window_append(window);
    wxPelgorGraphWidget *widget = window->graphWidget;
    GraphSeries s = make_series("Stock", "A", "", {0, 1}, {1, 2});
    s.cumulative = true;
    widget->AddSeries(s);
    // Cumulation is a flag of the series, while difference and stacking are flags of the widget.
    // With all three on, the title has to show them in a fixed order.
    widget->showDifference = widget->stackSeries = true;
    widget->RebuildGraph();
    // The cumulative suffix is appended as it stands. The other two texts are also menu labels, so
    // their mnemonic codes are stripped before they go into parentheses.
    wxString expected = wxS("Stock") + GetMessageText(key_cumulative_suffix) + wxS(" (") +
                        wxStripMenuCodes(GetMessageText(key_difference)) + wxS(") (") +
                        wxStripMenuCodes(GetMessageText(key_stacked)) + wxS(")");
    EXPECT_EQ(label_texts(widget->panel).front(), expected);
    // The modes stay on; the flag changes the title alone, and the title follows at the next
    // rebuild.
    widget->noTitleSuffixes = true;
    widget->RebuildGraph();
    EXPECT_EQ(label_texts(widget->panel).front(), wxS("Stock"));
}

// The plotted values of a widget whose series were added, after CalcModifiedData.
struct modified_case {
    // Used in the failure message, to tell which case went wrong.
    int n;
    std::vector<GraphSeries> series;
    // Copied to the widget's showDifference and stackSeries; the rule below goes to stackRule.
    bool difference, stack_all;
    int rule;
    // The time window. A lower bound of -DBL_MAX means that the rebuild's own calculation over all
    // times is what gets checked.
    double lower, upper;
    // One list of plotted values per series, in the order in which the series were added.
    std::vector<std::vector<double>> expected;
};

TEST_F(GraphWindows, PlottedValuesAreCumulatedDifferencedAndStacked)
{
    const double M = missing_value;
    auto cumulative = [](GraphSeries s) {
        s.cumulative = true;
        return s;
    };
    auto reference = [](GraphSeries s, int index) {
        s.differenceFrom = index;
        return s;
    };
    // Case 1: a constant 2 at times one apart starts at 0 and gains 2 a step, giving 0, 2, 4, 6.
    // Case 2 subtracts the reference at the same time: 5-1, 5-2, 5-3. In case 4 the third series
    // stands on the already stacked second one, 2+11=13, not on its raw 10.
    std::vector<modified_case> cases = {
        {1, {cumulative(make_series("g", "A", "", {0, 1, 2, 3}, {2, 2, 2, 2}))}, false, false, 0, -DBL_MAX, DBL_MAX,
         {{0, 2, 4, 6}}},
        // the reference plots 0; a time beyond the reference's points gives a gap
        {2, {make_series("g", "R", "", {0, 1, 2}, {1, 2, 3}), reference(make_series("g", "A", "", {0, 1, 2, 3}, {5, 5, 5, 5}), 0)},
         true, false, 0, -DBL_MAX, DBL_MAX, {{0, 0, 0}, {4, 3, 2, M}}},
        // rule 0: each run's B on the same run's A (the run key is the units text)
        {3, {make_series("g", "A", "r1", {0, 1}, {1, 1}), make_series("g", "B", "r1", {0, 1}, {10, 10}),
             make_series("g", "A", "r2", {0, 1}, {2, 2}), make_series("g", "B", "r2", {0, 1}, {20, 20})},
         false, true, 0, -DBL_MAX, DBL_MAX, {{1, 1}, {11, 11}, {2, 2}, {22, 22}}},
        // rule 2: each on the one listed just before it
        {4, {make_series("g", "A", "r1", {0, 1}, {1, 1}), make_series("g", "B", "r1", {0, 1}, {10, 10}),
             make_series("g", "A", "r2", {0, 1}, {2, 2})},
         false, true, 2, -DBL_MAX, DBL_MAX, {{1, 1}, {11, 11}, {13, 13}}},
        // a base missing at a time makes the stacked point missing
        {5, {make_series("g", "A", "", {0, 1}, {M, 1}), make_series("g", "B", "", {0, 1}, {5, 5})}, false, true, 0,
         -DBL_MAX, DBL_MAX, {{M, 1}, {M, 6}}},
        // a window without points of the series changes nothing
        {6, {cumulative(make_series("g", "A", "", {0, 1, 2}, {3, 3, 3}))}, false, false, 0, 5, 9, {{3, 3, 3}}},
    };
    for (modified_case &c : cases) {
        auto *window = new wxPelgorGraphWindow(nullptr, nullptr, wxS("values"));
        output_window_append(window);
        wxPelgorGraphWidget *widget = window->graphWidget;
        for (GraphSeries &s : c.series) widget->AddSeries(s);
        widget->showDifference = c.difference;
        widget->stackSeries = c.stack_all;
        widget->stackRule = c.rule;
        widget->RebuildGraph();  // over all times
        if (c.lower != -DBL_MAX) {
            // The rebuild has already cumulated over all times, which in case 6 gives 0, 3, 6.
            // Going back to the base values 3, 3, 3 first shows that the window 5..9, which holds
            // none of the times 0..2, leaves them alone.
            for (GraphSeries &s : widget->series) s.y = s.baseY;
            widget->CalcModifiedData(c.lower, c.upper);
        }
        // The comparison is exact, gaps included, so missing_value has to be a number that equals
        // itself, which a NaN would not.
        for (size_t i = 0; i < c.expected.size(); i++) EXPECT_EQ(widget->series[i].y, c.expected[i]) << "case " << c.n << " series " << i;
        window->Destroy();
    }
}

TEST_F(GraphWindows, CumulationGoesOnFromAnEarlierWindow)
{
    auto *window = new wxPelgorGraphWindow(nullptr, nullptr, wxS("live"));
    output_window_append(window);
    wxPelgorGraphWidget *widget = window->graphWidget;
    GraphSeries s = make_series("g", "A", "", {0, 1, 2, 3}, {2, 2, 2, 2});
    s.cumulative = true;
    widget->AddSeries(s);
    // The first window covers times 0 and 1 and gives 0 and 2. The second covers times 2 and 3 and
    // has to go on from that 2 to reach 4 and 6; starting afresh would put a 0 at time 2.
    widget->CalcModifiedData(0, 1.5);
    widget->CalcModifiedData(1.5, 3);
    EXPECT_EQ(widget->series[0].y, (std::vector<double>{0, 2, 4, 6}));
    // in lookup mode the loaded values stay
    widget->lookupMode = true;
    // Without this reset the cumulated values of the first half would still be there, and the
    // check could not tell whether lookup mode had cumulated anything.
    widget->series[0].y = widget->series[0].baseY;
    widget->CalcModifiedData(-DBL_MAX, DBL_MAX);
    EXPECT_EQ(widget->series[0].y, (std::vector<double>{2, 2, 2, 2}));
}

}  // namespace
