// Opening edits on variables, the history they leave, moving between the equations of a
// subscripted variable and adding one, and what an editor is given to show.
#include <gtest/gtest.h>

#include "engine/edit/equation_edit_block.h"
#include "engine/edit/equation_edit_open.h"
#include "engine/model/edited_block.h"
#include "engine/model/model_var_lists.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/sketch/tests/sketch_test_support.h"

namespace {

const char *const model_text =
    "r : r1, r2, r3 ~~|\n"
    "x[r1] = 1 ~~|\nx[r2] = 2 ~~|\nx[r3] = 3 ~~|\n"
    "a = 1 ~~|\nb = a ~~|\nc = b ~~|\n";

class EquationEditOpen : public ::testing::Test {
protected:
    void TearDown() override { edit_block_free(&slot); }
    tag_seq_head *head() { return seq_head(reinterpret_cast<tag_hblk_head **>(slot)); }
    std::string text(int i) { return seq_equation_text(reinterpret_cast<tag_hblk_head **>(slot), i); }

    intptr_t slot = 0;
};

TEST_F(EquationEditOpen, MovingBetweenAndAddingEquations)
{
    sketch_test::model_file file(model_text, "");
    ASSERT_NE(file.model, nullptr);
    uint32_t x = file.sym("x");
    tag_shown_equation shown;
    ASSERT_EQ(select_equation_slot(1, 0, file.model, x, 1, &slot, &shown), 1);
    EXPECT_EQ(head()->neq, 3u);
    const std::string title = std::string(GetResourceString(msg_edit_title)) + "x";
    EXPECT_EQ(shown.title, title + " (2/3)");
    EXPECT_EQ(shown.parts, (std::vector<std::string>{"x", "r2", "2"}));
    EXPECT_EQ(shown.caret, text(1).size());
    EXPECT_EQ(model_workbench(file.model) ? model_workbench(file.model)->sym_off : x, x);

    struct row {
        int n;
        uint32_t command;
        int index;
        int current_after;  // -1: as before
    } rows[] = {
        {1, eq_command_next, 0, 2},
        {2, eq_command_next, 0, -1},                   // past the last one: nothing
        {3, eq_command_pick, 0, -1},                   // a pick without its notification
        {4, eq_command_pick | (1u << 16), 0, 0},
        {5, eq_command_previous, 0, -1},               // before the first one: nothing
        {6, eq_command_pick | (1u << 16), 7, -1},      // no such equation
    };
    for (const row &r : rows) {
        int before = head()->current_equation;
        EXPECT_EQ(select_equation_slot(0, r.command, nullptr, 0, r.index, &slot, nullptr), 1) << "row " << r.n;
        EXPECT_EQ(head()->current_equation, r.current_after < 0 ? before : r.current_after) << "row " << r.n;
        EXPECT_EQ(head()->neq, 3u) << "row " << r.n;
    }

    // a new equation gets the variable's starting text and becomes current
    ASSERT_EQ(select_equation_slot(0, eq_command_new, nullptr, 0, 0, &slot, &shown), 1);
    EXPECT_EQ(head()->neq, 4u);
    EXPECT_EQ(head()->current_equation, 3);
    EXPECT_EQ(text(3), "x =\n");
    EXPECT_EQ(text(0), "x[r1] = 1");
    EXPECT_EQ(text(2), "x[r3] = 3");
    EXPECT_EQ(shown.title, title + " (4/4)");
}

TEST_F(EquationEditOpen, AnEntryWithoutTextShowsError)
{
    sketch_test::model_file file(model_text, "");
    ASSERT_EQ(build_edit_block(file.model, 0, file.sym("a"), 5, &slot), 1);
    auto **block = reinterpret_cast<tag_hblk_head **>(slot);
    hblk_ptr(block, head()->equations)[0] = 0;
    head()->text_changed = 3;
    tag_shown_equation shown;
    ASSERT_EQ(show_equation_in_editor(&slot, &shown), 1);
    EXPECT_EQ(head()->current_equation, 0);  // 5 was out of range
    EXPECT_EQ(shown.caret, 0u);
    EXPECT_EQ(shown.title, std::string(GetResourceString(msg_edit_title)) + "a");
    EXPECT_EQ(head()->text_changed, 2);
}

TEST_F(EquationEditOpen, ReopeningKeepsTheHistory)
{
    sketch_test::model_file file(model_text, "");
    uint32_t a = file.sym("a"), b = file.sym("b"), c = file.sym("c");
    ASSERT_EQ(build_edit_block(file.model, 77, a, 0, &slot), 1);
    head()->fresh = 0;
    ASSERT_EQ(build_edit_block(file.model, 0, b, 0, &slot), 1);
    EXPECT_EQ(edit_block_history(&slot), std::vector<uint32_t>{a});
    uint64_t owner = head()->owner_window;  // the header is packed: no reference into it
    EXPECT_EQ(owner, 77u);                   // the first editor's window
    EXPECT_EQ(head()->fresh, 0);
    head()->no_history_push = 1;
    ASSERT_EQ(build_edit_block(file.model, 0, c, 0, &slot), 1);
    EXPECT_EQ(edit_block_history(&slot), std::vector<uint32_t>{a});
    ASSERT_EQ(build_edit_block(file.model, 0, a, 0, &slot), 1);
    EXPECT_EQ(edit_block_history(&slot), (std::vector<uint32_t>{c, a}));
    EXPECT_EQ(head()->symbol, a);
}

TEST_F(EquationEditOpen, TimeIsRefusedAndTheOldEditStays)
{
    sketch_test::model_file file(model_text, "");
    ASSERT_EQ(build_edit_block(file.model, 0, file.sym("a"), 0, &slot), 1);
    intptr_t before = slot;
    files_test::loud loud;
    EXPECT_EQ(build_edit_block(file.model, 0, file.sym("Time"), 0, &slot), 0);
    EXPECT_EQ(slot, before);
    EXPECT_EQ(head()->symbol, file.sym("a"));
    EXPECT_EQ(sketch_test::mentions(take_delivered_messages(), "Time"), 1);
}

TEST(UnknownNameMode, KeepsTheModeSetAndRefusesOthers)
{
    for (int mode : {2, 0, 9}) {
        set_unknown_name_mode(mode);
        EXPECT_EQ(get_unknown_name_mode(), mode == 9 ? 0 : mode);
    }
}

}  // namespace
