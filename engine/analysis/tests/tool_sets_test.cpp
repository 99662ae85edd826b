// Tool sets: where each tool of a tool-set text lands, the lines that name no tool type,
// the title and size lines, and the built-in analysis set.
#include "engine/analysis/tool_sets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"

namespace {

// Feeds tool-set texts, held as lines in memory, to load_tool_set_lines and checks the table that
// results: slots, settings, size and messages. Most tests use the fixture's own table, which they
// may load several times in a row; the built-in set goes to the shared table 0 instead and is
// freed there by its test. A text is a title, a size line and then a type line, a position line
// and the kind's own lines for a tool. TearDown releases the fixture's tools and slot array and
// empties the message queue.
class ToolSets : public ::testing::Test {
protected:
    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override
    {
        model_test::clear_messages();
    }
    void TearDown() override
    {
        // The handles are reached through the slot array, so they must be released before it is
        // freed. Clearing the table afterwards leaves no pointer to the freed array.
        release_tool_handles(&table);
        free(table.slots);
        table = {};
        while (text_path.input_kind != 0) pop_line_input();
        model_test::clear_messages();
    }
    int load(std::vector<std::string> text)
    {
        std::vector<char *> lines;
        // The pointers lead into the local copy of the text, which ends with this call. Names read
        // later, such as "Kept", therefore have to be the loader's own copies.
        for (std::string &s : text) lines.push_back(s.data());
        return load_tool_set_lines(&table, lines.data(), static_cast<int>(lines.size()), analysis_tool_types, 9,
                                   "Title", toolkit_gui);
    }
    // "name@row,slot" for every tool, in slot order.
    std::vector<std::string> placed() const
    {
        std::vector<std::string> out;
        // An empty table has 0 rows, so the loop ends before it touches the null slot array.
        for (int i = 0; i < table.rows * table.per_row; i++)
            if (tool_hnd t = table.slots[i])
                out.push_back(std::string(tool_name(t)) + "@" + std::to_string(i / table.per_row) + "," +
                              std::to_string(i % table.per_row));
        return out;
    }
    static std::string at(int row, int slot)
    {
        // x is the row and y the slot within it. With sh=-1 the loader leaves the tool's area
        // alone.
        return "x=" + std::to_string(row) + ",y=" + std::to_string(slot) +
               ",foreground=-1,background=-1,auto=0,sx=0,sy=0,sw=0,sh=-1,";
    }
    tag_tool_set table{};
    bool toolkit_gui = false;  // the classic interface reports unknown types
};

TEST_F(ToolSets, PlacesToolsAsAskedOrAtTheNextFreePlaceAndAddsRows)
{
    struct row {
        const char *what;
        std::vector<std::string> asks;  // row, slot of each Loops tool (a kind with no option line)
        std::vector<std::string> expect;
        int rows;
    };
    // A tool needs two neighbouring slots in one row of six. In case 3 slot 5 would need a slot 6,
    // so the tool goes to 0,0. In case 5 six tools fill the 2 x 6 slots, and the seventh gets a
    // new row 2.
    const std::vector<row> cases = {
        {"1 as asked", {at(0, 2), at(1, 0)}, {"T0@0,2", "T1@1,0"}, 2},
        {"2 same slot twice: the second goes to the next free place", {at(0, 0), at(0, 0)}, {"T0@0,0", "T1@0,2"}, 2},
        {"3 last slot of a row: its second slot would leave the row", {at(0, 5)}, {"T0@0,0"}, 2},
        {"4 the slot after another tool's first is its second slot", {at(0, 0), at(0, 1)}, {"T0@0,0", "T1@0,2"}, 2},
        {"5 more tools than places add rows one at a time",
         {at(0, 0), at(0, 2), at(0, 4), at(1, 0), at(1, 2), at(1, 4), at(0, 0)},
         {"T0@0,0", "T1@0,2", "T2@0,4", "T3@1,0", "T4@1,2", "T5@1,4", "T6@2,0"},
         3},
        {"6 a row past the table goes to the first free place", {at(7, 0)}, {"T0@0,0"}, 2},
    };
    for (const row &c : cases) {
        // The size line's width is the number of rows and its height the slots per row: this one
        // makes 2 rows of 6.
        std::vector<std::string> text = {"Title of the set", "width=2,height=6,=1,=1,=1,=1,"};
        for (size_t i = 0; i < c.asks.size(); i++) {
            text.push_back("Loops|T" + std::to_string(i));
            text.push_back(c.asks[i]);
        }
        // The same table is loaded again for each case without clearing it, so a load must replace
        // the tools and the size before it: case 5 leaves 3 rows and case 6 expects 2.
        EXPECT_EQ(load(text), static_cast<int>(c.asks.size())) << c.what;
        EXPECT_EQ(placed(), c.expect) << c.what;
        EXPECT_EQ(table.rows, c.rows) << c.what;
        EXPECT_EQ(table.current_row, 0) << c.what;
    }
}

// A palette measured the set before (as it does on its first paint or size): the set
// loaded in its place is measured anew, or a palette made for it takes the old names' size.
TEST_F(ToolSets, ALoadedSetHasNoPaletteLayoutYet)
{
    ASSERT_EQ(load({"Title", "width=1,height=4,=1,=1,=1,=1,", "Loops|A", at(0, 0)}), 1);
    // Stands in for a palette that has measured and scrolled the set. The values differ from 0, so
    // the checks below fail if a load keeps them.
    table.current_row = 1;
    table.slot_width = 120;
    table.slot_height = 9;
    ASSERT_EQ(load({"Title", "width=1,height=4,=1,=1,=1,=1,", "Loops|A much longer name", at(0, 0)}), 1);
    EXPECT_EQ(table.slot_width, 0);
    EXPECT_EQ(table.slot_height, 0);
    EXPECT_EQ(table.current_row, 0);
}

TEST_F(ToolSets, ReadsPositionAutoAreaAndOptionLine)
{
    ASSERT_EQ(load({"Title", "width=1,height=8,=1,=1,=1,=1,", "Strip Graph|Causes",
                    "x=0,y=2,foreground=255,background=-1,auto=1,sx=1,sy=2,sw=3,sh=4,", "0,0,1,1,", "Graph|G",
                    "x=0,y=0,foreground=-1,background=-1,auto=0,sx=9,sy=9,sw=9,sh=-1,", "0,0,3,1,0,", "A title", "",
                    ""}),
              2);
    // The strip graph comes first in the text but asks for slot 2, and the graph asks for slot 0:
    // the position decides, not the order of the lines.
    tool_hnd strip = table.slots[2], graph = table.slots[0];
    ASSERT_TRUE(strip && graph);
    tag_tool_rec *s = tool_record(strip);
    EXPECT_EQ(s->foreground, 255);
    EXPECT_EQ(s->background, -1);
    EXPECT_EQ(s->auto_flag, 1);
    EXPECT_EQ(s->placement[0], 1);
    EXPECT_EQ(s->placement[3], 4);
    EXPECT_EQ(static_cast<tag_strip_graph_settings *>(tool_settings(strip))->variable_choice, 0);
    tag_tool_rec *g = tool_record(graph);
    EXPECT_EQ(g->placement[0], 0) << "the area is taken only when sh is not -1";
    auto *gs = static_cast<tag_graph_tool_settings *>(tool_settings(graph));
    // The third and fourth fields of "0,0,3,1,0,".
    EXPECT_EQ(gs->size_code, 3);
    EXPECT_EQ(gs->graph_type, 1);
    EXPECT_STREQ(tool_text(graph, gs->title), "A title");
}

TEST_F(ToolSets, LinesOfUnknownTypesAreReportedOneByOne)
{
    // "graph" differs only in case: its type line, position line and option line are each
    // reported; the empty end line is not.
    EXPECT_EQ(load({"Title", "width=1,height=4,=1,=1,=1,=1,", "graph|G", at(0, 0), "0,0,2,", "Loops|L", at(0, 0),
                    ""}),
              1);
    std::vector<std::string> warnings;
    for (const tag_delivered_message &m : take_delivered_messages())
        if (m.kind == msg_warning) warnings.push_back(m.text);
    // The loader does not skip the lines that follow an unknown type; it tries them as type lines
    // too, hence three warnings for one tool. Loops still gets 0,0, because the unknown tool took
    // no slot.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("graph|G"), std::string::npos);
    EXPECT_NE(warnings[1].find("x=0,y=0"), std::string::npos);
    EXPECT_NE(warnings[2].find("0,0,2,"), std::string::npos);
    EXPECT_EQ(placed(), (std::vector<std::string>{"L@0,0"}));

    // The toolkit GUI shows none of them.
    toolkit_gui = true;
    EXPECT_EQ(load({"Title", "width=1,height=4,=1,=1,=1,=1,", "Nothing|N", ""}), 0);
    // This holds because the earlier take emptied the queue; otherwise the three warnings from
    // above would still be found.
    for (const tag_delivered_message &m : take_delivered_messages()) EXPECT_NE(m.kind, msg_warning) << m.text;
}

TEST_F(ToolSets, MissingTitleOrSizeLineLeavesTheTableAsItWas)
{
    ASSERT_EQ(load({"Title", "width=1,height=4,=1,=1,=1,=1,", "Loops|Kept", at(0, 0)}), 1);
    tool_hnd kept = table.slots[0];
    EXPECT_EQ(load({}), 0);
    EXPECT_EQ(load({"Title", "width=1,height=4,=1,=1"}), 0) << "two of the six size fields missing";
    EXPECT_EQ(load({"Title"}), 0);
    // The same handle, not just the same name: a refused text must be turned down before the old
    // tools are released.
    EXPECT_EQ(table.slots[0], kept);
    EXPECT_EQ(placed(), (std::vector<std::string>{"Kept@0,0"}));
    bool internal = false;
    for (const tag_delivered_message &m : take_delivered_messages())
        internal |= m.text.find("RT2314") != std::string::npos;
    // At least one of the three refused loads must report this code; the loop does not tell which.
    EXPECT_TRUE(internal);
}

TEST_F(ToolSets, ForeignTitleAsksFirst)
{
    // Quiet mode answers the question Yes: the set is read and marked.
    quiet_level_scope quiet(1);
    // The fixture passes "Title" as the expected title, so this first line differs and raises the
    // question.
    EXPECT_EQ(load({"Another title", "width=1,height=4,=1,=1,=1,=1,", "Loops|L", at(0, 0)}), 1);
    EXPECT_EQ(table.title_differs, 1);
}

TEST_F(ToolSets, BuiltInAnalysisSetHoldsTheProjectsTools)
{
    free_tool_table(0);
    // A null file name asks for the built-in set.
    ASSERT_GT(load_tool_set(nullptr, 0, false), 0);
    tag_tool_set *t = tool_table(0);
    std::vector<std::string> names;
    std::vector<int> classes;
    for (int i = 0; i < t->rows * t->per_row; i++)
        if (tool_hnd h = t->slots[i]) {
            names.push_back(tool_name(h));
            classes.push_back(tool_record(h)->tool_class);
        }
    EXPECT_EQ(names, (std::vector<std::string>{"Graph", "Causes Strip", "Uses Strip", "Strip Graph", "Causes Tree",
                                               "Loops", "Document", "Table", "Units Check", "Runs Compare",
                                               "Sensitivity to all"}));
    // The three strip tools share class 3 and differ in their settings, so the variable choices at
    // slots 2, 4 and 6 are what tells them apart.
    EXPECT_EQ(classes, (std::vector<int>{5, 3, 3, 3, 1, 13, 2, 6, 7, 8, 17}));
    auto strip = [&](int index) {
        return static_cast<tag_strip_graph_settings *>(tool_settings(t->slots[index]));
    };
    EXPECT_EQ(strip(2)->variable_choice, 0);
    EXPECT_EQ(strip(4)->variable_choice, 1);
    EXPECT_EQ(strip(6)->variable_choice, 4);
    EXPECT_EQ(strip(2)->strips_per_page, 6);
    EXPECT_EQ(t->title_differs, 0);
    free_tool_table(0);
    // The table itself is read after the free, so free_tool_table has to leave it usable, with
    // null in the slots it still counts.
    for (int i = 0; i < t->rows * t->per_row; i++) EXPECT_EQ(t->slots[i], nullptr);
}

TEST_F(ToolSets, TypeTableAccessors)
{
    EXPECT_EQ(analysis_tool_type_count(), 9);
    EXPECT_STREQ(analysis_tool_type_name(4), "Graph");
    EXPECT_EQ(analysis_tool_type_code(4), 5);
    // This lookup goes from code to index: code 3 is found at index 5, and no type has code 4. The
    // calls above take an index instead, where 4 is Graph with code 5.
    EXPECT_EQ(analysis_tool_type_index(3), 5);
    EXPECT_EQ(analysis_tool_type_index(4), -1);
    EXPECT_EQ(analysis_tool_registry_kind(8), 29);
    // Valid indices are 0 to 8; the first one past the end gives an empty name, not null.
    EXPECT_STREQ(analysis_tool_type_name(9), "");
}

}  // namespace
