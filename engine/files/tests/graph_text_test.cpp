// The keyword-line form of custom graph definitions: what the reader makes of each kind of
// line, what the writer gives back, and that bad lines are reported and passed over.
#include <gtest/gtest.h>

#include <string>

#include "engine/files/graph_files.h"
#include "engine/files/graph_text.h"
#include "files_test_support.h"

namespace {

using test_support::temp_folder;
using test_support::write_file;

// Tests the reader and writer of graph definition text through real files. Each test passes text
// to read, which stores it as a graph file and returns the index of the set made from it, then
// looks at the stored records or at the text written back. The helpers turn heap offsets into
// copies and strings, so the tests can compare plain values. Sets are remembered as they are read
// and released at teardown.
class GraphText : public ::testing::Test {
protected:
    temp_folder folder{"gtext"};
    std::vector<int> sets;

    void SetUp() override { take_delivered_messages(); }
    void TearDown() override
    {
        for (int s : sets) release_graph_set(s);
    }

    // The set read from text given as a graph file.
    int read(const std::string &text)
    {
        // The counter is static, so each text gets a new file name. Reading one path twice can
        // return the same index, which would then be listed, and released, twice.
        static int n = 0;
        std::string path = folder.file("g" + std::to_string(++n) + ".ygd");
        write_file(path, text);
        int index = read_graphs_and_tools(nullptr, path.c_str(), 0, 1, 0);
        if (index) sets.push_back(index);
        return index;
    }
    static std::string text_of(int index)
    {
        std::string out;
        graph_set_text(graph_set_at(index), out);
        return out;
    }
    static tag_graph_def graph(int index, int n)
    {
        tag_graph_set *s = graph_set_at(index);
        // Returns a copy, so the fields can still be compared after further reads.
        return *graph_at<tag_graph_def>(s->heap, s->offsets[n]);
    }
    static std::vector<tag_graph_item> items(int index, uint32_t first)
    {
        std::vector<tag_graph_item> out;
        tag_graph_set *s = graph_set_at(index);
        // Items form a chain of heap offsets in which 0 ends the list; a first of 0 gives an empty
        // result.
        for (uint32_t off = first; off; off = graph_at<tag_graph_item>(s->heap, off)->next)
            out.push_back(*graph_at<tag_graph_item>(s->heap, off));
        return out;
    }
    static std::string text(int index, uint32_t off)
    {
        const char *t = graph_text(graph_set_at(index)->heap, off);
        return t ? t : "";
    }
};

TEST_F(GraphText, HeadNamesTitlesAndKeywordSeparators)
{
    int s = read(":GRAPH a\n:VAR x\n:GRAPH b\n:VAR x\n:GRAPH c\n:VAR x\n"
                 ":graph\n:var=y\n"
                 ":GRAPH sales, by region\n:LOCATION 5,6\n:SIZE 70,80\n:WIP\n:VAR\tz\n");
    ASSERT_NE(s, 0);
    ASSERT_EQ(graph_set_at(s)->count, 5);
    // The definition without a name is the fourth, index 3 counted from zero, and is called USER3.
    EXPECT_EQ(text(s, graph(s, 3).head.name), "USER3");
    EXPECT_EQ(text(s, items(s, graph(s, 3).first)[0].name), "y") << "\"=\" ends a keyword";
    tag_graph_def g = graph(s, 4);
    EXPECT_EQ(text(s, g.head.name), "sales__by_region");
    // These are offsets, not texts: without a title line the title refers to the very string of
    // the name.
    EXPECT_EQ(g.head.title, g.head.name);
    EXPECT_EQ(g.head.x, 5);
    EXPECT_EQ(g.head.h, 80);
    EXPECT_EQ(g.head.wip, 1);
    EXPECT_EQ(items(s, g.first)[0].dataset_index, -1) << "a WIP graph's items have no dataset";
    EXPECT_EQ(graph_set_at(s)->has_wip, 1);
}

// An empty title stays empty through a write and a read, in graphs and tables; a
// definition without a title line takes its name for its title.
TEST_F(GraphText, EmptyTitleStaysEmpty)
{
    const char *input = ":GRAPH g\n:TITLE\n:VAR a\n\n:TABLE t\n:TITLE\n:VAR a\n\n:GRAPH plain\n:VAR a\n";
    int s = read(input);
    ASSERT_EQ(graph_set_at(s)->count, 3);
    std::string first = text_of(s);
    int again = read(first);
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        // The second definition is a table, so only the head, the part that both kinds begin with,
        // is taken from the record.
        tag_graph_head head = graph(again, n).head;
        // Offset 0 would mean no title at all. An empty title has a real offset that leads to an
        // empty string, and this difference lets it survive a save.
        EXPECT_NE(head.title, 0u);
        EXPECT_EQ(text(again, head.title), "");
    }
    EXPECT_EQ(text(again, graph(again, 2).head.title), "plain");
    EXPECT_EQ(text_of(again), first);
}

TEST_F(GraphText, VarValuesSplitIntoItemsWithSharedOptions)
{
    int s = read(":GRAPH g\n:VAR Population|people,Births\n:UNITS\n:Y-MIN 2\n"
                 ":VAR Sales[North, South]\n\n:Y-MIN 7\n:VAR later\n:VAR\n:UNITS dropped\n");
    std::vector<tag_graph_item> it = items(s, graph(s, 0).first);
    // Two items come from the first line and one each from Sales and later. The comma inside the
    // brackets does not split, and the VAR line without a value adds nothing.
    ASSERT_EQ(it.size(), 4u);
    EXPECT_EQ(graph(s, 0).items, 4);
    EXPECT_EQ(text(s, it[0].name), "Population");
    EXPECT_EQ(text(s, it[0].second), "people");
    EXPECT_EQ(text(s, it[1].name), "Births");
    EXPECT_EQ(text(s, it[1].units), " ") << "an empty UNITS is one blank";
    // Births is the second name on its line, so this shows that an option after the line reaches
    // all its items, not just the last.
    EXPECT_EQ(it[1].y_min, 2.0f);
    EXPECT_EQ(it[0].scale, it[1].scale);
    EXPECT_EQ(text(s, it[2].name), "Sales[North, South]");
    EXPECT_EQ(it[2].plain, 0);
    EXPECT_EQ(it[0].plain, 1);
    // The minimum of 2 stays with the first VAR line and does not carry over to the next.
    EXPECT_EQ(it[2].y_min, graph_not_set_min);
    EXPECT_EQ(it[3].y_min, 7.0f) << "after an empty line Y-MIN is the graph's default";
    EXPECT_EQ(it[3].scale, 2);
}

// Each row: input options of one item or graph, and the lines expected in the written text.
TEST_F(GraphText, OptionsRoundTripInTheirWrittenForm)
{
    struct row {
        const char *input;
        const char *expected;
    } rows[] = {
        {":VAR a\n:VAR b\n:VAR c\n", ":SCALE\n:VAR a\n:DATASET *1\n:SCALE\n:VAR b\n:DATASET *1\n:SCALE\n:VAR c\n"},
        {":STACK-FILL 2\n:VAR a\n", ":STACK-FILL 2\n"},
        {":CUMULATIVE\n:VAR a\n", ":CUMMULATIVE\n"},
        {":VAR a\n:SHAPE circle,3\n", ":SHAPE CIRCLE,3\n"},
        {":VAR a\n:LINE-STYLE dot\n", ":LINE-STYLE DOT\n"},
        {":X-DIV 5|Years\n:VAR a\n", ":X-DIV 5|Years\n"},
        {":X-DIV ?Years\n:VAR a\n", ":X-DIV ?Years\n"},
        {":VAR a\n:DATASET *b\n", ":DATASET *B\n"},
        {":VAR a\n:RUN base|two\n", ":DATASET base|two\n"},
        {":VAR a\n:3|other\n", ":DATASET *3|other\n"},
        {":VAR a\n:MEAN m\n", ":MEAN m\n"},
        {":VAR a\n:SENS-LINES s\n:MEAN\n", ":SENS-LINES s\n:MEAN\n"},
        {":VAR a\n:LINE-COLOR 255-0-0\n", ":LINE-COLOR 255-0-0\n"},
        {":X-MAX 1234567\n:VAR a\n", ":X-MAX 1234567\n"},
        {":WIDTH 0.1\n:VAR a\n", ":WIDTH 0.1\n"},
        {":VAR a[x,y]|b,c\n", ":VAR a[x,y]|b\n"},
        {":STAMP s\n:VAR a\n", ":STAMP s\n"},
    };
    // Input and expected text differ where the writer has one fixed spelling: RUN and the short
    // form :3 both come back as DATASET lines, and shape and style names in capitals. The written
    // text is then read and written again and must no longer change.
    for (size_t i = 0; i < std::size(rows); ++i) {
        int s = read(std::string(":GRAPH g\n") + rows[i].input);
        ASSERT_NE(s, 0) << "row " << i;
        std::string first = text_of(s);
        EXPECT_NE(first.find(rows[i].expected), std::string::npos) << "row " << i << ":\n" << first;
        int again = read(first);
        EXPECT_EQ(text_of(again), first) << "row " << i;
    }
}

TEST_F(GraphText, WipGraphItemWritesNoDataset)
{
    int s = read(":GRAPH g\n:WIP\n:VAR a\n");
    // The whole text is compared, so a DATASET line after the item would fail the test. The title,
    // absent from the input, is written from the name.
    EXPECT_EQ(text_of(s), ":GRAPH g\n:TITLE g\n:WIP\n:SCALE\n:VAR a\n");
}

TEST_F(GraphText, TableKeepsItsRowsFontAndSize)
{
    int s = read(":TABLE t\n:WIDTH 400\n:HEIGHT x\n:FONT Arial|10|B|0-0-255\n:X-MIN bad\n:COMLINE note\n"
                 ":VAR a\n:DATASET *1\n:FORMAT %.2f\n");
    tag_graph_set *set = graph_set_at(s);
    ASSERT_EQ(set->count, 1);
    tag_table_def t = *graph_at<tag_table_def>(set->heap, set->offsets[0]);
    EXPECT_EQ(t.head.kind, graph_kind_table);
    EXPECT_EQ(t.width, 400);
    // A value that is not a number leaves the field at its unset value, which is 0 for the height
    // and graph_na for the X minimum. Neither gets a line in the text below.
    EXPECT_EQ(t.height, 0);
    EXPECT_EQ(t.x_min, graph_na);
    // The comment row counts as an item, next to the variable.
    EXPECT_EQ(t.items, 2);
    EXPECT_STREQ(t.font.face, "Arial");
    EXPECT_EQ(text_of(s), ":TABLE t\n:TITLE t\n:WIDTH 400\n:FONT Arial|10|B|0-0-255\n:COMLINE note\n"
                          ":VAR a\n:DATASET *1\n:FORMAT %.2f\n");
}

TEST_F(GraphText, BarGraphsAndReportsAreKeptAsWritten)
{
    // The empty line inside the bar graph does not end it; the text runs on until the next
    // definition's heading.
    std::string bars = ":BAR-GRAPH Bars\n:Y-DIV 3\n:VAR Population\n\n:AS-RUN base\n";
    std::string report = ":REPORT Summary\n:VAR deaths\n";
    int s = read(bars + report + ":GRAPH g\n:VAR a\n");
    ASSERT_EQ(graph_set_at(s)->count, 3);
    std::string out = text_of(s);
    // The writer puts one empty line between definitions, hence the extra 1 in the length.
    EXPECT_EQ(out.substr(0, bars.size() + 1 + report.size()), bars + "\n" + report);
    EXPECT_TRUE(take_delivered_messages().empty()) << "skipped definitions report nothing";
}

TEST_F(GraphText, BadLinesAreReportedAndPassedOver)
{
    int s = read(":DOTS\nno colon\n:GRAPH empty\n:TITLE t\n:GRAPH g\n:WIDTH wide\n:HEIGHT high\n:BOGUS 1\n"
                 ":?\n:COMMENT fine\n:VAR a\\\n,b\n:TABLE empty\n");
    ASSERT_NE(s, 0);
    auto messages = take_delivered_messages();
    // Only the presence of each message is checked, not its order or how often it came.
    for (int n : {1744, 1749, 1760, 1762, 1742, 1743, 1761})
        EXPECT_TRUE(files_test::delivered(messages, n)) << n;
    // The graph and the table without a VAR line are dropped, which leaves g alone in the set.
    ASSERT_EQ(graph_set_at(s)->count, 1);
    // The joined value is a,b, which then splits at the comma into two items.
    EXPECT_EQ(graph(s, 0).items, 2) << "a backslash joins the next line";
    EXPECT_EQ(graph(s, 0).width, 0.0f);
}

TEST_F(GraphText, FloatsKeepTheirValue)
{
    // The text must convert back to exactly the same float. The list includes 0.1, which has no
    // exact binary form, the largest finite float, and 16777215, which needs all 24 bits of
    // precision.
    for (float v : {0.0f, 1.5f, 100.0f, 1234567.0f, 0.1f, 3.4028235e38f, -1.298074214633707e33f, 16777215.0f})
        EXPECT_EQ(strtof(graph_float_text(v).c_str(), nullptr), v) << graph_float_text(v);
    EXPECT_EQ(graph_float_text(100.0f), "100");
}

}  // namespace
