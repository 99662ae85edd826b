// Deleting, merging and renaming variables from the sketch, with their words.
#include "engine/sketch/sketch_variables.h"

#include <gtest/gtest.h>

#include "engine/runtime/message_ids.h"
#include "engine/sketch/function_of.h"
#include "sketch_test_support.h"

namespace {

using sketch_test::model_file;

const char *const equations =
    "a = 1 ~~|\n"
    "b = 2 ~~|\n"
    "c = a + b ~~|\n"
    "d = a * 2 ~~|\n"
    "e = Time ~~|\n"
    "Stock = INTEG(Flow, 0) ~~|\n"
    "Flow = b ~~|\n";

// 1 a, 2 b, 3 a shadow word of a, 4 the valve of 5 Flow, 6 Stock, 7 an arrow a -> c's
// absent word (to b, as a drawing), 8 c.
const char *const objects =
    "10,1,a,100,100,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,2,b,200,100,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,3,a,300,100,20,10,8,2,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "11,4,44,400,200,6,8,34,3,0,0,1,0,0,0,0,0,0,0,0,0\n"
    "10,5,Flow,400,230,40,11,40,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
    "10,6,Stock,500,200,40,20,3,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "1,7,1,8,0,0,0,0,0,0,0,-1--1--1,,1|(0,0)|\n"
    "10,8,c,100,200,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n";

TEST(DeleteVariables, UsersRewrittenAndWordsDropped)
{
    model_file m(equations, objects);
    ASSERT_NE(m.edit.view, nullptr);
    uint32_t a = m.sym("a");
    uint32_t list[] = {a, a};  // the same symbol twice is deleted once
    EXPECT_EQ(delete_model_variables(&m.edit, list, 2, 0, 0), 1);
    // the old equations kept as text still name a: it stays as a name without equation
    EXPECT_EQ(m.equations("c"), "c = A FUNCTION OF( b) ~~| c = a + b ~ ~ |");
    EXPECT_EQ(sym_entry(m.model, a)->first_equation, 0u);
    EXPECT_EQ(m.equations("d"), "d = A FUNCTION OF( ) ~~| d = a * 2 ~ ~ |");
    EXPECT_EQ(view_object_kind(m.edit.view, 1), 0);
    EXPECT_EQ(view_object_kind(m.edit.view, 3), 0);
    EXPECT_EQ(view_object_kind(m.edit.view, 2), sketch_kind_variable);
}

TEST(DeleteVariables, AValveGoesWithItsFlow)
{
    model_file m(equations, objects);
    ASSERT_NE(m.edit.view, nullptr);
    uint32_t flow = m.sym("Flow");
    EXPECT_EQ(delete_model_variables(&m.edit, &flow, 1, 0, 0), 1);
    EXPECT_EQ(view_object_kind(m.edit.view, 4), 0);
    EXPECT_EQ(view_object_kind(m.edit.view, 5), 0);
    EXPECT_EQ(m.equations("Stock"), "Stock = A FUNCTION OF( ) ~~| Stock = INTEG(Flow, 0) ~ ~ |");
}

TEST(DeleteVariables, MergePointsUsersAndWordsAtTheReplacement)
{
    model_file m(equations, objects);
    ASSERT_NE(m.edit.view, nullptr);
    uint32_t a = m.sym("a"), b = m.sym("b");
    EXPECT_EQ(delete_model_variables(&m.edit, &a, 1, b, 0), 1);
    EXPECT_EQ(m.equations("c"), "c = b + b ~ ~ |");
    EXPECT_EQ(m.equations("d"), "d = b * 2 ~ ~ |");
    for (int word : {1, 3}) {
        EXPECT_EQ(word_symbol(m.edit.view, word), b) << word;
        EXPECT_EQ(sketch_node(m.edit.view, word)->flags & node_flag_primary, 0) << word;
    }
    EXPECT_EQ(find_variable_word(m.edit.view, b), 2);  // b's own word stays its primary one
}

TEST(DeleteVariables, AnEquationKeptAsTextAfterItsArrowWentStillNamesTheVariable)
{
    // the arrow from birth rate went first: births keeps its old equation as text only, so
    // births is no user of birth rate any more, yet that text names it
    const char *const population =
        "Population = INTEG(births, 100) ~~|\n"
        "births = Population * birth rate * crowding ~~|\n"
        "birth rate = 0.03 ~~|\n"
        "crowding = 1 ~~|\n";
    struct {
        int row;
        bool merge;  // into crowding
        const char *kept;
    } rows[] = {
        {1, false, "births = A FUNCTION OF( crowding,Population) ~~| births = Population * birth rate * crowding ~ ~ |"},
        {2, true, "births = A FUNCTION OF( crowding,Population) ~~| births = Population * crowding * crowding ~ ~ |"},
    };
    for (const auto &r : rows) {
        model_file m(population, "");
        uint32_t rate = m.sym("birth rate"), births = m.sym("births");
        ASSERT_EQ(build_a_function_of_eq(&m.edit, births, change_remove, rate, 0, nullptr), 1) << r.row;
        EXPECT_EQ(delete_model_variables(&m.edit, &rate, 1, r.merge ? m.sym("crowding") : 0, 0), 1) << r.row;
        EXPECT_EQ(m.equations("births"), r.kept) << r.row;
        // a name without equation while the text names it; merged, it is gone
        EXPECT_EQ(m.sym("birth rate") != 0, !r.merge) << r.row;
    }
}

TEST(DeleteVariables, TimeIsRefused)
{
    model_file m(equations, objects);
    files_test::loud loud;
    uint32_t time = m.sym("Time"), d = m.sym("d");
    ASSERT_NE(time, 0u);
    uint32_t list[] = {time, d};
    EXPECT_EQ(delete_model_variables(&m.edit, list, 2, 0, 0), 0);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), msg_control_variable_kept));
    EXPECT_EQ(m.sym("d"), d);
    EXPECT_EQ(m.equations("e"), "e = Time ~ ~ |");
    // skipping the protected ones, the rest still goes
    EXPECT_EQ(delete_model_variables(&m.edit, list, 2, 0, 1), 1);
    EXPECT_EQ(m.sym("d"), 0u);  // no user kept it in text: purged
    EXPECT_EQ(m.sym("Time"), time);
    take_delivered_messages();
}

TEST(RenameVariable, UsersFollowTheNewName)
{
    model_file m(equations, objects);
    uint32_t a = m.sym("a");
    EXPECT_EQ(rename_variable_from_sketch(&m.edit, a, "alpha"), 1);
    EXPECT_EQ(m.sym("alpha"), a);
    EXPECT_EQ(m.equations("c"), "c = alpha + b ~ ~ |");
    EXPECT_EQ(rename_variable_from_sketch(&m.edit, a, "b"), 0);  // taken
    EXPECT_EQ(rename_variable_from_sketch(&m.edit, a, "  "), 0);
    EXPECT_EQ(rename_variable_from_sketch(&m.edit, a, "ALPHA"), 1);  // case only
    EXPECT_EQ(m.equations("c"), "c = ALPHA + b ~ ~ |");
}

}  // namespace
