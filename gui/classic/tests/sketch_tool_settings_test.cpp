// Settings records of the sketch tools: defaults, option-set lines read from a tool-set
// file's next line, the action codes and flags words that reading cannot change, and lines
// written back.
#include "gui/classic/main/sketch_tool_settings.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/files/tests/files_test_support.h"
#include "engine/runtime/line_input.h"

namespace {

// Runs operation 0 with text as the next line of the current input.
tag_sketch_tool_entry read_with(sketch_tool_handler handler, const char *text)
{
    files_test::start_engine_parts();
    std::string copy = text;
    char *lines[1] = {copy.data()};
    EXPECT_EQ(push_line_input_lines(lines, 1, 0), 1);
    tag_sketch_tool_entry tool{};
    char line[8] = "";
    EXPECT_EQ(handler(0, &tool, nullptr, line), sketch_tool_settings_bytes);
    pop_line_input();
    return tool;
}

std::string written(sketch_tool_handler handler, tag_sketch_tool_entry *tool)
{
    char *buffer = nullptr;
    size_t size = 0;
    FILE *file = open_memstream(&buffer, &size);
    handler(1, tool, file, nullptr);
    fclose(file);
    std::string text(buffer, size);
    free(buffer);
    return text;
}

TEST(SketchToolSettings, ReadLinesKeepTheirKindsActionCode)
{
    struct {
        int row, kind;
        const char *line;
        int32_t action;
        uint64_t flags;
    } rows[] = {
        {1, 17, "9,", 9, 624},  // the handles pointer keeps its own code
        {2, 17, "5,", 0, 64},
        {3, 18, "2,0,1,0,-1,-1,", 2, 16},
        {4, 18, "7,", 1, 336},
        {5, 20, "7,22,1,2,1,1,-1,-1,", 3, 176},  // a Rate line never changes its code
        {6, 19, "1,", 4, 0},
        {7, 28, "3,", 7, 80},
        {8, 24, "0,", 10, 640},
        {9, 21, "", 6, 192},
    };
    for (const auto &r : rows) {
        tag_sketch_tool_entry tool = read_with(sketch_tool_settings_handler(r.kind), r.line);
        EXPECT_EQ(sketch_tool_action(&tool), r.action) << "row " << r.row;
        EXPECT_EQ(tool.flags, r.flags) << "row " << r.row;
    }
    EXPECT_EQ(sketch_tool_settings_handler(22), nullptr);
    EXPECT_EQ(sketch_tool_settings_handler(25), nullptr);
    EXPECT_EQ(pointer_tool_settings(0, nullptr, nullptr, nullptr), 56) << "the size question";
}

TEST(SketchToolSettings, DefaultsAndWrittenLines)
{
    tag_sketch_tool_entry arrow{};
    arrow_tool_settings(0, &arrow, nullptr, nullptr);
    const unsigned char bytes[8] = {1, 1, 0, 0, 0, 1, 0, 1};
    EXPECT_EQ(memcmp(arrow.settings + 4, bytes, sizeof bytes), 0);
    // the line order is byte 6 first, then 4, 5, 7 ... and the two values
    EXPECT_EQ(written(arrow_tool_settings, &arrow), "4,0,1,1,0,0,1,0,1,-1,0,\n");
    tag_sketch_tool_entry rate{};
    rate_tool_settings(0, &rate, nullptr, nullptr);
    EXPECT_EQ(written(rate_tool_settings, &rate), "3,22,1,2,1,1,-1,-1,\n");
    tag_sketch_tool_entry comment{};
    comment_tool_settings(0, &comment, nullptr, nullptr);
    EXPECT_EQ(written(comment_tool_settings, &comment), "\n") << "an empty line";
    // a Rate line read back gives the record written
    tag_sketch_tool_entry again = read_with(rate_tool_settings, "3,30,0,2,1,1,255,-1,");
    EXPECT_EQ(again.settings[4], 30);
    EXPECT_EQ(written(rate_tool_settings, &again), "3,30,0,2,1,1,255,-1,\n");
}

}  // namespace
