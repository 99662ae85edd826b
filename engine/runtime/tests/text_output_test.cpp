// Tests of the text output channel: line assembly, continuation at the width, line-end
// modes, blank compaction, indents, destinations and joining the lines kept in memory.
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/report.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/var_list.h"

#include <gtest/gtest.h>

#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

// Fixture for tests that share one channel: the output destination, width, indent, line tag and
// spacing live in text_path, so what one test sets lasts until something sets it again.
class TextOutput : public ::testing::Test {
protected:
    // Must stay declared before folder, since members are initialised in order and folder reads
    // its path from here.
    test_support::temp_folder log_folder{"output"};
    std::string folder = log_folder.path().string();
    setting_scope<int32_t, set_message_target> route{0};

    void SetUp() override
    {
        ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);
        setenv("PELGORERROR", folder.c_str(), 1);
        // With spacing 0 a format ending in a line feed ends the line by itself; with spacing 1 or
        // 2 it does not, and tests such as JoinLines would find no lines.
        engine_test::set_print_spacing(0);
        set_preference(&tag_engine_preferences::error_limit, 0);
        set_preference(&tag_engine_preferences::message_quiet_level, 0);
        // The result is dropped on purpose: tests that count delivered messages must start from an
        // empty list.
        take_delivered_messages();
    }
    void TearDown() override
    {
        // set_output_destination does not touch the spacing, so a value left by SpacingModes would
        // carry over into later tests.
        engine_test::set_print_spacing(0);
        test_support::restore_private_folders();
    }
};

// Copies the texts of the records the memory destination has chained up. Text still in the line
// buffer is not among them, because a record is made only when a line ends. The copies stay valid
// after the next set_output_destination, which starts a new chain.
std::vector<std::string> lines()
{
    std::vector<std::string> all;
    for (tag_var_node *record = output_lines(); record; record = record->next) all.push_back(record->text);
    return all;
}

// Writes each piece with its own docprintf call and returns the lines kept in memory.
std::vector<std::string> write_pieces(int width, int line_end_mode, const std::vector<const char *> &pieces)
{
    // Each call starts with no records, so the result holds the lines of these pieces alone. 256
    // gives a capacity of 512 bytes, far above the widths used here, so the width decides where
    // lines break.
    set_output_destination(256, width, line_end_mode, output_to_memory, nullptr, nullptr);
    for (const char *piece : pieces) docprintf(piece);  // the format itself decides the line end
    return lines();
}

TEST_F(TextOutput, PiecesMakeOneFileLine)
{
    FILE *file = tmpfile();
    ASSERT_NE(file, nullptr);
    // Line-end mode 1 adds a line feed of its own, but docprint_end_line first takes off the one
    // the format brought, so the file gets one and not two.
    set_output_destination(1024, 85, 1, output_to_file, nullptr, file);
    EXPECT_EQ(text_path.output_printf, docprintf);
    docprintf("a");
    docprintf("b\n");
    // A stream opened for update needs a repositioning call between writing and reading; rewind
    // also flushes what docprintf wrote with fputs.
    rewind(file);
    char buffer[16] = "";
    size_t n = fread(buffer, 1, sizeof buffer - 1, file);
    fclose(file);
    EXPECT_EQ(std::string(buffer, n), "ab\n");
}

// docprintf compares the position with the width before it formats a piece, so a line breaks
// between pieces and never inside one.
TEST_F(TextOutput, WidthIsTestedBeforeTextIsAdded)
{
    std::vector<const char *> letters;
    for (const char *c : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}) letters.push_back(c);
    letters.push_back("\n");
    // After "j" the position is 10 and nothing happens yet; "k" finds 10 >= 10 and ends the line
    // as continued, which in mode 2 adds the backslash. The closing line feed ends "kl" as a
    // normal line, without one.
    EXPECT_EQ(write_pieces(10, 2, letters), (std::vector<std::string>{"abcdefghij\\", "kl"}));
    // The backslash marks a continuation, so join_lines drops it and puts no line feed there even
    // when asked for line feeds.
    EXPECT_STREQ(join_lines(1), "abcdefghijkl");

    // One piece of twelve letters is tested at position 0 and so goes past the width whole.
    EXPECT_EQ(write_pieces(10, 2, {"abcdefghijkl\n"}), (std::vector<std::string>{"abcdefghijkl"}));
}

// Ten letters reach width 10; the next piece continues the line in each line-end mode.
TEST_F(TextOutput, LineEndModes)
{
    // Modes 2 to 4 put a backslash on a continued line, modes 1 and 4 a line feed on every line,
    // and modes 3 and 4 start the continuation with two tabs. The last line is not continued, so
    // it gets no backslash in any mode.
    struct row {
        int mode;
        std::vector<std::string> lines;
    } rows[] = {
        {0, {"abcdefghij", "kl"}},
        {1, {"abcdefghij\n", "kl\n"}},
        {2, {"abcdefghij\\", "kl"}},
        {3, {"abcdefghij\\", "\t\tkl"}},
        {4, {"abcdefghij\\\n", "\t\tkl\n"}},
    };
    for (size_t i = 0; i < std::size(rows); i++)
        EXPECT_EQ(write_pieces(10, rows[i].mode, {"abcdefghij", "kl\n"}), rows[i].lines) << "row " << i;
}

TEST_F(TextOutput, ModeMinusOneCompactsAndEndsOnlyOnAnEmptyFormat)
{
    // Mode -1 with spacing 0 compacts as spacing 1 does: the blanks around "+" go because "+" is
    // no letter or digit, and the line feed goes because nothing follows it. The buffer then holds
    // "A+B", and "C" is added directly.
    set_output_destination(256, 80, -1, output_to_memory, nullptr, nullptr);
    docprintf("A + B\n");
    docprintf("C");
    EXPECT_TRUE(lines().empty());
    const char *empty_format = "";
    docprintf(empty_format);
    EXPECT_EQ(lines(), (std::vector<std::string>{"A+BC"}));
}

TEST_F(TextOutput, SpacingModes)
{
    // Spacing 1 keeps a blank only between two letters or digits, spacing 2 turns a run of blanks
    // into one, and both drop blanks at the line start. In the row with the accented letter, the
    // byte before the blank is the last of a two-byte character, so the test for a letter has to
    // decode the whole character.
    struct row {
        int spacing;
        const char *text;
        const char *line;
    } rows[] = {
        {1, "A + B", "A+B"},
        {1, "SMOOTH ( x , 3 )", "SMOOTH(x,3)"},
        {1, "STOCK LEVEL", "STOCK LEVEL"},
        {1, "  lead", "lead"},
        {1, "caf\xC3\xA9 au lait", "caf\xC3\xA9 au lait"},  // letters beyond ASCII by the class table
        {2, "a \t\n b", "a b"},
        {2, " \t lead", "lead"},
        {0, "a  b", "a  b"},
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        set_output_destination(256, 80, 0, output_to_memory, nullptr, nullptr);
        engine_test::set_print_spacing((uint8_t)rows[i].spacing);
        docprintf("%s", rows[i].text);
        // The "%s" format has no line feed at its end, and with spacing 1 or 2 no format ends a
        // line, so the line is ended by hand.
        docprint_end_line(0);
        EXPECT_EQ(lines(), (std::vector<std::string>{rows[i].line})) << "row " << i;
    }
}

// The second line holds only the indent that ending the first line put there.
TEST_F(TextOutput, IndentOfNewLines)
{
    struct row {
        int indent;
        const char *second_line;
    } rows[] = {
        {-2, "\t\t"},
        {3, "   "},
        {12, "          "},  // cut to the width
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        set_output_destination(256, 10, 0, output_to_memory, nullptr, nullptr);
        // Has to follow set_output_destination, which sets the indent back to 0. The first line
        // therefore starts at position 0, and the indent first shows when "first" ends.
        engine_test::output_indent indent(rows[i].indent);
        docprintf("first\n");
        // Sends the indent as a line of its own, since no text was added after it.
        docprint_end_line(0);
        EXPECT_EQ(lines(), (std::vector<std::string>{"first", rows[i].second_line})) << "row " << i;
    }
}

TEST_F(TextOutput, LinesKeepTheirTag)
{
    set_output_destination(512, 512, 0, output_to_memory, nullptr, nullptr);
    // Set after the destination, which resets the line tag to 0. The tag is read when a line is
    // sent, so it must be in place before the write that ends the line.
    engine_test::current_symbol tag(40);
    docprintf("first\n");
    tag.set(88);
    docprintf("second\n");
    tag_var_node *first = output_lines();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->next, nullptr);
    EXPECT_EQ(first->sym_off, 40u);
    EXPECT_EQ(first->next->sym_off, 88u);
    EXPECT_EQ(first->next->next, nullptr);
    EXPECT_EQ(first->children, nullptr);
}

TEST_F(TextOutput, JoinLines)
{
    set_output_destination(512, 512, 0, output_to_memory, nullptr, nullptr);
    // Without records the result is an empty text, not null.
    EXPECT_STREQ(join_lines(1), "");
    docprintf("only\n");
    EXPECT_STREQ(join_lines(1), "only");
    docprintf("next\n");
    // Line feeds go between records only, with none after the last. Joining leaves the records in
    // place, so it can be repeated.
    EXPECT_STREQ(join_lines(1), "only\nnext");
    EXPECT_STREQ(join_lines(0), "onlynext");
}

TEST_F(TextOutput, TooLongALineIsCutAndReported)
{
    // The capacity is twice the first argument and counts the closing NUL, so 4 leaves room for 7
    // letters. Width 100 keeps the continuation out of play.
    set_output_destination(4, 100, 0, output_to_memory, nullptr, nullptr);  // 8 bytes
    docprintf("%s", "abcdefghijklmnop");
    // The cut does not end the line; the 7 letters stay in the buffer until this call.
    docprint_end_line(0);
    EXPECT_EQ(lines(), (std::vector<std::string>{"abcdefg"}));
    auto delivered = take_delivered_messages();
    // place_text reports twice: first the cut line as an error, then the internal message. Both
    // arrive with a full stop and four blanks that place_text did not write, while the kind 0
    // messages in MessageDestinationReportsEachLine arrive as sent.
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].kind, 5);
    EXPECT_EQ(delivered[0].text, "abcdefg.    ");
    EXPECT_EQ(delivered[1].kind, 10);
    EXPECT_EQ(delivered[1].text, "Tried to create too long a line in docprintf.    ");
}

TEST_F(TextOutput, CopiedFormsGiveWhatPrintfGives)
{
    // Plain text, "%s" and "%.*s" are copied without printf; each row's line must be what
    // snprintf makes of the same call.
    set_output_destination(256, 200, 0, output_to_memory, nullptr, nullptr);
    docprintf("plain [");
    docprintf("%s", "text");
    docprintf("%.*s", 3, "abcdef");
    // A precision beyond the end of the text stops at its NUL, so this adds just "ab"; the
    // precision 0 below adds nothing.
    docprintf("%.*s", 10, "ab");
    docprintf("%.*s", 0, "none");
    // Only the exact formats "%s" and "%.*s" are copied; this one and the next go through
    // vsnprintf and must join up with the copied pieces.
    docprintf("%s]", "x");
    docprintf("100%% %d", 7);
    docprint_end_line(0);
    char expected[64];
    // Comes to "plain [textabcabx]100% 7".
    std::snprintf(expected, sizeof expected, "plain [%s%.*s%.*s%.*s%s]100%% %d", "text", 3, "abcdef", 10, "ab", 0,
                  "none", "x", 7);
    EXPECT_EQ(lines(), (std::vector<std::string>{expected}));
}

TEST_F(TextOutput, MessageDestinationReportsEachLine)
{
    set_output_destination(256, 80, 0, output_to_messages, nullptr, nullptr);
    // Only the last byte of the format can end the line, so the inner line feed stays in the text
    // and this call makes one message, not two.
    docprintf("one\ntwo\n");
    docprintf("three\n");
    auto delivered = take_delivered_messages();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].kind, 0);
    EXPECT_EQ(delivered[0].text, "one\ntwo");
    EXPECT_EQ(delivered[1].text, "three");

    set_output_destination(256, 80, 0, output_to_nowhere, nullptr, nullptr);
    docprintf("dropped\n");
    EXPECT_TRUE(take_delivered_messages().empty());
    // Records are made by the memory destination alone, and setting any destination clears the
    // chain.
    EXPECT_EQ(output_lines(), nullptr);
}

}  // namespace
