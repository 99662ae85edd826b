// The classic editor's insertions into its boxes on an edit block: keypad texts, function
// call forms and their caret, the one-step undo each box keeps, and bracket matching.
#include <gtest/gtest.h>

#include "engine/edit/equation_box_edits.h"
#include "engine/edit/equation_edit_block.h"
#include "engine/model/builtin_table.h"
#include "engine/model/edit_block.h"
#include "engine/runtime/gv.h"

namespace {

class EquationBoxEdits : public ::testing::Test {
protected:
    void SetUp() override
    {
        copy_function_table(0);
        tag_hblk_head **block = edit_block_create();
        ASSERT_NE(block, nullptr);
        slot = reinterpret_cast<intptr_t>(block);
    }
    void TearDown() override { edit_block_free(&slot); }
    intptr_t slot = 0;
};

TEST_F(EquationBoxEdits, KeypadTextsReplaceTheSelectionAndLeaveTheCaretAfterThem)
{
    struct row {
        int n;
        int key;
        const char *before;
        uint32_t from, to;
        const char *after;
        uint32_t caret;
    } const rows[] = {
        {1, 1251, "a b", 1, 2, "a*b", 2},                          // the selection is replaced
        {2, 1235, "a", 1, 1, "a+", 2},                              // an empty selection at the end
        {3, 1168, "", 0, 0, "0", 1},
        {4, 1180, "x y", 1, 2, "x:AND:y", 6},
        {5, 1233, "", 0, 0, ":AT LEAST ONCE:", 15},
        {6, 1244, "ab", 1, 1, "a b", 2},
        {7, 1209, "a1", 2, 0, "a1>=", 4},                           // a selection given backwards
        {8, 1221, "abc", 9, 9, "abc->", 5},                         // a caret past the end: at the end
        {9, 1752, "x", 0, 1, ":EXCEPT:", 8},
    };
    for (const row &r : rows) {
        tag_box_edit edit{r.before, r.from, r.to};
        const char *key = keypad_text(r.key, false);
        ASSERT_NE(key, nullptr) << "row " << r.n;
        EXPECT_EQ(replace_box_selection(&slot, 0, &edit, key), 1) << "row " << r.n;
        EXPECT_EQ(edit.text, r.after) << "row " << r.n;
        EXPECT_EQ(edit.sel_start, r.caret) << "row " << r.n;
        EXPECT_EQ(edit.sel_end, r.caret) << "row " << r.n;
    }
    // the ignore key only inserts for a Plausor equation; other controls insert nothing
    EXPECT_EQ(keypad_text(1213, false), nullptr);
    EXPECT_STREQ(keypad_text(1213, true), ":IGNORE:");
    EXPECT_EQ(keypad_text(1232, true), nullptr);
    EXPECT_EQ(keypad_text(1204, true), nullptr);
}

TEST_F(EquationBoxEdits, UndoGivesBackTheBoxAndASecondUndoRedoes)
{
    tag_box_edit edit{"Stock", 5, 5};
    ASSERT_EQ(replace_box_selection(&slot, 0, &edit, "*"), 1);
    ASSERT_EQ(replace_box_selection(&slot, 0, &edit, "0.1"), 1);
    EXPECT_EQ(edit.text, "Stock*0.1");
    // one step: the text before the last insertion, with its selection
    ASSERT_EQ(undo_box_edit(&slot, 0, &edit), 1);
    EXPECT_EQ(edit.text, "Stock*");
    EXPECT_EQ(edit.sel_start, 6u);
    ASSERT_EQ(undo_box_edit(&slot, 0, &edit), 1);
    EXPECT_EQ(edit.text, "Stock*0.1") << "a second undo redoes";
    EXPECT_EQ(edit.sel_start, 9u);

    // each box keeps its own copy
    tag_box_edit name{"Rate", 0, 4};
    ASSERT_EQ(replace_box_selection(&slot, 2, &name, "Flow"), 1);
    ASSERT_EQ(undo_box_edit(&slot, 0, &edit), 1);
    EXPECT_EQ(edit.text, "Stock*");
    ASSERT_EQ(undo_box_edit(&slot, 2, &name), 1);
    EXPECT_EQ(name.text, "Rate");
    EXPECT_EQ(name.sel_start, 0u);
    EXPECT_EQ(name.sel_end, 4u);

    // typing ends a box's undo: the control undoes instead
    drop_box_undo(&slot, 0);
    EXPECT_EQ(undo_box_edit(&slot, 0, &edit), 0);
    EXPECT_EQ(edit.text, "Stock*");
    EXPECT_EQ(undo_box_edit(&slot, 1, &edit), 0) << "nothing inserted there yet";

    // no block, or a control that is no box: nothing happens
    intptr_t none = 0;
    tag_box_edit other{"x", 1, 1};
    EXPECT_EQ(replace_box_selection(&none, 0, &other, "+"), 0);
    EXPECT_EQ(replace_box_selection(&slot, equation_box_index(1188), &other, "+"), 0);
    EXPECT_EQ(other.text, "x");
    EXPECT_EQ(equation_box_index(1785), 4);
}

TEST_F(EquationBoxEdits, AListedFunctionInsertsItsCallForm)
{
    struct row {
        int n;
        const char *line;
        const char *call;
        size_t caret;
    } const rows[] = {
        {1, "DELAY1 ( {in} , {dtime} ) ", "DELAY1( _in_ , _dtime_ )", 7},  // the caret after "("
        {2, "ABS", "ABS( _x_ )", 4},
        {3, "DELAY1( _in_ , _dtime_ )", "DELAY1( _in_ , _dtime_ )", 7},    // a call form again
        {4, "Not a function", "Not a function", 14},                        // inserted unchanged
    };
    for (const row &r : rows) {
        size_t caret = 99;
        const std::string call = function_call_text(r.line, &caret);
        EXPECT_EQ(call, r.call) << "row " << r.n;
        EXPECT_EQ(caret, r.caret) << "row " << r.n;
    }
    // inserted into an empty box: the caret stands between the parentheses
    tag_box_edit edit{"", 0, 0};
    size_t caret = 0;
    const std::string call = function_call_text("MAX", &caret);
    ASSERT_EQ(replace_box_selection(&slot, 0, &edit, call.c_str()), 1);
    EXPECT_EQ(edit.text.substr(0, 4), "MAX(");
    EXPECT_EQ(caret, 4u);
}

TEST_F(EquationBoxEdits, MatchingBrackets)
{
    const std::string text = "a[(b)+{c}](d)";
    struct row {
        int n, at, match;
    } const rows[] = {
        {1, 1, 9}, {2, 9, 1}, {3, 2, 4}, {4, 6, 8}, {5, 10, 12}, {6, 0, -1}, {7, 99, -1}, {8, -1, -1},
    };
    for (const row &r : rows) EXPECT_EQ(find_matching_bracket(text, r.at), r.match) << "row " << r.n;
    EXPECT_EQ(find_matching_bracket("((a)", 0), -1) << "an opener without its partner";
    EXPECT_EQ(find_matching_bracket("(]", 0), -1) << "another pair's bracket does not close";
}

}  // namespace
