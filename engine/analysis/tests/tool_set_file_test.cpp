// The tool-set file: what the writer puts in it for new and record-backed tools, what the
// loader makes of a named file, and that both agree over every variant.
#include "engine/analysis/tool_set_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/report.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/analysis/tool_sets.h"
#include "engine/runtime/session_record.h"

namespace {

// Round-trips tool sets through files in a temporary folder: variant numbers or tool handles go to
// write_tool_set_file, load_tool_set fills analysis table 0 from the result, and the tests compare
// the lines, the slots and the messages. Table 0, its file name and the message queue are shared
// by the whole process, so the fixture clears the queue before a test and frees the table
// afterwards. An entry with a null handle and a variant number stands for a new tool; one with a
// handle and -1 is backed by that tool's record.
std::vector<std::string> file_lines(const std::string &path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> split(const std::string &line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    // A trailing comma adds no field, so "4,1,1," gives three, while an empty field between two
    // commas is kept. Indices into the result count from 0.
    for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
    return fields;
}

class ToolSetFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override
    {
        model_test::clear_messages();
        set_quiet_messages(0);  // the refusals are read from the messages
        folder = std::make_unique<test_support::temp_folder>("toolset");
    }
    void TearDown() override
    {
        // Table 0 outlives the fixture, so tools left here would still be in place when the next
        // test loads or lists it.
        free_tool_table(0);
        while (text_path.input_kind != 0) pop_line_input();
        model_test::clear_messages();
    }
    std::string path(const char *name) const { return (folder->path() / name).string(); }
    static std::vector<tag_tool_set_entry> variants(std::initializer_list<const char *> icons)
    {
        std::vector<tag_tool_set_entry> out;
        for (const char *icon : icons) out.push_back({nullptr, tool_variant_of_icon(icon)});
        return out;
    }
    // "name@slot" of every tool of the analysis table, in slot order.
    static std::vector<std::string> placed()
    {
        const tag_tool_set *t = tool_table(0);
        std::vector<std::string> out;
        // A tool takes up two slots but its handle stands in the first one, so a tool is listed
        // once, under that slot's number. The slots test covers a table that has no slot array
        // yet.
        for (int i = 0; t->slots && i < t->rows * t->per_row; i++)
            if (tool_hnd h = t->slots[i]) out.push_back(std::string(tool_name(h)) + "@" + std::to_string(i));
        return out;
    }
    static std::vector<tag_tool_set_entry> table_entries()
    {
        const tag_tool_set *t = tool_table(0);
        std::vector<tag_tool_set_entry> out;
        for (int i = 0; t->slots && i < t->rows * t->per_row; i++)
            if (tool_hnd h = t->slots[i]) out.push_back({h, -1});
        return out;
    }
    static std::vector<tag_delivered_message> messages_of_kind(int kind)
    {
        std::vector<tag_delivered_message> out;
        // Taking the messages empties the queue, so those of other kinds are dropped here too. A
        // second call sees just what was delivered since; a test that needs two kinds has to take
        // them together.
        for (tag_delivered_message &m : take_delivered_messages())
            if (m.kind == kind) out.push_back(m);
        return out;
    }
    std::unique_ptr<test_support::temp_folder> folder;
};

TEST_F(ToolSetFile, EmptyListWritesTitleSizeAndClosingLine)
{
    EXPECT_EQ(write_tool_set_file(path("empty.yts").c_str(), nullptr, 0), 0);
    // getline gives no extra line for a final line feed, so the "" at the end is a real empty line
    // in the file: the closing line.
    EXPECT_EQ(file_lines(path("empty.yts")),
              (std::vector<std::string>{"1.62 - Pelgor Analysis Tools", "width=1,height=0,=1,=1,=1,=1", ""}));
    EXPECT_TRUE(messages_of_kind(msg_box_error).empty());
}

TEST_F(ToolSetFile, NewToolsGetTheirVariantsLines)
{
    auto list = variants({"tree.svg", "scatter_stacked.svg", "loops.svg"});
    ASSERT_EQ(write_tool_set_file(path("three.yts").c_str(), list.data(), 3), 3);
    std::vector<std::string> lines = file_lines(path("three.yts"));
    // Minus one, meaning no colour set, is written as an unsigned 32-bit number, 4294967295. The
    // loader turns it back into -1.
    const std::string no_colour = "foreground=4294967295,background=4294967295,auto=0,sx=0,sy=0,sw=0,sh=0,";
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[1], "width=1,height=12,=1,=1,=1,=1");
    EXPECT_EQ(lines[2], "Tree Diagram|Tree");
    EXPECT_EQ(lines[3], "x=0,y=0," + no_colour);
    EXPECT_EQ(split(lines[4])[1], "2");
    EXPECT_EQ(lines[5], "Graph|Scatter plot (stacked)");
    EXPECT_EQ(lines[6], "x=0,y=1," + no_colour);
    EXPECT_EQ(split(lines[7])[3], "2") << "style";
    EXPECT_EQ(split(lines[7])[4], "1") << "scatter";
    // The joined text is empty only if the three lines are, so one comparison covers them.
    EXPECT_EQ(lines[8] + lines[9] + lines[10], "") << "the graph's three texts";
    EXPECT_EQ(lines[11], "Loops|Loops");
    EXPECT_EQ(lines[12], "x=0,y=2," + no_colour);
    EXPECT_EQ(lines[13], "") << "the Loops entry ends with its position line; the closing line follows";
}

TEST_F(ToolSetFile, BadPathsAreReportedAndWriteNothing)
{
    auto list = variants({"loops.svg"});
    EXPECT_EQ(write_tool_set_file("", list.data(), 1), 0);
    // The writer does not create missing folders: it returns 0 tools written and reports the path.
    // The empty path above gives the other of the two errors counted below.
    EXPECT_EQ(write_tool_set_file(path("no/such/folder/x.yts").c_str(), list.data(), 1), 0);
    std::vector<tag_delivered_message> errors = messages_of_kind(msg_box_error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].text.find("no/such/folder/x.yts"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path("no/such/folder/x.yts")));
}

TEST_F(ToolSetFile, EveryVariantReadsBackInOrderAndWritesBackTheSame)
{
    std::vector<tag_tool_set_entry> all;
    for (int i = 0; i < tool_variant_count; i++) all.push_back({nullptr, i});
    ASSERT_EQ(write_tool_set_file(path("all.yts").c_str(), all.data(), tool_variant_count), tool_variant_count);
    ASSERT_EQ(load_tool_set(path("all.yts").c_str(), 0, session_preferences().toolkit_gui != 0), tool_variant_count);
    EXPECT_TRUE(messages_of_kind(msg_warning).empty()) << "the closing line is no unknown tool";
    std::vector<std::string> expect;
    for (int i = 0; i < tool_variant_count; i++)
        expect.push_back(std::string(tool_variants[i].tool_name) + "@" + std::to_string(2 * i));
    EXPECT_EQ(placed(), expect);
    EXPECT_EQ(std::string(tool_set_file_name(0)), path("all.yts")) << "the table takes the file's name";

    // spot checks of what the option lines set
    const tag_tool_set *t = tool_table(0);
    // Slot 2 holds variant 1, slot 20 variant 10 and slot 30 variant 15. The casts rely on that
    // order, so a variant inserted before one of them makes a cast read another tool's settings.
    EXPECT_EQ(static_cast<tag_tree_settings *>(tool_settings(t->slots[2]))->tree_type, 0);
    EXPECT_EQ(static_cast<tag_table_settings *>(tool_settings(t->slots[20]))->follow_rows, 1);
    EXPECT_EQ(static_cast<tag_strip_graph_settings *>(tool_settings(t->slots[30]))->plot_style, 1);
    EXPECT_EQ(tool_record(t->slots[0])->foreground, -1);

    // record-backed: the same text again, option lines included
    std::vector<tag_tool_set_entry> records = table_entries();
    // The number of variants is written out here and below; a variant added to the table changes
    // it.
    ASSERT_EQ(write_tool_set_file(path("again.yts").c_str(), records.data(), int(records.size())), 21);
    std::vector<std::string> first = file_lines(path("again.yts"));
    free_tool_table(0);
    ASSERT_EQ(load_tool_set(path("again.yts").c_str(), 0, session_preferences().toolkit_gui != 0), 21);
    // The handles gathered before belong to the freed table, so the entries must be collected
    // again from the newly loaded one. The two files compared are both written from records;
    // all.yts, written from bare variants, is not part of the comparison.
    records = table_entries();
    ASSERT_EQ(write_tool_set_file(path("third.yts").c_str(), records.data(), int(records.size())), 21);
    EXPECT_EQ(file_lines(path("third.yts")), first);
}

TEST_F(ToolSetFile, RecordBackedToolsKeepColoursAreaAndAuto)
{
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader opens it.
    std::ofstream(path("in.yts")) << "1.62 - Pelgor Analysis Tools\nwidth=1,height=8,=1,=1,=1,=1\n"
                                  << "Graph\nx=0,y=0,foreground=4294967295,background=255,auto=1,sx=1,sy=2,sw=3,sh=4,\n"
                                  << "0,0,2,0,0,\nA title\n\n\n"
                                  << "Table|Short\nx=0,y=2,foreground=255\n4,1,1,\n"
                                  << "Sensitivity to all|S\nx=0,y=4,foreground=-1,background=-1,auto=0,sx=0,sy=0,"
                                     "sw=0,sh=-1,\n\n\n";
    ASSERT_EQ(load_tool_set(path("in.yts").c_str(), 0, session_preferences().toolkit_gui != 0), 3);
    EXPECT_TRUE(messages_of_kind(msg_warning).empty()) << "empty lines after sensitivity to all and at the end";
    EXPECT_EQ(placed(), (std::vector<std::string>{"Graph@0", "Short@2", "S@4"})) << "no bar: the type names it";
    const tag_tool_set *t = tool_table(0);
    const tag_tool_rec *graph = tool_record(t->slots[0]);
    // The file has 4294967295 here, which does not fit a signed 32-bit number and must come back
    // as -1.
    EXPECT_EQ(graph->foreground, -1);
    EXPECT_EQ(graph->background, 255);
    EXPECT_EQ(graph->placement[3], 4);
    const tag_tool_rec *table = tool_record(t->slots[2]);
    EXPECT_EQ(table->foreground, -1) << "a short position line leaves the colours";

    std::vector<tag_tool_set_entry> records = table_entries();
    ASSERT_EQ(write_tool_set_file(path("out.yts").c_str(), records.data(), 3), 3);
    std::vector<std::string> lines = file_lines(path("out.yts"));
    ASSERT_GE(lines.size(), 4u);
    // The input had "Graph" without a bar. The loader used the type as the name, and the writer
    // puts down both parts even when they are equal.
    EXPECT_EQ(lines[2], "Graph|Graph");
    EXPECT_EQ(lines[3], "x=0,y=0,foreground=4294967295,background=255,auto=1,sx=1,sy=2,sw=3,sh=4,");
    EXPECT_EQ(lines[5], "A title");
}

TEST_F(ToolSetFile, UnreadableFileGivesTheBuiltInSet)
{
    // The name is set first so that the last check proves something: the failed load has to clear
    // it, since the built-in set comes from no file.
    set_tool_set_file_name(0, path("missing.yts").c_str());
    ASSERT_GT(load_tool_set(path("missing.yts").c_str(), 0, session_preferences().toolkit_gui != 0), 0);
    std::vector<tag_delivered_message> errors = messages_of_kind(msg_box_error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("missing.yts"), std::string::npos);
    EXPECT_EQ(placed().front(), "Graph@0") << "the built-in set";
    EXPECT_STREQ(tool_set_file_name(0), "");
}

TEST_F(ToolSetFile, VariantsByIcon)
{
    // Variant numbers are positions in the variant table, and 20 is the last of the 21. An icon
    // that is not in the table and a null icon both give -1.
    EXPECT_EQ(tool_variant_of_icon("runs_compare.svg"), 20);
    EXPECT_EQ(tool_variant_of_icon("tornado-chart.svg"), -1);
    EXPECT_EQ(tool_variant_of_icon(nullptr), -1);
}

}  // namespace
