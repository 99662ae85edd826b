// The sensitivity-to-all option set: defaults, the one-line text form and reading it back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/files/sensitivity_option_set.h"
#include "engine/runtime/line_input.h"
#include "files_test_support.h"

namespace {

// Argument 1 makes the call write the options to a file, so a memory stream catches the text
// without touching the disk.
std::string written(const tag_sens_to_all_tool &tool)
{
    char *buffer = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&buffer, &size);
    register_sens_to_all_tool(1, const_cast<tag_sens_to_all_tool *>(&tool), out, 0);
    // The stream has to be closed before the copy, because open_memstream brings buffer and size
    // up to date only on a flush or close. The buffer is then the caller's to free.
    fclose(out);
    std::string text(buffer, size);
    free(buffer);
    return text;
}

TEST(SensToAllOptions, WithoutToolOnlyTheSize)
{
    EXPECT_EQ(register_sens_to_all_tool(0, nullptr, nullptr, 1), 172);
    EXPECT_EQ(register_sens_to_all_tool(1, nullptr, stdout, 0), 172);
}

TEST(SensToAllOptions, DefaultsWriteSixteenFieldsInOrder)
{
    tag_sens_to_all_tool tool;
    // Junk in every byte first, so a field that the defaults left unset would not pass as a zero.
    std::memset(&tool, 0x5a, sizeof tool);
    ASSERT_EQ(register_sens_to_all_tool(0, &tool, nullptr, 0), 172);
    EXPECT_EQ(tool.run, &sens_to_all_tool_run);
    EXPECT_EQ(tool.mark, -2000);
    std::string line = written(tool);
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line";
    // the fonts hold no comma, so the fields are the comma-separated parts
    std::vector<std::string> parts;
    size_t start = 0;
    // Text after the last comma is not pushed, so sixteen parts means sixteen commas.
    for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(line.substr(start, comma - start));
    ASSERT_EQ(parts.size(), 16u) << line;
    // A null entry marks a field that is not compared.
    const char *numbers[16] = {"0", nullptr, "255", "16711680", "1", "1", "1", "3", "0", "255", "16711680",
                               nullptr, nullptr, "600", "400", "0"};
    for (int i = 0; i < 16; ++i) {
        if (numbers[i]) {
            EXPECT_EQ(parts[static_cast<size_t>(i)], numbers[i]) << "field " << i;
        }
    }
}

TEST(SensToAllOptions, ReadingAppliesTheLineAndKeepsDefaultsForTheRest)
{
    tag_sens_to_all_tool tool{};
    register_sens_to_all_tool(0, &tool, nullptr, 0);
    tool.options.graphs_per_row = 7;
    tool.options.base_line_colour = 0x00ff00;
    tool.options.window_width = 900;
    std::strcpy(tool.options.graph_title_font.face, "Serif");
    tool.options.graph_title_font.size = 14;
    tool.options.graph_title_font.style = font_bold;
    std::string full = written(tool);

    // 1: the whole line round-trips; 2: a short line with a bad field keeps defaults
    std::string lines[] = {full, "5,,x,\n"};
    char *source[] = {lines[0].data(), lines[1].data()};
    // The pushed lines carry no newline, so each is cut in place.
    for (char *&s : source) s[strcspn(s, "\n")] = 0;
    ASSERT_EQ(push_line_input_lines(source, 2, 0), 1);
    tag_sens_to_all_tool back{};
    // Each reading call takes one pushed line, so back must come before partial.
    register_sens_to_all_tool(0, &back, nullptr, 1);
    EXPECT_EQ(written(back), full);

    tag_sens_to_all_tool partial{};
    register_sens_to_all_tool(0, &partial, nullptr, 1);
    pop_line_input();
    EXPECT_EQ(partial.options.constant_order, 5);
    EXPECT_EQ(partial.options.minus_colour, 255) << "a field that does not parse keeps its default";
    EXPECT_EQ(partial.options.window_height, 400);
}

}  // namespace
