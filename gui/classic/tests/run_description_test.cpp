// The text that describes a run, from its header and run info block, and the tidying of a
// comma-separated list of run files, without a display.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gui/classic/dialogs/datasets_page.h"
#include "engine/rundata/run_file_writer.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"

namespace {

// A test builds its block in info, header() stores the address of that block in the run header,
// and TearDown frees it whichever way it was built.
class RunDescription : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadResourceStrings(0, nullptr), 1); }
    void TearDown() override
    {
        if (info) hblk_free(info);
    }
    // A run info block laid out as the run writer lays it out: its first record holds the
    // offsets of the command text and the note.
    void make_info(const char *command, const char *note)
    {
        info = hblk_heap_create(0, 0, 0);
        // The record is allocated before any string so that it gets the first place in the heap,
        // offset 7; the assert stops the test if that place ever changes.
        const uint32_t record = hblk_heap_alloc(info, 24, 1, 0);
        ASSERT_EQ(record, 7u);
        // Offset 0 stands for a text that is not there.
        const uint32_t first = command ? hblk_heap_add_string(info, command, 0) : 0;
        const uint32_t second = note ? hblk_heap_add_string(info, note, 0) : 0;
        // The record is reached through hblk_ptr only after both strings are in, so no pointer is
        // held across an allocation.
        hblk_ptr(info, record)[0] = first;
        hblk_ptr(info, record)[1] = second;
    }
    tag_run_header header(char kind, const char *text, double payoff) const
    {
        tag_run_header h{};
        h.kind = kind;
        strncpy(h.text, text, sizeof h.text);
        h.payoff = payoff;
        // The header carries the block's address as an integer, which is 0 when no block was made.
        h.run_info = reinterpret_cast<uintptr_t>(info);
        return h;
    }
    tag_hblk_head **info = nullptr;
};

TEST_F(RunDescription, PiecesByMode)
{
    make_info("SIMULATE>SETVAL|inflow rate=6", "second try");
    const tag_run_header h = header('R', "inflow raised", 2.5);
    struct row {
        int mode;
        const char *expected;
    };
    const row rows[] = {
        /* 1 */ {0, "Run: base.ydfx\nDescription: inflow raised\nCommands: SIMULATE>SETVAL|inflow rate=6\n"
                    "Note: second try\nPayoff: 2.5\n"},
        /* 2 */ {1, "Description: inflow raised\n"},
        /* 3 */ {2, "Commands: SIMULATE>SETVAL|inflow rate=6\n"},
        /* 4 */ {3, "Note: second try\n"},
        /* 5 */ {4, "Payoff: 2.5\n"},
    };
    // Mode 0 joins all the pieces, and modes 1 to 4 give one piece each without the run's name.
    for (const row &r : rows) EXPECT_EQ(dataset_description("base.ydfx", &h, r.mode), std::string(r.expected)) << "mode " << r.mode;
}

TEST_F(RunDescription, PayoffAndTextsOnlyWhenTheyMeanSomething)
{
    // The block and its record exist here, but both offsets are 0, unlike the case further down
    // with no block at all.
    make_info(nullptr, nullptr);
    // The payoff of 7 is not zero, so only the kind can keep it out of the text.
    const tag_run_header optimised = header('A', "calibration", 7);
    EXPECT_EQ(dataset_description("fit.ydfx", &optimised, 0), std::string("Run: fit.ydfx\nDescription: calibration\n"))
        << "a kind A run never shows its payoff";
    const tag_run_header plain = header('R', "", 0);
    // A single piece with nothing to show still gives a line end, not an empty string.
    EXPECT_EQ(dataset_description("r.ydfx", &plain, 4), std::string("\n")) << "a payoff of 0 is not shown";
    EXPECT_EQ(dataset_description("r.ydfx", &plain, 3), std::string("\n")) << "no note";

    tag_run_header no_block = header('R', "", 0);
    no_block.run_info = 0;
    EXPECT_EQ(dataset_description("r.ydfx", &no_block, 2), std::string("\n"));
}

TEST_F(RunDescription, TheNoteOfTheRunWritersBlockIsShown)
{
    // Kept in info so that TearDown frees it. This ties the layout built by hand in make_info to
    // the one the writer really makes.
    info = build_run_info_block(nullptr, "from the writer");
    ASSERT_NE(info, nullptr);
    const tag_run_header h = header('R', "", 0);
    EXPECT_EQ(dataset_description("w.ydfx", &h, 3), std::string("Note: from the writer\n"));
}

TEST_F(RunDescription, TheHeaderTextIsCutAt75Characters)
{
    // One character more than the description keeps.
    std::string long_text(76, 'x');
    tag_run_header h{};
    h.kind = 'R';
    memcpy(h.text, long_text.data(), sizeof h.text);  // no terminating NUL
    EXPECT_EQ(dataset_description("r.ydfx", &h, 1), "Description: " + std::string(75, 'x') + "\n");
}

TEST(RunFileList, Tidying)
{
    struct row {
        const char *given, *expected;
    };
    // Blanks and commas in front go, a run of commas becomes one, and a comma at the end goes. In
    // row 1 the leading " ," is dropped, ",," shrinks to "," and the last comma falls away, which
    // leaves "a,b,c".
    const row rows[] = {
        /* 1 */ {" ,a,,b,c,", "a,b,c"},  // a file chosen behind " ,a,,b" with the caret at the end
        /* 2 */ {"", ""},
        /* 3 */ {" , ,,", ""},
        /* 4 */ {"a", "a"},
        /* 5 */ {"a, b", "a, b"},  // blanks after the first name stay
        /* 6 */ {"\t,a,,,b,", "a,b"},
        /* 7 */ {"my run.ydfx", "my run.ydfx"},
    };
    // The row is printed counted from 1, to match the numbers beside the table.
    for (size_t i = 0; i < std::size(rows); i++)
        EXPECT_EQ(tidy_run_file_list(rows[i].given), rows[i].expected) << "row " << i + 1;
}

}  // namespace
